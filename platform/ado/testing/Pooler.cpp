#include "ado/testing/Pooler.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace ado {

namespace {

constexpr const char* kProgram = "/usr/sbin/pgbouncer";

// `text` quoted for the shell.
std::string QuotedForShell(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// `text` in double quotes as PgBouncer's user list wants it (quotes doubled).
std::string ListQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A TCP port on 127.0.0.1 that nothing listens on just now.
std::string FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return "";
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::string port;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = std::to_string(ntohs(address.sin_port));
  }
  ::close(s);
  return port;
}

bool Accepts(const std::string& port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
  const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return connected;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether the process runs: one that has ended but is not yet reaped by
// its parent (the system's first process, for a daemon) is gone.
bool Alive(int pid) {
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Waits up to `seconds` for `condition`, looking again every few
// milliseconds.
template <class Condition>
bool WaitFor(Condition condition, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

Pooler::Pooler(const Setup& setup) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qvpooler-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    m_problem = "no folder for the pooler";
    return;
  }
  m_folder = pattern;
  // PgBouncer refuses to run as root: as root it runs as the system user
  // of the database server, which owns its folder.
  if (::geteuid() == 0) {
    const passwd* postgres = ::getpwnam("postgres");
    if (!postgres || ::chown(m_folder.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
      m_problem = "the pooler's folder could not be given to the user postgres";
      return;
    }
  }
  // A port found free may be taken by another program before the pooler
  // binds it: a few tries.
  for (int attempt = 0; attempt < 5 && !Running(); ++attempt) {
    if (!Start(setup)) continue;
  }
}

Pooler::~Pooler() {
  Stop();
  std::error_code ignored;
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

bool Pooler::Start(const Setup& setup) {
  m_port = FreePort();
  if (m_port.empty()) {
    m_problem = "no free port for the pooler";
    return false;
  }
  const std::string ini = m_folder + "/pgbouncer.ini";
  const std::string users = m_folder + "/users.txt";
  const std::string pidFile = m_folder + "/pgbouncer.pid";
  const std::string logFile = m_folder + "/pgbouncer.log";
  {
    std::ofstream out(ini);
    out << "[databases]\n"
        << "* = host=127.0.0.1 port=" << setup.serverPort << "\n"
        << "[pgbouncer]\n"
        << "listen_addr = 127.0.0.1\n"
        << "listen_port = " << m_port << "\n"
        << "unix_socket_dir = " << m_folder << "\n"
        << "auth_file = " << users << "\n"
        << "pool_mode = transaction\n"
        << "default_pool_size = 1\n"
        << "server_login_retry = " << setup.serverLoginRetrySeconds << "\n"
        << "logfile = " << logFile << "\n"
        << "pidfile = " << pidFile << "\n";
  }
  {
    std::ofstream out(users);
    for (const Login& login : setup.logins) out << ListQuoted(login.user) << " " << ListQuoted(login.password) << "\n";
  }
  std::filesystem::permissions(users, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::string command = std::string(kProgram) + " -d -q " + QuotedForShell(ini);
  if (::geteuid() == 0) {
    if (std::system(("chown postgres: " + QuotedForShell(ini) + " " + QuotedForShell(users)).c_str()) != 0) {
      m_problem = "the pooler's files could not be given to the user postgres";
      return false;
    }
    command = "cd / && runuser -u postgres -- " + command;
  }
  if (std::system(command.c_str()) != 0) {
    m_problem = "PgBouncer did not start: " + FileText(logFile);
    return false;
  }
  int pid = 0;
  const bool up = WaitFor(
      [&] {
        pid = std::atoi(FileText(pidFile).c_str());
        return pid > 0 && Accepts(m_port);
      },
      10);
  if (!up) {
    m_problem = "PgBouncer does not answer on port " + m_port + ": " + FileText(logFile);
    if (pid > 0 && Alive(pid)) ::kill(pid, SIGKILL);
    return false;
  }
  m_pid = pid;
  return true;
}

void Pooler::Stop() {
  if (m_pid <= 0) return;
  // Ended at once: it keeps nothing that needs an orderly end (its server
  // connections end with it), and its own fast exit takes a second.
  ::kill(m_pid, SIGKILL);
  WaitFor([&] { return !Alive(m_pid); }, 10);
  m_pid = 0;
}

}  // namespace ado
