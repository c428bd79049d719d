// A database server of one test's own, for what the shared test server
// can't be put through: being stopped and started again under a running
// session. Removed with everything on it when the object goes.
#pragma once

#include <string>

#include "ado/testing/AdministeredServer.h"

namespace qvadmin::test {

class PrivateServer : public ado::AdministeredServer {
 public:
  PrivateServer() : ado::AdministeredServer(Setup{}) {}

  // The password login (SQL Server authentication) of the server.
  const std::string& User() const { return Superuser(); }
  const std::string& Password() const { return SuperuserPassword(); }
};

}  // namespace qvadmin::test
