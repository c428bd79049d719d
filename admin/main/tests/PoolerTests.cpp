// QVAdmin as companies run it: through a connection pooler in transaction
// pooling (PgBouncer with its default settings, one server connection for
// the pool) while another client uses the same pool, and with a login
// whose role sets its own date style, search path, time zone, client
// encoding and bytea output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "ado/testing/Pooler.h"
#include "core/DockedViews.h"
#include "forms/Label.h"
#include "main/tests/MemoDatabaseWizard.h"
#include "main/tests/SessionTest.h"
#include "runtime/Date.h"
#include "runtime/testing/ScopedEnv.h"
#include "users/PropertiesDialog.h"
#include "users/frmDBEdit.h"
#include "users/frmDBPflege.h"
#include "users/frmUser.h"
#include "users/wizNewDB.h"

namespace qvadmin {
namespace {

using sqltest::Exec;
using sqltest::Scalar;

// Another client on the pool: its statements carry values, and it changes
// the session settings of the server connection it is given, as long as
// the object lives; Faults() counts the results that were not its own.
class OtherClient {
 public:
  OtherClient(const std::string& dataSource, const std::string& user) {
    m_thread = std::thread([this, dataSource, user] {
      try {
        ado::Connection cn;
        cn.SetProperty("Data Source", dataSource);
        cn.SetProperty("User ID", user);
        cn.SetProperty("Password", "secret");
        cn.SetProperty("Initial Catalog", "QVault");
        cn.Open();
        for (int i = 0; !m_stop; ++i) {
          cn.Execute(i % 2 ? "SET search_path = pg_catalog" : "SET DateStyle = 'SQL, MDY'");
          ado::Recordset rs = cn.Execute("SELECT CAST(? AS integer) + 7, count(*) FROM dbo.Benutzer WHERE ID <> ?",
                                         {rt::Variant(i), rt::Variant("{00000001-0000-0000-0000-000000000000}")});
          if (rs(0).Value().ToLong() != i + 7) ++m_faults;
          ++m_statements;
        }
      } catch (const rt::Error&) {
        ++m_faults;
      }
    });
  }
  ~OtherClient() {
    m_stop = true;
    m_thread.join();
  }
  int Faults() const { return m_faults; }
  int Statements() const { return m_statements; }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_faults{0};
  std::atomic<int> m_statements{0};
  std::thread m_thread;
};

class ThroughAPooler : public test::SessionTest {
 protected:
  void SetUp() override {
    test::SessionTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto server = sqltest::Connect("master");
    Exec(*server, "CREATE ROLE " + role + " LOGIN CREATEDB PASSWORD 'secret'");
    for (const char* setting : {"DateStyle = 'German, DMY'", "search_path = nowhere", "TimeZone = 'Pacific/Kiritimati'",
                                "client_encoding = 'LATIN1'", "bytea_output = 'escape'"}) {
      Exec(*server, "ALTER ROLE " + role + " SET " + setting);
    }
    sqltest::DropQVault();
  }
  void TearDown() override {
    test::SessionTest::TearDown();
    rt::ResumeNext([&] { Exec(*sqltest::Connect("master"), "DROP ROLE IF EXISTS " + role); });
    rt::Err().Clear();
  }
  ado::Pooler::Setup PoolerSetup(int retrySeconds) const {
    return {std::getenv("QV_PG_PORT"), {{role, "secret"}}, retrySeconds};
  }
  // The login as the role on the server listening on `port` (the pooler's
  // or the server's own).
  test::LoginInput Through(const std::string& port) const {
    return {test::LoopbackThatKeeps(port, role, "secret"), true, role, "secret", false};
  }

  // The caption of `label` of a properties dialog that `open` shows.
  std::string DialogCaption(const std::function<void()>& open, const std::string& label) {
    std::string caption;
    forms::Responders::Push([&](const forms::ModalRequest& r) {
      if (r.form) {
        caption = r.form->Get<forms::Label>(label)->Caption();
        r.form->Unload();
      }
      return 0;
    });
    open();
    return caption;
  }

  // The administrator's journey: a Memo database made with the wizard and
  // found in the database view, its properties, the user list. The new
  // database's creation time is stored in UTC; one stored as 14:48 UTC on
  // 2 January 2024 shows as 3 January here (Kiritimati, UTC+14).
  void Journey(const std::string& title) {
    const int32_t id = test::CreateWithWizard(title, main.get());
    ASSERT_NE(id, 0) << Titles();
    EXPECT_EQ(Scalar(db(),
                     "SELECT abs(extract(epoch FROM Created - now() AT TIME ZONE 'UTC')) < 600 FROM dbo.DBList "
                     "WHERE ID = " +
                         std::to_string(id)),
              "True");
    Exec(db(), "UPDATE dbo.DBList SET Created = '2024-01-02 14:48:00' WHERE ID = " + std::to_string(id));
    const rt::ScopedEnv zone("TZ", "Pacific/Kiritimati");
    auto view = frmDBPflege::Default();
    ShowDockedForm(view);
    view->Aktualisieren();
    auto list = view->rctDB();
    bool listed = false;
    for (int32_t row = 0; row < list->RowCount(); ++row) {
      const auto& record = list->RowRecord(row);
      if (record->Item(1).Value().ToString() != title) continue;
      listed = true;
      EXPECT_EQ(record->Item(5).Value(), rt::Variant(rt::DateSerial(2024, 1, 3)));
    }
    EXPECT_TRUE(listed) << title;
    EXPECT_EQ(DialogCaption([&] { frmDBEdit::Default()->Init(id); }, "lblCreated"),
              LongDateText(rt::DateSerial(2024, 1, 3)));
    auto users = frmUser::Default();
    ShowDockedForm(users);
    users->Aktualisieren();
    EXPECT_GE(users->rctUser()->RowCount(), 1);
  }

