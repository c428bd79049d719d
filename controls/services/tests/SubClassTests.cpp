/*
 * Tests clsSubClass, which installs bSubClass as a window's procedure and stores the previous
 * procedure and its own address in the window properties SSC_OLDPROC and SSC_OBJADDR. It lists the
 * windows it holds in HandleList. Each message goes first to the NewMessage handler, which may
 * change the message and wParam or cancel it, and then to the saved procedure. HandleList starts
 * with a 0 entry, marks freed entries with -1, reuses them and drops only a trailing entry. The
 * shared TestWindow supplies kOwnProc, kWindowResult and WindowLog: its own procedure, the result
 * it returns and the messages it received.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SubclassTestWindow.h"
#include "clsSubClass.h"
#include "win/testing/TestHooks.h"

using namespace kvctl2;
using subclasstest::kOwnProc;
using subclasstest::kWindowResult;
using subclasstest::Seen;
using subclasstest::TestWindow;
using subclasstest::WindowLog;

namespace {

// Both helpers read 0 once a property is gone, which the tests use to check that nothing is left
// on the window.
win::LONG_PTR OldProcProp(const TestWindow& w) { return win::GetPropA(w.Handle(), "SSC_OLDPROC"); }
win::LONG_PTR ObjAddrProp(const TestWindow& w) { return win::GetPropA(w.Handle(), "SSC_OBJADDR"); }

}  // namespace

TEST(SubClassTest, EventSeesMessagesFirstAndMayChangeOrCancelThem) {
  TestWindow w;
  clsSubClass sc;
  std::vector<int32_t> seen;
  sc.NewMessage = [&](int32_t hWnd, int32_t& uMsg, win::WPARAM& wParam, win::LPARAM&, bool& cancel) {
    EXPECT_EQ(hWnd, w.Id());
    seen.push_back(uMsg);
    // Cancelling makes Send return 0 without the message reaching the window.
    if (uMsg == static_cast<int32_t>(win::WM_USER + 1)) cancel = true;
    if (uMsg == static_cast<int32_t>(win::WM_USER + 2)) {
      // The changed message and wParam are what the window receives.
      uMsg = win::WM_USER + 3;
      wParam = 9;
    }
  };
  ASSERT_TRUE(sc.SubClassHwnd(w.Id(), true));
  EXPECT_EQ(OldProcProp(w), kOwnProc);
  EXPECT_EQ(ObjAddrProp(w), reinterpret_cast<win::LONG_PTR>(&sc));
  EXPECT_EQ(w.Proc(), win::ProcToLong(&bSubClass));

  EXPECT_EQ(w.Send(win::WM_USER), kWindowResult);
  EXPECT_EQ(w.Send(win::WM_USER + 1), 0);
  EXPECT_EQ(w.Send(win::WM_USER + 2), kWindowResult);
  EXPECT_EQ(seen, (std::vector<int32_t>{win::WM_USER, win::WM_USER + 1, win::WM_USER + 2}));
  // WM_USER+1 is missing because it was cancelled, and WM_USER+2 arrives as WM_USER+3 with wParam
  // 9.
  EXPECT_EQ(WindowLog(), (std::vector<Seen>{{win::WM_USER, 0}, {win::WM_USER + 3, 9}}));
}

TEST(SubClassTest, SecondSubclassIsRefusedAndFirstKeepsWorking) {
  TestWindow w;
  clsSubClass first;
  clsSubClass second;
  int firstCalls = 0;
  first.NewMessage = [&](int32_t, int32_t&, win::WPARAM&, win::LPARAM&, bool&) { ++firstCalls; };
  ASSERT_TRUE(first.SubClassHwnd(w.Id(), true));
  // Subclassing a window that is already subclassed is refused, even for the object holding it.
  // Neither refusal adds an entry, so first lists 0 and the window, and second lists only 0.
  EXPECT_FALSE(first.SubClassHwnd(w.Id(), true));
  EXPECT_FALSE(second.SubClassHwnd(w.Id(), true));
  EXPECT_EQ(ObjAddrProp(w), reinterpret_cast<win::LONG_PTR>(&first));
  EXPECT_EQ(first.HandleList().size(), 2u);
  EXPECT_EQ(second.HandleList().size(), 1u);
  w.Send(win::WM_USER);
  EXPECT_EQ(firstCalls, 1);
  // One handler call and one delivery to the window show that no second procedure was chained in.
  EXPECT_EQ(WindowLog().size(), 1u);
}

TEST(SubClassTest, RefusedAndMeaninglessRequestsReturnFalse) {
  TestWindow w;
  clsSubClass sc;
  // Never subclassed: nothing to restore, the window stays as it was.
  EXPECT_FALSE(sc.SubClassHwnd(w.Id(), false));
  EXPECT_EQ(w.Proc(), kOwnProc);
  // Not a window.
  EXPECT_FALSE(sc.SubClassHwnd(999999, true));
  EXPECT_FALSE(sc.SubClassHwnd(999999, false));
  // A window of another process refuses the replacement.
  win::SetWindowProcessIdForTesting(w.Handle(), win::GetCurrentProcessId() + 1);
  EXPECT_FALSE(sc.SubClassHwnd(w.Id(), true));
  // After the refusal, no property is left and the list holds only its leading 0.
  EXPECT_EQ(OldProcProp(w), 0);
  EXPECT_EQ(sc.HandleList(), std::vector<int32_t>{0});
}

TEST(SubClassTest, FailedBookkeepingLeavesTheWindowUnsubclassed) {
  TestWindow w;
  clsSubClass sc;
  for (const char* refused : {"SSC_OLDPROC", "SSC_OBJADDR"}) {
    win::ScopedFailureHooks hooks;
    // Each pass fails one of the two property writes. In both cases the window keeps its own
    // procedure, and neither property nor a list entry stays, so a half-installed subclass does
    // not remain.
    win::FailSetPropWhen([&](win::HWND, std::string_view name, win::LONG_PTR) { return name == refused; });
    EXPECT_FALSE(sc.SubClassHwnd(w.Id(), true)) << refused;
    EXPECT_EQ(w.Proc(), kOwnProc) << refused;
    EXPECT_EQ(OldProcProp(w), 0) << refused;
    EXPECT_EQ(ObjAddrProp(w), 0) << refused;
    EXPECT_EQ(sc.HandleList(), std::vector<int32_t>{0}) << refused;
  }
}

TEST(SubClassTest, HandleListReusesFreeEntriesAndShrinksAtTheEnd) {
  TestWindow a, b, c, d;
  clsSubClass sc;
  for (const TestWindow* w : {&a, &b, &c}) ASSERT_TRUE(sc.SubClassHwnd(w->Id(), true));
  EXPECT_EQ(sc.HandleList(), (std::vector<int32_t>{0, a.Id(), b.Id(), c.Id()}));

  // Releasing b, the middle entry, turns that entry into -1 rather than shifting c down.
  EXPECT_TRUE(sc.SubClassHwnd(b.Id(), false));
  EXPECT_EQ(sc.HandleList(), (std::vector<int32_t>{0, a.Id(), -1, c.Id()}));
  EXPECT_EQ(b.Proc(), kOwnProc);
  EXPECT_EQ(OldProcProp(b), 0);

  // d takes b's freed entry instead of growing the list.
  ASSERT_TRUE(sc.SubClassHwnd(d.Id(), true));
  EXPECT_EQ(sc.HandleList(), (std::vector<int32_t>{0, a.Id(), d.Id(), c.Id()}));

  // c held the last entry, so the list shrinks by one.
  EXPECT_TRUE(sc.SubClassHwnd(c.Id(), false));
  EXPECT_EQ(sc.HandleList(), (std::vector<int32_t>{0, a.Id(), d.Id()}));
  // Only the last entry goes; a free entry before it stays.
  EXPECT_TRUE(sc.SubClassHwnd(a.Id(), false));
  EXPECT_TRUE(sc.SubClassHwnd(d.Id(), false));
  EXPECT_EQ(sc.HandleList(), (std::vector<int32_t>{0, -1}));
}

TEST(SubClassTest, DestroyingTheObjectRestoresEveryWindow) {
  TestWindow a, b;
  auto gone = std::make_unique<TestWindow>();
  {
    clsSubClass sc;
    for (const TestWindow* w : {&a, &b, gone.get()}) ASSERT_TRUE(sc.SubClassHwnd(w->Id(), true));
    gone.reset();  // destroyed while subclassed: its entry stays until the end
    // Four entries: the leading 0 and the three windows, the destroyed one included.
    EXPECT_EQ(sc.HandleList().size(), 4u);
  }
  // The destructor restored both living windows and removed both of their properties.
  for (const TestWindow* w : {&a, &b}) {
    EXPECT_EQ(w->Proc(), kOwnProc);
    EXPECT_EQ(OldProcProp(*w), 0);
    EXPECT_EQ(ObjAddrProp(*w), 0);
  }
}

TEST(SubClassTest, WindowWithoutLiveOwnerForwardsToItsPreviousProcedure) {
  TestWindow w;
  clsSubClass sc;
  int calls = 0;
  sc.NewMessage = [&](int32_t, int32_t&, win::WPARAM&, win::LPARAM&, bool& cancel) {
    ++calls;
    cancel = true;
  };
  ASSERT_TRUE(sc.SubClassHwnd(w.Id(), true));

  // An owner address that names no living object, and no address at all.
  win::LONG_PTR deadAddress = 0;
  {
    auto dead = std::make_unique<clsSubClass>();
    deadAddress = reinterpret_cast<win::LONG_PTR>(dead.get());
  }
  // With a dead or zero owner address the handler is not called, so its cancel has no effect and
  // the message reaches the saved procedure unchanged.
  for (win::LONG_PTR address : {deadAddress, win::LONG_PTR{0}}) {
    win::SetPropA(w.Handle(), "SSC_OBJADDR", address);
    EXPECT_EQ(w.Send(win::WM_USER, 1), kWindowResult);
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(WindowLog(), (std::vector<Seen>{{win::WM_USER, 1}, {win::WM_USER, 1}}));

  // With no saved procedure either, the message ends there.
  win::RemovePropA(w.Handle(), "SSC_OLDPROC");
  // With no saved procedure the result is 0, and the window log stays at two entries.
  EXPECT_EQ(w.Send(win::WM_USER, 2), 0);
  EXPECT_EQ(WindowLog().size(), 2u);
  // Sets the window's own procedure back directly, because the saved procedure it would be
  // restored from was removed.
  win::SetWindowLongA(w.Handle(), win::GWL_WNDPROC, kOwnProc);
}

TEST(SubClassTest, HandlerMayDestroyTheObject) {
  TestWindow w;
  auto sc = std::make_unique<clsSubClass>();
  // The handler destroys the object while handling its own message. The test then expects the
  // window's own procedure restored and later messages delivered straight to the window.
  sc->NewMessage = [&](int32_t, int32_t&, win::WPARAM&, win::LPARAM&, bool&) { sc.reset(); };
  ASSERT_TRUE(sc->SubClassHwnd(w.Id(), true));
  w.Send(win::WM_USER);
  EXPECT_EQ(sc, nullptr);
  EXPECT_EQ(w.Proc(), kOwnProc);
  EXPECT_EQ(w.Send(win::WM_USER), kWindowResult);
}
