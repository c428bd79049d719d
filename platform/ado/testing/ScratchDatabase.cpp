/*
 * Makes a database with a unique name on the shared test server over TestServer's password login,
 * and drops it through TestServer::DropDatabase when the object goes.
 */
#include "ado/testing/ScratchDatabase.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

#include "ado/Connection.h"
#include "ado/testing/TestServer.h"

namespace ado {

namespace {

std::string UniqueName(const std::string& prefix) {
  static std::atomic<int> counter{0};
  // The name joins the prefix, the process id, a per-process counter and the clock ticks modulo
  // 1000000, e.g. "qvt_4242_1_318907"; the counter keeps two names apart within one process.
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() % 1000000;
  return (prefix.empty() ? std::string("qvt") : prefix) + "_" + std::to_string(getpid()) + "_" +
         std::to_string(++counter) + "_" + std::to_string(ticks);
}

}  // namespace

ScratchDatabase::ScratchDatabase(const std::string& prefix) : m_name(UniqueName(prefix)) {
  Connection cn;
  TestServer::OpenWithPassword(cn);
  cn.Execute("CREATE DATABASE \"" + m_name + "\"");
}

// A destructor that threw while a test unwinds would end the program, so any failure to drop is
// swallowed.
ScratchDatabase::~ScratchDatabase() {
  try {
    TestServer::DropDatabase(m_name);
  } catch (...) {
    // A database left behind goes with the test cluster.
  }
}

}  // namespace ado
