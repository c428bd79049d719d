#include "forms/controls/PageView.h"

#include <cstdint>

namespace forms {

namespace {

// The page view's EnableScroll value for a vertical bar only: the text
// is laid out to the view's width.
constexpr int16_t kVerticalBar = 1;
constexpr int32_t kWhite = 0xFFFFFF;
// The page margin in pixels, as a browser sets around a page's body.
constexpr int16_t kPageMargin = 10;

}  // namespace

void PreparePageView(com::Control& view) {
  if (view.HasMember("DefaultPadding")) view.Let("DefaultPadding", kPageMargin);
  if (view.HasMember("Enabled")) view.Let("Enabled", true);
  if (view.HasMember("EnableAnchors")) view.Let("EnableAnchors", true);
  if (view.HasMember("EnableScroll")) view.Let("EnableScroll", kVerticalBar);
  if (view.HasMember("BackColor")) view.Let("BackColor", kWhite);
}

}  // namespace forms
