// A connection pooler of a test's own before a database server, as
// administrators put one between many clients and their server: PgBouncer
// (from the system's packages) in transaction pooling, otherwise with its
// default settings (startup parameters it does not know are refused), and
// one server connection for each database and login, so that the
// statements of every client that logs in through it take turns on the
// same server connection. Started when the object is made, as a child
// process that ends with the test's process; stopped (by its process id)
// and its folder removed when the object goes.
#pragma once

#include <string>
#include <vector>

namespace ado {

class Pooler {
 public:
  struct Login {
    std::string user;
    std::string password;
  };
  struct Setup {
    std::string serverPort;             // the server's port on 127.0.0.1
    std::vector<Login> logins;          // the logins the pooler lets in (and passes on)
    int serverLoginRetrySeconds = 15;   // the wait after a refused server login (PgBouncer's default: 15)
    int queryWaitTimeoutSeconds = 120;  // how long a client waits for a server connection (PgBouncer's default: 120)
  };
  explicit Pooler(const Setup& setup);
  ~Pooler();
  Pooler(const Pooler&) = delete;
  Pooler& operator=(const Pooler&) = delete;

  // Whether it was started; Problem() tells why not.
  bool Running() const { return m_pid > 0; }
  const std::string& Problem() const { return m_problem; }

  // "127.0.0.1,PORT": where clients reach the server through the pooler.
  std::string TcpDataSource() const { return "127.0.0.1," + m_port; }
  const std::string& Port() const { return m_port; }

 private:
  bool Start(const Setup& setup);
  void Stop();

  std::string m_folder;
  std::string m_port;
  std::string m_problem;
  int m_pid = 0;
};

}  // namespace ado
