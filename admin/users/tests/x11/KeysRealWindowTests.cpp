// The user administration's dialogs played with the keyboard in real
// windows under a window manager: every tab stop of a property dialog
// shows the focus mark as Tab reaches it, a button that an action disables
// passes the focus on, the wizard's last step takes Enter, Delete in a
// list deletes its row after the confirmation, and Escape in an open
// drop-down list closes only the list.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UsersTestSupport.h"
#include "core/DockedViews.h"
#include "forms/containers/TabControl.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/docking/DockStudio.h"
#include "forms/lists/ReportControl.h"
#include "forms/tests/x11/RealWindowChecks.h"
#include "gdi/FontBackend.h"
#include "main/frmMDI.h"
#include "users/frmDBPflege.h"
#include "users/frmGrpEdit.h"
#include "users/frmUser.h"
#include "users/frmUserEdit.h"
#include "users/wizNewDB.h"
#include "win/Menu.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"

namespace qvadmin {
namespace {

namespace x11 = win::x11test;

// A point of a control (also one on a tab page) in the client area of its
// form's window.
win::POINT InForm(const forms::Form& form, const com::Control& control, int x, int y) {
  win::POINT point{x, y};
  win::ClientToScreen(control.hWnd(), &point);
  win::ScreenToClient(form.hWnd(), &point);
  return point;
}

// What the screen shows of a control.
std::vector<uint32_t> Shown(const forms::Form& form, const com::Control& control) {
  const win::POINT origin = x11::ServerOrigin(form.hWnd());
  const win::POINT at = InForm(form, control, 0, 0);
  return x11::ScreenPixels(win::RECT{origin.x + at.x, origin.y + at.y, origin.x + at.x + control.PixelWidth(),
                                     origin.y + at.y + control.PixelHeight()});
}

std::string Focused(const forms::Form& form) {
  const com::ControlPtr active = form.ActiveControl();
  if (!active) return {};
  return active->Name() + (active->Index() >= 0 ? "(" + std::to_string(active->Index()) + ")" : "");
}

class KeysInRealWindows : public test::UsersTest {
 protected:
  void SetUp() override {
    gdi::UsePangoMetrics();
    test::UsersTest::SetUp();
  }
  static bool Focused(const forms::Form& form) {
    return x11::SettleUntil([&] { return x11::FocusWindow() == form.hWnd(); });
  }
  // Clicks a tool of the main window's command bar and waits (at most
  // `ms`) until `took` says that the click took.
  static bool ClickTool(const char* bar, const char* tool, const std::function<bool()>& took, int ms) {
    auto dock = frmMDI::Default()->Dock();
    const gdi::RECT r = dock->ToolRect(bar, tool);
    win::POINT point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    win::ClientToScreen(dock->hWnd(), &point);
    win::ScreenToClient(frmMDI::Default()->hWnd(), &point);
    return x11::ClickAndWait(frmMDI::Default()->hWnd(), point, took, ms);
  }
};

TEST_F(KeysInRealWindows, EveryTabStopOfTheUserDialogShowsTheFocusMark) {
  QV_REQUIRE_SERVER();
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  ShowDockedForm(frmUser::Default());
  x11::Settle();
  std::vector<std::string> visited;
  std::string first;
  bool opened = false;
  OnDialog<frmUserEdit>([&](frmUserEdit& dialog) {
    opened = true;
    EXPECT_TRUE(Focused(dialog));
    first = qvadmin::Focused(dialog);
    // Round the tab order once, back to where it started.
    do {
      const com::ControlPtr from = dialog.ActiveControl();
      if (!from) {
        ADD_FAILURE() << "no control has the focus";
        break;
      }
      const std::vector<uint32_t> fromBefore = Shown(dialog, *from);
      x11::TapKeySymbol(XK_Tab);
      x11::Settle();
      const com::ControlPtr to = dialog.ActiveControl();
      if (!to) {
        ADD_FAILURE() << "Tab left the focus nowhere";
        break;
      }
      visited.push_back(qvadmin::Focused(dialog));
      SCOPED_TRACE("Tab to " + visited.back());
      EXPECT_LE(forms::test::CompareShownWithRender(dialog, "users-user-dialog-focus"), 2);
      EXPECT_TRUE(Shown(dialog, *from) != fromBefore) << "the mark stays on " << from->Name();
      // Without the focus the control shows otherwise than with it.
      const std::vector<uint32_t> focused = Shown(dialog, *to);
      dialog.SetFocusTo(*from);
      x11::Settle();
      EXPECT_TRUE(Shown(dialog, *to) != focused) << to->Name() << " shows no mark";
      dialog.SetFocusTo(*to);
      x11::Settle();
    } while (qvadmin::Focused(dialog) != first && visited.size() < 30);
    dialog.Unload();
  });
  // The window manager started for this test may still be taking the main
  // window over (framing and placing it) when the first click comes: a
  // click that opened nothing within 10 s (held by the window manager for
  // no longer than that, on a loaded machine too) is made again.
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    x11::SettleUntil([] { return x11::FrameExtents(frmMDI::Default()->hWnd()).top > 0; });
    ClickTool(
        "User", "AddUser", [&] { return opened; }, 10000);
  }
  EXPECT_GE(visited.size(), 8u);
  ASSERT_FALSE(visited.empty());
  EXPECT_EQ(visited.back(), first) << "Tab never came back round";
}

TEST_F(KeysInRealWindows, AddDisabledByItsOwnMovePassesTheFocusOn) {
  QV_REQUIRE_SERVER();
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  test::AddUserRow("keys-member", "Member");
  ShowDockedForm(frmUser::Default());
  x11::Settle();
  std::string after;
  bool addEnabled = true;
  OnDialog<frmGrpEdit>([&](frmGrpEdit& dialog) {
    EXPECT_TRUE(Focused(dialog));
    auto tabs = dialog.Get<forms::TabControl>("tabEdit");
    const gdi::RECT page = tabs->TabRect(1);
    EXPECT_TRUE(x11::ClickAndWait(dialog.hWnd(),
                                  InForm(dialog, *tabs, (page.left + page.right) / 2, (page.top + page.bottom) / 2),
                                  [&] { return tabs->SelectedItem() == 1; }))
        << "the click on the tab did not take";
    auto available = dialog.Get<forms::ReportControl>("rctUsr", 0);
    int32_t row = -1;
    for (int32_t r = 0; r < available->RowCount(); ++r) {
      if (available->RowRecord(r)->Item(1).Caption() == "keys-member") row = r;
    }
    if (row < 0) {
      ADD_FAILURE() << "the user is not in the list";
      dialog.Unload();
      return;
    }
    const gdi::RECT rect = available->RowRect(row);
    x11::Click(dialog.hWnd(), InForm(dialog, *available, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    EXPECT_TRUE(x11::SettleUntil([&] { return available->RowSelected(row); })) << "the click chose no row";
    // Alt+A: Add takes the focus and moves the user; with nothing chosen
    // any more it is disabled, and the focus goes on.
    x11::TapKeyWith(XK_Alt_L, XK_a);
    x11::SettleUntil([&] { return !dialog.Control("cmdMove", 0)->Enabled(); });
    addEnabled = dialog.Control("cmdMove", 0)->Enabled();
    after = qvadmin::Focused(dialog);
    const com::ControlPtr active = dialog.ActiveControl();
    EXPECT_TRUE(active && active->Enabled()) << after;
    EXPECT_LE(forms::test::CompareShownWithRender(dialog, "users-group-dialog-after-add"), 2);
    answer = 7;  // the changes are not saved
    dialog.Unload();
  });
  frmUser::Default()->AddGrp();
  x11::Settle();
  EXPECT_FALSE(addEnabled);
  EXPECT_NE(after, "cmdMove(0)");
  EXPECT_NE(after, "");
}

// The user and group lists by keyboard alone: the tree chooses the list,
// Tab reaches it, the arrow keys choose a row; Enter opens that row's
// properties, as a double click does, and Insert adds a user or a group,
// as the tool bar's Add does.
TEST_F(KeysInRealWindows, EnterOpensTheChosenRowAndInsertAddsInBothLists) {
  QV_REQUIRE_SERVER();
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  test::AddUserRow("keys-enter", "Enter Me");
  test::AddGroupRow("Keys Group");
  auto view = frmUser::Default();
  ShowDockedForm(view);
  ASSERT_TRUE(x11::SettleUntil([] { return x11::IsShown(frmMDI::Default()->hWnd()); }));
  struct Case {
    unsigned long node;  // the key that chooses the tree's node
    const char* list;
    const char* row;  // the row chosen first by its first item, or none
    unsigned long key;
    const char* opened;  // the caption of the dialog the key opens
  };
  for (const Case& c : {Case{XK_Home, "rctUser", "keys-enter", XK_Return, "Properties \"keys-enter\""},
                        Case{XK_Home, "rctUser", nullptr, XK_Insert, "Add User"},
                        Case{XK_End, "rctGrp", "Keys Group", XK_Return, "Properties \"Keys Group\""},
                        Case{XK_End, "rctGrp", nullptr, XK_Insert, "Add User Group"}}) {
    SCOPED_TRACE(c.opened);
    // The main window has the keyboard (the window manager started for
    // this test may still be taking it over: it is asked again), and once
    // it has (a closed dialog gives its control the focus back) the tree
    // takes the focus.
    ASSERT_TRUE(x11::SettleUntil([&] {
      if (x11::FocusWindow() != frmMDI::Default()->hWnd()) {
        win::SetForegroundWindow(frmMDI::Default()->hWnd());
        return false;
      }
      if (qvadmin::Focused(*view) != "treDB") view->SetFocusTo(*view->treDB());
      return qvadmin::Focused(*view) == "treDB";
    }));
    x11::TapKeySymbol(c.node);
    auto list = view->Get<forms::ReportControl>(c.list);
    ASSERT_TRUE(x11::SettleUntil([&] { return view->IsShown(*list); })) << "the node did not show the list";
    for (int tabs = 0; tabs < 4 && qvadmin::Focused(*view) != c.list; ++tabs) {
      const std::string from = qvadmin::Focused(*view);
      x11::TapKeySymbol(XK_Tab);
      x11::SettleUntil([&] { return qvadmin::Focused(*view) != from; });
    }
    ASSERT_EQ(qvadmin::Focused(*view), c.list) << "Tab did not reach the list";
    if (c.row) {
      int32_t row = -1;
      for (int32_t r = 0; r < list->RowCount(); ++r) {
        if (list->RowRecord(r)->Item(1).Caption() == c.row) row = r;
      }
      ASSERT_GE(row, 0);
      x11::TapKeySymbol(XK_Home);
      for (int32_t r = 0; r < row; ++r) x11::TapKeySymbol(XK_Down);
      ASSERT_TRUE(x11::SettleUntil([&] { return list->SelectedRows() == std::vector<int32_t>{row}; }))
          << "the keys did not choose the row";
    }
    std::string opened;
    forms::Responders::Push([&](const forms::ModalRequest& r) {
      if (!r.form) return 0;
      opened = r.form->Caption();
      r.form->Unload();
      return 0;
    });
    x11::TapKeySymbol(c.key);
    EXPECT_TRUE(x11::SettleUntil([&] { return !opened.empty(); })) << "the key opened nothing";
    EXPECT_EQ(opened, c.opened);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(KeysInRealWindows, EnterOnTheWizardsLastStepFinishes) {
  QV_REQUIRE_SERVER();
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  ShowDockedForm(frmDBPflege::Default());
  x11::Settle();
  std::string onLastStep;
  OnDialog<wizNewDB>([&](wizNewDB& wizard) {
    EXPECT_TRUE(Focused(wizard));
    // Enter is Next: to the type, then to the title, typed; then to the
    // summary, where Next is no more.
    x11::TypeText("\r");
    x11::Settle();
    x11::TypeText("\r");
    x11::Settle();
    x11::TypeText("Keys DB\r");
    x11::Settle();
    EXPECT_FALSE(wizard.Control("cmdWiz", 2)->Enabled());
    onLastStep = qvadmin::Focused(wizard);
    EXPECT_LE(forms::test::CompareShownWithRender(wizard, "users-wizard-last-step"), 2);
    // Enter finishes, and once more closes.
    x11::TypeText("\r");
    x11::Settle();
    x11::TypeText("\r");
    if (!x11::SettleUntil([&] { return !wizard.IsLoaded(); })) {
      ADD_FAILURE() << "the wizard is still open";
      wizard.Unload();
    }
  });
  frmDBPflege::Default()->AddDB();
  x11::Settle();
  EXPECT_EQ(onLastStep, "cmdWiz(3)");
  EXPECT_EQ(test::Count("SELECT count(*) FROM DBList WHERE Bez = 'Keys DB'"), 1);
}

// Delete on a chosen row of the user, group and Memo database lists asks
// as the tool bar's Delete does, and deletes the row only on Yes.
TEST_F(KeysInRealWindows, DeleteInAListAsksAndDeletesAsTheToolBarDoes) {
  QV_REQUIRE_SERVER();
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  test::AddUserRow("keys-delete", "Delete Me");
  test::AddGroupRow("Keys Delete Group");
  test::Exec("INSERT INTO DBList (Bez, Privat) VALUES ('Keys Delete DB', false)");
  struct Case {
    std::shared_ptr<forms::Form> view;
    unsigned long node;  // the key that chooses the tree's node (0: none)
    const char* list;
    const char* row;    // the row by its item 1
    const char* count;  // how many rows are left of it
  };
  const std::vector<Case> cases{
      {frmUser::Default(), XK_Home, "rctUser", "keys-delete",
       "SELECT count(*) FROM Benutzer WHERE WinUsr='keys-delete'"},
      {frmUser::Default(), XK_End, "rctGrp", "Keys Delete Group",
       "SELECT count(*) FROM Gruppen WHERE Bez='Keys Delete Group'"},
      {frmDBPflege::Default(), 0, "rctDB", "Keys Delete DB", "SELECT count(*) FROM DBList WHERE Bez='Keys Delete DB'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ShowDockedForm(c.view);
    ASSERT_TRUE(x11::SettleUntil([] { return x11::IsShown(frmMDI::Default()->hWnd()); }));
    auto list = c.view->Get<forms::ReportControl>(c.list);
    ASSERT_TRUE(x11::SettleUntil([&] {
      if (x11::FocusWindow() != frmMDI::Default()->hWnd()) {
        win::SetForegroundWindow(frmMDI::Default()->hWnd());
        return false;
      }
      if (c.node && qvadmin::Focused(*c.view) != "treDB") {
        c.view->SetFocusTo(*c.view->Control("treDB"));
        return false;
      }
      return true;
    }));
    if (c.node) x11::TapKeySymbol(c.node);
    ASSERT_TRUE(x11::SettleUntil([&] {
      if (!c.view->IsShown(*list)) return false;
      if (qvadmin::Focused(*c.view) != c.list) c.view->SetFocusTo(*list);
      return qvadmin::Focused(*c.view) == c.list;
    })) << "the list did not take the focus";
    int32_t row = -1;
    for (int32_t r = 0; r < list->RowCount(); ++r) {
      if (list->RowRecord(r)->Item(1).Caption() == c.row) row = r;
    }
    ASSERT_GE(row, 0);
    x11::TapKeySymbol(XK_Home);
    for (int32_t r = 0; r < row; ++r) x11::TapKeySymbol(XK_Down);
    ASSERT_TRUE(x11::SettleUntil([&] { return list->SelectedRows() == std::vector<int32_t>{row}; }));
    for (int32_t reply : {7, 6}) {  // No, then Yes
      messages.clear();
      answer = reply;
      x11::TapKeySymbol(XK_Delete);
      EXPECT_TRUE(x11::SettleUntil([&] { return !messages.empty(); })) << "Delete asked nothing";
      if (messages.empty()) break;
      EXPECT_EQ(messages[0].title, "Confirmation for deletion is required.");
      EXPECT_NE(messages[0].prompt.find(c.row), std::string::npos) << messages[0].prompt;
      x11::Settle();
      EXPECT_EQ(test::Count(c.count), reply == 7 ? 1 : 0);
    }
  }
}

// Escape with the creator's list open closes the list, not the wizard;
// the next Escape cancels the wizard.
TEST_F(KeysInRealWindows, EscapeWithTheWizardsListOpenClosesOnlyTheList) {
  QV_REQUIRE_SERVER();
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  ShowDockedForm(frmDBPflege::Default());
  x11::Settle();
  bool listClosed = false;
  bool stayedOpen = false;
  std::string creator;
  OnDialog<wizNewDB>([&](wizNewDB& wizard) {
    EXPECT_TRUE(Focused(wizard));
    x11::TypeText("\r");  // Next: the type and the creator
    auto list = wizard.Get<forms::ComboBox>("cboErsteller");
    ASSERT_TRUE(x11::SettleUntil([&] { return wizard.IsShown(*list); }));
    creator = list->Text();
    if (!x11::ClickAndWait(wizard.hWnd(), InForm(wizard, *list, list->PixelWidth() / 2, list->PixelHeight() / 2),
                           [&] { return list->DroppedDown(); })) {
      ADD_FAILURE() << "the list did not open";
      wizard.Unload();
      return;
    }
    x11::TapKeySymbol(XK_Down);
    x11::TapKeySymbol(XK_Escape);
    listClosed = x11::SettleUntil([&] { return !list->DroppedDown(); });
    stayedOpen = wizard.IsLoaded();
    EXPECT_EQ(list->Text(), creator);
    x11::TapKeySymbol(XK_Escape);
    if (!x11::SettleUntil([&] { return !wizard.IsLoaded(); })) {
      ADD_FAILURE() << "the second Escape did not cancel the wizard";
      wizard.Unload();
    }
  });
  frmDBPflege::Default()->AddDB();
  x11::Settle();
  EXPECT_TRUE(listClosed);
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(creator.empty());
  EXPECT_EQ(test::Count("SELECT count(*) FROM DBList"), 0);
}

}  // namespace
}  // namespace qvadmin
