// The scroll bars of a list, a tree or a drop-down: a vertical bar at the
// right and a horizontal one at the bottom of its area, each shown only
// when the content does not fit. The bars are scroll bar controls placed
// on the list's own window (so the mouse reaches them there); the list
// draws them. The vertical position counts lines, the horizontal one
// pixels, each from 0 to its last position whatever the size of the
// content: a bar shows it on its 16-bit range (ScrollMapping.h), and where
// that range is mapped onto more positions the bar's arrows, track and
// keys step by a line (16 pixels) or a page of the content and its thumb
// and Home and End reach every part of it, the last line too. The wheel
// scrolls three lines a notch.
#pragma once

#include <functional>
#include <memory>

#include "com/Control.h"
#include "forms/controls/ScrollBar.h"

namespace forms {

class ScrollHost : public com::ControlContainer {
 public:
  struct Client {
    std::function<win::HWND()> window;  // the window the bars are placed in
    std::function<void()> invalidate;   // the list repaints
    std::function<void()> scrolled;     // a bar moved (by the user or by code)
  };
  explicit ScrollHost(Client client);
  ~ScrollHost() override;
  ScrollHost(const ScrollHost&) = delete;
  ScrollHost& operator=(const ScrollHost&) = delete;

  // Creates the bars in the client's window (after it exists) or removes them.
  void Attach();
  void Detach();

  // Fits the bars to content of the given size in pixels shown in `area`
  // (pixels of the window) with lines of `lineHeight`; returns the part of
  // the area left for the content.
  win::RECT Arrange(const win::RECT& area, int contentWidth, int contentHeight, int lineHeight);
  win::RECT Viewport() const { return m_viewport; }

  // The first line shown and the pixels scrolled to the left.
  int TopLine() const;
  void SetTopLine(int line);
  int LeftPixel() const;
  void SetLeftPixel(int pixel);
  // Lines that fit in the viewport (at least 1).
  int PageLines() const { return m_pageLines; }
  // Scrolls so that `line` is shown.
  void EnsureVisible(int line);

  // Draws the shown bars (and the corner between them) with the window's
  // top left at (x, y).
  void Draw(gdi::HDC hdc, int x, int y);
  // Turns the wheel by `delta` (WHEEL_DELTA per notch); true when it moved.
  bool Wheel(int delta);
  // The window of the shown bar at a point of the client's window, or 0.
  win::HWND BarAt(win::POINT point) const;
  // The bars (null before Attach).
  const ScrollBar* VerticalBar() const { return m_vertical.bar.get(); }
  const ScrollBar* HorizontalBar() const { return m_horizontal.bar.get(); }
  bool VerticalShown() const { return m_vertical.bar && m_vertical.bar->Visible(); }
  bool HorizontalShown() const { return m_horizontal.bar && m_horizontal.bar->Visible(); }

  // ControlContainer.
  win::HWND ContainerWindow() const override { return m_client.window(); }
  com::AmbientProperties Ambient() const override { return {}; }
  com::DispatchPtr ContainerObject() override { return nullptr; }
  void OnControlInvalidated(com::Control&) override { m_client.invalidate(); }

 private:
  // One bar and the position it shows.
  struct Axis {
    std::shared_ptr<ScrollBar> bar;
    int position = 0;
    int last = 0;  // the last position
    int line = 1;  // a step of an arrow
    int page = 1;  // a step of the track
  };
  // The bar of `axis` moved: the new position, by the bar's step or where
  // its value maps to.
  void BarMoved(Axis& axis);
  // Sets the position (clamped) and shows it on the bar.
  void SetPosition(Axis& axis, int position);
  void ShowOnBar(Axis& axis);

  Client m_client;
  Axis m_vertical;
  Axis m_horizontal;
  win::RECT m_viewport{};
  win::RECT m_area{};
  int m_pageLines = 1;
  int m_lineHeight = 1;
  // While the host sets the bars itself, their Change is not the user's.
  bool m_syncing = false;
};

}  // namespace forms
