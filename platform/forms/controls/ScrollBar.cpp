/*
 * A vertical or horizontal bar whose Value runs between Min and Max in either order, with Low and
 * High giving the actual bounds. ComputeLayout splits the bar into arrows, track and a square
 * thumb, and HitTest maps a pixel to a part. Pressing an arrow or the track steps once and starts
 * a timer that repeats the step. Dragging the thumb raises Scroll while it moves and Change on
 * release. Keys step by SmallChange or LargeChange, or jump to Min or Max.
 */
#include "forms/controls/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "com/ControlFactory.h"
#include "com/PropertyBag.h"
#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "gdi/Gdi.h"
#include "runtime/Error.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/Messages.h"
#include "win/Timer.h"

namespace forms {

namespace {

com::ControlRegistration<VScrollBar> vertical{"VB.VScrollBar", "VScrollBar"};
com::ControlRegistration<HScrollBar> horizontal{"VB.HScrollBar", "HScrollBar"};

// A held arrow or track press repeats after the first delay, then at the
// repeat interval, as the platform's scroll bars do.
constexpr win::UINT_PTR kRepeatTimer = 1;
constexpr uint32_t kFirstRepeatDelayMs = 300;
constexpr uint32_t kRepeatIntervalMs = 50;

// Raises the runtime's invalid-property error with the class name as the source; never returns.
[[noreturn]] void InvalidValue(const std::string& source) {
  rt::Raise(com::errInvalidPropertyValue, source, "Invalid property value");
}

bool Contains(const win::RECT& r, win::POINT p) { return gdi::PtInRect(r, p); }

}  // namespace

// Each property goes through its setter, so script assignments are checked and raise Change like
// calls from code.
ScrollBar::ScrollBar(ScrollOrientation orientation) : m_orientation(orientation) {
  DefineProperty(
      "Min", [this] { return rt::Variant(m_min); }, [this](const rt::Variant& v) { SetMin(v.ToInteger()); });
  DefineProperty(
      "Max", [this] { return rt::Variant(m_max); }, [this](const rt::Variant& v) { SetMax(v.ToInteger()); });
  DefineProperty(
      "Value", [this] { return rt::Variant(m_value); }, [this](const rt::Variant& v) { SetValue(v.ToInteger()); });
  DefineProperty(
      "SmallChange", [this] { return rt::Variant(m_smallChange); },
      [this](const rt::Variant& v) { SetSmallChange(v.ToInteger()); });
  DefineProperty(
      "LargeChange", [this] { return rt::Variant(m_largeChange); },
      [this](const rt::Variant& v) { SetLargeChange(v.ToInteger()); });
}

// Stops the repeat timer so it cannot fire after the bar is gone.
ScrollBar::~ScrollBar() { StopRepeatTimer(); }

// Min may be larger than Max, which reverses the bar; for example, Min 10 and Max 0 give Low 0 and
// High 10.
int32_t ScrollBar::Low() const { return std::min(m_min, m_max); }
int32_t ScrollBar::High() const { return std::max(m_min, m_max); }

void ScrollBar::SetMin(int16_t value) {
  m_min = value;
  // A new bound pulls Value inside the range. Change is raised only if Value moved, and the bound
  // itself is not checked.
  const auto clamped = static_cast<int16_t>(std::clamp<int32_t>(m_value, Low(), High()));
  Invalidate();
  if (clamped != m_value) {
    m_value = clamped;
    RaiseEvent("Change");
  }
}

void ScrollBar::SetMax(int16_t value) {
  m_max = value;
  const auto clamped = static_cast<int16_t>(std::clamp<int32_t>(m_value, Low(), High()));
  Invalidate();
  if (clamped != m_value) {
    m_value = clamped;
    RaiseEvent("Change");
  }
}

void ScrollBar::SetValue(int16_t value) {
  // A value outside the range raises an error instead of being clamped; an equal value raises no
  // Change.
  if (value < Low() || value > High()) InvalidValue(ClassName());
  if (value == m_value) return;
  m_value = value;
  Invalidate();
  RaiseEvent("Change");
}

void ScrollBar::SetSmallChange(int16_t value) {
  // A step below 1 is rejected, so every step moves toward a bound.
  if (value < 1) InvalidValue(ClassName());
  m_smallChange = value;
}

void ScrollBar::SetLargeChange(int16_t value) {
  if (value < 1) InvalidValue(ClassName());
  m_largeChange = value;
}

void ScrollBar::Step(int32_t delta) {
  // A positive delta always moves toward Max. For example, with Min 10, Max 0 and Value 5,
  // LineDown with SmallChange 2 gives 5 - 2 = 3. Adding in int32 and clamping keeps SetValue from
  // raising at the ends.
  const int32_t towardsMax = m_max >= m_min ? delta : -delta;
  SetValue(static_cast<int16_t>(std::clamp<int32_t>(m_value + towardsMax, Low(), High())));
}

void ScrollBar::StepBy(StepKind kind) {
  int32_t delta = 0;
  switch (kind) {
    case StepKind::LineUp:
      delta = -m_smallChange;
      break;
    case StepKind::LineDown:
      delta = m_smallChange;
      break;
    case StepKind::PageUp:
      delta = -m_largeChange;
      break;
    case StepKind::PageDown:
      delta = m_largeChange;
      break;
    case StepKind::None:
      return;
  }
  // m_lastStep names the step only while Step runs, including its Change event, and is reset even
  // if Step throws.
  m_lastStep = kind;
  try {
    Step(delta);
  } catch (...) {
    m_lastStep = StepKind::None;
    throw;
  }
  m_lastStep = StepKind::None;
}

void ScrollBar::StepFor(Part part) {
  switch (part) {
    case Part::LineUp:
      StepBy(StepKind::LineUp);
      break;
    case Part::LineDown:
      StepBy(StepKind::LineDown);
      break;
    case Part::PageUp:
      StepBy(StepKind::PageUp);
      break;
    case Part::PageDown:
      StepBy(StepKind::PageDown);
      break;
    // Thumb and None do not step.
    default:
      break;
  }
}

int ScrollBar::Along(win::POINT p) const { return m_orientation == ScrollOrientation::Vertical ? p.y : p.x; }
int ScrollBar::Across(win::POINT p) const { return m_orientation == ScrollOrientation::Vertical ? p.x : p.y; }

ScrollBar::Layout ScrollBar::ComputeLayout() const {
  const bool vertical = m_orientation == ScrollOrientation::Vertical;
  const int length = vertical ? PixelHeight() : PixelWidth();
  const int thickness = vertical ? PixelWidth() : PixelHeight();
  // Square arrows, halved when the bar is shorter than two of them.
  const int arrow = std::max(0, std::min(thickness, length / 2));
  const int trackStart = arrow;
  const int trackEnd = length - arrow;
  const int track = trackEnd - trackStart;
  // A square thumb, shown only on an enabled bar with room for it.
  const int thumb = thickness;
  // With no thumb, the page areas stay empty too.
  const bool hasThumb = Enabled() && thumb > 0 && track >= thumb;
  int thumbStart = trackStart;
  // The thumb's offset is proportional to Value. For example, track 100, thumb 16, Min 0, Max 10
  // and Value 5 give 0.5 × 84 = 42 pixels. With Min equal to Max the thumb stays at the track's
  // start.
  if (hasThumb && m_max != m_min) {
    const double fraction = static_cast<double>(m_value - m_min) / static_cast<double>(m_max - m_min);
    thumbStart = trackStart + static_cast<int>(std::lround(fraction * (track - thumb)));
  }
  // A span [a, b) along the bar as a rectangle across its whole thickness.
  auto span = [&](int a, int b) {
    // An empty or inverted span becomes an empty rectangle, which HitTest never matches.
    if (b <= a) return win::RECT{};
    return vertical ? win::RECT{0, a, thickness, b} : win::RECT{a, 0, b, thickness};
  };
  Layout layout;
  layout.lineUp = span(0, arrow);
  layout.lineDown = span(trackEnd, length);
  if (hasThumb) {
    layout.pageUp = span(trackStart, thumbStart);
    layout.thumb = span(thumbStart, thumbStart + thumb);
    layout.pageDown = span(thumbStart + thumb, trackEnd);
  }
  return layout;
}

ScrollBar::Part ScrollBar::HitTest(win::POINT pixel) const {
  const Layout layout = ComputeLayout();
  if (Contains(layout.lineUp, pixel)) return Part::LineUp;
  if (Contains(layout.lineDown, pixel)) return Part::LineDown;
  // Without a thumb the track returns None, so a press there does nothing.
  if (Contains(layout.thumb, pixel)) return Part::Thumb;
  if (Contains(layout.pageUp, pixel)) return Part::PageUp;
  if (Contains(layout.pageDown, pixel)) return Part::PageDown;
  return Part::None;
}

void ScrollBar::TakeFocus() {
  if (!CanFocus() || win::GetFocus() == hWnd()) return;
  if (auto* form = dynamic_cast<Form*>(Container())) {
    form->SetFocusTo(*this);
  } else {
    // The window's focus message raises GotFocus.
    win::SetFocus(hWnd());
  }
}

void ScrollBar::PressPart(Part part, win::POINT pixel) {
  m_pressed = part;
  m_pointer = pixel;
  win::SetCapture(hWnd());
  if (part == Part::Thumb) {
    const win::RECT thumb = ComputeLayout().thumb;
    // The pointer's offset inside the thumb, so that Drag keeps that point under the pointer. The
    // start value decides whether release raises Change.
    m_dragOffset = Along(pixel) - Along(win::POINT{thumb.left, thumb.top});
    m_dragStartValue = m_value;
  } else {
    // A part other than the thumb steps at once and then waits the first delay before repeating.
    StepFor(part);
    StartRepeatTimer(kFirstRepeatDelayMs);
  }
  Invalidate();
}

void ScrollBar::Repeat() {
  if (m_pressed == Part::None || m_pressed == Part::Thumb) return;
  // The first tick moves the timer to the faster interval; SetTimer with the same id replaces the
  // running timer.
  if (!m_repeating) {
    m_repeating = true;
    StartRepeatTimer(kRepeatIntervalMs);
  }
  // An arrow repeats while the pointer is on it; the track while the part
  // under the pointer is still the pressed one (it stops where the thumb
  // reaches the pointer).
  if (HitTest(m_pointer) == m_pressed) StepFor(m_pressed);
  Invalidate();
}

void ScrollBar::Drag(win::POINT pixel) {
  m_pointer = pixel;
  const Layout layout = ComputeLayout();
  const bool vertical = m_orientation == ScrollOrientation::Vertical;
  const int thumb = vertical ? layout.thumb.bottom - layout.thumb.top : layout.thumb.right - layout.thumb.left;
  const int trackStart = vertical ? layout.lineUp.bottom : layout.lineUp.right;
  const int trackEnd = vertical ? layout.lineDown.top : layout.lineDown.left;
  const int room = trackEnd - trackStart - thumb;
  // Geometry is read back from the layout. Without a thumb, or without room to move it, the drag
  // does nothing.
  if (thumb <= 0 || room <= 0) return;
  // Pointer position minus the grab offset gives the wanted thumb start, clamped to the track.
  const int position = std::clamp(Along(pixel) - m_dragOffset, trackStart, trackStart + room);
  const double fraction = static_cast<double>(position - trackStart) / room;
  // The inverse of the layout formula; for example, room 84 and a position 42 pixels in, with Min
  // 0 and Max 10, give round(0.5 × 10) = 5. Value is set directly, so Scroll is raised now and
  // Change waits for release.
  const auto value = static_cast<int16_t>(m_min + std::lround(fraction * (m_max - m_min)));
  if (value == m_value) return;
  m_value = value;
  Invalidate();
  RaiseEvent("Scroll");
}

void ScrollBar::EndPress() {
  const Part was = m_pressed;
  // Reached from button-up, lost capture and disabling; when nothing is pressed it returns at
  // once.
  if (was == Part::None) return;
  m_pressed = Part::None;
  m_repeating = false;
  StopRepeatTimer();
  if (win::GetCapture() == hWnd()) win::ReleaseCapture();
  Invalidate();
  // Only a thumb drag raises Change here; arrow and track steps raised it as they went.
  if (was == Part::Thumb && m_value != m_dragStartValue) RaiseEvent("Change");
}

void ScrollBar::StartRepeatTimer(uint32_t delayMs) {
  // Without a window no timer starts, so a press steps only once.
  if (hWnd() != win::kNoWindow) win::SetTimer(hWnd(), kRepeatTimer, delayMs, nullptr);
}

void ScrollBar::StopRepeatTimer() {
  if (hWnd() != win::kNoWindow) win::KillTimer(hWnd(), kRepeatTimer);
}

bool ScrollBar::HandleMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result) {
  const win::POINT pixel{win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)};
  // Set first so every handled case returns 0.
  result = 0;
  switch (msg) {
    case win::WM_LBUTTONDOWN: {
      // A disabled bar swallows the press.
      if (!Enabled()) return true;
      TakeFocus();
      const Part part = HitTest(pixel);
      if (part != Part::None) PressPart(part, pixel);
      return true;
    }
    case win::WM_MOUSEMOVE:
      if (m_pressed == Part::Thumb) {
        Drag(pixel);
      } else if (m_pressed != Part::None) {
        // Away from the thumb, a repaint is needed only when the pointer crosses into or out of
        // the pressed part, because that changes its pressed look.
        const bool wasOver = HitTest(m_pointer) == m_pressed;
        m_pointer = pixel;
        if (wasOver != (HitTest(m_pointer) == m_pressed)) Invalidate();
      }
      return true;
    case win::WM_LBUTTONUP:
      EndPress();
      return true;
    case win::WM_CAPTURECHANGED:
      // Capture taken by another window ends the press; a capture change to this window itself is
      // ignored.
      if (win::ToHwnd(static_cast<int32_t>(lParam)) != hWnd()) EndPress();
      return true;
    case win::WM_TIMER:
      // Timer ids other than the repeat timer are not this bar's and go on unhandled.
      if (wParam != kRepeatTimer) return false;
      Repeat();
      return true;
    // Double clicks and the right button are swallowed, so a double click is not a second press.
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
      return true;
    default:
      return false;
  }
}

