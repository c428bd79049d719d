/*
 * Draws the label into a recording surface, then rebuilds the visible text from the DrawText calls
 * it recorded, removing access-key marks unless a call's format has DT_NOPREFIX.
 */
#include "forms/testing/ShownText.h"

#include <algorithm>

#include "forms/AccessKeys.h"
#include "forms/Label.h"
#include "gdi/DeviceContext.h"
#include "gdi/Owned.h"
#include "gdi/Recording.h"
#include "gdi/Types.h"

namespace forms {

std::string ShownText(Label& label) {
  // The max with 1 keeps the surface valid for a label of zero width or height.
  gdi::OwnedDC dc(gdi::CreateSurfaceDC(std::max(1, label.PixelWidth()), std::max(1, label.PixelHeight())));
  gdi::StartRecording(dc.Get());
  label.Draw(dc.Get(), 0, 0);
  std::string shown;
  for (const std::string& call : gdi::RecordedCalls(dc.Get())) {
    // "DrawText 'TEXT' l,t,r,b flags=0x... ..."
    const std::string head = "DrawText '";
    const size_t flags = call.rfind(" flags=0x");
    if (call.rfind(head, 0) != 0 || flags == std::string::npos) continue;
    // Searching back from the space before the rectangle finds the closing quote, so quotes inside
    // the text stay part of it.
    const size_t quote = call.rfind("' ", call.rfind(' ', flags - 1));
    const std::string text = call.substr(head.size(), quote - head.size());
    const uint32_t format = static_cast<uint32_t>(std::stoul(call.substr(flags + 9), nullptr, 16));
    if (!shown.empty()) shown += "|";
    shown += (format & gdi::DT_NOPREFIX) ? text : StripAccessKey(text);
  }
  gdi::StopRecording(dc.Get());
  return shown;
}

}  // namespace forms
