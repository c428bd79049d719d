/*
 * Implements a picture button with four looks: up, down, hot (under the pointer) and disabled.
 * Each look is either the picture assigned to it or one derived from the up image. Property
 * setters store the value, announce the change and call PaintImage with the state to show: 0 for
 * up, 1 for pressed, 2 for hot. The mouse handlers and NewMessage, which receives the subclassed
 * window's messages, do the same. m_value holds the state the button rests in, so leaving the
 * window repaints from it. The subclassing object is created in the constructor, attached in
 * OnSited and released in Terminate.
 */
#include "display/KVXHoverPic.h"

#include <cmath>
#include <vector>

#include "com/ControlFactory.h"
#include "display/HandCursor.h"
#include "gdi/BitmapBits.h"
#include "gdi/Gdi.h"
#include "win/Messages.h"

namespace kvctl2 {

namespace {

// Registers the control with the control factory under the two names given, so it can be created
// by either.
com::ControlRegistration<KVXHoverPic> registeredKVXHoverPic{"Kvctl2.KVXHoverPic", "KVXHoverPic"};

// Both helpers return false for a null picture, so callers need no separate null check.
bool IsBitmap(const com::StdPicturePtr& p) { return p && p->Type() == com::vbPicTypeBitmap; }
bool IsIcon(const com::StdPicturePtr& p) { return p && p->Type() == com::vbPicTypeIcon; }

// The disabled look of a bitmap: a light grey copy by the brightness of
// each pixel, so the picture stays recognisable. Pixels of the mask colour
// stay as they are and no other pixel takes that colour, so the button
// keeps the shape the mask gives it.
com::StdPicturePtr GreyedCopy(const com::StdPicturePtr& bitmap, gdi::COLORREF maskColor) {
  gdi::SIZE size{};
  // The pixels come back as packed 32-bit ARGB words, and size receives the bitmap's width and
  // height, which the copy is rebuilt with at the end.
  std::vector<uint32_t> pixels = gdi::GetBitmapArgb(bitmap->Bitmap(), &size);
  // Packs the mask colour in the same layout, fully opaque, so a direct compare finds mask pixels;
  // for example, COLORREF 0x0000FF (red in its low byte) becomes 0xFFFF0000.
  const uint32_t maskPixel = 0xFF000000u | (uint32_t{gdi::GetRValue(maskColor)} << 16) |
                             (uint32_t{gdi::GetGValue(maskColor)} << 8) | gdi::GetBValue(maskColor);
  for (uint32_t& pixel : pixels) {
    if (pixel == maskPixel) continue;
    const uint32_t alpha = pixel >> 24;
    // The weights add to 256, so the shift by 8 keeps the result within 0..255; pure red (255,0,0)
    // gives 255*77>>8 = 76.
    const uint32_t brightness = (((pixel >> 16) & 0xFF) * 77 + ((pixel >> 8) & 0xFF) * 150 + (pixel & 0xFF) * 29) >> 8;
    // A third of the way from the brightness to white (colours are
    // premultiplied by alpha).
    uint32_t grey = (2 * brightness + alpha) / 3;
    // For an opaque pixel, brightness 0 gives (0+255)/3 = 85 and brightness 255 gives 255, so
    // greys run from a third of alpha up to alpha.
    uint32_t greyPixel = (alpha << 24) | (grey << 16) | (grey << 8) | grey;
    // A grey that lands exactly on the mask colour (only possible with a grey mask) moves one step
    // toward alpha, or down one step when already at it. With mask 0x808080, an opaque grey of
    // 0x80 becomes 0x81 and so stays visible.
    if (greyPixel == maskPixel) {
      grey = grey < alpha ? grey + 1 : grey - 1;
      greyPixel = (alpha << 24) | (grey << 16) | (grey << 8) | grey;
    }
    pixel = greyPixel;
  }
  // The result is a new picture built on a freshly created bitmap from the modified pixel copy.
  return com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CreateBitmapFromArgb(size.cx, size.cy, pixels)));
}

}  // namespace

