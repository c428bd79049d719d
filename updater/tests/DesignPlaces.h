// Where a control of the update window lies, in pixels of its client area,
// as its design places it: for tests and measurements that click the real
// window on a display.
#pragma once

#include <string>

#include "forms/FormDesign.h"
#include "gdi/Twips.h"
#include "win/Types.h"

namespace verscout {

// The control `name` (with `index` in a control array); an empty rectangle
// when the design has none.
inline win::RECT DesignPlace(const std::string& name, int16_t index = -1) {
  static const forms::DesignNode design = forms::ReadDesignFile(std::string(QV_SOURCE_DIR) + "/updater/frmUpdates.frm");
  for (const forms::DesignNode& c : design.children) {
    if (c.name != name || c.index != index) continue;
    const auto twips = [&c](const char* property) { return c.properties.ReadProperty(property, 0).ToLong(); };
    const int left = gdi::TwipsToPixelsX(twips("Left"));
    const int top = gdi::TwipsToPixelsY(twips("Top"));
    return win::RECT{left, top, left + gdi::TwipsToPixelsX(twips("Width")), top + gdi::TwipsToPixelsY(twips("Height"))};
  }
  return {};
}

}  // namespace verscout
