/*
 * Paints a captioned frame control registered under both listed pairs of names. It fills its whole
 * rectangle with the back colour and then draws the group box border and the caption over that
 * fill.
 */
#include "forms/controls/GroupBox.h"

#include "com/ControlFactory.h"
#include "forms/ControlPainter.h"

namespace forms {

namespace {
com::ControlRegistration<GroupBox> registeredGroupBox{"VB.Frame", "Frame", "XtremeSuiteControls.GroupBox", "GroupBox"};
}

GroupBox::GroupBox() : StandardControl(0x80000012, 0x8000000F) {}

void GroupBox::Draw(gdi::HDC hdc, int x, int y) {
  const gdi::RECT rect{x, y, x + PixelWidth(), y + PixelHeight()};
  painter::FillSolid(hdc, rect, BackColor());
  painter::DrawGroupBox(hdc, rect, Caption(), Font(), ForeColor(), BackColor(), Enabled());
}

}  // namespace forms