// Pixel scale and AutoRedraw let PaintImage draw straight into the persistent surface.
// SetPointerIcon(nullptr) installs the hand cursor before the custom pointer mode is selected. The
// subclass callback forwards each message it receives to NewMessage on this object.
KVXHoverPic::KVXHoverPic() : mSubClass(std::make_unique<clsSubClass>()) {
  Surface().SetScaleMode(gdi::vbPixels);
  Surface().SetAutoRedraw(true);
  SetBackColor(0xFFFFFF);
  SetPointerIcon(nullptr);
  SetMousePointer(com::vbCustom);
  mSubClass->NewMessage = [this](int32_t h, int32_t& m, win::WPARAM& w, win::LPARAM& l, bool& c) {
    NewMessage(h, m, w, l, c);
  };
  DeclareEvents({"Click", "DblClick", "MouseOut", "KeyDown", "KeyPress", "KeyUp", "MouseDown", "MouseMove", "MouseUp"});
  DefineMembers();
}

KVXHoverPic::~KVXHoverPic() = default;

// Publishes each property with a getter, a setter and its dispatch id. The picture helper serves
// images whose change needs no immediate repaint: ImageDown and ImageHot are only read the next
// time that state is painted.
void KVXHoverPic::DefineMembers() {
  auto picture = [this](const char* name, com::StdPicturePtr KVXHoverPic::*field, int id) {
    DefineObject<com::StdPicture>(
        name, [this, field] { return this->*field; },
        [this, field, name](com::StdPicturePtr p) {
          this->*field = std::move(p);
          PropertyChanged(name);
        },
        PropertyId(id));
  };
  DefineProperty(
      "Enabled", [this] { return rt::Variant(m_enabled); },
      [this](const rt::Variant& v) { SetButtonEnabled(v.ToBool()); }, PropertyId(0x0E));
  picture("ImageDown", &KVXHoverPic::m_imageDown, 0x0D);
  picture("ImageHot", &KVXHoverPic::m_imageHot, 0x0C);
  DefineObject<com::StdPicture>(
      "ImageDisabled", [this] { return m_imageDisabled; },
      [this](com::StdPicturePtr p) { SetImageDisabled(std::move(p)); }, PropertyId(0x0B));
  DefineProperty(
      "Style", [this] { return rt::Variant(m_style); }, [this](const rt::Variant& v) { SetStyle(v.ToLong()); },
      PropertyId(0x0A));
  DefineProperty(
      "Value", [this] { return rt::Variant(m_value); }, [this](const rt::Variant& v) { SetValue(v.ToLong()); },
      PropertyId(0x09));
  DefineObject<com::StdPicture>(
      "ImageUp", [this] { return m_imageUp; }, [this](com::StdPicturePtr p) { SetImageUp(std::move(p)); },
      PropertyId(0x08));
  DefineProperty(
      "MaskColor", [this] { return rt::Variant(ColorValue(m_maskColor)); },
      [this](const rt::Variant& v) { SetMaskColorProperty(static_cast<uint32_t>(v.ToLong())); }, PropertyId(0x07));
  DefineProperty(
      "BackStyle", [this] { return rt::Variant(m_backStyle); },
      [this](const rt::Variant& v) { SetBackStyleProperty(v.ToLong()); }, PropertyId(0x06));
  DefineWindowHandle(PropertyId(0x05));
  DefineProperty(
      "BackColor", [this] { return rt::Variant(ColorValue(BackColor())); },
      [this](const rt::Variant& v) {
        SetBackColor(static_cast<uint32_t>(v.ToLong()));
        PropertyChanged("BackColor");
        // Repaints the resting state so the new colour shows behind the image at once.
        PaintImage(m_value);
      },
      PropertyId(0x04));
  DefineProperty(
      "IconShadow", [this] { return rt::Variant(ColorValue(m_iconShadow)); },
      [this](const rt::Variant& v) {
        // Only stored here; the next hot paint without an ImageHot uses it for the shadow.
        m_iconShadow = static_cast<uint32_t>(v.ToLong());
        PropertyChanged("IconShadow");
      },
      PropertyId(0x03));
  DefineObject<com::StdPicture>(
      "MouseIcon", [this] { return m_mouseIcon; },
      [this](com::StdPicturePtr p) {
        // A null picture falls back to the hand cursor inside SetPointerIcon.
        SetPointerIcon(std::move(p));
        PropertyChanged("MouseIcon");
      },
      PropertyId(0x02));
  DefineProperty(
      "Autosize", [this] { return rt::Variant(m_autosize); }, [this](const rt::Variant& v) { SetAutosize(v.ToBool()); },
      PropertyId(0x01));
  DefineProperty(
      "Sound", [this] { return rt::Variant(m_sound); },
      [this](const rt::Variant& v) {
        m_sound = v.ToBool();
        PropertyChanged("Sound");
      },
      PropertyId(0x00));
}