  const std::string role = "qvpooled_" + std::to_string(::getpid());
};

// The first login through the pooler makes the master database, although
// the pooler, asked for it before it existed, waits longer than a login
// waits for a server before it tries it again.
TEST_F(ThroughAPooler, TheFirstLoginMakesTheMasterDatabase) {
  QV_REQUIRE_SERVER();
  ado::Pooler pooler(PoolerSetup(10));
  ASSERT_TRUE(pooler.Running()) << pooler.Problem();
  LoginWith(Through(pooler.Port()));
  EXPECT_TRUE(frmStart::Default()->LinksEnabled());
  EXPECT_EQ(Titles(), "Welcome to Quorvelle Professional!;");
  OpenQVault();
  EXPECT_EQ(Scalar(db(), "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'QVault'"), role);
}

// A master database dropped behind the pooler that served it: the pooler
// still lets the login in (it knows the database) and then ends the session,
// as it gets no server connection for it: when the login's wait for one ran
// out (query_wait_timeout), or at once where another client's wait found the
// server refusing it just before (server_login_retry). The login looks for
// the database from the maintenance database and makes it anew.
TEST_F(ThroughAPooler, ALoginMakesTheMasterDatabaseAnewThatWasDroppedBehindThePooler) {
  QV_REQUIRE_SERVER();
  for (const bool anotherAskedBefore : {false, true}) {
    SCOPED_TRACE(anotherAskedBefore ? "another client asked before" : "the login asks first");
    ado::Pooler::Setup setup = PoolerSetup(2);
    setup.queryWaitTimeoutSeconds = 1;
    ado::Pooler pooler(setup);
    ASSERT_TRUE(pooler.Running()) << pooler.Problem();
    // A client of the pool reads from the database, which is then dropped.
    Exec(*sqltest::Connect("master"), "CREATE DATABASE \"QVault\" OWNER " + role);
    ado::Connection other;
    other.SetConnectionTimeout(2);
    other.SetProperty("Data Source", pooler.TcpDataSource());
    other.SetProperty("User ID", role);
    other.SetProperty("Password", "secret");
    other.SetProperty("Initial Catalog", "QVault");
    other.Open();
    other.Close();
    sqltest::DropQVault();
    if (anotherAskedBefore) {
      EXPECT_FALSE(rt::ResumeNext([&] { other.Open(); }));
      rt::Err().Clear();
    }
    LoginWith(Through(pooler.Port()));
    EXPECT_TRUE(frmStart::Default()->LinksEnabled()) << Titles();
    EXPECT_EQ(Titles(), "Welcome to Quorvelle Professional!;");
    OpenQVault();
    EXPECT_EQ(Scalar(db(), "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'QVault'"), role);
    main->ShowDisconnected();
    sqltest::DropQVault();
    msg->calls.clear();
  }
}

// Under the role's own settings, directly and through the pooler beside
// another client that changes the pooled connection's settings: the login,
// the wizard, the views and the dialogs work and show what is stored.
TEST_F(ThroughAPooler, AJourneyUnderTheRolesSettingsBesideAnotherClient) {
  QV_REQUIRE_SERVER();
  LoginWith(Through(std::getenv("QV_PG_PORT")));
  ASSERT_TRUE(frmStart::Default()->LinksEnabled()) << Titles();
  EXPECT_EQ(Titles(), "Welcome to Quorvelle Professional!;");
  OpenQVault();
  Journey("Direct");
  EXPECT_EQ(Titles(), "Welcome to Quorvelle Professional!;");

  main->ShowDisconnected();
  msg->calls.clear();
  ado::Pooler pooler(PoolerSetup(15));
  ASSERT_TRUE(pooler.Running()) << pooler.Problem();
  OtherClient other(pooler.TcpDataSource(), role);
  LoginWith(Through(pooler.Port()));
  ASSERT_TRUE(frmStart::Default()->LinksEnabled()) << Titles();
  Journey("Pooled");
  EXPECT_EQ(Titles(), "");
  EXPECT_EQ(other.Faults(), 0);
  EXPECT_GT(other.Statements(), 0);
}

}  // namespace
}  // namespace qvadmin
