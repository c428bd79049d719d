/*
 * Creates the shared connection cnMain on first use, reports whether it is open, and closes it
 * with any error swallowed and then cleared.
 */
#include "core/SessionState.h"

#include "runtime/Error.h"

namespace qvadmin {

ado::Connection& MainConnection() {
  if (!cnMain) cnMain = std::make_shared<ado::Connection>();
  return *cnMain;
}

bool MainConnectionOpen() { return cnMain && cnMain->State() == ado::adStateOpen; }

void CloseMainConnection() {
  rt::ResumeNext([] {
    if (cnMain && cnMain->State() == ado::adStateOpen) cnMain->Close();
  });
  rt::Err().Clear();
}

}  // namespace qvadmin