// m_mouseIcon keeps only the caller's icon, never the hand, so WriteProperties saves Nothing when
// no icon was set.
void KVXHoverPic::SetPointerIcon(com::StdPicturePtr icon) {
  // Without a MouseIcon of its own the button shows the pointing hand.
  m_mouseIcon = std::move(icon);
  if (m_mouseIcon)
    SetMouseIcon(m_mouseIcon);
  else
    SetMouseIcon(HandCursorPicture(), kHandHotSpot);
}

// Clears the surface, then paints picState when enabled, or the disabled look otherwise. Bitmaps
// become the control's Picture and mask picture; other pictures are drawn onto the surface with
// DrawPictureState. Each drawing step runs under ResumeNext, so a failing draw leaves the surface
// partly drawn instead of raising, and Invalidate still follows. A picState other than 0, 1 or 2
// while enabled leaves chosen null.
void KVXHoverPic::PaintImage(int32_t picState) {
  gdi::DrawingSurface& s = Surface();
  rt::ResumeNext([&] { s.Cls(); });
  const gdi::HDC hdc = hDC();
  // Picture sizes are stored in HIMETRIC; a null picture measures 0 by 0.
  auto size = [](const com::StdPicturePtr& p) {
    return p ? gdi::SIZE{com::HimetricToPixels(p->Width()), com::HimetricToPixels(p->Height())} : gdi::SIZE{};
  };
  // offset shifts the up image one pixel right and down when it stands in for a missing down
  // image.
  int offset = 0;
  com::StdPicturePtr chosen;
  if (m_enabled) {
    if (picState == 0) {
      chosen = m_imageUp;
    } else if (picState == 1) {
      chosen = m_imageDown;
      if (!chosen) {
        chosen = m_imageUp;
        offset = 1;
      }
    } else if (picState == 2) {
      if (m_imageHot) {
        chosen = m_imageHot;
      } else {
        // The generated hot look: the icon lifted over its shadow.
        rt::ResumeNext([&] {
          const gdi::SIZE up = size(m_imageUp);
          gdi::OwnedBrush shadow(gdi::CreateSolidBrush(gdi::OleTranslateColor(m_iconShadow)));
          // The shadow is drawn first, two pixels right and down in the IconShadow colour, then
          // the image at the origin over it. SizeToImage adds those two pixels to icons.
          DrawPictureState(hdc, m_imageUp, 2, 2, up.cx, up.cy, gdi::DSS_MONO, shadow.Get());
          DrawPictureState(hdc, m_imageUp, 0, 0, up.cx, up.cy, gdi::DSS_NORMAL);
        });
        // Returns early because the drawing is already on the surface and the shared step below
        // must not run.
        Invalidate();
        return;
      }
    }
  } else if (m_imageDisabled) {
    chosen = m_imageDisabled;
  } else if (IsBitmap(m_imageUp)) {
    // Embossing a bitmap would fill its whole square: a greyed copy instead.
    rt::ResumeNext([&] { chosen = GreyedCopy(m_imageUp, gdi::OleTranslateColor(m_maskColor)); });
  } else {
    // The generated disabled look: the icon embossed.
    rt::ResumeNext([&] {
      const gdi::SIZE up = size(m_imageUp);
      DrawPictureState(hdc, m_imageUp, 0, 0, up.cx, up.cy, gdi::DSS_DISABLED);
    });
    Invalidate();
    return;
  }
  rt::ResumeNext([&] {
    // Bitmaps are handed to the control as Picture and MaskPicture rather than drawn on the
    // cleared surface.
    if (IsBitmap(chosen)) {
      SetPicture(chosen);
      SetMaskPicture(chosen);
    } else {
      const gdi::SIZE own = size(chosen);
      DrawPictureState(hdc, chosen, offset, offset, own.cx, own.cy, gdi::DSS_NORMAL);
    }
  });
  Invalidate();
}

