// The measurements of the user administration start on a master database
// made afresh on the test server, logged in as its password login.
#pragma once

#include <memory>

#include "ado/Connection.h"
#include "ado/testing/TestServer.h"
#include "core/CurrentUser.h"
#include "core/MasterDatabase.h"
#include "core/SessionState.h"

namespace qvadmin {

// Drops QVault, makes it again as the first login does (its questions
// answered by the caller's responders) and connects cnMain to it; false
// when it could not be made.
inline bool MakeFreshMasterDatabase() {
  ado::TestServer::DropDatabase("QVault");
  cnMain = std::make_shared<ado::Connection>();
  if (!InitMasterDatabase(true, ado::TestServer::TcpDataSource(), ado::TestServer::User(),
                          ado::TestServer::Password())) {
    return false;
  }
  CurrentUserID = EnsureCurrentUser();
  return true;
}

}  // namespace qvadmin
