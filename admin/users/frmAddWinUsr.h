// frmAddWinUsr: the modal dialog that makes users of Windows accounts: the
// administrator picks a domain, reserves accounts, adjusts the groups every
// imported user joins (preset to the default user's) and imports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "users/AssignmentLists.h"

namespace qvadmin {

class frmAddWinUsr : public forms::Form {
 public:
  frmAddWinUsr();
  static std::shared_ptr<frmAddWinUsr> Default();

  // Shows the dialog modally, owned by the main window.
  void ShowImport();

  bool UsersImported() const { return m_usersImported; }
  bool FromUserView() const { return m_fromUserView; }
  // Loads the accounts of the domain chosen in cboDomains.
  void LoadDomain();
  // Imports the reserved accounts, all or none (one transaction), with the
  // progress shown meanwhile; True when none was refused. Cancel (or
  // closing the window) while it runs stops it and writes nothing.
  bool ImportUsers();
  bool Importing() const { return m_importing; }

 protected:
  void Form_Load() override;
  void Form_KeyDown(int16_t& keyCode, int16_t shift) override;
  void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) override;

 private:
  void FillGrpList();
  void AccountSelectionChanged(int16_t side);
  void ShowDetails(int16_t side);
  void SetPagesEnabled(bool enabled);
  // The import's progress under the lists; every control but Cancel is
  // disabled meanwhile. ShowProgress draws the window and answers whether
  // to go on.
  void BeginProgress(size_t total);
  bool ShowProgress(size_t done, size_t total);
  void EndProgress();

  AssignmentLists m_accounts;
  AssignmentLists m_groups;
  bool m_fromUserView = false;
  bool m_usersImported = false;
  bool m_importing = false;
  bool m_cancelRequested = false;
  bool m_closeRequested = false;
  std::vector<com::ControlPtr> m_disabled;
};

}  // namespace qvadmin