void ScrollBar::KeyDown(int16_t& keyCode, int16_t shift) {
  // The base raises KeyDown first. A handler that zeroes the key matches no case below, and a
  // disabled bar ignores keys.
  Control::KeyDown(keyCode, shift);
  if (!Enabled()) return;
  switch (static_cast<uint32_t>(keyCode)) {
    case win::VK_UP:
    case win::VK_LEFT:
      StepBy(StepKind::LineUp);
      break;
    case win::VK_DOWN:
    case win::VK_RIGHT:
      StepBy(StepKind::LineDown);
      break;
    case win::VK_PRIOR:
      StepBy(StepKind::PageUp);
      break;
    case win::VK_NEXT:
      StepBy(StepKind::PageDown);
      break;
    case win::VK_HOME:
      // Home and End go to Min and Max, which on a reversed bar are the larger and the smaller
      // end.
      SetValue(m_min);
      break;
    case win::VK_END:
      SetValue(m_max);
      break;
    default:
      break;
  }
}

void ScrollBar::OnEnabledChanged() {
  // Disabling during a press releases capture and stops the repeating.
  if (!Enabled()) EndPress();
}

void ScrollBar::Draw(gdi::HDC hdc, int x, int y) {
  const Layout layout = ComputeLayout();
  const bool vertical = m_orientation == ScrollOrientation::Vertical;
  auto at = [x, y](win::RECT r) {
    gdi::OffsetRect(&r, x, y);
    return r;
  };
  // A part looks pressed only while it is held and the pointer is still over it.
  auto held = [this](Part part) { return m_pressed == part && HitTest(m_pointer) == part; };
  // The track behind the thumb, then the pressed part of it.
  const win::RECT track = vertical ? win::RECT{0, layout.lineUp.bottom, PixelWidth(), layout.lineDown.top}
                                   : win::RECT{layout.lineUp.right, 0, layout.lineDown.left, PixelHeight()};
  // The whole track is drawn first, then a held page area over it, then the thumb and arrows on
  // top.
  painter::DrawScrollTrack(hdc, at(track), false);
  if (held(Part::PageUp)) painter::DrawScrollTrack(hdc, at(layout.pageUp), true);
  if (held(Part::PageDown)) painter::DrawScrollTrack(hdc, at(layout.pageDown), true);
  painter::DrawScrollThumb(hdc, at(layout.thumb), hWnd() != win::kNoWindow && win::GetFocus() == hWnd());
  painter::DrawScrollArrow(hdc, at(layout.lineUp),
                           vertical ? painter::ArrowDirection::Up : painter::ArrowDirection::Left, held(Part::LineUp),
                           Enabled());
  painter::DrawScrollArrow(hdc, at(layout.lineDown),
                           vertical ? painter::ArrowDirection::Down : painter::ArrowDirection::Right,
                           held(Part::LineDown), Enabled());
}

