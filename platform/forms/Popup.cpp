/*
 * Manages pop-up windows. Open registers the window class on first use, creates a topmost,
 * non-activating tool window, or moves an existing one, stores the Popup pointer in the window's
 * user data and adds it to a process-wide list. Proc recovers the object from that user data and
 * hands it painting, other messages and destruction. Close destroys the window and lets the
 * WM_NCDESTROY branch clear the handle, unlist the pop-up and call OnClosed. The destructor clears
 * the user data first, so it does its own unlisting. All drawing goes through Paint into an
 * off-screen surface, which is then shown on screen, copied to a bitmap or drawn into another DC.
 */
#include "forms/Popup.h"

#include <algorithm>

#include "gdi/Gdi.h"
#include "gdi/WindowSurface.h"
#include "win/Input.h"
#include "win/Messages.h"
#include "win/Window.h"

namespace forms {

namespace {

constexpr const char* kPopupClass = "QvPopup";

std::vector<Popup*>& Opened() {
  // Allocated with new and never freed, so the list still exists whenever a pop-up's destructor
  // runs, even during program exit.
  static auto* opened = new std::vector<Popup*>();
  return *opened;
}

}  // namespace

Popup::Popup() = default;

Popup::~Popup() {
  if (m_hwnd != win::kNoWindow) {
    // With the user data cleared, Proc finds no pop-up during destruction, so OnClosed is not
    // called on an object being destroyed.
    win::SetWindowLongA(m_hwnd, win::GWL_USERDATA, 0);
    win::DestroyWindow(m_hwnd);
    m_hwnd = win::kNoWindow;
  }
  // Needed here because the WM_NCDESTROY branch that normally unlists it is skipped.
  std::erase(Opened(), this);
}

win::LRESULT Popup::Proc(win::HWND hWnd, uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) {
  // Null for messages sent before Open stores the pointer and after the destructor clears it;
  // those go to DefWindowProcA.
  auto* popup = reinterpret_cast<Popup*>(win::GetWindowLongA(hWnd, win::GWL_USERDATA));
  if (popup) {
    if (msg == win::WM_NCDESTROY) {
      // Destroyed with its owner: the pop-up is closed.
      popup->m_hwnd = win::kNoWindow;
      std::erase(Opened(), popup);
      popup->OnClosed();
      return 0;
    }
    if (msg == win::WM_PAINT) {
      popup->PaintWindow();
      return 0;
    }
    // A message OnMessage handles returns 0; any other falls through to the default procedure.
    if (popup->OnMessage(msg, wParam, lParam)) return 0;
  }
  return win::DefWindowProcA(hWnd, msg, wParam, lParam);
}

void Popup::Open(win::HWND owner, int x, int y, int width, int height) {
  // A function-local static's initializer, so the class is registered once, on the first Open.
  static const bool registered = [] {
    win::WNDCLASSA wc;
    wc.style = win::CS_DBLCLKS;
    wc.lpfnWndProc = &Popup::Proc;
    wc.lpszClassName = kPopupClass;
    win::RegisterClassA(wc);
    return true;
  }();
  (void)registered;
  m_x = x;
  m_y = y;
  // Sizes below 1 become 1, so the window and every surface Paint draws into are never empty; e.g.
  // width 0 gives 1.
  m_width = std::max(1, width);
  m_height = std::max(1, height);
  // An open pop-up is only moved and resized; its owner stays the one from the first Open.
  if (m_hwnd != win::kNoWindow) {
    win::MoveWindow(m_hwnd, x, y, m_width, m_height);
    Invalidate();
    return;
  }
  m_owner = owner;
  m_hwnd = win::CreateWindowExA(win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW, kPopupClass, "", win::WS_POPUP, x, y,
                                m_width, m_height, owner);
  // On failure nothing else happens: no user data, not listed, not shown.
  if (m_hwnd == win::kNoWindow) return;
  win::SetWindowLongA(m_hwnd, win::GWL_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
  Opened().push_back(this);
  // SW_SHOWNA shows the window without activating it.
  win::ShowWindow(m_hwnd, win::SW_SHOWNA);
  Invalidate();
}

void Popup::Close() {
  if (m_hwnd == win::kNoWindow) return;
  const win::HWND hwnd = m_hwnd;
  if (win::GetCapture() == hwnd) win::ReleaseCapture();
  // WM_NCDESTROY ends the pop-up's state and calls OnClosed.
  win::DestroyWindow(hwnd);
}

void Popup::Invalidate() {
  if (m_hwnd != win::kNoWindow) win::InvalidateRect(m_hwnd, nullptr, win::FALSE);
  // The owner is repainted too; IsWindow skips an owner that no longer exists.
  if (m_owner != win::kNoWindow && win::IsWindow(m_owner)) win::InvalidateRect(m_owner, nullptr, win::FALSE);
}

void Popup::PaintWindow() {
  // On a screen the pop-up shows its picture in one piece.
  if (!gdi::HasWindowSurfaces() || m_hwnd == win::kNoWindow) return;
  gdi::OwnedDC buffer(gdi::CreateSurfaceDC(m_width, m_height));
  const gdi::ScreenTextScope screenText;
  Paint(buffer.Get(), m_width, m_height);
  gdi::PresentToWindow(m_hwnd, buffer.Get());
}

gdi::OwnedBitmap Popup::RenderToBitmap() {
  gdi::OwnedDC dc(gdi::CreateSurfaceDC(m_width, m_height));
  Paint(dc.Get(), m_width, m_height);
  // The painted surface is copied into a compatible bitmap through a second DC; the scoped select
  // deselects the bitmap before it is returned.
  gdi::OwnedBitmap bitmap(gdi::CreateCompatibleBitmap(dc.Get(), m_width, m_height));
  gdi::OwnedDC target(gdi::CreateCompatibleDC());
  {
    gdi::ScopedSelect<gdi::HBITMAP> select(target.Get(), bitmap.Get());
    gdi::BitBlt(target.Get(), 0, 0, m_width, m_height, dc.Get(), 0, 0, gdi::SRCCOPY);
  }
  return bitmap;
}

void Popup::DrawAt(gdi::HDC hdc, int x, int y) {
  const int saved = gdi::SaveDC(hdc);
  // The clip keeps the copy inside the pop-up's rectangle at x, y; SaveDC and RestoreDC undo it
  // for the caller.
  gdi::IntersectClipRect(hdc, x, y, x + m_width, y + m_height);
  gdi::OwnedDC dc(gdi::CreateSurfaceDC(m_width, m_height));
  Paint(dc.Get(), m_width, m_height);
  gdi::BitBlt(hdc, x, y, m_width, m_height, dc.Get(), 0, 0, gdi::SRCCOPY);
  gdi::RestoreDC(hdc, saved);
}

// Returns a copy, so callers may open or close pop-ups while walking it.
std::vector<Popup*> Popup::OpenPopups() { return Opened(); }

}  // namespace forms
