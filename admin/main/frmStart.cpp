/*
 * Runs the start page: it registers itself by name, sends clicks on its three link arrays to one
 * handler that docks a view, shows a dialog modally or opens the maker's site, and keeps its
 * frames placed on resize. After a connect, IsEnabled runs CheckBuild while no current user is
 * set. CheckBuild reads Konfig.Build, refuses a build that is unreadable or newer, asks before
 * converting an older one, and checks that a current one is complete. IsEnabled then checks the
 * Memo owners and the creation-time defaults and fixes the current user. The result switches the
 * page's controls, the connect tools and the docked views together.
 */
#include "main/frmStart.h"

#include <algorithm>
#include <vector>

#include "core/AdminForms.h"
#include "core/CurrentUser.h"
#include "core/DockedViews.h"
#include "core/HelpSystem.h"
#include "core/MasterDatabase.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "display/KVXInfoPanelLight.h"
#include "display/KVXLineHover.h"
#include "forms/Constants.h"
#include "forms/Image.h"
#include "main/AppIcons.h"
#include "main/CreationTimes.h"
#include "main/MemoOwners.h"
#include "main/frmMDI.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "shell/ShellExecute.h"
#include "win/Window.h"

namespace qvadmin {

namespace {

// With this entry, AdminForm("frmStart") hands out the same shared instance as Default.
const AdminFormRegistration registeredFrmStart{"frmStart", [] { return frmStart::Default(); }};

// Message box styles of the check: system modal with an icon, and the
// question with No as the default.
constexpr int32_t kSystemModal = 4096;
constexpr int32_t kAskConvert = kSystemModal | forms::vbYesNo | forms::vbQuestion | 256;

// The pictures of the links, by link name and index.
struct LinkIcon {
  const char* link;
  int16_t index;
  const char* picture;
};
constexpr LinkIcon kLinkIcons[] = {
    {"hovDB", 0, "DBAdd"},        {"hovDB", 1, "Database"},    {"hovVerwalt", 0, "UserImport"},
    {"hovVerwalt", 1, "UserGrp"}, {"hovVerwalt", 2, "Konfig"}, {"hovRessource", -1, "Web"},
};

// A view or dialog that the program may lack (it registers itself by
// name): nullptr after telling the user.
forms::FormPtr FormOrTell(const std::string& name) {
  forms::FormPtr form = AdminForm(name);
  if (!form) ShowMsgEx("This part of the administration is not available.", forms::vbExclamation, name);
  return form;
}

}  // namespace

// One Click handler per link name; the handler receives the clicked control's array index, which
// LinkClicked uses to tell the links apart.
frmStart::frmStart() : forms::Form("frmStart") {
  SetDesignFile(rt::DataFile("qvadmin/frmStart.frm"));
  for (const char* link : {"hovDB", "hovVerwalt", "hovRessource"}) {
    OnControlEvent(link, "Click", [this, link](int16_t index, com::Args&) { LinkClicked(link, index); });
  }
}

// The function-local static is created once, on the first call, and every later call returns that
// same instance.
std::shared_ptr<frmStart> frmStart::Default() {
  static const std::shared_ptr<frmStart> instance = std::make_shared<frmStart>();
  return instance;
}

// The pictures are set under ResumeNext, so a control or picture that fails to load does not stop
// the form from loading.
void frmStart::Form_Load() {
  rt::ResumeNext([this] {
    for (const LinkIcon& icon : kLinkIcons) {
      auto link = Get<kvctl2::KVXLineHover>(icon.link, icon.index);
      link->SetIcon(DrawAppIcon(icon.picture, 16));
    }
    Get<forms::Image>("imgLogoEN")->SetPicture(DrawProductBanner());
    Get<forms::Image>("imgLogo")->SetPicture(DrawProductBanner());
    Get<kvctl2::KVXInfoPanelLight>("panProfTxt")->SetPictureProperty(DrawAppIcon("Info", 16));
  });
  // Until a connect has checked the master database nothing can be opened.
  SetControlsEnabled(false);
  rt::Err().Clear();
}

void frmStart::Form_Resize() {
  rt::ResumeNext([this] {
    const com::ControlPtr frame = Control("fraStart");
    // For example, ScaleWidth 9000 with a frame 3000 wide gives 6000, which is clamped to 4620;
    // ScaleWidth 3100 gives 100, which is raised to 180.
    const int32_t left = std::clamp(ScaleWidth() - frame->Width(), 180, 4620);
    const int32_t top = std::clamp(ScaleHeight() - frame->Height(), 1290, 1860);
    frame->Move(left, top);
    const com::ControlPtr head = Control("fraHead");
    // The head frame is stretched across the full width at the top.
    head->Move(0, 0, ScaleWidth(), head->Height());
  });
  rt::Err().Clear();
}

void frmStart::Form_KeyDown(int16_t& keyCode, int16_t) {
  if (keyCode != forms::vbKeyF1) return;
  // Setting keyCode to 0 consumes F1, so that nothing else handles the key.
  keyCode = 0;
  ShowHelp(HelpContextID(), "Main");
}

void frmStart::LinkClicked(const std::string& link, int16_t index) {
  const std::shared_ptr<frmMDI> main = frmMDI::Default();
  // A view docks in the main window; a dialog shows modally over it.
  auto dock = [](const char* name) {
    if (forms::FormPtr view = FormOrTell(name)) ShowDockedForm(view);
  };
  // The main window is captured as the owner of the modal dialog.
  auto dialog = [&](const char* name) {
    if (forms::FormPtr form = FormOrTell(name)) form->Show(forms::vbModal, main.get());
  };
  if (link == "hovDB" && index == 0) {
    dialog("wizNewDB");
  } else if (link == "hovDB" && index == 1) {
    dock("frmDBPflege");
  } else if (link == "hovVerwalt" && index == 0) {
    dialog("frmAddWinUsr");
  } else if (link == "hovVerwalt" && index == 1) {
    dock("frmUser");
  } else if (link == "hovVerwalt" && index == 2) {
    dock("frmKonfig");
  } else if (link == "hovRessource") {
    // When the main window is not loaded, the site opens without an owner window.
    shell::ShellExecuteA(win::ToInt(main->IsLoaded() ? main->hWnd() : win::kNoWindow), "Open", kMakerSite, "", "",
                         win::SW_SHOWNORMAL);
  }
}

// The first hovDB link stands for the whole page; the result is false when the form is not loaded
// or that link is missing.
bool frmStart::LinksEnabled() const { return IsLoaded() && HasControl("hovDB", 0) && Control("hovDB", 0)->Enabled(); }

void frmStart::SetControlsEnabled(bool enabled) {
  for (const com::ControlPtr& control : Controls()) {
    // Each control's own Enabled, so that a link draws itself anew; a
    // control without the property is passed over.
    rt::ResumeNext([&] { control->Let("Enabled", enabled); });
  }
  rt::Err().Clear();
}

void frmStart::IsEnabled(bool& Enable) {
  // Only the first enable of a session runs the checks; once CurrentUserID is set, a later call
  // only switches the controls.
  if (Enable && CurrentUserID.empty()) {
    if (!CheckBuild()) {
      // The early return also skips DockedViewsFollowConnection, so the docked views are left as
      // they were.
      Enable = false;
      return;
    }
    CheckMemoDatabaseOwners();
    CheckCreationTimeDefaults();
    CurrentUserID = EnsureCurrentUser();
    // An empty id from EnsureCurrentUser turns the connect into a failure.
    Enable = !CurrentUserID.empty();
  }
  SetControlsEnabled(Enable);
  const std::shared_ptr<frmMDI> main = frmMDI::Default();
  if (main->IsLoaded()) {
    main->ToolButtonErlauben("DBConnect", !Enable);
    main->ToolButtonErlauben("DBDisconnect", Enable);
  }
  DockedViewsFollowConnection(Enable);
}

bool frmStart::CheckBuild() {
  // The build is read as a byte; a value that is no byte is an overflow.
  int32_t build = 0;
  // read is false when any statement inside raises; the error is taken from Err just below.
  const bool read = rt::ResumeNext([&] {
    ado::Recordset rs = MainConnection().Execute("SELECT Build FROM dbo.Konfig");
    if (rs.Eof()) rt::Raise(3021, "frmStart", "The configuration row of the main database is missing.");
    const rt::Variant value = rs.Fields(0).Value();
    if (value.IsNull()) rt::Raise(94, "frmStart", "The build of the main database is not set.");
    build = value.ToLong();
    // A build of 300, for example, raises Overflow, so read is false and the overflow's
    // description is shown.
    if (build < 0 || build > 255) rt::Raise(6, "frmStart", "Overflow");
  });
  const rt::Error error = rt::Err().Current();
  rt::Err().Clear();

  // A build that was read but is below 100, such as 50, is reported as an unknown format "(build
  // 50)"; when read failed, the error's own description is shown instead.
  if (!read || build < 100) {
    std::string text = error.Description();
    // Missing rights: the server's own words, or the layer's number for
    // them.
    if (rt::Right(text, 7) == "denied." || error.Number() == ado::errPermissionDenied) {
      text = std::string("You do not have the necessary SELECT permissions for '") + kMasterDatabase + "' database.";
    } else if (read) {
      text = "The main database has a format that this version does not know (build " + std::to_string(build) + ").";
    }
    ShowMsgEx(text, kSystemModal | forms::vbExclamation, "Error: " + std::to_string(error.Number()));
    return false;
  }
  // With kCurrentBuild at 203, a build of 204 is refused here.
  if (build > kCurrentBuild) {
    ShowMsgEx("The database was created in a newer version of Quorvelle created.", kSystemModal | forms::vbExclamation,
              "Invalid database format!");
    return false;
  }
  if (build == kCurrentBuild) {
    // The build alone does not make the database whole: every object of
    // it must be there. A catalogue that can't be read says nothing.
    return CompleteMasterDatabase();
  }

  const std::string db = kMasterDatabase;
  const int32_t answer = ShowMsgEx(
      "The SQL database '" + db + "' was created by a former version of Quorvelle.\r\r" +
          "Would you like to convert it to the current format?\r\r" +
          "Important: If you choose Yes, the Quorvelle Version may not be opened by an older version again.\r" +
          "Before continuing, we recommend you to create a backup of your database '" + db +
          "' apply on the SQL server.",
      kAskConvert, "Invalid database format!");
  if (answer != forms::vbYes) {
    const std::shared_ptr<frmMDI> main = frmMDI::Default();
    // When the conversion is declined, both connect tools are switched off.
    if (main->IsLoaded()) {
      main->ToolButtonErlauben("DBConnect", false);
      main->ToolButtonErlauben("DBDisconnect", false);
    }
    return false;
  }
  ShowMsgEx(
      "The conversion process may take a few minutes, depending on amount of data.\r\r"
      "Please cancel the operation and click on OK now.",
      forms::vbInformation, "For your information!");
  // At this point the build lies between 100 and 202, so the narrowing to uint8_t keeps its value.
  if (!ConvertDatabase(static_cast<uint8_t>(build))) {
    ShowMsgEx("The conversion could not be executed.", kSystemModal | forms::vbCritical, "Error during conversion.");
    return false;
  }
  ShowMsgEx("The conversion could be completed successfully.", kSystemModal | forms::vbInformation,
            "Conversion successful!");
  // Returning true lets IsEnabled go on to the owner checks and the user record.
  return true;
}

}  // namespace qvadmin
