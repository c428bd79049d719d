// A second administrator, given the owner's rights as PostgreSQL gives
// them (the owner's role granted to her own login): the Memo databases she
// makes belong to the owner of the master database, whose login the
// clients use, and those made before that was so are given to the owner
// by the schema check at login.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "forms/Label.h"
#include "main/tests/MemoDatabaseWizard.h"
#include "main/tests/SessionTest.h"
#include "runtime/ErrorNumberOf.h"
#include "users/wizNewDB.h"

namespace qvadmin {
namespace {

using sqltest::Exec;
using sqltest::Scalar;

// The thirteen tables of a Memo database, by their suffixes.
const std::vector<std::string> kMemoTables{"",      "_fav",     "_links",   "_texte",  "_raw",
                                           "_arch", "_archhis", "_archraw", "_rechte", "_verfall",
                                           "_com",  "_kwlist",  "_keywords"};

class SecondAdministrator : public test::SessionTest {
 protected:
  void SetUp() override {
    test::SessionTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto server = sqltest::Connect("master");
    Exec(*server, "CREATE ROLE " + owner + " LOGIN CREATEDB PASSWORD 'secret'");
    Exec(*server, "CREATE ROLE " + alice + " LOGIN PASSWORD 'secret'");
    Exec(*server, "GRANT " + owner + " TO " + alice);
    // The owner makes the master database at its first login.
    sqltest::DropQVault();
    LoginWith(As(owner));
    ASSERT_TRUE(frmStart::Default()->LinksEnabled()) << Titles();
    msg->calls.clear();
  }
  void TearDown() override {
    test::SessionTest::TearDown();
    auto server = sqltest::Connect("master");
    rt::ResumeNext([&] { Exec(*server, "DROP ROLE IF EXISTS " + alice); });
    rt::ResumeNext([&] { Exec(*server, "DROP ROLE IF EXISTS " + owner); });
    rt::Err().Clear();
  }

  // Both log in under one spelling of the server, one that keeps the
  // clients' access data (the owner's login, stored at the owner's first
  // login) free of line breaks when scrambled; with some of the test
  // server's random ports another would break it, and the login then
  // rightly refuses to store it.
  test::LoginInput As(const std::string& role) const {
    return {test::LoopbackThatKeeps(std::getenv("QV_PG_PORT"), owner, "secret"), true, role, "secret", false};
  }
  // A connection of a client program with `role`'s login on QVault.
  static std::unique_ptr<ado::Connection> Client(const std::string& role) {
    auto cn = std::make_unique<ado::Connection>();
    cn->SetProperty("Data Source", ado::TestServer::TcpDataSource());
    cn->SetProperty("User ID", role);
    cn->SetProperty("Password", "secret");
    cn->SetProperty("Initial Catalog", "QVault");
    cn->Open();
    return cn;
  }
  // The owners of the tables of Memo database `number`, one a table.
  std::vector<std::string> TableOwners(ado::Connection& cn, int32_t number) {
    std::vector<std::string> owners;
    for (const std::string& suffix : kMemoTables) {
      owners.push_back(Scalar(cn, "SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = 'dbo.memos" +
                                      std::to_string(number) + suffix + "'::regclass"));
    }
    return owners;
  }
  // What the clients do with a Memo database: read every table, write a memo.
  static void UseAsClient(ado::Connection& cn, int32_t number) {
    const std::string n = std::to_string(number);
    for (const std::string& suffix : kMemoTables) Scalar(cn, "SELECT count(*) FROM dbo.memos" + n + suffix);
    Exec(cn, "INSERT INTO dbo.Memos" + n +
                 " (Parent, Typ, Titel) VALUES ('{00000001-0000-0000-0000-000000000000}', 1, 'Note')");
  }

  const std::string owner = "qvowner_" + std::to_string(::getpid());
  const std::string alice = "qvalice_" + std::to_string(::getpid());
};

// Alice makes a Memo database through QVAdmin's wizard: every table and
// trigger of it belongs to the owner, whose login (the clients') reads and
// writes it, as does another member of the owner's role.
TEST_F(SecondAdministrator, AMemoDatabaseSheMakesBelongsToTheOwner) {
  QV_REQUIRE_SERVER();
  main->ShowDisconnected();
  LoginWith(As(alice));
  ASSERT_TRUE(frmStart::Default()->LinksEnabled()) << Titles();
  test::CreateWithWizard("Alice's notes", main.get());
  EXPECT_TRUE(msg->calls.empty()) << Titles();

  auto client = Client(owner);
  const int32_t number = std::stoi(Scalar(*client, "SELECT ID FROM dbo.DBList WHERE Bez = 'Alice''s notes'"));
  EXPECT_EQ(TableOwners(*client, number), std::vector<std::string>(kMemoTables.size(), owner));
  UseAsClient(*client, number);
  EXPECT_EQ(Scalar(*client, "SELECT count(*) FROM dbo.Memos" + std::to_string(number)), "2");
  // A client program with Alice's own login makes one too; she deletes both.
  auto hers = Client(alice);
  const int32_t second = std::stoi(Scalar(*hers, "INSERT INTO dbo.DBList (Bez) VALUES ('By a client') RETURNING ID"));
  EXPECT_EQ(TableOwners(*client, second), std::vector<std::string>(kMemoTables.size(), owner));
  Exec(*hers, "DELETE FROM dbo.DBList");
  EXPECT_EQ(Scalar(*client, "SELECT count(*) FROM pg_class WHERE relname ~ '^memos[0-9]'"), "0");
}

// Memo databases that Alice made while the trigger ran with her rights
// belong to her: logged in as the owner, QVAdmin renews the triggers and
// names her as the login to log in with; logged in as Alice, it gives
// them to the owner, and the clients may use them.
TEST_F(SecondAdministrator, HerEarlierMemoDatabasesAreGivenToTheOwnerAtHerLogin) {
  QV_REQUIRE_SERVER();
  auto server = sqltest::Connect("QVault");
  Exec(*server, "ALTER FUNCTION dbo.T_DBList_ITrig() SECURITY INVOKER");
  const int32_t number =
      std::stoi(Scalar(*Client(alice), "INSERT INTO dbo.DBList (Bez) VALUES ('Made earlier') RETURNING ID"));
  ASSERT_EQ(TableOwners(*server, number), std::vector<std::string>(kMemoTables.size(), alice));
  EXPECT_EQ(rt::ErrorNumberOf([&] { UseAsClient(*Client(owner), number); }), ado::errPermissionDenied);

  main->ShowDisconnected();
  LoginWith(As(owner));
  ASSERT_TRUE(frmStart::Default()->LinksEnabled());
  ASSERT_EQ(Titles(), "Memo databases closed to the clients;");
  const std::string told = msg->calls[0][0].ToString();
  EXPECT_NE(told.find("'Made earlier' (number " + std::to_string(number) + "), owned by '" + alice + "'"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("please log in once as '" + alice + "'"), std::string::npos) << told;
  EXPECT_EQ(Scalar(*server, "SELECT prosecdef::text FROM pg_proc WHERE oid = 'dbo.t_dblist_itrig'::regproc"), "true");

  msg->calls.clear();
  main->ShowDisconnected();
  LoginWith(As(alice));
  ASSERT_TRUE(frmStart::Default()->LinksEnabled());
  EXPECT_TRUE(msg->calls.empty()) << Titles();
  EXPECT_EQ(TableOwners(*server, number), std::vector<std::string>(kMemoTables.size(), owner));
  UseAsClient(*Client(owner), number);
}

}  // namespace
}  // namespace qvadmin