// Does nothing unless Autosize is on and an up image exists. It converts the image size from
// HIMETRIC to twips and keeps the control's left and top.
void KVXHoverPic::SizeToImage() {
  rt::ResumeNext([&] {
    if (!m_autosize || !m_imageUp) return;
    const gdi::DrawingSurface& s = Surface();
    auto width = static_cast<int32_t>(std::lround(s.ScaleX(m_imageUp->Width(), gdi::vbHimetric, gdi::vbTwips)));
    auto height = static_cast<int32_t>(std::lround(s.ScaleY(m_imageUp->Height(), gdi::vbHimetric, gdi::vbTwips)));
    // The icon padding adds 2 pixels each way, for example 30 twips at 15 twips per pixel.
    if (IsIcon(m_imageUp)) {
      // Room for the shadow's offset.
      width += 2 * gdi::TwipsPerPixelX();
      height += 2 * gdi::TwipsPerPixelY();
    }
    Move(Left(), Top(), width, height);
  });
}

// Any value is stored; PaintImage shows state 0 as up, 1 as down and 2 as hot.
void KVXHoverPic::SetValue(int32_t value) {
  m_value = value;
  PropertyChanged("Value");
  PaintImage(m_value);
}

// Changing the style releases the button: m_value returns to abUnPressed and the up look is
// painted.
void KVXHoverPic::SetStyle(int32_t style) {
  m_style = style;
  PropertyChanged("Style");
  m_value = abUnPressed;
  PaintImage(0);
}

// Re-selects the custom pointer and passes the state to the window before repainting, so a
// disabled button shows its disabled look.
void KVXHoverPic::SetButtonEnabled(bool value) {
  m_enabled = value;
  PropertyChanged("Enabled");
  SetMousePointer(com::vbCustom);
  SetEnabled(value);
  PaintImage(m_value);
}

// The Picture is emptied first so a previously shown bitmap does not remain when the new look is
// drawn on the surface. The control is resized before the up state is painted.
void KVXHoverPic::SetImageUp(com::StdPicturePtr image) {
  m_imageUp = std::move(image);
  PropertyChanged("ImageUp");
  SetPicture(com::StdPicture::CreateEmpty());
  SizeToImage();
  PaintImage(0);
}

// Paints state 0, which shows the new image only while the button is disabled.
void KVXHoverPic::SetImageDisabled(com::StdPicturePtr image) {
  m_imageDisabled = std::move(image);
  PropertyChanged("ImageDisabled");
  PaintImage(0);
}

// An empty mask picture is used when the up image is an icon and the button is disabled, or when
// the disabled image is an icon and the button is enabled; otherwise the current Picture serves as
// the mask.
void KVXHoverPic::SetMaskColorProperty(uint32_t color) {
  m_maskColor = color;
  PropertyChanged("MaskColor");
  SetMaskColor(color);
  const bool iconLook = (IsIcon(m_imageUp) && !m_enabled) || (IsIcon(m_imageDisabled) && m_enabled);
  SetMaskPicture(iconLook ? com::StdPicture::CreateEmpty() : Picture());
}

