/*
 * Image control that shows a picture. Picture and Stretch can be read from a property bag or set
 * at run time, and either one refits the control and repaints it. Draw renders the picture at the
 * given point. Without Stretch the control takes the picture's pixel size; with it, the picture is
 * scaled to the control's size.
 */
#include "forms/Image.h"

#include "com/ControlFactory.h"
#include "gdi/Twips.h"

namespace forms {

namespace {
com::ControlRegistration<Image> registeredImage{"VB.Image", "Image"};
}

Image::Image() {
  SetTabStop(false);
  DefineObject<com::StdPicture>(
      "Picture", [this] { return m_picture; }, [this](com::StdPicturePtr v) { SetPicture(std::move(v)); });
  DefineProperty(
      "Stretch", [this] { return rt::Variant(m_stretch); }, [this](const rt::Variant& v) { SetStretch(v.ToBool()); });
  DefineMethod("Click", [this](com::Args&) {
    Click();
    return rt::Variant();
  });
}

void Image::SetPicture(com::StdPicturePtr picture) {
  m_picture = std::move(picture);
  FitPicture();
  Invalidate();
}

void Image::SetStretch(bool value) {
  m_stretch = value;
  FitPicture();
  Invalidate();
}

// Only an unstretched, non-empty picture resizes the control; the position is kept and the size
// becomes the picture's pixel size in twips.
void Image::FitPicture() {
  if (m_stretch || !m_picture || m_picture->IsEmpty()) return;
  Move(Left(), Top(), gdi::PixelsToTwipsX(m_picture->PixelWidth()), gdi::PixelsToTwipsY(m_picture->PixelHeight()));
}

void Image::Click() {
  if (Enabled()) RaiseEvent("Click");
}

// Stretch is read before Picture so that the fit done by SetPicture already knows whether to size
// the control to the picture.
void Image::ReadProperties(const com::PropertyBag& bag) {
  m_stretch = bag.ReadProperty("Stretch", false).ToBool();
  SetPicture(com::AsObject<com::StdPicture>(bag.ReadProperty("Picture", com::Nothing())));
}

void Image::WriteProperties(com::PropertyBag& bag) {
  bag.WriteProperty("Stretch", m_stretch, false);
  bag.WriteProperty("Picture", com::ToVariant(m_picture), com::Nothing());
}

void Image::Draw(gdi::HDC hdc, int x, int y) {
  if (!m_picture || m_picture->IsEmpty()) return;
  if (m_stretch)
    m_picture->Render(hdc, x, y, PixelWidth(), PixelHeight());
  else
    m_picture->Render(hdc, x, y);
}

}  // namespace forms
