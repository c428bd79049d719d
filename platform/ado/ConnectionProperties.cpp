/*
 * Keeps connection properties in a map keyed by the trimmed, lower-cased name, so lookups ignore
 * case and surrounding blanks. Each entry holds the name as last spelled and its value.
 * MergeConnectionString parses name=value pairs into the map through Set, and ToConnectionString
 * writes them back in key order. ToConnectParams reads Data Source, Integrated Security, User ID,
 * Password and Initial Catalog to fill ConnectParams. The free helpers map master to postgres and
 * take the default port from PGPORT.
 */
#include "ado/ConnectionProperties.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "runtime/Strings.h"

namespace ado {

namespace {

std::string Lower(std::string_view s) { return rt::LCase(s); }

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string OsUserName() {
  // The effective user's account name comes first; USER is used only when that lookup fails.
  if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}

bool NamesThisMachine(const std::string& host) {
  std::string h = Lower(host);
  // An empty host also counts as this machine.
  if (h.empty() || h == "." || h == "(local)" || h == "localhost" || h == "127.0.0.1") return true;
  char name[256] = {};
  // One byte is held back so the name stays terminated even when gethostname truncates it.
  return gethostname(name, sizeof name - 1) == 0 && Lower(name) == h;
}

}  // namespace

std::string ConnectionProperties::Key(std::string_view name) { return Lower(Trim(name)); }

std::string ConnectionProperties::Get(std::string_view name) const {
  auto it = m_values.find(Key(name));
  return it == m_values.end() ? std::string() : it->second.second;
}

bool ConnectionProperties::Has(std::string_view name) const { return m_values.count(Key(name)) != 0; }

void ConnectionProperties::Set(std::string_view name, std::string value) {
  // A later Set under another spelling replaces both value and spelling: Set("user id", "a") then
  // Set("User ID", "b") keeps ("User ID", "b").
  m_values[Key(name)] = {Trim(name), std::move(value)};
}

void ConnectionProperties::Remove(std::string_view name) { m_values.erase(Key(name)); }

void ConnectionProperties::MergeConnectionString(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    // Parsing stops at the first stretch with no "=", so trailing text without one is dropped.
    size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) break;
    std::string name = Trim(text.substr(i, eq - i));
    size_t v = eq + 1;
    while (v < text.size() && text[v] == ' ') ++v;
    std::string value;
    // A quoted value runs to the matching quote, keeping any ";" inside, or to the end when the
    // quote is never closed. Whatever follows it up to the next ";" is skipped, so Password='a;b'
    // x;User ID=u gives a;b and u.
    if (v < text.size() && (text[v] == '"' || text[v] == '\'')) {
      char q = text[v];
      size_t close = text.find(q, v + 1);
      if (close == std::string_view::npos) close = text.size();
      value = std::string(text.substr(v + 1, close - v - 1));
      size_t semi = text.find(';', close);
      i = semi == std::string_view::npos ? text.size() : semi + 1;
    } else {
      size_t semi = text.find(';', v);
      if (semi == std::string_view::npos) semi = text.size();
      // Unquoted values end at the next ";" and are trimmed: "Data Source = db ;" gives "db".
      value = Trim(text.substr(v, semi - v));
      i = semi + 1;
    }
    // Leading ";" and blanks before a name are skipped with the name.
    while (!name.empty() && name.front() == ';') name.erase(0, 1);
    // An empty name, as in "=x", sets nothing.
    if (!name.empty()) Set(name, value);
  }
}

std::string ConnectionProperties::ToConnectionString(bool withPassword) const {
  std::string out;
  // The map is walked in order, so pairs come out sorted by lower-cased name, not in the order
  // they were set.
  for (const auto& [key, entry] : m_values) {
    if (!withPassword && key == "password") continue;
    if (!out.empty()) out += ';';
    const std::string& value = entry.second;
    // Values holding ";" are wrapped in double quotes, so MergeConnectionString reads them back
    // whole.
    bool quote = value.find(';') != std::string::npos;
    out += entry.first + '=' + (quote ? '"' + value + '"' : value);
  }
  return out;
}

ConnectParams ConnectionProperties::ToConnectParams(int32_t timeoutSeconds) const {
  ConnectParams p;
  p.timeoutSeconds = timeoutSeconds;
  std::string source = Trim(Get("Data Source"));
  // The last comma splits off the port: "db\SQLEXPRESS,1433" gives port 1433 and, once the part
  // after the backslash is cut, host db. Without a comma the port is left as ConnectParams starts
  // it.
  size_t comma = source.rfind(',');
  if (comma != std::string::npos) {
    p.port = Trim(source.substr(comma + 1));
    source = Trim(source.substr(0, comma));
  }
  // Socket paths that start with "/" keep any backslash they contain.
  if (!source.empty() && source.front() != '/') {
    size_t backslash = source.find('\\');
    if (backslash != std::string::npos) source.erase(backslash);
  }
  std::string integrated = Lower(Trim(Get("Integrated Security")));
  bool sspi = integrated == "sspi" || integrated == "true" || integrated == "yes";
  if (sspi) {
    p.user = OsUserName();
    // A socket folder is used as given. For this machine, the host is PGHOST only when it is an
    // absolute path, otherwise empty.
    if (!source.empty() && source.front() == '/') {
      p.host = source;
    } else if (NamesThisMachine(source)) {
      const char* pgHost = std::getenv("PGHOST");
      p.host = pgHost && pgHost[0] == '/' ? pgHost : "";
    } else {
      p.host = source;
    }
  } else {
    p.host = source;
    p.user = Get("User ID");
    p.password = Get("Password");
  }
  std::string catalog = Trim(Get("Initial Catalog"));
  // An empty catalog becomes master, which ServerDatabaseName turns into postgres.
  p.dbname = ServerDatabaseName(catalog.empty() ? "master" : catalog);
  return p;
}

std::string ServerDatabaseName(const std::string& name) {
  // The comparison ignores case, so "MASTER" also gives postgres.
  return Lower(name) == "master" ? "postgres" : name;
}

std::string DefaultServerPort() {
  const char* port = std::getenv("PGPORT");
  const std::string set = port ? Trim(port) : std::string();
  // A PGPORT holding only blanks counts as unset.
  return set.empty() ? "5432" : set;
}

}  // namespace ado