// Clears the mask picture. It then restores the current Picture as the mask when the up image is a
// bitmap, or when there is no up image and the disabled image is a bitmap.
void KVXHoverPic::SetBackStyleProperty(int32_t style) {
  m_backStyle = style;
  PropertyChanged("BackStyle");
  SetBackStyle(static_cast<int16_t>(style));
  SetMaskPicture(com::StdPicture::CreateEmpty());
  if (IsBitmap(m_imageUp) || (!m_imageUp && IsBitmap(m_imageDisabled))) SetMaskPicture(Picture());
}

// Turning the option on resizes to the up image at once; turning it off keeps the current size.
void KVXHoverPic::SetAutosize(bool value) {
  m_autosize = value;
  PropertyChanged("AutoSize");
  SizeToImage();
}

// The press that follows a double-click is swallowed once (see NewMessage), with no down paint and
// no MouseDown event. Only button 1 paints the pressed look, but every other press still raises
// MouseDown.
void KVXHoverPic::UserControl_MouseDown(int16_t button, int16_t shift, float x, float y) {
  if (m_skipNextPress) {
    m_skipNextPress = false;
    return;
  }
  if (button == 1) PaintImage(1);
  RaiseMouseEvent("MouseDown", button, shift, x, y);
}

// RequestMouseLeave is asked on each move so that NewMessage receives WM_MOUSELEAVE and can
// restore the resting look. A held left button keeps the down look. Otherwise the hot look shows,
// except for a check button resting pressed, which is not repainted.
void KVXHoverPic::UserControl_MouseMove(int16_t button, int16_t shift, float x, float y) {
  RaiseMouseEvent("MouseMove", button, shift, x, y);
  RequestMouseLeave();
  if (button & 1)
    PaintImage(1);
  else if (m_style == abStandardButton || m_value == 0)
    PaintImage(2);
}

void KVXHoverPic::UserControl_MouseUp(int16_t button, int16_t shift, float x, float y) {
  // A check button toggles between abPressed and abUnPressed, while a standard button always
  // returns to abUnPressed. Nothing is repainted here; the leave message repaints from m_value.
  m_value = m_style == abCheckButton && m_value != abPressed ? abPressed : abUnPressed;
  RaiseMouseEvent("MouseUp", button, shift, x, y);
}

// A double-click with either button is rewritten in place to a left button-down, the up look is
// painted and DblClick is raised. m_skipNextPress then makes UserControl_MouseDown ignore the
// following press.
void KVXHoverPic::NewMessage(int32_t /*hWnd*/, int32_t& uMsg, win::WPARAM& /*wParam*/, win::LPARAM& /*lParam*/,
                             bool& /*cancel*/) {
  const auto message = static_cast<uint32_t>(uMsg);
  if (message == win::WM_LBUTTONDBLCLK || message == win::WM_RBUTTONDBLCLK) {
    uMsg = static_cast<int32_t>(win::WM_LBUTTONDOWN);
    PaintImage(0);
    RaiseEvent("DblClick");
    m_skipNextPress = true;
  } else if (message == win::WM_MOUSELEAVE) {
    // Leaving the window restores the resting look from m_value before MouseOut is raised.
    PaintImage(m_value);
    RaiseEvent("MouseOut");
  }
}

// Attaches the subclass once the control is sited and its window exists; Show and Terminate call
// the same method with false.
void KVXHoverPic::OnSited() {
  DisplayControl::OnSited();
  if (mSubClass && hWnd() != win::kNoWindow) mSubClass->SubClassHwnd(win::ToInt(hWnd()), true);
}

// When not in user mode, Show calls SubClassHwnd with false.
void KVXHoverPic::Show() {
  if (mSubClass && !UserMode()) mSubClass->SubClassHwnd(win::ToInt(hWnd()), false);
}

// After the reset, OnSited, Show and Terminate all skip subclassing because each tests mSubClass
// first.
void KVXHoverPic::Terminate() {
  if (mSubClass) mSubClass->SubClassHwnd(win::ToInt(hWnd()), false);
  mSubClass.reset();
}

