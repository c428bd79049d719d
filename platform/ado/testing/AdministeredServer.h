// A database server of a test's own, set up as administrators set theirs
// up rather than as the shared test server is: another default encoding,
// TCP logins only with SSL, fewer connections; with an administrator login
// that is no superuser (LOGIN CREATEDB CREATEROLE, a password). Each is a
// copy, in a new folder, of a stopped server of the same setup that
// tools/pgcluster made once in the temporary folder (kept there for the
// next test); it is started, and stopped and removed with everything on it
// when the object goes.
#pragma once

#include <string>

namespace ado {

class Connection;

class AdministeredServer {
 public:
  struct Setup {
    std::string initdbOptions;  // encoding and locale, e.g. "--encoding=LATIN1 --locale=C"; "": UTF-8
    bool sslOnly = false;       // a self-signed certificate, ssl = on, hostssl lines only
    std::string conf;           // further lines of postgresql.conf
    std::string environment;    // the server's environment, as shell assignments ("LOCPATH=/folder")
  };
  explicit AdministeredServer(const Setup& setup);
  ~AdministeredServer();
  AdministeredServer(const AdministeredServer&) = delete;
  AdministeredServer& operator=(const AdministeredServer&) = delete;

  // Whether the server was made and started; Problem() tells why not.
  bool Running() const { return m_running; }
  const std::string& Problem() const { return m_problem; }

  // "127.0.0.1,PORT" and "SOCKETFOLDER,PORT".
  std::string TcpDataSource() const;
  std::string SocketDataSource() const;
  // The administrator login (no superuser) and its password.
  static constexpr const char* kAdmin = "qvadm";
  const std::string& AdminPassword() const { return m_password; }
  // The server's certificate (with sslOnly): a client that trusts it
  // names it as its root certificate.
  std::string CertificateFile() const;

  // The superuser login with a password (over TCP).
  const std::string& Superuser() const { return m_superuser; }
  const std::string& SuperuserPassword() const { return m_superPassword; }

  // Stops the server (its sessions end) / starts it again on its port.
  bool Stop() { return Run("stop", ""); }
  bool Start() { return Run("start", m_environment); }

  // A folder with the locale `name` ("de_DE.UTF-8") compiled from the
  // system's locale sources (package locales), for a server whose
  // environment names it as LOCPATH; made once and kept for the next test.
  // "" when it could not be made.
  static std::string CompiledLocales(const std::string& name);

  // Runs `sql` as the server's superuser on `database` ("": the
  // maintenance database); raises what the server refuses.
  void AsSuperuser(const std::string& sql, const std::string& database = {}) const;
  // Opens `connection` with the administrator login on `database`.
  void OpenAsAdmin(Connection& connection, const std::string& database = {}) const;

 private:
  bool Run(const std::string& action, const std::string& environment);

  std::string m_folder;
  std::string m_port;
  std::string m_socket;
  std::string m_superuser;
  std::string m_superPassword;
  std::string m_password;
  std::string m_environment;
  std::string m_problem;
  bool m_running = false;
};

}  // namespace ado
