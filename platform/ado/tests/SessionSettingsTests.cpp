// Sessions whose settings the layer does not choose: what a role or a
// database sets (date style, search path, time zone, bytea output, client
// encoding), and a connection pooler in transaction pooling, which refuses
// startup parameters it does not know, keeps no session state and passes
// the statements of several clients over one server connection.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ServerFixture.h"
#include "ado/DateText.h"
#include "ado/testing/Pooler.h"
#include "runtime/Date.h"

using namespace ado;

namespace {

constexpr const char* kGreeting =
    "Gr\xc3\xbc\xc3\x9f"
    "e \xe2\x82\xac";  // "Grüße €"

class SessionSettings : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped()) return;
    cn.Execute(
        "CREATE TABLE public.dated (id integer PRIMARY KEY, day date, stamp timestamp, data bytea, note text);"
        "INSERT INTO public.dated VALUES (1, '2024-01-02', '2024-01-02 14:48:05.25', '\\x005cff', '" +
        std::string(kGreeting) + "')");
  }
  void TearDown() override {
    if (!IsSkipped()) cn.Execute("ALTER ROLE " + TestServer::User() + " IN DATABASE \"" + DbName() + "\" RESET ALL");
    ServerTest::TearDown();
  }
  // Sets the test login's own settings in the scratch database, as a DBA
  // sets a role's.
  void RoleSets(const std::string& setting, const std::string& value) {
    cn.Execute("ALTER ROLE " + TestServer::User() + " IN DATABASE \"" + DbName() + "\" SET " + setting + " = " + value);
  }
  void Open(Connection& other, const std::string& dataSource) {
    other.SetProperty("Data Source", dataSource);
    other.SetProperty("User ID", TestServer::User());
    other.SetProperty("Password", TestServer::Password());
    other.SetProperty("Initial Catalog", DbName());
    other.Open();
  }
  Pooler::Setup PoolerSetup() const {
    const std::string source = TestServer::TcpDataSource();
    return {source.substr(source.find(',') + 1), {{TestServer::User(), TestServer::Password()}}};
  }
};

// Dates, bytes and text come back as stored, and dates and bytes written
// back find their rows, whatever date style, time zone, bytea output,
// client encoding and search path the role sets, on a direct connection
// and through a pooler.
TEST_F(SessionSettings, ValuesReadAndWriteAlikeUnderEveryRoleSetting) {
  for (const char* dateStyle :
       {"'ISO, MDY'", "'German, DMY'", "'SQL, DMY'", "'SQL, MDY'", "'Postgres, DMY'", "'Postgres, MDY'"}) {
    RoleSets("DateStyle", dateStyle);
    RoleSets("TimeZone", "'Pacific/Kiritimati'");
    RoleSets("bytea_output", "escape");
    RoleSets("client_encoding", "LATIN1");
    RoleSets("search_path", "pg_catalog");
    Pooler pooler(PoolerSetup());
    ASSERT_TRUE(pooler.Running()) << pooler.Problem();
    for (const std::string& source : {TestServer::TcpDataSource(), pooler.TcpDataSource()}) {
      SCOPED_TRACE(std::string(dateStyle) + " on " + source);
      Connection other;
      Open(other, source);
      Recordset rs;
      rs.Open("SELECT id, day, stamp, data, note FROM public.dated WHERE id = 1", other, adOpenKeyset,
              adLockOptimistic);
      ASSERT_FALSE(rs.Eof());
      EXPECT_EQ(rs("day").Value(), rt::Variant(rt::DateSerial(2024, 1, 2)));
      EXPECT_EQ(rt::FormatDate(rs("stamp").Value().ToDate(), "yyyy-mm-dd hh:nn:ss"), "2024-01-02 14:48:05");
      const rt::Variant data = rs("data").Value();
      ASSERT_TRUE(data.IsArray());
      ASSERT_EQ(data.Array().items.size(), 3u);
      EXPECT_EQ(data.Array().items[1].ToLong(), 0x5c);
      EXPECT_EQ(data.Array().items[2].ToLong(), 0xff);
      EXPECT_EQ(rs("note").Value().ToString(), kGreeting);
      // The update finds its row by the values as read.
      rs("note").SetValue(rt::Variant("seen"));
      rs.Update();
      EXPECT_EQ(other
                    .Execute("SELECT count(*) FROM public.dated WHERE day = ? AND note = 'seen'",
                             {rt::Variant(rt::DateSerial(2024, 1, 2))})(0)
                    .Value()
                    .ToLong(),
                1);
      other.Execute("UPDATE public.dated SET note = ? WHERE id = 1", {rt::Variant(kGreeting)});
    }
  }
}

