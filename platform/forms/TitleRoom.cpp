#include "forms/TitleRoom.h"

#include <algorithm>

#include "forms/ControlPainter.h"
#include "gdi/MachineFonts.h"
#include "gdi/Twips.h"
#include "win/DisplayBackend.h"

namespace forms {

namespace {
// The frame's icon, its buttons and the gaps between them at 96 dpi: the
// widest frame of the common window managers, with three buttons.
constexpr int kFrameRoom = 120;
}  // namespace

int WidthForTitle(std::string_view title, const com::StdFontPtr& font) {
  const auto captionFont = com::StdFont::Create(font->Name(), font->Size(), true);
  int text = painter::MeasureText(title, captionFont, 0, false).cx;
  // The window manager writes the title in a font of its own where it
  // tells which, in the family the desktop's configuration gives it.
  if (const auto frameFont = win::Display().FrameTitleFont()) {
    const auto drawn =
        com::StdFont::Create(gdi::MachineFontFamily(frameFont->face), frameFont->points, frameFont->bold);
    text = std::max(text, painter::MeasureText(title, drawn, 0, false).cx);
  }
  return text + gdi::TwipsToPixelsX(kFrameRoom * gdi::kTwipsPerPixelX);
}

}  // namespace forms
