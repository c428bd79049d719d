#include "ado/AdministeredServer.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
  // Takes the first occurrence up to the end of its line, or to the end of the output when the
  // last line has no newline: "export QV_PG_PORT=5433\n" gives "5433".
  const std::string key = "export " + name + "=";
  const size_t at = output.find(key);
  if (at == std::string::npos) return "";
  const size_t begin = at + key.size();
  return output.substr(begin, output.find('\n', begin) - begin);
}

// `text` quoted for the shell.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  // Each ' closes the quote, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

int32_t Counter() {
  // Counts 1, 2, ... within a process, so two servers in one process get different folders.
  static int32_t n = 0;
  return ++n;
}

}  // namespace

AdministeredServer::AdministeredServer(const Setup& setup)
    : m_folder((std::filesystem::temp_directory_path() /
                ("qvadm-" + std::to_string(::getpid()) + "-" + std::to_string(Counter())))
                   .string()),
      m_password("Adm-" + std::to_string(::getpid()) + "-pw") {
  // Clears whatever an earlier run with the same folder name left behind.
  std::filesystem::remove_all(m_folder);
  // A test server need not survive a crash of the machine: no waiting for
  // the disk while it is made.
  std::string environment = "QV_PG_INITDB_OPTIONS=" +
                            ShellQuoted((setup.initdbOptions.empty() ? std::string("--encoding=UTF8 --locale=C.UTF-8")
                                                                     : setup.initdbOptions) +
                                        " --no-sync");
  // Settings are passed as variable assignments placed in front of the script's command line.
  if (setup.sslOnly) environment += " QV_PG_SSL_ONLY=1";
  if (!setup.conf.empty()) environment += " QV_PG_CONF=" + ShellQuoted(setup.conf);
  m_running = Run("start", environment);
  if (!m_running) return;
  try {
    // A failure to create the role arrives as rt::Error and is turned into m_problem here instead
    // of leaving the constructor.
    AsSuperuser("CREATE ROLE " + std::string(kAdmin) + " LOGIN CREATEDB CREATEROLE PASSWORD '" + m_password + "'");
  } catch (const rt::Error& e) {
    m_problem = "the administrator login could not be made: " + e.Description();
    m_running = false;
  }
}

AdministeredServer::~AdministeredServer() {
  Stop();
  std::error_code ignored;
  const std::filesystem::path away = std::filesystem::path(m_folder) / "server";
  // The server folder may be a link to a folder elsewhere, which remove_all on m_folder would not
  // delete. Errors are ignored so the destructor does not throw.
  if (std::filesystem::is_symlink(away, ignored)) {
    std::filesystem::remove_all(std::filesystem::read_symlink(away, ignored), ignored);
  }
  std::filesystem::remove_all(m_folder, ignored);
  std::filesystem::remove(m_folder + ".log", ignored);
}

bool AdministeredServer::Run(const std::string& action, const std::string& environment) {
  // Standard error goes to the log beside the folder and is read back only when the script fails;
  // standard output is collected for the export lines.
  const std::string command = environment + " '" QV_SOURCE_DIR "/tools/pgcluster' " + action + " " +
                              ShellQuoted(m_folder) + " 2>" + ShellQuoted(m_folder + ".log");
  std::unique_ptr<FILE, PipeCloser> pipe(::popen(command.c_str(), "r"));
  if (!pipe) return false;
  std::string output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) output += buffer.data();
  // release hands the pipe to this pclose, so PipeCloser does not close it a second time; a
  // nonzero status counts as failure.
  if (::pclose(pipe.release()) != 0) {
    std::ifstream log(m_folder + ".log");
    std::ostringstream text;
    text << log.rdbuf();
    m_problem = "tools/pgcluster " + action + " failed: " + text.str();
    return false;
  }
  // Only start prints connection details; other actions leave the stored ones as they were.
  if (action == "start") {
    m_port = Exported(output, "QV_PG_PORT");
    m_socket = Exported(output, "QV_PG_SOCKET_DIR");
    m_superuser = Exported(output, "QV_PG_USER");
    m_superPassword = Exported(output, "QV_PG_PASSWORD");
  }
  return true;
}

// The "host,port" form is what ConnectionProperties splits at the last comma.
std::string AdministeredServer::TcpDataSource() const { return "127.0.0.1," + m_port; }
std::string AdministeredServer::SocketDataSource() const { return m_socket + "," + m_port; }

std::string AdministeredServer::CertificateFile() const {
  // The socket folder stands beside the cluster's data folder.
  return (std::filesystem::path(m_socket).parent_path() / "data" / "server.crt").string();
}

// Opens a new connection for each statement; without a database, no Initial Catalog is set.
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
