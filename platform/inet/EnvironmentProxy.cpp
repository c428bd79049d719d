#include "inet/EnvironmentProxy.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <initializer_list>

#include "inet/WinInet.h"

namespace inet {

namespace {

// The first of the variables that is set (each in lower case, else in
// upper case); "" when none is.
std::string FirstOf(std::initializer_list<const char*> names) {
  for (const char* lower : names) {
    std::string upper(lower);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* name : {lower, upper.c_str()}) {
      const char* value = std::getenv(name);
      if (value && *value) return value;
    }
  }
  return {};
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && strncasecmp(s.data(), prefix.data(), prefix.size()) == 0;
}

// "host[:port]" of an address "[scheme://][login@]host[:port][/path]".
std::string_view Authority(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  const size_t at = url.rfind('@');
  if (at != std::string_view::npos) url.remove_prefix(at + 1);
  return url;
}

// The host of an address, in lower case.
std::string HostOf(std::string_view url) {
  const std::string_view authority = Authority(url);
  std::string host(!authority.empty() && authority.front() == '[' ? authority.substr(1, authority.find(']') - 1)
                                                                  : authority.substr(0, authority.find(':')));
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

// Whether the no_proxy list names `host`.
bool Bypassed(const std::string& host, std::string_view list) {
  while (!list.empty()) {
    const size_t comma = list.find(',');
    std::string_view entry = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    if (entry == "*") return true;
    if (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
    if (entry.empty()) continue;
    if (host.size() == entry.size() && strncasecmp(host.data(), entry.data(), entry.size()) == 0) return true;
    if (host.size() > entry.size() && host[host.size() - entry.size() - 1] == '.' &&
        strncasecmp(host.data() + host.size() - entry.size(), entry.data(), entry.size()) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string EnvironmentNoProxy() { return FirstOf({"no_proxy"}); }

std::string EnvironmentProxy(std::string_view url) {
  // An https address takes the http proxy last: a company that names only
  // that one lets its tunnels through it too.
  const std::string proxy = StartsWithNoCase(url, "https://") ? FirstOf({"https_proxy", "all_proxy", "http_proxy"})
                                                              : FirstOf({"http_proxy", "all_proxy"});
  if (proxy.empty() || Bypassed(HostOf(url), EnvironmentNoProxy())) return {};
  return proxy;
}

std::string ProxyName(std::string_view proxy) { return std::string(Authority(proxy)); }

}  // namespace inet
