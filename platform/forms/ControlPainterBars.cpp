// The painter's command-bar primitives: tool buttons, menus, status bar
// panels, tooltips and splitter bars.
#include <algorithm>

#include "forms/ControlPainter.h"
#include "forms/PainterDetail.h"

namespace forms::painter {

using detail::Edge;
using detail::Fill;
using detail::Line;
using detail::Sys;

namespace {

// Format bits shared by every one-line caption in this file: a single line, centred vertically in
// its rectangle.
constexpr uint32_t kOneLine = gdi::DT_SINGLELINE | gdi::DT_VCENTER;

// A tick two pixels thick, centred in `cell`: a short stroke down to the right, then a long stroke
// up to the right. For a menu cell from x 2 to 22, x is 12 - 4 = 8, so the mark spans x 8 to 16,
// and y - 2 to y + 6 vertically.
void DrawCheckMark(gdi::HDC hdc, const gdi::RECT& cell, gdi::COLORREF color) {
  const int x = (cell.left + cell.right) / 2 - 4;
  const int y = (cell.top + cell.bottom) / 2 - 3;
  for (int d = 0; d < 2; ++d) {
    Line(hdc, x, y + 2 + d, x + 3, y + 5 + d, color);
    Line(hdc, x + 2, y + 4 + d, x + 8, y - 2 + d, color);
  }
}

}  // namespace

void DrawToolButton(gdi::HDC hdc, const gdi::RECT& rect, const com::StdPicturePtr& icon, std::string_view caption,
                    const com::StdFontPtr& font, bool enabled, bool hot, bool pressed, bool checked) {
  // A disabled button is never drawn sunken, even when pressed or checked.
  const bool sunken = enabled && (pressed || checked);
  // A checked button shows the dithered face of a pressed track.
  if (checked && !hot && enabled)
    detail::FillDither(hdc, rect, Sys(gdi::COLOR_BTNFACE), Sys(gdi::COLOR_BTNHIGHLIGHT));
  else
    Fill(hdc, rect, Sys(gdi::COLOR_BTNFACE));
  // Sunken outer edge when pressed or checked, a thin raised edge while hot, and no edge at rest,
  // which gives the flat look.
  if (sunken) {
    Edge(hdc, rect, gdi::BDR_SUNKENOUTER);
  } else if (hot && enabled) {
    Edge(hdc, rect, gdi::BDR_RAISEDINNER);
  }
  gdi::RECT content = rect;
  // The content is inset 3 pixels across and 2 down. When sunken it shifts one pixel right and
  // down, so the icon and caption look pushed in.
  gdi::InflateRect(&content, -3, -2);
  if (sunken) gdi::OffsetRect(&content, 1, 1);
  const bool hasIcon = icon && !icon->IsEmpty();
  // An icon with no caption is centred in the whole content area, at display scale.
  if (hasIcon && caption.empty()) {
    DrawPicture(hdc, content, icon, enabled, true);
    return;
  }
  // With a caption, the icon takes a 16-pixel column (scaled) at the left. The caption starts 20
  // scaled pixels in, leaving a 4-pixel gap at 96 dpi.
  if (hasIcon) {
    DrawPicture(hdc, gdi::RECT{content.left, content.top, content.left + Scaled(16), content.bottom}, icon, enabled,
                true);
    content.left += Scaled(20);
  }
  DrawText(hdc, caption, content, gdi::DT_LEFT | kOneLine, font, gdi::SysColor(gdi::COLOR_BTNTEXT), enabled);
}

void DrawToolSeparator(gdi::HDC hdc, const gdi::RECT& rect) {
  // A 2-pixel strip at the horizontal centre; only its etched left side is drawn, 2 pixels short
  // at top and bottom. For a rect from 0 to 8, x is 3 and the strip is 3..5.
  const int x = (rect.left + rect.right) / 2 - 1;
  Edge(hdc, gdi::RECT{x, rect.top + 2, x + 2, rect.bottom - 2}, gdi::EDGE_ETCHED, gdi::BF_LEFT);
}

void DrawBarGrip(gdi::HDC hdc, const gdi::RECT& rect) {
  // The bar's own thin raised edge, then a 3-pixel-wide raised grip strip inset 3 pixels from the
  // left, top and bottom.
  Edge(hdc, rect, gdi::BDR_RAISEDINNER);
  Edge(hdc, gdi::RECT{rect.left + 3, rect.top + 3, rect.left + 6, rect.bottom - 3}, gdi::BDR_RAISEDINNER);
}

void DrawMenuBarItem(gdi::HDC hdc, const gdi::RECT& rect, std::string_view caption, const com::StdFontPtr& font,
                     bool enabled, bool highlighted, bool showAccessKeys) {
  Fill(hdc, rect, highlighted ? Sys(gdi::COLOR_HIGHLIGHT) : Sys(gdi::COLOR_BTNFACE));
  const uint32_t color = highlighted ? gdi::SysColor(gdi::COLOR_HIGHLIGHTTEXT) : gdi::SysColor(gdi::COLOR_MENUTEXT);
  // DT_HIDEPREFIX leaves out the access-key underline while still not drawing the '&' itself.
  DrawText(hdc, caption, rect, gdi::DT_CENTER | kOneLine | (showAccessKeys ? 0u : gdi::DT_HIDEPREFIX), font, color,
           enabled);
}

void DrawMenuItem(gdi::HDC hdc, const gdi::RECT& rect, std::string_view caption, std::string_view shortcut,
                  const com::StdPicturePtr& icon, const com::StdFontPtr& font, bool enabled, bool highlighted,
                  bool checked, bool subMenu) {
  Fill(hdc, rect, highlighted ? Sys(gdi::COLOR_HIGHLIGHT) : Sys(gdi::COLOR_MENU));
  const gdi::COLORREF textColor = highlighted ? Sys(gdi::COLOR_HIGHLIGHTTEXT) : Sys(gdi::COLOR_MENUTEXT);
  // A 20-pixel cell, 2 pixels in from the left, holds either the icon or the check mark.
  const gdi::RECT cell{rect.left + 2, rect.top, rect.left + 22, rect.bottom};
  if (icon && !icon->IsEmpty()) {
    // A checked item with an icon shows the check as a sunken frame around the icon, inset one
    // pixel top and bottom.
    if (checked) Edge(hdc, gdi::RECT{cell.left, cell.top + 1, cell.right, cell.bottom - 1}, gdi::BDR_SUNKENOUTER);
    DrawPicture(hdc, cell, icon, enabled);
  } else if (checked) {
    DrawCheckMark(hdc, cell, enabled ? textColor : Sys(gdi::COLOR_GRAYTEXT));
  }
  // Disabled items are grey; on a highlighted row without the emboss.
  auto text = [&](std::string_view s, const gdi::RECT& r, uint32_t format) {
    // A disabled item on a highlighted row is drawn without the enabled flag, so it comes out flat
    // grey rather than embossed.
    if (!enabled && highlighted) {
      DrawText(hdc, s, r, format, font, gdi::SysColor(gdi::COLOR_GRAYTEXT));
    } else {
      DrawText(hdc, s, r, format, font, textColor, enabled);
    }
  };
  // The caption area stops 16 pixels short of the right edge, which leaves room for the sub-menu
  // arrow drawn 14 to 4 pixels from the edge.
  const gdi::RECT captionRect{cell.right + 4, rect.top, rect.right - 16, rect.bottom};
  text(caption, captionRect, gdi::DT_LEFT | kOneLine);
  // The shortcut is right-aligned in the same rectangle as the caption. DT_NOPREFIX shows any '&'
  // in it as written.
  if (!shortcut.empty()) text(shortcut, captionRect, gdi::DT_RIGHT | kOneLine | gdi::DT_NOPREFIX);
  if (subMenu) {
    const gdi::RECT arrow{rect.right - 14, rect.top, rect.right - 4, rect.bottom};
    DrawArrow(hdc, arrow, ArrowDirection::Right, enabled, 4,
              highlighted ? gdi::SysColor(gdi::COLOR_HIGHLIGHTTEXT) : gdi::SysColor(gdi::COLOR_MENUTEXT));
  }
}

void DrawMenuSeparator(gdi::HDC hdc, const gdi::RECT& rect) {
  // A 2-pixel-high strip at the vertical centre, 1 pixel in from each side; only its etched top
  // line is drawn.
  const int y = (rect.top + rect.bottom) / 2 - 1;
  Edge(hdc, gdi::RECT{rect.left + 1, y, rect.right - 1, y + 2}, gdi::EDGE_ETCHED, gdi::BF_TOP);
}

void DrawPopupFrame(gdi::HDC hdc, const gdi::RECT& rect) {
  // Filled first so that the raised edge drawn next lies on top of the fill.
  Fill(hdc, rect, Sys(gdi::COLOR_MENU));
  Edge(hdc, rect, gdi::EDGE_RAISED);
}

void DrawDropDownFrame(gdi::HDC hdc, const gdi::RECT& rect) {
  Fill(hdc, rect, Sys(gdi::COLOR_WINDOW));
  detail::Frame(hdc, rect, Sys(gdi::COLOR_WINDOWFRAME));
}

void DrawStatusPanel(gdi::HDC hdc, const gdi::RECT& rect, std::string_view text, const com::StdFontPtr& font) {
  Fill(hdc, rect, Sys(gdi::COLOR_BTNFACE));
  Edge(hdc, rect, gdi::BDR_SUNKENOUTER);
  // The text sits 3 pixels in from each side and 1 pixel from top and bottom. Text too long for
  // the panel ends in an ellipsis.
  gdi::RECT inner{rect.left + 3, rect.top + 1, rect.right - 3, rect.bottom - 1};
  DrawText(hdc, text, inner, gdi::DT_LEFT | kOneLine | gdi::DT_NOPREFIX | gdi::DT_END_ELLIPSIS, font,
           gdi::SysColor(gdi::COLOR_BTNTEXT));
}

void DrawSizeGrip(gdi::HDC hdc, const gdi::RECT& rect) {
  // Three diagonal ridges in the bottom right corner.
  for (int i = 0; i < 3; ++i) {
    // The ridges lie 4 pixels apart: o is 4, 8 and 12. Each ridge is a highlight line from the
    // bottom edge to the right edge, followed by two shadow lines, each one pixel further into the
    // corner.
    const int o = 4 + i * 4;
    Line(hdc, rect.right - o, rect.bottom - 1, rect.right, rect.bottom - 1 - o, Sys(gdi::COLOR_BTNHIGHLIGHT));
    Line(hdc, rect.right - o + 1, rect.bottom - 1, rect.right, rect.bottom - o, Sys(gdi::COLOR_BTNSHADOW));
    Line(hdc, rect.right - o + 2, rect.bottom - 1, rect.right, rect.bottom - o + 1, Sys(gdi::COLOR_BTNSHADOW));
  }
}

gdi::SIZE MeasureToolTip(std::string_view text, const com::StdFontPtr& font) {
  // Wrap width 0 gives one line per line break. The 8 and 4 pixels added match DrawToolTip's inset
  // of 4 and 2 on each side.
  const gdi::SIZE size = MeasureText(text, font, 0, false);
  return gdi::SIZE{size.cx + 8, size.cy + 4};
}

void DrawToolTip(gdi::HDC hdc, const gdi::RECT& rect, std::string_view text, const com::StdFontPtr& font) {
  Fill(hdc, rect, Sys(gdi::COLOR_INFOBK));
  detail::Frame(hdc, rect, Sys(gdi::COLOR_INFOTEXT));
  gdi::RECT inner{rect.left + 4, rect.top + 2, rect.right - 4, rect.bottom - 2};
  // Without DT_SINGLELINE, line breaks in the text give several lines, as MeasureToolTip counts
  // them.
  DrawText(hdc, text, inner, gdi::DT_LEFT | gdi::DT_NOPREFIX, font, gdi::SysColor(gdi::COLOR_INFOTEXT));
}

void DrawSplitterBar(gdi::HDC hdc, const gdi::RECT& rect, bool vertical) {
  Fill(hdc, rect, Sys(gdi::COLOR_BTNFACE));
  // Only the two long sides get an edge: left and right for a vertical bar, top and bottom
  // otherwise.
  Edge(hdc, rect, gdi::BDR_RAISEDINNER, vertical ? (gdi::BF_LEFT | gdi::BF_RIGHT) : (gdi::BF_TOP | gdi::BF_BOTTOM));
}

}  // namespace forms::painter
