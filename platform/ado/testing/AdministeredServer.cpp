#include "ado/testing/AdministeredServer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "ado/Connection.h"
#include "runtime/Error.h"

namespace ado {

namespace {

struct PipeCloser {
  void operator()(FILE* pipe) const noexcept { ::pclose(pipe); }
};

// The value of "export NAME=value" in `output`, "" when there is none.
std::string Exported(const std::string& output, const std::string& name) {
  const std::string key = "export " + name + "=";
  const size_t at = output.find(key);
  if (at == std::string::npos) return "";
  const size_t begin = at + key.size();
  return output.substr(begin, output.find('\n', begin) - begin);
}

// `text` quoted for the shell.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A folder of the server's own below the temporary folder (mkdtemp, so no
// other run meets it), which the server's system user may pass through to
// the cluster that is copied into it; "" when it cannot be made.
std::string ServerFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "qvadm-XXXXXX").string();
  if (!::mkdtemp(name.data()) || ::chmod(name.c_str(), 0711) != 0) return "";
  return name + "/server";
}

// The administrator login's password on every server made here.
constexpr const char* kAdminPassword = "Adm-pw-1";

// Runs tools/pgcluster `action` on `folder` with `environment` in front;
// its output (the exports of a start) goes to `output`, what went wrong to
// `problem`.
bool RunPgcluster(const std::string& action, const std::string& folder, const std::string& environment,
                  std::string& output, std::string& problem) {
  const std::string command = environment + " '" QV_SOURCE_DIR "/tools/pgcluster' " + action + " " +
                              ShellQuoted(folder) + " 2>" + ShellQuoted(folder + ".log");
  std::unique_ptr<FILE, PipeCloser> pipe(::popen(command.c_str(), "r"));
  if (!pipe) return false;
  std::array<char, 512> buffer{};
  output.clear();
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) output += buffer.data();
  if (::pclose(pipe.release()) == 0) return true;
  std::ifstream log(folder + ".log");
  std::ostringstream text;
  text << log.rdbuf();
  problem = "tools/pgcluster " + action + " failed: " + text.str();
  return false;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// A stopped server of the setup `environment` names, with the
// administrator login, made once and copied for every server of that
// setup: making a cluster (initdb, its first start) is the slow part. ""
// when it could not be made (`problem` tells why).
std::string TemplateServer(const std::string& environment, std::string& problem) {
  std::error_code ignored;
  const auto script = std::filesystem::last_write_time(QV_SOURCE_DIR "/tools/pgcluster", ignored);
  const size_t key = std::hash<std::string>{}(environment + std::to_string(script.time_since_epoch().count()));
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("qvadm-template-" + std::to_string(key))).string();
  // One process makes it; the others wait for it.
  const int lock = ::open((folder + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
  if (lock < 0) return "";
  ::flock(lock, LOCK_EX);
  std::string output;
  if (!std::filesystem::exists(folder + "/ready")) {
    std::filesystem::remove_all(folder, ignored);
    bool made = RunPgcluster("start", folder, environment, output, problem);
    if (made) {
      try {
        Connection connection;
        connection.SetProperty("Data Source", "127.0.0.1," + Exported(output, "QV_PG_PORT"));
        connection.SetProperty("User ID", Exported(output, "QV_PG_USER"));
        connection.SetProperty("Password", Exported(output, "QV_PG_PASSWORD"));
        connection.Open();
        connection.Execute("CREATE ROLE " + std::string(AdministeredServer::kAdmin) +
                               " LOGIN CREATEDB CREATEROLE PASSWORD '" + kAdminPassword + "'",
                           nullptr, adCmdText | adExecuteNoRecords);
      } catch (const rt::Error& e) {
        problem = "the administrator login could not be made: " + e.Description();
        made = false;
      }
    }
    made = RunPgcluster("stop", folder, "", output, problem) && made;
    if (made) std::ofstream(folder + "/ready") << "made by tools/pgcluster\n";
  }
  const bool ready = std::filesystem::exists(folder + "/ready");
  ::close(lock);
  return ready ? folder : "";
}

}  // namespace