// Two clients on a pool of one server connection, each with statements
// that carry values: every statement gets its own values and every result
// goes to the client that asked for it, while the other client changes
// the session settings of the shared server connection.
TEST_F(SessionSettings, StatementsOfClientsSharingAPooledConnectionNeverMix) {
  Pooler pooler(PoolerSetup());
  ASSERT_TRUE(pooler.Running()) << pooler.Problem();
  std::atomic<bool> stop{false};
  std::atomic<int> otherFaults{0};
  std::thread other([&] {
    try {
      Connection them;
      Open(them, pooler.TcpDataSource());
      for (int i = 0; !stop; ++i) {
        them.Execute(i % 2 ? "SET search_path = pg_catalog" : "SET DateStyle = 'SQL, DMY'");
        Recordset rs = them.Execute("SELECT CAST(? AS integer) + 1000000, CAST(? AS text)",
                                    {rt::Variant(i), rt::Variant("them " + std::to_string(i))});
        if (rs(0).Value().ToLong() != i + 1000000 || rs(1).Value().ToString() != "them " + std::to_string(i)) {
          ++otherFaults;
        }
      }
    } catch (const rt::Error&) {
      ++otherFaults;
    }
  });
  {
    // The other client stops however this one ends (a failure raises).
    struct Joined {
      std::atomic<bool>& stop;
      std::thread& thread;
      ~Joined() {
        stop = true;
        thread.join();
      }
    } joined{stop, other};
    Connection us;
    Open(us, pooler.TcpDataSource());
    for (int i = 0; i < 300; ++i) {
      Recordset rs = us.Execute("SELECT CAST(? AS integer) * 2, CAST(? AS text), stamp FROM public.dated WHERE id = ?",
                                {rt::Variant(i), rt::Variant("us " + std::to_string(i)), rt::Variant(1)});
      ASSERT_EQ(rs(0).Value().ToLong(), i * 2) << i;
      ASSERT_EQ(rs(1).Value().ToString(), "us " + std::to_string(i)) << i;
      ASSERT_EQ(rt::FormatDate(rs(2).Value().ToDate(), "yyyy-mm-dd hh:nn:ss"), "2024-01-02 14:48:05") << i;
    }
  }
  EXPECT_EQ(otherFaults, 0);
}

TEST(DateText, EveryDateStyleOfTheServerReadsAsIso) {
  const struct {
    const char* written;
    bool dayBeforeMonth;
    std::optional<std::string> iso;
  } cases[] = {
      {"2024-01-02 14:48:05.25", false, "2024-01-02 14:48:05.25"},
      {"2024-01-02 14:48:05+14", true, "2024-01-02 14:48:05+14"},
      {"02.01.2024 14:48:05.25", false, "2024-01-02 14:48:05.25"},
      {"02.01.2024", false, "2024-01-02"},
      {"01/02/2024 14:48:05 LINT", false, "2024-01-02 14:48:05"},
      {"02/01/2024 14:48:05", true, "2024-01-02 14:48:05"},
      {"Tue Jan 02 14:48:05.25 2024", false, "2024-01-02 14:48:05.25"},
      {"Tue 02 Jan 14:48:05 2024 CET", true, "2024-01-02 14:48:05"},
      {"01-02-2024", false, "2024-01-02"},
      {"02-01-2024", true, "2024-01-02"},
      {"02.01.0044 BC", false, "0044-01-02 BC"},
      {"infinity", false, "infinity"},
      {"Jan 02", false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(IsoDateText(c.written, c.dayBeforeMonth), c.iso) << c.written;
  EXPECT_TRUE(DayBeforeMonth("SQL, DMY"));
  EXPECT_FALSE(DayBeforeMonth("Postgres, MDY"));
}

}  // namespace
