// A scratch database on the test server and a password connection on it.
#pragma once

#include "runtime/ErrorNumberOf.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ado/Connection.h"
#include "ado/testing/ScratchDatabase.h"
#include "ado/testing/TestServer.h"
#include "runtime/Error.h"

class ServerTest : public ::testing::Test {
 protected:
  // On a skip m_db stays null and cn stays closed. TearDown still runs then, and both of its steps
  // are harmless on that state.
  void SetUp() override {
    if (!ado::TestServer::Available()) GTEST_SKIP() << ado::TestServer::SkipReason();
    m_db = std::make_unique<ado::ScratchDatabase>();
    // The scratch database must exist before the connection opens on it.
    ado::TestServer::OpenWithPassword(cn, m_db->Name());
  }
  void TearDown() override {
    cn.Close();
    // The connection closes before the scratch database is released, so it no longer uses that
    // database.
    m_db.reset();
  }
  const std::string& DbName() const { return m_db->Name(); }

  // Gives the first column of the first row as text, e.g. "0" for a count(*) over an empty table.
  std::string Scalar(const std::string& sql) {
    ado::Recordset rs = cn.Execute(sql);
    return rs(0).Value().ToString();
  }

  ado::Connection cn;

 private:
  std::unique_ptr<ado::ScratchDatabase> m_db;
};

using rt::ErrorNumberOf;