AdministeredServer::AdministeredServer(const Setup& setup)
    : m_folder(ServerFolder()), m_password(kAdminPassword), m_environment(setup.environment) {
  if (m_folder.empty()) {
    m_problem = "no folder for the server could be made below " + std::filesystem::temp_directory_path().string();
    return;
  }
  // A test server need not survive a crash of the machine: no waiting for
  // the disk while it is made or used.
  std::string environment = "QV_PG_INITDB_OPTIONS=" +
                            ShellQuoted((setup.initdbOptions.empty() ? std::string("--encoding=UTF8 --locale=C.UTF-8")
                                                                     : setup.initdbOptions) +
                                        " --no-sync");
  if (setup.sslOnly) environment += " QV_PG_SSL_ONLY=1";
  environment += " QV_PG_CONF=" + ShellQuoted("fsync = off\nfull_page_writes = off\n" + setup.conf);
  if (!setup.environment.empty()) environment += " " + setup.environment;
  const std::string source = TemplateServer(environment, m_problem);
  if (source.empty()) return;
  // The copy keeps the owner of the files (the server's system user) and
  // listens on a socket folder and a port of its own. With the template's
  // last port, which every copy would try first, a copy started while
  // another is stopped could take that one's port, and the stopped one's
  // session, connecting again, would reach the copy (same logins).
  if (!Shell("cp -a " + ShellQuoted(source) + " " + ShellQuoted(m_folder) + " && rm -f " +
             ShellQuoted(m_folder + "/ready") + " " + ShellQuoted(m_folder + "/port") +
             " && echo \"unix_socket_directories = '" + m_folder + "/socket'\" >> " +
             ShellQuoted(m_folder + "/data/postgresql.conf"))) {
    m_problem = "the server " + source + " could not be copied";
    return;
  }
  m_running = Start();
}

AdministeredServer::~AdministeredServer() {
  if (m_folder.empty()) return;
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(m_folder).parent_path(), ignored);
}

bool AdministeredServer::Run(const std::string& action, const std::string& environment) {
  std::string output;
  if (!RunPgcluster(action, m_folder, environment, output, m_problem)) return false;
  if (action == "start") {
    m_port = Exported(output, "QV_PG_PORT");
    m_socket = Exported(output, "QV_PG_SOCKET_DIR");
    m_superuser = Exported(output, "QV_PG_USER");
    m_superPassword = Exported(output, "QV_PG_PASSWORD");
  }
  return true;
}

std::string AdministeredServer::CompiledLocales(const std::string& name) {
  const std::string folder = (std::filesystem::temp_directory_path() / "qvadm-locales").string();
  const size_t dot = name.find('.');
  const std::string source = name.substr(0, dot);
  const std::string charmap = dot == std::string::npos ? "UTF-8" : name.substr(dot + 1);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::filesystem::permissions(
      folder,
      std::filesystem::perms::all & ~std::filesystem::perms::group_write & ~std::filesystem::perms::others_write,
      ignored);
  // One process compiles it; the others wait for it.
  const int lock = ::open((folder + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
  if (lock < 0) return "";
  ::flock(lock, LOCK_EX);
  const std::string target = folder + "/" + name;
  bool made = std::filesystem::exists(target + "/LC_MESSAGES");
  if (!made) {
    made = Shell("localedef -i " + ShellQuoted(source) + " -f " + ShellQuoted(charmap) + " " + ShellQuoted(target) +
                 " >/dev/null 2>&1") &&
           Shell("chmod -R a+rX " + ShellQuoted(folder));
  }
  ::close(lock);
  return made ? folder : "";
}

std::string AdministeredServer::TcpDataSource() const { return "127.0.0.1," + m_port; }
std::string AdministeredServer::SocketDataSource() const { return m_socket + "," + m_port; }

std::string AdministeredServer::CertificateFile() const {
  // The socket folder stands beside the cluster's data folder.
  return (std::filesystem::path(m_socket).parent_path() / "data" / "server.crt").string();
}

void AdministeredServer::AsSuperuser(const std::string& sql, const std::string& database) const {
  Connection connection;
  connection.SetProperty("Data Source", TcpDataSource());
  connection.SetProperty("User ID", m_superuser);
  connection.SetProperty("Password", m_superPassword);
  if (!database.empty()) connection.SetProperty("Initial Catalog", database);
  connection.Open();
  connection.Execute(sql, nullptr, adCmdText | adExecuteNoRecords);
}

void AdministeredServer::OpenAsAdmin(Connection& connection, const std::string& database) const {
  connection.SetProperty("Data Source", TcpDataSource());
  connection.SetProperty("User ID", kAdmin);
  connection.SetProperty("Password", m_password);
  if (!database.empty()) connection.SetProperty("Initial Catalog", database);
  connection.Open();
}

}  // namespace ado
