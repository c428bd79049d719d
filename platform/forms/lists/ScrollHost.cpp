/*
 * Creates the two scroll bars of a list on the host's own window, keeps each axis's position, last
 * position and step sizes, and translates between those positions and the bars' values through
 * ScrollMapping. Arrange decides which bars the content needs, carves them out of the area and
 * returns the viewport. Bar events go through BarMoved, while code moves go through SetPosition;
 * either one ends in the client's scrolled callback. m_syncing marks the host's own writes to the
 * bars, so their Change events are not taken for user moves. Attach must come before Arrange for
 * the bars to be fitted.
 */
#include "forms/lists/ScrollHost.h"

#include <algorithm>

#include "forms/PainterDetail.h"
#include "forms/lists/ScrollMapping.h"
#include "gdi/Gdi.h"
#include "win/Messages.h"
#include "win/Metrics.h"

namespace forms {

namespace {

constexpr int kWheelLines = 3;
// Horizontal positions are pixels, so an arrow steps 16 of them; the vertical line step stays 1,
// one line.
constexpr int kHorizontalLine = 16;

std::shared_ptr<ScrollBar> NewBar(ScrollOrientation orientation) {
  auto bar = orientation == ScrollOrientation::Vertical ? std::shared_ptr<ScrollBar>(std::make_shared<VScrollBar>())
                                                        : std::shared_ptr<ScrollBar>(std::make_shared<HScrollBar>());
  // A list's bars never take the focus from it.
  bar->SetTabStop(false);
  // Hidden until Arrange finds the content does not fit.
  bar->SetVisible(false);
  return bar;
}

}  // namespace

ScrollHost::ScrollHost(Client client) : m_client(std::move(client)) {}

ScrollHost::~ScrollHost() { Detach(); }

void ScrollHost::Attach() {
  // Both bars are created together, so a second Attach does nothing.
  if (m_vertical.bar) return;
  m_vertical.bar = NewBar(ScrollOrientation::Vertical);
  m_horizontal.bar = NewBar(ScrollOrientation::Horizontal);
  m_horizontal.line = kHorizontalLine;
  for (Axis* axis : {&m_vertical, &m_horizontal}) {
    axis->bar->Site(*this, "", -1);
    // The lambda keeps a pointer to the axis member; Detach disconnects it before the bar goes
    // away.
    auto moved = [this, axis](com::Args&) {
      if (!m_syncing) BarMoved(*axis);
    };
    axis->bar->Events().Connect("Change", moved);
    axis->bar->Events().Connect("Scroll", moved);
  }
}

void ScrollHost::Detach() {
  for (Axis* axis : {&m_vertical, &m_horizontal}) {
    if (!axis->bar) continue;
    axis->bar->Events().DisconnectAll();
    axis->bar->Unsite();
    axis->bar.reset();
    // A later Attach starts scrolled to the top.
    axis->position = 0;
  }
}

void ScrollHost::ShowOnBar(Axis& axis) {
  if (!axis.bar) return;
  // The previous flag is restored rather than cleared, because Arrange calls this while it already
  // holds m_syncing.
  const bool syncing = m_syncing;
  m_syncing = true;
  axis.bar->SetMax(ScrollBarMax(axis.last));
  axis.bar->SetValue(ScrollBarValue(axis.position, axis.last));
  m_syncing = syncing;
}

void ScrollHost::BarMoved(Axis& axis) {
  // When the bar's range is mapped onto more positions, an arrow or track step of the bar would
  // skip lines. So steps are redone from the current position, for example position 5 with a page
  // of 20 and PageUp gives -15, clamped to 0. A thumb drag (None) keeps the mapped value.
  int position = ScrollPosition(axis.bar->Value(), axis.last);
  if (axis.last > kScrollBarLimit) {
    // The bar's own steps would be several lines (pixels) here.
    switch (axis.bar->LastStep()) {
      case ScrollBar::StepKind::LineUp:
        position = axis.position - axis.line;
        break;
      case ScrollBar::StepKind::LineDown:
        position = axis.position + axis.line;
        break;
      case ScrollBar::StepKind::PageUp:
        position = axis.position - axis.page;
        break;
      case ScrollBar::StepKind::PageDown:
        position = axis.position + axis.page;
        break;
      case ScrollBar::StepKind::None:
        break;
    }
  }
  axis.position = std::clamp(position, 0, axis.last);
  // Only a stepped position can differ from the bar's value, so the bar is updated only then.
  if (axis.last > kScrollBarLimit) ShowOnBar(axis);
  m_client.scrolled();
}

void ScrollHost::SetPosition(Axis& axis, int position) {
  if (!axis.bar) return;
  position = std::clamp(position, 0, axis.last);
  // Leaving the position unchanged raises no scrolled.
  if (position == axis.position) return;
  axis.position = position;
  ShowOnBar(axis);
  m_client.scrolled();
}

win::RECT ScrollHost::Arrange(const win::RECT& area, int contentWidth, int contentHeight, int lineHeight) {
  m_area = area;
  // At least 1, so the divisions below never divide by zero.
  m_lineHeight = std::max(1, lineHeight);
  const int bar = win::GetSystemMetrics(win::SM_CXVSCROLL);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  bool needV = contentHeight > height;
  const bool needH = contentWidth > width - (needV ? bar : 0);
  // Each bar takes room from the other. In a 200x100 area with 17-pixel bars, content 210 wide and
  // 90 high needs the horizontal bar, which leaves 83 pixels, so it needs the vertical one too.
  if (needH && !needV) needV = contentHeight > height - bar;
  m_viewport = area;
  if (needV) m_viewport.right = std::max(m_viewport.left, m_viewport.right - bar);
  if (needH) m_viewport.bottom = std::max(m_viewport.top, m_viewport.bottom - bar);
  const int viewWidth = m_viewport.right - m_viewport.left;
  const int viewHeight = m_viewport.bottom - m_viewport.top;
  // Only whole lines count: 83 pixels with lines of 20 gives 4.
  m_pageLines = std::max(1, viewHeight / m_lineHeight);
  if (!m_vertical.bar) return m_viewport;

  const int topBefore = TopLine();
  const int leftBefore = LeftPixel();
  // A partial last line counts: 250 pixels at 20 gives 13 lines, so with a page of 4 the last top
  // line is 9.
  const int lines = (contentHeight + m_lineHeight - 1) / m_lineHeight;
  m_vertical.last = needV ? std::max(0, lines - m_pageLines) : 0;
  m_vertical.page = m_pageLines;
  m_horizontal.last = needH ? std::max(0, contentWidth - viewWidth) : 0;
  m_horizontal.page = std::max(1, viewWidth);
  const bool syncing = m_syncing;
  m_syncing = true;
  for (Axis* axis : {&m_vertical, &m_horizontal}) {
    axis->position = std::clamp(axis->position, 0, axis->last);
    ShowOnBar(*axis);
    axis->bar->SetSmallChange(static_cast<int16_t>(axis->line));
    const int barPage = axis->last > kScrollBarLimit
                            ? static_cast<int>(static_cast<int64_t>(axis->page) * kScrollBarLimit / axis->last)
                            : axis->page;
    axis->bar->SetLargeChange(static_cast<int16_t>(std::clamp(barPage, 1, kScrollBarLimit)));
  }
  m_vertical.bar->SetVisible(needV);
  // The vertical bar spans only the viewport's height, and the horizontal one only its width, so
  // they leave the corner between them free.
  m_vertical.bar->Move(gdi::PixelsToTwipsX(m_viewport.right), gdi::PixelsToTwipsY(area.top), gdi::PixelsToTwipsX(bar),
                       gdi::PixelsToTwipsY(viewHeight));
  m_horizontal.bar->SetVisible(needH);
  m_horizontal.bar->Move(gdi::PixelsToTwipsX(area.left), gdi::PixelsToTwipsY(m_viewport.bottom),
                         gdi::PixelsToTwipsX(viewWidth), gdi::PixelsToTwipsY(bar));
  m_syncing = syncing;
  // Raised only when clamping to the new last positions moved the content.
  if (TopLine() != topBefore || LeftPixel() != leftBefore) m_client.scrolled();
  return m_viewport;
}

int ScrollHost::TopLine() const { return m_vertical.bar ? m_vertical.position : 0; }
int ScrollHost::LeftPixel() const { return m_horizontal.bar ? m_horizontal.position : 0; }

void ScrollHost::SetTopLine(int line) { SetPosition(m_vertical, line); }

void ScrollHost::SetLeftPixel(int pixel) { SetPosition(m_horizontal, pixel); }

void ScrollHost::EnsureVisible(int line) {
  if (line < TopLine())
    SetTopLine(line);
  else if (line >= TopLine() + m_pageLines)
    SetTopLine(line - m_pageLines + 1);
}

bool ScrollHost::Wheel(int delta) {
  if (!VerticalShown()) return false;
  const int before = TopLine();
  // A positive delta scrolls up. One WHEEL_DELTA moves 3 lines, and a smaller delta truncates
  // toward 0.
  SetTopLine(before - delta * kWheelLines / win::WHEEL_DELTA);
  return TopLine() != before;
}

win::HWND ScrollHost::BarAt(win::POINT point) const {
  for (const auto* axis : {&m_vertical, &m_horizontal}) {
    const auto& bar = axis->bar;
    if (!bar || !bar->Visible()) continue;
    const int left = gdi::TwipsToPixelsX(bar->Left());
    const int top = gdi::TwipsToPixelsY(bar->Top());
    // Bar bounds are in twips, so they are turned into pixels and tested as a half-open rectangle.
    if (point.x >= left && point.y >= top && point.x < left + bar->PixelWidth() && point.y < top + bar->PixelHeight()) {
      return bar->hWnd();
    }
  }
  return win::kNoWindow;
}

void ScrollHost::Draw(gdi::HDC hdc, int x, int y) {
  for (const auto* axis : {&m_vertical, &m_horizontal}) {
    if (const auto& bar = axis->bar; bar && bar->Visible()) {
      bar->Draw(hdc, x + gdi::TwipsToPixelsX(bar->Left()), y + gdi::TwipsToPixelsY(bar->Top()));
    }
  }
  // Fills the corner that neither bar covers.
  if (VerticalShown() && HorizontalShown()) {
    painter::detail::Fill(hdc,
                          gdi::RECT{x + m_viewport.right, y + m_viewport.bottom, x + m_area.right, y + m_area.bottom},
                          gdi::GetSysColor(gdi::COLOR_BTNFACE));
  }
}

}  // namespace forms
