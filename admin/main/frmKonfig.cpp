/*
 * Runs the configuration view. The constructor loads the design file, exposes Aktualisieren and
 * Speichern by name and binds the control events. Form_Load fills the image list, tree and archive
 * list, then shows the Clients page and reads Konfig. Tree node indices 2 to 6 choose the caption
 * icon and the tab (index minus one). Speichern checks the entries in order, showing the failing
 * page. It then writes the row in a transaction, guarded by m_loaded, which Aktualisieren filled.
 */
#include "main/frmKonfig.h"

#include <algorithm>
#include <array>

#include "ado/Constants.h"
#include "core/AccessTriple.h"
#include "core/AdminForms.h"
#include "core/AppStyle.h"
#include "core/ErrorReport.h"
#include "core/FileHandling.h"
#include "core/HelpSystem.h"
#include "core/ScrambleKeys.h"
#include "core/Scrambler.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "core/TextHelpers.h"
#include "display/KVXFrame.h"
#include "display/KVXLineHover.h"
#include "forms/CheckBox.h"
#include "forms/Constants.h"
#include "forms/Label.h"
#include "forms/containers/Splitter.h"
#include "forms/containers/TabControl.h"
#include "forms/controls/FlatEdit.h"
#include "forms/controls/OptionButton.h"
#include "forms/lists/ImageList.h"
#include "forms/lists/ReportControl.h"
#include "forms/lists/TreeView.h"
#include "main/AppIcons.h"
#include "main/frmMDI.h"
#include "main/frmStart.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "services/BrowseFolderDLG.h"
#include "users/ViewHelpers.h"

