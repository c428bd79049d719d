/*
 * Runs the form's Timer control on a system timer that has no window. Update stops any running
 * timer. When the control is sited and enabled and has a positive Interval, Update starts a new
 * timer and maps its id back to the control in a shared table. TimerProc looks up the id and
 * raises the Timer event. Stop removes the table entry, so the destructor and each change of
 * interval leave no stale pointer behind.
 */
#include "forms/Timer.h"

#include <map>

#include "com/ControlFactory.h"
#include "runtime/Error.h"
#include "win/Timer.h"

namespace forms {

namespace {

com::ControlRegistration<Timer> registeredTimer{"VB.Timer", "Timer"};

std::map<win::UINT_PTR, Timer*>& RunningTimers() {
  static std::map<win::UINT_PTR, Timer*> timers;
  return timers;
}

void TimerProc(win::HWND, uint32_t, win::UINT_PTR id, uint32_t) {
  auto it = RunningTimers().find(id);
  if (it == RunningTimers().end()) return;
  // The handler may unload the form that holds the timer.
  auto keep = it->second->shared_from_this();
  it->second->Fire();
}

}  // namespace

Timer::Timer() {
  SetTabStop(false);
  DefineProperty(
      "Interval", [this] { return rt::Variant(m_interval); },
      [this](const rt::Variant& v) { SetInterval(v.ToLong()); });
}

Timer::~Timer() { Stop(); }

void Timer::SetInterval(int32_t ms) {
  // A value outside 0..65535 raises error 380 before anything changes, so the old interval and its
  // timer keep running.
  if (ms < 0 || ms > 65535) rt::Raise(380, "Timer", "Invalid property value");
  m_interval = ms;
  Update();
}

void Timer::Fire() { RaiseEvent("Timer"); }

void Timer::Update() {
  Stop();
  // An interval of 0 means no timer runs, because the Stop above has already cleared the old one.
  if (!IsSited() || !Enabled() || m_interval <= 0) return;
  m_timerId = win::SetTimer(win::kNoWindow, 0, static_cast<uint32_t>(m_interval), &TimerProc);
  if (m_timerId != 0) RunningTimers()[m_timerId] = this;
}

void Timer::Stop() {
  if (m_timerId == 0) return;
  win::KillTimer(win::kNoWindow, m_timerId);
  RunningTimers().erase(m_timerId);
  m_timerId = 0;
}

void Timer::ReadProperties(const com::PropertyBag& bag) { SetInterval(bag.ReadProperty("Interval", 0).ToLong()); }

void Timer::WriteProperties(com::PropertyBag& bag) { bag.WriteProperty("Interval", m_interval, 0); }

}  // namespace forms
