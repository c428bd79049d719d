#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/AccessTriple.h"
#include "core/TextHelpers.h"
#include "runtime/Strings.h"
#include "shell/System.h"

namespace qvadmin {
namespace {

// PGPORT as a case sets it, restored afterwards.
class PortOfTheCase {
 public:
  explicit PortOfTheCase(const char* port) {
    if (const char* old = std::getenv("PGPORT")) m_old = old;
    if (port) {
      ::setenv("PGPORT", port, 1);
    } else {
      ::unsetenv("PGPORT");
    }
  }
  ~PortOfTheCase() {
    if (m_old) {
      ::setenv("PGPORT", m_old->c_str(), 1);
    } else {
      ::unsetenv("PGPORT");
    }
  }
  PortOfTheCase(const PortOfTheCase&) = delete;
  PortOfTheCase& operator=(const PortOfTheCase&) = delete;

 private:
  std::optional<std::string> m_old;
};

// The clients get a server they can reach: a socket folder becomes this
// computer's name with the socket's port, and a spelling without a port
// gets the port it was reached on (PGPORT) unless that is the usual 5432.
// A port may carry leading zeros (the same port) to keep the scrambled line
// whole, so ports are compared by their value.
TEST(AccessTriple, NamesAServerAndPortTheClientsCanReach) {
  const std::string computer = rt::RTrim(CutAtNull(shell::GetComputerNameA()));
  struct Case {
    const char* pgport;
    std::string server;
    std::string name;
    int port;  // 0: none written
  };
  const Case cases[] = {
      {nullptr, "dbhost", "dbhost", 0},
      {"5432", "dbhost", "dbhost", 0},
      {"32074", "dbhost", "dbhost", 32074},
      {"32074", "dbhost\\SQLExpress", "dbhost\\SQLExpress", 32074},
      {"32074", "dbhost,1433", "dbhost", 1433},
      {nullptr, "/run/qv/socket", computer, 0},
      {"32074", "/run/qv/socket", computer, 32074},
      {"32074", "/run/qv/socket,6000", computer, 6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server + " with PGPORT " + (c.pgport ? c.pgport : "unset"));
    const PortOfTheCase port(c.pgport);
    const std::string triple = AccessTriple(c.server, "clients", "s3cret");
    const std::string server = GetToken(triple, 1, "|");
    EXPECT_EQ(triple.substr(server.size()), "|clients|s3cret");
    const size_t comma = server.rfind(',');
    EXPECT_EQ(server.substr(0, comma), c.name);
    EXPECT_EQ(comma == std::string::npos ? 0 : std::stoi(server.substr(comma + 1)), c.port) << triple;
  }
}

}  // namespace
}  // namespace qvadmin
