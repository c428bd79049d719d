// Why a connection was refused, read from libpq's words, and what the
// layer makes of servers that take logins only over SSL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "ado/testing/AdministeredServer.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/ErrorMap.h"
#include "ado/testing/TestServer.h"
#include "runtime/Error.h"
#include "runtime/testing/ScopedEnv.h"

using namespace ado;
using rt::ScopedEnv;

// Each case pairs one of libpq's messages with the kind ConnectFailureOf reads from it and the
// number ErrorNumberForConnectFailure gives it: the cases expect errLoginRefused for a refused
// login and errCannotConnect for no slots, SSL, certificate and other failures.
TEST(ConnectFailure, TheServersAndLibpqsWordsTellTheReason) {
  const std::string at = "connection to server at \"127.0.0.1\", port 5493 failed: ";
  // One "no pg_hba.conf entry" line with "no encryption" expects EncryptionRequired, while two
  // lines, one for the SSL attempt and one for the plain one, expect NotAllowedFromHere.
  const struct {
    std::string message;
    ConnectFailure kind;
    int32_t number;
  } cases[] = {
      {at + "FATAL:  password authentication failed for user \"qvadm\"", ConnectFailure::Authentication,
       errLoginRefused},
      {"connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  Peer authentication failed "
       "for user \"qvadm\"",
       ConnectFailure::Authentication, errLoginRefused},
      {at + "fe_sendauth: no password supplied", ConnectFailure::Authentication, errLoginRefused},
      {at + "FATAL:  role \"kim\" does not exist", ConnectFailure::NoRole, errLoginRefused},
      {at + "FATAL:  database \"QVault\" does not exist", ConnectFailure::NoDatabase, errLoginRefused},
      {at + "FATAL:  permission denied for database \"postgres\" DETAIL:  User does not have CONNECT privilege.",
       ConnectFailure::NoConnectRight, errLoginRefused},
      {at + "FATAL:  remaining connection slots are reserved for non-replication superuser connections",
       ConnectFailure::NoSlots, errCannotConnect},
      {at + "FATAL:  sorry, too many clients already", ConnectFailure::NoSlots, errCannotConnect},
      {at + "FATAL:  no pg_hba.conf entry for host \"127.0.0.1\", user \"qvadm\", database \"postgres\", no encryption",
       ConnectFailure::EncryptionRequired, errLoginRefused},
      {at +
           "FATAL:  no pg_hba.conf entry for host \"127.0.0.1\", user \"qvadm\", database \"QVault\", SSL encryption " +
           at +
           "FATAL:  no pg_hba.conf entry for host \"127.0.0.1\", user \"qvadm\", database \"QVault\", no encryption",
       ConnectFailure::NotAllowedFromHere, errLoginRefused},
      {at + "server does not support SSL, but SSL was required", ConnectFailure::SslUnavailable, errCannotConnect},
      {at + "root certificate file \"/root/.postgresql/root.crt\" does not exist Either provide the file or change "
            "sslmode to disable server certificate verification.",
       ConnectFailure::Certificate, errCannotConnect},
      {at + "SSL error: certificate verify failed", ConnectFailure::Certificate, errCannotConnect},
      {at + "server certificate for \"127.0.0.1\" does not match host name \"localhost\"", ConnectFailure::Certificate,
       errCannotConnect},
      {at + "Connection refused Is the server running on that host and accepting TCP/IP connections?",
       ConnectFailure::Other, errCannotConnect},
  };
  // Streaming the message names the case that failed, since every case runs in this one test.
  for (const auto& c : cases) {
    EXPECT_EQ(ConnectFailureOf(c.message), c.kind) << c.message;
    EXPECT_EQ(ErrorNumberForConnectFailure(c.message), c.number) << c.message;
  }
}

namespace {

// A server that takes TCP logins only over SSL, with its own certificate.
class SslOnlyServer : public ::testing::Test {
 protected:
  // Made once for the suite because copying and starting a server is slow; the Setup keeps the
  // default UTF-8 cluster and asks only for sslOnly.
  static void SetUpTestSuite() {
    if (TestServer::Available())
      server = std::make_unique<AdministeredServer>(AdministeredServer::Setup{{}, true, {}, {}});
  }
  // Resetting stops the server and removes its folder before the process ends.
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    if (!TestServer::Available()) GTEST_SKIP() << TestServer::SkipReason();
    // Asserting here ends each test with the server's Problem when it was not made or started.
    ASSERT_TRUE(server->Running()) << server->Problem();
  }
  // The reason the administrator login was refused with; none when it
  // was taken.
  static std::optional<ConnectFailure> Refusal(const std::string& host = "127.0.0.1") {
    Connection cn;
    cn.SetProperty("Data Source", host + server->TcpDataSource().substr(server->TcpDataSource().find(',')));
    cn.SetProperty("User ID", AdministeredServer::kAdmin);
    cn.SetProperty("Password", server->AdminPassword());
    try {
      cn.Open();
    } catch (const rt::Error& e) {
      // The refusal is read from the error's description, the same libpq words as in the table
      // above.
      return ConnectFailureOf(e.Description());
    }
    return std::nullopt;
  }
  static std::unique_ptr<AdministeredServer> server;
};

std::unique_ptr<AdministeredServer> SslOnlyServer::server;

}  // namespace

TEST_F(SslOnlyServer, ALoginIsEncryptedWhereTheServerOffersIt) {
  Connection cn;
  server->OpenAsAdmin(cn);
  // The pg_stat_ssl row of this session's own backend shows "true" only when the login went over
  // SSL, here with libpq's default sslmode.
  EXPECT_EQ(cn.Execute("SELECT ssl::text FROM pg_stat_ssl WHERE pid = pg_backend_pid()")(0).Value().ToString(), "true");
}

TEST_F(SslOnlyServer, TheAdministratorsSslSettingsAreHonouredAndTheirRefusalsTold) {
  {
    // ScopedEnv sets PGSSLMODE, which libpq reads, for this block only; with SSL disabled, the
    // server's SSL-only lines refuse the plain login.
    ScopedEnv mode("PGSSLMODE", "disable");
    EXPECT_EQ(Refusal(), ConnectFailure::EncryptionRequired);
  }
  {
    // verify-full with a root certificate file that does not exist must fail before any login, as
    // a certificate problem.
    ScopedEnv mode("PGSSLMODE", "verify-full");
    ScopedEnv root("PGSSLROOTCERT", "/nonexistent/root.crt");
    EXPECT_EQ(Refusal(), ConnectFailure::Certificate);
  }
  // These settings stay for the rest of the test, so both calls below verify the server's
  // certificate fully.
  ScopedEnv mode("PGSSLMODE", "verify-full");
  ScopedEnv root("PGSSLROOTCERT", server->CertificateFile());
  // Trusted and made out for 127.0.0.1: taken there, refused under
  // another name.
  EXPECT_EQ(Refusal(), std::nullopt);
  // The same server under the name localhost fails the host-name check of verify-full.
  EXPECT_EQ(Refusal("localhost"), ConnectFailure::Certificate);
}