void KVXHoverPic::InitProperties() {
  // A new button starts without a down image, so that pressing shows the
  // up image moved by a pixel.
  m_enabled = true;
  m_imageDown = nullptr;
  m_imageHot = m_imageDisabled = m_imageUp = nullptr;
  m_style = abStandardButton;
  m_value = abUnPressed;
  // The mask colour default of 0xFF is set both in the field and on the control, matching the
  // default used by ReadProperties and WriteProperties.
  m_maskColor = 0xFF;
  m_backStyle = abOpaque;
  SetMaskPicture(nullptr);
  SetBackStyle(1);
  SetMaskColor(0xFF);
  m_iconShadow = 0xC0C0C0;
  m_autosize = true;
  m_sound = true;
}

// Missing entries take the defaults listed; ImageUp falls back to an empty picture rather than
// Nothing. The image is painted once the colours and back style are applied, before IconShadow and
// MouseIcon are read. AutoSize is read last, and no resize follows it here.
void KVXHoverPic::ReadProperties(const com::PropertyBag& bag) {
  auto picture = [&](const char* name, const rt::Variant& fallback) {
    return com::AsObject<com::StdPicture>(bag.ReadProperty(name, fallback));
  };
  m_enabled = bag.ReadProperty("Enabled", true).ToBool();
  SetMousePointer(com::vbCustom);
  SetEnabled(m_enabled);
  m_imageUp = picture("ImageUp", com::ToVariant(com::StdPicture::CreateEmpty()));
  m_imageDown = picture("ImageDown", com::Nothing());
  m_imageHot = picture("ImageHot", com::Nothing());
  m_imageDisabled = picture("ImageDisabled", com::Nothing());
  m_style = bag.ReadProperty("Style", 0).ToLong();
  m_value = bag.ReadProperty("Value", 0).ToLong();
  m_maskColor = static_cast<uint32_t>(bag.ReadProperty("MaskColor", ColorValue(0xFF)).ToLong());
  m_backStyle = bag.ReadProperty("BackStyle", 1).ToLong();
  SetBackColor(static_cast<uint32_t>(bag.ReadProperty("BackColor", ColorValue(0xFFFFFF)).ToLong()));
  SetBackStyle(static_cast<int16_t>(m_backStyle));
  SetMaskColor(m_maskColor);
  PaintImage(m_value);
  m_iconShadow = static_cast<uint32_t>(bag.ReadProperty("IconShadow", ColorValue(0xC0C0C0)).ToLong());
  SetPointerIcon(picture("MouseIcon", com::Nothing()));
  PropertyChanged("MouseIcon");
  m_autosize = bag.ReadProperty("AutoSize", true).ToBool();
  m_sound = bag.ReadProperty("Sound", true).ToBool();
}

// Each property is written with a default value; all defaults match those ReadProperties uses,
// except ImageUp, which is read back as an empty picture when absent.
void KVXHoverPic::WriteProperties(com::PropertyBag& bag) {
  bag.WriteProperty("Enabled", m_enabled, true);
  bag.WriteProperty("ImageDown", com::ToVariant(m_imageDown), com::Nothing());
  bag.WriteProperty("ImageHot", com::ToVariant(m_imageHot), com::Nothing());
  bag.WriteProperty("ImageDisabled", com::ToVariant(m_imageDisabled), com::Nothing());
  bag.WriteProperty("ImageUp", com::ToVariant(m_imageUp), com::Nothing());
  bag.WriteProperty("Style", m_style, 0);
  bag.WriteProperty("Value", m_value, 0);
  bag.WriteProperty("MaskColor", ColorValue(m_maskColor), ColorValue(0xFF));
  bag.WriteProperty("BackStyle", m_backStyle, 1);
  bag.WriteProperty("BackColor", ColorValue(BackColor()), ColorValue(0xFFFFFF));
  bag.WriteProperty("IconShadow", ColorValue(m_iconShadow), ColorValue(0xC0C0C0));
  bag.WriteProperty("MouseIcon", com::ToVariant(m_mouseIcon), com::Nothing());
  bag.WriteProperty("AutoSize", m_autosize, true);
  bag.WriteProperty("Sound", m_sound, true);
}

}  // namespace kvctl2
