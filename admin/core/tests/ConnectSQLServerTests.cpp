/*
 * Tests for ConnectSQLServer, which opens the shared connection cnMain and reports each failure as
 * one captured message, plus a status-line entry. Its first flag marks a connection made for the
 * master database, which leaves the status line untouched. Its second flag chooses between two
 * logins: server authentication with login and password over TCP, or the operating-system user
 * over the socket. Every case resets the session first and closes cnMain afterwards, so no open
 * connection carries over into the next case.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/ConnectSQLServer.h"

namespace qvadmin {
namespace {

class ConnectSQLServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips the case when no test server is available, before any session state is reset.
    QV_REQUIRE_SERVER();
    test::ResetSession();
  }
  void TearDown() override {
    // cnMain may still be null when a case stopped before connecting, hence the check.
    if (cnMain) cnMain->Close();
  }
};

// With no catalog named, the connection lands in the server's default database "postgres". A
// success still writes one empty status entry rather than none.
TEST_F(ConnectSQLServerTest, SqlServerAuthenticationOpensWithoutCatalog) {
  test::Captured captured;
  EXPECT_TRUE(ConnectSQLServer(false, true, ado::TestServer::TcpDataSource(), ado::TestServer::User(),
                               ado::TestServer::Password()));
  EXPECT_EQ(cnMain->State(), ado::adStateOpen);
  EXPECT_EQ(cnMain->DefaultDatabase(), "postgres");
  EXPECT_EQ(cnMain->ConnectionTimeout(), 8);
  EXPECT_EQ(cnMain->Provider(), "SQLOLEDB.1");
  EXPECT_TRUE(captured.Messages().empty());
  EXPECT_EQ(captured.Status(), std::vector<std::string>{""});
}

// Logging in over TCP, then the socket, then TCP again: current_user each time shows that the
// newest login replaced the earlier credentials.
TEST_F(ConnectSQLServerTest, SwitchingAuthenticationKeepsNothingOfTheOtherLogin) {
  test::Captured captured;
  ASSERT_TRUE(ConnectSQLServer(false, true, ado::TestServer::TcpDataSource(), ado::TestServer::User(),
                               ado::TestServer::Password()));
  EXPECT_TRUE(ConnectSQLServer(false, false, ado::TestServer::SocketDataSource(), "", ""));
  EXPECT_EQ(cnMain->Execute("SELECT current_user").Fields(0).Value().ToString(), ado::TestServer::OsUser());
  ASSERT_TRUE(ConnectSQLServer(false, true, ado::TestServer::TcpDataSource(), ado::TestServer::User(),
                               ado::TestServer::Password()));
  EXPECT_EQ(cnMain->Execute("SELECT current_user").Fields(0).Value().ToString(), ado::TestServer::User());
  EXPECT_TRUE(captured.Messages().empty());
}

TEST_F(ConnectSQLServerTest, RefusedLogin) {
  test::Captured captured;
  EXPECT_FALSE(ConnectSQLServer(false, true, ado::TestServer::TcpDataSource(), ado::TestServer::User(), "wrong"));
  EXPECT_NE(cnMain->State(), ado::adStateOpen);
  EXPECT_EQ(captured.Status(), std::vector<std::string>{"<Wrong Access Data!>"});
  ASSERT_EQ(captured.Messages().size(), 1u);
  const auto& m = captured.Messages()[0];
  EXPECT_EQ(m.buttons, 16);
  // The server's reason is in the text, not only in the title.
  EXPECT_EQ(m.prompt.rfind("Please check your login and password!\r\r", 0), 0u) << m.prompt;
  EXPECT_NE(m.prompt.find("password authentication failed for user \"" + ado::TestServer::User() + "\""),
            std::string::npos)
      << m.prompt;
  EXPECT_EQ(m.title.rfind("No Connection - ", 0), 0u) << m.title;
  EXPECT_GT(m.title.size(), std::string("No Connection - ").size());
}

TEST_F(ConnectSQLServerTest, NoServer) {
  test::Captured captured;
  // Port 1 after the comma has no server behind it, so the connection itself fails, not the login,
  // and the status names a missing server.
  EXPECT_FALSE(ConnectSQLServer(false, true, "127.0.0.1,1", "sa", "secret"));
  EXPECT_EQ(captured.Status(), std::vector<std::string>{"<No PostgreSQL server found!>"});
  ASSERT_EQ(captured.Messages().size(), 1u);
  const auto& m = captured.Messages()[0];
  EXPECT_EQ(m.buttons, 16);
  EXPECT_EQ(m.title, "Error: " + std::to_string(ado::errCannotConnect));
  const std::string tail = "\r\rPlease check the connection to the PostgreSQL server.";
  ASSERT_GT(m.prompt.size(), tail.size());
  EXPECT_EQ(m.prompt.substr(m.prompt.size() - tail.size()), tail);
}

TEST_F(ConnectSQLServerTest, WithTheMasterDatabaseTheStatusLineStaysUntouched) {
  test::Captured captured;
  EXPECT_FALSE(ConnectSQLServer(true, true, "127.0.0.1,1", "sa", "secret"));
  EXPECT_TRUE(captured.Status().empty());
  EXPECT_EQ(captured.Messages().size(), 1u);
}

TEST_F(ConnectSQLServerTest, SqlServerAuthenticationWithoutUserAndPassword) {
  test::Captured captured;
  // A user name of only spaces counts as no user name. It is refused with a message of its own and
  // leaves the status line empty.
  EXPECT_FALSE(ConnectSQLServer(false, true, ado::TestServer::TcpDataSource(), "  ", ""));
  ASSERT_EQ(captured.Messages().size(), 1u);
  const auto& m = captured.Messages()[0];
  EXPECT_EQ(m.buttons, 48);
  EXPECT_EQ(m.prompt, "The Server authentication\rrequires a user name.");
  EXPECT_EQ(m.title, "The server login failed!");
  EXPECT_TRUE(captured.Status().empty());
}

}  // namespace
}  // namespace qvadmin
