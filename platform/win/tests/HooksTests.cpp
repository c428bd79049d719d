/*
 * Tests of mouse hooks installed for the current thread: which installs are refused, the order in
 * which hooks see a routed mouse message, the data they get, how a non-zero answer swallows a
 * message, and how the chain behaves when a hook removes itself mid-call. The fixture builds a
 * top-level window with a child and clears both logs. Each test then installs hooks through the
 * global handles, routes mouse input at (520, 425), which the tests expect to land on the child,
 * and compares what the hooks logged with what the child received.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "win/Hooks.h"
#include "win/InputRouting.h"

using namespace win;
using wintest::Log;

namespace {

// What the hooks of a test saw, and what the first hook answers.
struct Seen {
  // Which procedure logged the entry: "first" or "second"; UnhookingHook logs nothing.
  std::string hook;
  // The mouse message, which a WH_MOUSE hook gets in wParam.
  uint32_t msg;
  // A copy of the structure behind lParam, so it can still be read after the call.
  MOUSEHOOKSTRUCT data;
};
// A function-local static, so the log outlives each hook call; the fixture clears it before every
// test.
std::vector<Seen>& SeenLog() {
  static std::vector<Seen> log;
  return log;
}
// Globals, because a hook procedure gets no context of its own and CallNextHookEx is passed the
// caller's handle.
HHOOK g_first = kNoHook;
HHOOK g_second = kNoHook;
// The fixture resets this to 0 after each test.
uint32_t g_swallow = 0;  // the message the newest hook swallows

// Logs every call, then answers whatever the rest of the chain answers.
LRESULT FirstHook(int code, WPARAM wParam, LPARAM lParam) {
  SeenLog().push_back({"first", static_cast<uint32_t>(wParam), *reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)});
  return CallNextHookEx(g_first, code, wParam, lParam);
}

LRESULT SecondHook(int code, WPARAM wParam, LPARAM lParam) {
  SeenLog().push_back({"second", static_cast<uint32_t>(wParam), *reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)});
  // Answering 1 ends the chain here, so the first hook never sees this message and the child never
  // receives it.
  if (wParam == g_swallow) return 1;
  return CallNextHookEx(g_second, code, wParam, lParam);
}

// Passes the message on first and only then removes itself, so the chain changes while a call
// through it is still running.
LRESULT UnhookingHook(int code, WPARAM wParam, LPARAM lParam) {
  const LRESULT next = CallNextHookEx(g_second, code, wParam, lParam);
  UnhookWindowsHookEx(g_second);
  return next;
}

class HooksTest : public ::testing::Test {
 protected:
  HooksTest() {
    // Cleared before the windows exist, because no hook is installed yet and the log must start
    // empty.
    SeenLog().clear();
    wintest::Create();
    top = CreateWindowExA(0, wintest::kClass, "", WS_VISIBLE, 500, 400, 200, 100, kNoWindow);
    child = CreateWindowExA(0, wintest::kClass, "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 30, top);
    // Drops the creation messages, so ChildMouseMessages sees only routed input.
    Log().clear();
  }
  ~HooksTest() override {
    // Unhooks both even when a test already did; a second unhook just answers FALSE.
    UnhookWindowsHookEx(g_first);
    UnhookWindowsHookEx(g_second);
    g_first = g_second = kNoHook;
    g_swallow = 0;
    // Destroying the top-level window takes the child with it.
    DestroyWindow(top);
  }
  // The child's share of the recorded mouse messages, in order; those for the top-level window are
  // left out.
  std::vector<uint32_t> ChildMouseMessages() const {
    std::vector<uint32_t> result;
    for (const auto& r : wintest::Only({WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEWHEEL})) {
      if (r.hwnd == child) result.push_back(r.msg);
    }
    return result;
  }
  HWND top;
  HWND child;
};

TEST_F(HooksTest, OnlyMouseHooksOfTheCurrentThreadAreInstalled) {
  // Thread 0, a thread other than the caller's, hook type 2 and a null procedure are all refused.
  EXPECT_EQ(SetWindowsHookExA(WH_MOUSE, &FirstHook, kNoModule, 0), kNoHook);
  EXPECT_EQ(SetWindowsHookExA(WH_MOUSE, &FirstHook, kNoModule, GetCurrentThreadId() + 1), kNoHook);
  EXPECT_EQ(SetWindowsHookExA(2, &FirstHook, kNoModule, GetCurrentThreadId()), kNoHook);
  EXPECT_EQ(SetWindowsHookExA(WH_MOUSE, nullptr, kNoModule, GetCurrentThreadId()), kNoHook);
  g_first = SetWindowsHookExA(WH_MOUSE, &FirstHook, GetModuleHandleA(), GetCurrentThreadId());
  EXPECT_NE(g_first, kNoHook);
  EXPECT_EQ(UnhookWindowsHookEx(g_first), TRUE);
  EXPECT_EQ(UnhookWindowsHookEx(g_first), FALSE);
}

TEST_F(HooksTest, HooksSeeEachMouseMessageNewestFirstWithItsData) {
  g_first = SetWindowsHookExA(WH_MOUSE, &FirstHook, kNoModule, GetCurrentThreadId());
  g_second = SetWindowsHookExA(WH_MOUSE, &SecondHook, kNoModule, GetCurrentThreadId());
  // Installed last, the second hook must be called first.
  RouteMouseButton({520, 425}, MouseButton::Right, true);

  ASSERT_EQ(SeenLog().size(), 2u);
  EXPECT_EQ(SeenLog()[0].hook, "second");
  EXPECT_EQ(SeenLog()[1].hook, "first");
  const MOUSEHOOKSTRUCT& data = SeenLog()[1].data;
  EXPECT_EQ(SeenLog()[1].msg, WM_RBUTTONDOWN);
  EXPECT_EQ(data.hwnd, child);
  EXPECT_EQ(data.pt.x, 520);
  EXPECT_EQ(data.pt.y, 425);
  EXPECT_EQ(data.wHitTestCode, static_cast<uint32_t>(HTCLIENT));
  EXPECT_EQ(ChildMouseMessages(), (std::vector<uint32_t>{WM_RBUTTONDOWN}));
  // Let go, as the user does: the next test starts with no button down.
  RouteMouseButton({520, 425}, MouseButton::Right, false);
}

TEST_F(HooksTest, ANonZeroAnswerSwallowsTheMessageAndEndsTheChain) {
  g_first = SetWindowsHookExA(WH_MOUSE, &FirstHook, kNoModule, GetCurrentThreadId());
  g_second = SetWindowsHookExA(WH_MOUSE, &SecondHook, kNoModule, GetCurrentThreadId());
  g_swallow = WM_RBUTTONUP;
  RouteMouseMove({520, 425});
  RouteMouseButton({520, 425}, MouseButton::Right, true);
  RouteMouseButton({520, 425}, MouseButton::Right, false);
  RouteMouseWheel({520, 425}, WHEEL_DELTA);

  // Only the release is missing: the move, press and wheel pass both hooks.
  EXPECT_EQ(ChildMouseMessages(), (std::vector<uint32_t>{WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_MOUSEWHEEL}));
  // The first hook never saw the swallowed release.
  for (const Seen& s : SeenLog()) EXPECT_FALSE(s.hook == "first" && s.msg == WM_RBUTTONUP);
}

TEST_F(HooksTest, AnUnhookedHookIsNotCalledAndTheChainMayChangeWhileItRuns) {
  g_first = SetWindowsHookExA(WH_MOUSE, &FirstHook, kNoModule, GetCurrentThreadId());
  g_second = SetWindowsHookExA(WH_MOUSE, &UnhookingHook, kNoModule, GetCurrentThreadId());
  // The log gets one entry here, from the first hook.
  RouteMouseMove({520, 425});  // the second hook passes the move on, then removes itself
  RouteMouseMove({521, 425});
  // The second move reaches only the first hook, so the total is 2.
  ASSERT_EQ(SeenLog().size(), 2u);
  EXPECT_EQ(ChildMouseMessages(), (std::vector<uint32_t>{WM_MOUSEMOVE, WM_MOUSEMOVE}));

  UnhookWindowsHookEx(g_first);
  RouteMouseMove({522, 425});
  EXPECT_EQ(SeenLog().size(), 2u);
  // Once its hook is removed, the handle passes nothing on and answers 0.
  EXPECT_EQ(CallNextHookEx(g_first, HC_ACTION, WM_MOUSEMOVE, 0), 0);
}

}  // namespace
