#include "ado/testing/Pooler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The user that runs the pooler: PgBouncer refuses to run as root, which
// runs it as the system user of the database server.
struct RunAs {
  bool change = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

}  // namespace

Pooler::Pooler(const Setup& setup) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qvpooler-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    m_problem = "no folder for the pooler";
    return;
  }
  m_folder = pattern;
  // A port found free may be taken by another program before the pooler
  // binds it: a few tries.
  for (int attempt = 0; attempt < 5 && !Running(); ++attempt) Start(setup);
}

Pooler::~Pooler() {
  Stop();
  std::error_code ignored;
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

bool Pooler::Start(const Setup& setup) {
  RunAs runAs;
  if (::geteuid() == 0) {
    const passwd* postgres = ::getpwnam("postgres");
    if (!postgres) {
      m_problem = "PgBouncer can't run as root, and there is no user postgres";
      return false;
    }
    runAs = {true, postgres->pw_uid, postgres->pw_gid};
  }
  m_port = FreePort();
  if (m_port.empty()) {
    m_problem = "no free port for the pooler";
    return false;
  }
  const std::string ini = m_folder + "/pgbouncer.ini";
  const std::string users = m_folder + "/users.txt";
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
        << "query_wait_timeout = " << setup.queryWaitTimeoutSeconds << "\n"
        << "logfile = " << logFile << "\n";
  }
  {
    std::ofstream out(users);
    for (const Login& login : setup.logins) out << ListQuoted(login.user) << " " << ListQuoted(login.password) << "\n";
  }
  if (runAs.change) {
    for (const std::string& path : {m_folder, ini, users}) {
      if (::chown(path.c_str(), runAs.uid, runAs.gid) != 0) {
        m_problem = "the pooler's files could not be given to the user postgres";
        return false;
      }
    }
  }
  std::filesystem::permissions(users, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A child of this process, that ends with it (also when the test
  // crashes) and is stopped and reaped by it.
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    m_problem = "the pooler could not be started";
    return false;
  }
  if (child == 0) {
    if (runAs.change && (::setgroups(0, nullptr) != 0 || ::setgid(runAs.gid) != 0 || ::setuid(runAs.uid) != 0)) {
      ::_exit(126);
    }
    // After the change of user, which would clear it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::execl(kProgram, "pgbouncer", "-q", ini.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (!Accepts(m_port)) {
    if (::waitpid(child, &status, WNOHANG) == child) {
      m_problem = "PgBouncer ended at its start: " + FileText(logFile);
      return false;
    }
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      m_problem = "PgBouncer does not answer on port " + m_port + ": " + FileText(logFile);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  m_pid = child;
  return true;
}

void Pooler::Stop() {
  if (m_pid <= 0) return;
  // Ended at once: it keeps nothing that needs an orderly end (its server
  // connections end with it), and its own fast exit takes a second.
  ::kill(m_pid, SIGKILL);
  int status = 0;
  ::waitpid(m_pid, &status, 0);
  m_pid = 0;
}

}  // namespace ado
