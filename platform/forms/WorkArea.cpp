/*
 * Finds the work area of the monitor under a form and moves the form into it. Form positions are
 * in twips but monitor lookup works in pixels. PixelRect converts the form's rectangle to pixels
 * for MonitorFromRect, and WorkAreaOf converts the monitor's work rectangle back to twips.
 * KeepInWorkArea then clamps the form in twips.
 */
#include "forms/WorkArea.h"

#include <algorithm>

#include "forms/Form.h"
#include "gdi/Twips.h"
#include "win/DisplayBackend.h"
#include "win/Metrics.h"
#include "win/Window.h"

namespace forms {

namespace {

// The form's rectangle in pixels.
win::RECT PixelRect(const Form& form) {
  return win::RECT{gdi::TwipsToPixelsX(form.Left()), gdi::TwipsToPixelsY(form.Top()),
                   gdi::TwipsToPixelsX(form.Left() + form.Width()), gdi::TwipsToPixelsY(form.Top() + form.Height())};
}

}  // namespace

win::RECT WorkAreaOf(const Form& form) {
  const win::RECT rect = PixelRect(form);
  win::MONITORINFO info;
  // MONITOR_DEFAULTTONEAREST gives a form that lies off every screen the work area of the nearest
  // monitor. LiesOnAMonitor uses MONITOR_DEFAULTTONULL to tell that case apart.
  win::GetMonitorInfoA(win::MonitorFromRect(&rect, win::MONITOR_DEFAULTTONEAREST), &info);
  return win::RECT{gdi::PixelsToTwipsX(info.rcWork.left), gdi::PixelsToTwipsY(info.rcWork.top),
                   gdi::PixelsToTwipsX(info.rcWork.right), gdi::PixelsToTwipsY(info.rcWork.bottom)};
}

bool LiesOnAMonitor(const Form& form) {
  const win::RECT rect = PixelRect(form);
  return win::MonitorFromRect(&rect, win::MONITOR_DEFAULTTONULL) != win::HMONITOR{};
}

void KeepInWorkArea(Form& form, bool shrink) {
  win::RECT work = WorkAreaOf(form);
  // Where the window manager's frame reaches beyond the form's own frame,
  // the form keeps that much more room from the work area's edges, so
  // that the window lies inside it with its frame.
  const win::HWND hWnd = form.hWnd();
  const bool topLevel =
      hWnd != win::kNoWindow && (static_cast<uint32_t>(win::GetWindowLongA(hWnd, win::GWL_STYLE)) & win::WS_CHILD) == 0;
  if (const auto shown = topLevel ? win::Display().FrameExtents(hWnd) : std::nullopt) {
    const NonClientSize own = FrameOf(form.BorderStyle());
    work.left += gdi::PixelsToTwipsX(std::max(0, shown->left - own.border));
    // At the top the form's own caption is taken off as well, because the frame extent there
    // includes the title bar.
    work.top += gdi::PixelsToTwipsY(std::max(0, shown->top - own.border - own.caption));
    work.right -= gdi::PixelsToTwipsX(std::max(0, shown->right - own.border));
    work.bottom -= gdi::PixelsToTwipsY(std::max(0, shown->bottom - own.border));
  }
  const int32_t width = shrink ? std::min(form.Width(), work.right - work.left) : form.Width();
  const int32_t height = shrink ? std::min(form.Height(), work.bottom - work.top) : form.Height();
  // The right and bottom limits apply first, then the left and top limits win. With a work area of
  // 0..9000, a width of 10000 and no shrink: min(left, -1000) is -1000, and max(0, -1000) is 0.
  // The form starts at the work area's left edge and overhangs on the right.
  const int32_t left = std::max(work.left, std::min(form.Left(), work.right - width));
  const int32_t top = std::max(work.top, std::min(form.Top(), work.bottom - height));
  if (width != form.Width() || height != form.Height()) {
    form.Move(left, top, width, height);
  } else if (left != form.Left() || top != form.Top()) {
    form.Move(left, top);
  }
}

}  // namespace forms
