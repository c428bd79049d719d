/*
 * Implements the picture box as a user control. The constructor publishes its late-bound members,
 * with AutoRedraw kept by the drawing surface rather than a field of the box, and gives it a font
 * of its own. ReadProperties and WriteProperties persist the same state against matching defaults.
 * The mouse, double-click and key handlers turn input into the box's events. Draw paints the user
 * control's content first and then, when BorderStyle is 1, a sunken border over its edge.
 */
#include "forms/PictureBox.h"

#include "com/ControlFactory.h"
#include "forms/ControlPainter.h"
#include "win/InputRouting.h"
#include "win/Messages.h"

namespace forms {

namespace {
// A namespace-scope object, so it is built during static initialization, before main runs, with
// the names "VB.PictureBox" and "PictureBox".
com::ControlRegistration<PictureBox> registeredPictureBox{"VB.PictureBox", "PictureBox"};
}

PictureBox::PictureBox() {
  DefineProperty(
      "AutoRedraw", [this] { return rt::Variant(Surface().AutoRedraw()); },
      [this](const rt::Variant& v) { Surface().SetAutoRedraw(v.ToBool()); });
  DefineProperty(
      "BorderStyle", [this] { return rt::Variant(m_borderStyle); },
      [this](const rt::Variant& v) { SetBorderStyle(v.ToInteger()); });
  DefineReadOnly("ScaleWidth", [this] { return rt::Variant(ScaleWidth()); });
  DefineReadOnly("ScaleHeight", [this] { return rt::Variant(ScaleHeight()); });
  DefineObject<com::StdPicture>(
      "Picture", [this] { return Picture(); }, [this](com::StdPicturePtr v) { SetPicture(std::move(v)); });
  DefineObject<com::StdFont>(
      "Font", [this] { return Font(); }, [this](com::StdFontPtr v) { SetFont(std::move(v)); });
  DefineMethod("Cls", [this](com::Args&) {
    Cls();
    return rt::Variant();
  });
  DefineMethod("Click", [this](com::Args&) {
    Click();
    return rt::Variant();
  });
  // A fresh font, so the box never starts without one; ReadProperties may replace it with a saved
  // font or a copy of the container's.
  SetFont(com::StdFont::Create());
}

void PictureBox::SetBorderStyle(int16_t style) {
  m_borderStyle = style;
  Invalidate();
}

void PictureBox::Click() {
  if (Enabled()) RaiseEvent("Click");
}

void PictureBox::ReadProperties(const com::PropertyBag& bag) {
  // Each default here equals the one WriteProperties compares against, so an omitted property
  // reads back unchanged; e.g. BorderStyle 1 is not written and reads as 1. The field is set
  // directly, without Invalidate.
  m_borderStyle = bag.ReadProperty("BorderStyle", int16_t{1}).ToInteger();
  Surface().SetAutoRedraw(bag.ReadProperty("AutoRedraw", false).ToBool());
  SetBackColor(static_cast<uint32_t>(bag.ReadProperty("BackColor", int32_t(0x8000000F)).ToLong()));
  SetForeColor(static_cast<uint32_t>(bag.ReadProperty("ForeColor", int32_t(0x80000012)).ToLong()));
  // A saved font wins; otherwise a clone of the container's ambient font, so later changes to the
  // box's font stay its own; with neither, the constructor's font stays.
  if (auto font = com::AsObject<com::StdFont>(bag.ReadProperty("Font", com::Nothing())))
    SetFont(font);
  else if (Container() && Container()->Ambient().Font)
    SetFont(Container()->Ambient().Font->Clone());
  // Set only when the bag holds Picture, so a bag without it leaves the current picture in place.
  if (bag.Contains("Picture")) SetPicture(com::AsObject<com::StdPicture>(bag.ReadProperty("Picture")));
}

void PictureBox::WriteProperties(com::PropertyBag& bag) {
  bag.WriteProperty("BorderStyle", m_borderStyle, int16_t{1});
  bag.WriteProperty("AutoRedraw", Surface().AutoRedraw(), false);
  bag.WriteProperty("BackColor", static_cast<int32_t>(BackColor()), int32_t(0x8000000F));
  bag.WriteProperty("ForeColor", static_cast<int32_t>(ForeColor()), int32_t(0x80000012));
  // Written as a clone so the bag holds its own object; with no font nothing is written.
  if (Font()) bag.WriteProperty("Font", com::ToVariant(Font()->Clone()), com::Nothing());
  bag.WriteProperty("Picture", com::ToVariant(Picture()), com::Nothing());
}

namespace {
// Packs a mouse event's arguments in the order the events pass them: button, shift, then x and y
// widened to double.
com::Args MouseArgs(int16_t button, int16_t shift, float x, float y) {
  return com::Args{button, shift, static_cast<double>(x), static_cast<double>(y)};
}
}  // namespace

void PictureBox::UserControl_MouseDown(int16_t button, int16_t shift, float x, float y) {
  com::Args args = MouseArgs(button, shift, x, y);
  RaiseEvent("MouseDown", args);
}

void PictureBox::UserControl_MouseMove(int16_t button, int16_t shift, float x, float y) {
  com::Args args = MouseArgs(button, shift, x, y);
  RaiseEvent("MouseMove", args);
}

void PictureBox::UserControl_MouseUp(int16_t button, int16_t shift, float x, float y) {
  com::Args args = MouseArgs(button, shift, x, y);
  RaiseEvent("MouseUp", args);
}

// Unlike the mouse events, DblClick is raised only while the box is enabled, as Click is.
void PictureBox::UserControl_DblClick() {
  if (Enabled()) RaiseEvent("DblClick");
}

bool PictureBox::HandleMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result) {
  if ((msg == win::WM_KEYDOWN || msg == win::WM_KEYUP) && dynamic_cast<com::UserControl*>(Container())) {
    // The form routes keys to its own controls only: a box that is part of
    // another control raises its key events itself. The key goes on to the
    // form either way.
    int16_t shift = 0;
    // GetKeyState is negative while the key is down; each held modifier adds its mask, e.g. Shift
    // with Ctrl gives vbShiftMask | vbCtrlMask.
    if (win::GetKeyState(static_cast<int>(win::VK_SHIFT)) < 0) shift |= com::vbShiftMask;
    if (win::GetKeyState(static_cast<int>(win::VK_CONTROL)) < 0) shift |= com::vbCtrlMask;
    if (win::GetKeyState(static_cast<int>(win::VK_MENU)) < 0) shift |= com::vbAltMask;
    int16_t keyCode = static_cast<int16_t>(wParam);
    if (msg == win::WM_KEYDOWN)
      KeyDown(keyCode, shift);
    else
      KeyUp(keyCode, shift);
    // False: the message is not marked handled, and the base class's handler is not called for it.
    return false;
  }
  return com::UserControl::HandleMessage(msg, wParam, lParam, result);
}

void PictureBox::Draw(gdi::HDC hdc, int x, int y) {
  com::UserControl::Draw(hdc, x, y);
  // Drawn after the base so the border lies on top; the rectangle spans the box's full pixel size
  // from x, y.
  if (m_borderStyle == 1) painter::DrawSunkenBorder(hdc, gdi::RECT{x, y, x + PixelWidth(), y + PixelHeight()});
}

}  // namespace forms