void ScrollBar::ReadProperties(const com::PropertyBag& bag) {
  // Values are read straight into the fields, without the setters, so loading raises no events and
  // no errors.
  m_min = bag.ReadProperty("Min", int16_t{0}).ToInteger();
  m_max = bag.ReadProperty("Max", int16_t{32767}).ToInteger();
  m_smallChange = std::max<int16_t>(1, bag.ReadProperty("SmallChange", int16_t{1}).ToInteger());
  m_largeChange = std::max<int16_t>(1, bag.ReadProperty("LargeChange", int16_t{1}).ToInteger());
  // Value is clamped only after both bounds are read, so the order of the entries in the bag does
  // not matter.
  m_value = static_cast<int16_t>(std::clamp<int32_t>(bag.ReadProperty("Value", int16_t{0}).ToInteger(), Low(), High()));
  Invalidate();
}

void ScrollBar::WriteProperties(com::PropertyBag& bag) {
  // The defaults match those in ReadProperties.
  bag.WriteProperty("Min", m_min, int16_t{0});
  bag.WriteProperty("Max", m_max, int16_t{32767});
  bag.WriteProperty("Value", m_value, int16_t{0});
  bag.WriteProperty("SmallChange", m_smallChange, int16_t{1});
  bag.WriteProperty("LargeChange", m_largeChange, int16_t{1});
}

}  // namespace forms