namespace qvadmin {

namespace {

// Registers, at static initialisation, a factory under "frmKonfig" that returns the shared Default
// instance.
const AdminFormRegistration registeredFrmKonfig{"frmKonfig", [] { return frmKonfig::Default(); }};

constexpr const char* kCheckEntry = "Please check your entry.";
constexpr const char* kNotSaved = "The configuration was not saved.";
// The tree's nodes in order: key, text; the first is the root.
constexpr std::array<std::pair<const char*, const char*>, 6> kNodes{{
    {"base", "Configuration"},
    {"N1", "Clients"},
    {"N2", "SQL Server Access"},
    {"N3", "Document Archive"},
    {"N4", "Product Updates"},
    {"N5", "Client Configuration File"},
}};
// The caption band fraTop takes this height at the top of the splitter's second pane; the tab
// control gets the rest.
constexpr int32_t kBandHeight = 420;

}  // namespace

frmKonfig::frmKonfig() : forms::Form("frmKonfig") {
  SetDesignFile(rt::DataFile("qvadmin/frmKonfig.frm"));
  DefineMethod("Aktualisieren", [this](com::Args&) {
    Aktualisieren();
    return rt::Variant();
  });
  DefineMethod("Speichern", [this](com::Args&) {
    Speichern();
    return rt::Variant();
  });
  // Only a TreeNode argument is handled; any other object is ignored.
  OnControlEvent("treDB", "NodeClick", [this](int16_t, com::Args& args) {
    if (auto node = com::AsObject<forms::TreeNode>(com::RequiredArg(args, 0))) NodeClicked(*node);
  });
  OnControlEvent("splTap", "Resized", [this](int16_t, com::Args&) { LayoutPages(); });
  OnControlEvent("chkAutoReg", "Click", [this](int16_t, com::Args&) { SetFocusTo(*Control("tabTab")); });
  OnControlEvent("optAuth", "Click", [this](int16_t index, com::Args&) { AuthClicked(index); });
  OnControlEvent("cmdGetPfad", "Click", [this](int16_t index, com::Args&) { BrowseFolder("txtArchPath", index); });
  OnControlEvent("cmdGetUpdPfad", "Click", [this](int16_t index, com::Args&) { BrowseFolder("txtUpdPath", index); });
  OnControlEvent("hovCheckUpd", "Click", [](int16_t, com::Args&) { frmMDI::Default()->DoAutoUpdate(); });
  // The result panel and the label lying over it each hide both when clicked.
  for (const char* part : {"infKonfig", "lblKonfigInfo"}) {
    OnControlEvent(part, "Click", [this](int16_t, com::Args&) { ShowClientFilePanel(false); });
  }
  OnControlEvent("hovCheckWaiseOrdner", "Click", [this](int16_t, com::Args&) { CheckArchiveFolders(); });
  OnControlEvent("cmdWaiseKill", "Click", [this](int16_t, com::Args&) { RemoveOldArchiveFolders(); });
  OnControlEvent("hovMakeL", "Click", [this](int16_t, com::Args&) { MakeClientFile(); });
}

std::shared_ptr<frmKonfig> frmKonfig::Default() {
  // Function-local static: created on the first call, and the same instance after that.
  static const std::shared_ptr<frmKonfig> instance = std::make_shared<frmKonfig>();
  return instance;
}

void frmKonfig::Form_Load() {
  // Errors are ignored while the view loads.
  rt::ResumeNext([this] { ApplyStyle(this, 0); });
  rt::ResumeNext([this] {
    auto info = Get<forms::Label>("lblKonfigInfo");
    // The designed caption is kept in Tag as a template; MakeClientFile fills its @S, @L, @K and
    // @V into a copy.
    info->SetTag(info->Caption());
  });
  rt::ResumeNext([this] {
    auto images = Get<forms::ImageList>("imgTree");
    images->Add("Konfig", DrawAppIcon("Konfig", 16));
    images->Add("Folder", DrawAppIcon("Folder", 16));
    images->Add("FolderOpen", DrawAppIcon("FolderOpen", 16));
    auto tree = Get<forms::TreeView>("treDB");
    tree->SetImageList(images);
    // The root is node 1 with image 1; each child is added under the root's key with images 2 and
    // 3.
    tree->Add(rt::Variant(), forms::tvwLast, kNodes[0].first, kNodes[0].second, 1);
    for (size_t i = 1; i < kNodes.size(); ++i) {
      tree->Add(rt::Variant(kNodes[0].first), forms::tvwChild, kNodes[i].first, kNodes[i].second, 2, 3);
    }
    tree->Node(rt::Variant(kNodes[0].first))->SetExpanded(true);
  });
  rt::ResumeNext([this] {
    auto list = Get<forms::ReportControl>("rctWaise");
    list->AddColumn(0, "Archive Directory", 300, true);
    list->AddColumn(1, "Status", 60, false);
    list->SetNoItemsText("There are no document archives.");
  });
  // Clears an error left by the wrapped steps, so it does not carry into the page selection and
  // the read.
  rt::Err().Clear();
  // Node 2 is the first child, Clients, because the root is node 1.
  SelectNode(2);
  Aktualisieren();
}

void frmKonfig::Form_Resize() {
  // The splitter fills the form; LayoutPages then fits the band and pages into its second pane.
  rt::ResumeNext([this] { Control("splTap")->Move(0, 0, ScaleWidth(), ScaleHeight()); });
  LayoutPages();
  rt::Err().Clear();
}

void frmKonfig::LayoutPages() {
  rt::ResumeNext([this] {
    forms::SplitterPane& pages = Get<forms::Splitter>("splTap")->Pane(1);
    Control("fraTop")->Move(pages.Left(), pages.Top(), pages.Width(), kBandHeight);
    // max keeps the height non-negative: with a 300-high pane the tabs get 0, not −120.
    Control("tabTab")->Move(pages.Left(), pages.Top() + kBandHeight, pages.Width(),
                            std::max(0, pages.Height() - kBandHeight));
  });
  rt::Err().Clear();
}

void frmKonfig::Form_KeyDown(int16_t& keyCode, int16_t) {
  if (keyCode != forms::vbKeyF1) return;
  // Zeroed so the key is treated as handled after the help shows.
  keyCode = 0;
  ShowHelp(HelpContextID(), "Main");
}

void frmKonfig::SelectNode(int32_t index) {
  auto tree = Get<forms::TreeView>("treDB");
  forms::TreeNodePtr node = tree->Node(rt::Variant(index));
  tree->SetSelectedItem(node.get());
  // Called directly so the page and caption follow the selection as on a click.
  NodeClicked(*node);
}

void frmKonfig::NodeClicked(forms::TreeNode& node) {
  // The root has no page: clicking it selects the node after it (root 1 → Clients 2).
  if (!node.Parent()) {
    SelectNode(node.Index() + 1);
    return;
  }
  const int32_t index = node.Index();
  auto band = Get<kvctl2::KVXFrame>("fraTop");
  band->SetCaption(node.Text());
  // The lambda runs before ResumeNext returns, so capturing by reference is safe; a failing icon
  // lookup leaves the caption without an icon.
  rt::ResumeNext([&] {
    const std::shared_ptr<frmMDI> main = frmMDI::Default();
    switch (index) {
      case 2:
        // The Clients page borrows the icon of frmStart's hovVerwalt control, index 2.
        band->SetCaptionIcon(frmStart::Default()->Get<kvctl2::KVXLineHover>("hovVerwalt", 2)->Icon());
        break;
      case 3:
        band->SetCaptionIcon(main->ListPicture("SQLSrv"));
        break;
      case 4:
        band->SetCaptionIcon(main->ListPicture("Archiv"));
        break;
      case 5:
        band->SetCaptionIcon(main->ListPicture("LivUpd"));
        break;
      case 6:
        // Opening the client file page hides the result of a file written earlier.
        ShowClientFilePanel(false);
        band->SetCaptionIcon(main->ListPicture("ClientFile"));
        break;
      default:
        break;
    }
  });
  rt::Err().Clear();
  // Pages 2–6 map to tabs 1–5; the root's index never reaches here.
  if (index >= 2 && index <= 6) Get<forms::TabControl>("tabTab")->SetSelectedItem(index - 1);
}

std::string frmKonfig::Text(const char* box, int16_t index) const { return Get<forms::FlatEdit>(box, index)->Text(); }

void frmKonfig::SetText(const char* box, int16_t index, const std::string& text) {
  Get<forms::FlatEdit>(box, index)->SetText(text);
}

void frmKonfig::AuthClicked(int16_t index) {
  // Option 1 is SQL Server authentication: its boxes are enabled and get the focus; otherwise the
  // focus goes to the tabs.
  EnableAccessBoxes(index == 1);
  SetFocusTo(*Control(index == 1 ? "txtUID" : "tabTab"));
}

void frmKonfig::EnableAccessBoxes(bool sqlAuth) {
  for (const char* name : {"lblUID", "txtUID", "lblPWD", "txtPWD", "lblPWDWdh", "txtPWDWdh"}) {
    Control(name)->SetEnabled(sqlAuth);
  }
}

void frmKonfig::BrowseFolder(const char* box, int16_t index) {
  kvctl2::BrowseFolderDLG dialog;
  // The main window owns the dialog only while it is loaded.
  dialog.SetOwner(frmMDI::Default()->IsLoaded() ? frmMDI::Default().get() : nullptr);
  const std::string current = Text(box, index);
  const std::string chosen = dialog.BrowseFolder("Please select the directory:", current);
  // A cancelled dialog returns "", which keeps the current text.
  SetText(box, index, chosen.empty() ? current : chosen);
  SetFocusTo(*Control(box, index));
}

std::string frmKonfig::PathWithSeparator(std::string& Path) {
  // Examples: "C:" → "C:\", "D:\Arch" → "D:\Arch\", "/srv/a" → "/srv/a/", "arch" unchanged; for ""
  // both finds fail, so back() is never called on an empty string.
  if (Path.find('\\') != std::string::npos || (Path.size() == 2 && Path[1] == ':')) {
    if (Path.back() != '\\') Path += '\\';
  } else if (Path.find('/') != std::string::npos) {
    if (Path.back() != '/') Path += '/';
  }
  return Path;
}

void frmKonfig::Aktualisieren() {
  // Forgotten first, so a failed read leaves no stale row for Speichern's check.
  m_loaded.Forget();
  rt::OnErrorGoTo(
      [this] {
        ForgetArchiveList();
        ado::Recordset rs = MainConnection().Execute(
            "SELECT UsersAutoReg,WinAuth,ArchLocPath,ArchNetPath,UpdLocPath,UpdNetPath FROM dbo.Konfig");
        // A NULL field reads as "".
        auto field = [&](int32_t i) {
          const rt::Variant value = rs.Fields(i).Value();
          return value.IsNull() ? std::string() : value.ToString();
        };
        const rt::Variant autoReg = rs.Fields(0).Value();
        Get<forms::CheckBox>("chkAutoReg")->SetValue(!autoReg.IsNull() && autoReg.ToBool() ? 1 : 0);
        // WinAuth holds the access triple scrambled, with tokens separated by "|"; a second token
        // that is empty or kPipeEnd means Windows authentication.
        const std::string access = UnscrambleText(field(1), kPasswordKey);
        const std::string user = GetToken(access, 2, "|");
        const bool sqlAuth = !access.empty() && !user.empty() && user != kPipeEnd;
        const std::string password = sqlAuth ? GetToken(access, 3, "|") : std::string();
        // Choosing the option that is chosen already clicks nothing: the
        // boxes follow the stored authentication here, and under Windows
        // authentication they hold nothing.
        Get<forms::OptionButton>("optAuth", sqlAuth ? 1 : 0)->SetValue(true);
        EnableAccessBoxes(sqlAuth);
        SetText("txtUID", -1, sqlAuth ? user : std::string());
        // A kPipeEnd password token shows as an empty box.
        SetText("txtPWD", -1, password == kPipeEnd ? std::string() : password);
        // The repeat box gets the same text, so an unchanged save passes the equality check.
        SetText("txtPWDWdh", -1, Text("txtPWD"));
        SetText("txtArchPath", 0, field(2));
        SetText("txtArchPath", 1, field(3));
        SetText("txtUpdPath", 0, field(4));
        SetText("txtUpdPath", 1, field(5));
        // Keeps the values just read; Speichern's write is checked against them.
        m_loaded.Keep(rs);
      },
      [](const rt::Error&) { ErrorReport("Refresh Configuration"); });
}

void frmKonfig::Speichern() {
  // The checks first: a failing one shows its page and writes nothing.
  auto refuse = [this](int32_t node, const std::string& text, const std::string& title) {
    // Node 0 shows no page; only the update-folder failure uses it.
    if (node > 0) SelectNode(node);
    ShowMsgEx(text, forms::vbExclamation, title);
  };
  const bool sqlAuth = Get<forms::OptionButton>("optAuth", 1)->Value();
  // The repeat is compared only under SQL Server authentication; the Windows boxes are cleared
  // further down.
  if (sqlAuth && Text("txtPWDWdh") != Text("txtPWD")) {
    refuse(3, "The two entered passwords are not identical.", kCheckEntry);
    return;
  }
  std::string archive = Text("txtArchPath", 0);
  // The separator is added before the existence check and is stored with it; "D:\Upd" becomes
  // "D:\Upd\", whose "res" is "D:\Upd\res".
  PathWithSeparator(archive);
  if (!archive.empty() && !FolderExists(archive)) {
    refuse(4, "The local path to the archive directory does not exist.", kCheckEntry);
    return;
  }
  std::string updates = Text("txtUpdPath", 0);
  PathWithSeparator(updates);
  if (!updates.empty()) {
    if (!FolderExists(updates)) {
      refuse(5, "The local path to the update list does not exist.", kCheckEntry);
      return;
    }
    // MakePath is tried once; the second check catches a folder that still could not be made.
    if (!FolderExists(updates + "res")) MakePath(updates + "res");
    if (!FolderExists(updates + "res")) {
      refuse(0, "The Update folder could not be configured.\r\rFolder: " + updates,
             "Please check your writing permissions.");
      return;
    }
  }
  if (!sqlAuth) {
    // Under Windows authentication the triple is built with an empty user and password.
    for (const char* box : {"txtUID", "txtPWD", "txtPWDWdh"}) SetText(box, -1, "");
  }
  const std::string access = AccessTriple(SqlServer, Text("txtUID"), Text("txtPWD"));
  // The triple is checked both in its parts and as one line; either failure shows the SQL Server
  // page (node 3).
  if (!CheckAccessParts(SqlServer, Text("txtUID"), Text("txtPWD"), kNotSaved, kAccessDataTitle) ||
      !CheckAccessLine(access, kNotSaved, kAccessDataTitle)) {
    SelectNode(3);
    return;
  }

  rt::OnErrorGoTo(
      [&] {
        std::string archiveNet = Text("txtArchPath", 1);
        std::string updatesNet = Text("txtUpdPath", 1);
        // A copy is updated inside the transaction; m_loaded is replaced only after it completes,
        // so a failed write keeps the earlier row.
        LoadedRecord stored = m_loaded;
        // The row is written only as the view read it: what another
        // administrator saved meanwhile is not overwritten.
        RunInTransaction(MainConnection(), [&] {
          ado::Recordset rs;
          rs.Open("SELECT UsersAutoReg,ArchLocPath,ArchNetPath,UpdLocPath,UpdNetPath,WinAuth FROM dbo.Konfig",
                  MainConnection(), ado::adOpenKeyset, ado::adLockOptimistic);
          // Checked before any field is set; an errConcurrencyViolation raised during the write
          // goes to the handler below, which offers to read the view again.
          m_loaded.Check(rs, Name());
          rs("UsersAutoReg") = rt::Variant(Get<forms::CheckBox>("chkAutoReg")->Value() == 1);
          rs("ArchLocPath") = rt::Variant(archive);
          // The network paths only get their separator; their existence is not checked.
          rs("ArchNetPath") = rt::Variant(PathWithSeparator(archiveNet));
          rs("UpdLocPath") = rt::Variant(updates);
          rs("UpdNetPath") = rt::Variant(PathWithSeparator(updatesNet));
          // Scrambled with the same key Aktualisieren uses to unscramble it.
          rs("WinAuth") = rt::Variant(ScrambleText(access, kPasswordKey));
          rs.Update();
          stored.Keep(rs);
          rs.Close();
        });
        m_loaded = stored;
        // The list belongs to the archive folder it was found in.
        if (archive != ArchivePath) ForgetArchiveList();
        // ArchivePath is updated only after a successful write.
        ArchivePath = archive;
      },
      [this](const rt::Error& e) {
        if (e.Number() == ado::errConcurrencyViolation) {
          OfferReload(kChangedMeanwhileText, "view", [this] { Aktualisieren(); });
        } else {
          ErrorReport("Save Configuration");
        }
      });
  // The focus returns to the tree after any outcome of the save.
  rt::ResumeNext([this] { SetFocusTo(*Control("treDB")); });
  rt::Err().Clear();
}

}  // namespace qvadmin
