/*
 * Draws a one-line link: an optional 16 by 16 icon and a caption shortened to the control's width.
 * The caption takes its colour and underline from HoverStyle, shows ForeColorClick while a button
 * is pressed, and looks embossed when disabled. Most setters and events end in PaintLink, which
 * clears the surface and redraws the icon, the caption and, while the control has keyboard focus,
 * a focus frame. PaintLink(true) is called only from mouse movement. With AutoWidth on, changes to
 * the caption, icon, font and MaxAutoWidth first resize the control through AdjustWidth. A
 * subclass hook reports mouse leave and turns double clicks into presses.
 */
#include "display/KVXLineHover.h"

#include <algorithm>
#include <cmath>

#include "com/ControlFactory.h"
#include "display/HandCursor.h"
#include "forms/ControlPainter.h"
#include "gdi/Gdi.h"
#include "runtime/Strings.h"
#include "win/Input.h"
#include "win/Messages.h"

namespace kvctl2 {

namespace {

com::ControlRegistration<KVXLineHover> registeredKVXLineHover{"Kvctl2.KVXLineHover", "KVXLineHover"};

constexpr int kIconSize = 16;
// The caption starts at pixel 20 when an icon is shown, 4 pixels past the 16-pixel icon.
constexpr int kTextLeftWithIcon = 20;
constexpr int32_t kIconRoom = 300;  // twips the icon takes from the caption

}  // namespace

// The hand cursor is the pointer for every hover style except CapDeactivate, which SetHoverStyle
// and ReadProperties switch back to the default arrow.
KVXLineHover::KVXLineHover() : mSubClass(std::make_unique<clsSubClass>()) {
  Surface().SetScaleMode(gdi::vbPixels);
  Surface().SetAutoRedraw(true);
  SetMouseIcon(HandCursorPicture(), kHandHotSpot);
  SetMousePointer(com::vbCustom);
  mSubClass->NewMessage = [this](int32_t h, int32_t& m, win::WPARAM& w, win::LPARAM& l, bool& c) {
    NewMessage(h, m, w, l, c);
  };
  DeclareEvents({"MouseDown", "MouseMove", "MouseUp", "Click", "DblClick", "KeyDown", "KeyPress", "KeyUp", "MouseOut"});
  DefineMembers();
}

KVXLineHover::~KVXLineHover() = default;

void KVXLineHover::DefineMembers() {
  auto color = [](uint32_t c) { return rt::Variant(ColorValue(c)); };
  // Builds setters for the hover and click colours that only store and report the value. These
  // colours are read only when the link is next drawn in that state.
  auto storeColor = [this](uint32_t KVXLineHover::*field, const char* name) {
    return [this, field, name](const rt::Variant& v) {
      this->*field = static_cast<uint32_t>(v.ToLong());
      PropertyChanged(name);
    };
  };
  DefineMethod(
      "CompactString",
      [this](com::Args& args) { return rt::Variant(CompactString(com::RequiredArg(args, 0).ToString())); },
      MethodId(0x11));
  DefineWindowHandle(PropertyId(0x0A));
  DefineProperty(
      "Enabled", [this] { return rt::Variant(Enabled()); },
      [this](const rt::Variant& v) { SetLinkEnabled(v.ToBool()); }, PropertyId(0x09));
  DefineAction(
      "Refresh", [this] { Refresh(); }, MethodId(0x1A));
  DefineObject<com::StdPicture>(
      "Icon", [this] { return m_icon; }, [this](com::StdPicturePtr p) { SetIcon(std::move(p)); }, PropertyId(0x08));
  DefineProperty(
      "Caption", [this] { return rt::Variant(m_caption); }, [this](const rt::Variant& v) { SetCaption(v.ToString()); },
      PropertyId(0x07));
  DefineProperty(
      "HoverStyle", [this] { return rt::Variant(m_hoverStyle); },
      [this](const rt::Variant& v) { SetHoverStyle(v.ToLong()); }, PropertyId(0x06));
  DefineColor(
      "BackColor", [this] { return BackColor(); }, [this](uint32_t c) { SetBackColorProperty(c); }, PropertyId(0x05));
  DefineColor(
      "ForeColor", [this] { return m_foreColor; },
      [this](uint32_t c) {
        m_foreColor = c;
        PropertyChanged("ForeColor");
        PaintLink(false);
      },
      PropertyId(0x04));
  DefineObject<com::StdFont>(
      "Font", [this] { return Font(); },
      [this](com::StdFontPtr font) {
        // AdjustWidth measures the caption with the font, so it runs after SetFont.
        PropertyChanged("Font");
        SetFont(std::move(font));
        if (m_autoWidth) AdjustWidth();
        PaintLink(false);
      },
      -512);
  DefineProperty(
      "ForeColorHover", [this, color] { return color(m_foreColorHover); },
      storeColor(&KVXLineHover::m_foreColorHover, "ForeColorHover"), PropertyId(0x03));
  DefineProperty(
      "AutoBackColor", [this] { return rt::Variant(m_autoBackColor); },
      [this](const rt::Variant& v) { SetAutoBackColor(v.ToBool()); }, PropertyId(0x02));
  DefineProperty(
      "AutoWidth", [this] { return rt::Variant(m_autoWidth); },
      [this](const rt::Variant& v) { SetAutoWidth(v.ToBool()); }, PropertyId(0x01));
  DefineProperty(
      "MaxAutoWidth", [this] { return rt::Variant(m_maxAutoWidth); },
      [this](const rt::Variant& v) { SetMaxAutoWidth(v.ToLong()); }, PropertyId(0x00));
  DefineObject<com::StdPicture>(
      "BackgroundImage", [this] { return Picture(); },
      [this](com::StdPicturePtr p) {
        PropertyChanged("BackgroundImage");
        SetPicture(std::move(p));
        PaintLink(false);
      },
      PropertyId(0x1C));
  DefineProperty(
      "ForeColorClick", [this, color] { return color(m_foreColorClick); },
      storeColor(&KVXLineHover::m_foreColorClick, "ForeColorClick"), PropertyId(0x1B));
}

void KVXLineHover::SetCaption(std::string value) {
  PropertyChanged("Caption");
  m_caption = std::move(value);
  if (m_autoWidth) AdjustWidth();
  PaintLink(false);
}

void KVXLineHover::SetIcon(com::StdPicturePtr icon) {
  PropertyChanged("Icon");
  m_icon = std::move(icon);
  if (m_autoWidth) AdjustWidth();
  PaintLink(false);
}

void KVXLineHover::SetHoverStyle(int32_t style) {
  PropertyChanged("HoverStyle");
  m_hoverStyle = style;
  // Only the pointer follows the style at once; the caption's look changes at the next PaintLink.
  SetMousePointer(style == CapDeactivate ? com::vbDefault : com::vbCustom);
}

void KVXLineHover::SetLinkEnabled(bool value) {
  PropertyChanged("Enabled");
  SetEnabled(value);
}

void KVXLineHover::SetBackColorProperty(uint32_t color) {
  PropertyChanged("BackColor");
  SetBackColor(color);
  // An explicit colour switches AutoBackColor off, so ReadProperties later takes the stored colour
  // even in a designer.
  m_autoBackColor = false;
  PaintLink(false);
}

void KVXLineHover::SetAutoBackColor(bool value) {
  PropertyChanged("AutoBackColor");
  m_autoBackColor = value;
  // Turning AutoBackColor off keeps the current colour; turning it on copies the container's
  // BackColor at once.
  if (!value) return;
  rt::ResumeNext([&] { SetBackColor(static_cast<uint32_t>(ContainerProperty("BackColor").ToLong())); });
  PaintLink(false);
}

void KVXLineHover::SetAutoWidth(bool value) {
  PropertyChanged("AutoWidth");
  m_autoWidth = value;
  if (value) AdjustWidth();
}

void KVXLineHover::SetMaxAutoWidth(int32_t twips) {
  PropertyChanged("MaxAutoWidth");
  m_maxAutoWidth = twips;
  if (m_autoWidth) AdjustWidth();
}

// Example: with an icon, Width 1800 twips at 15 twips per pixel leaves 1800 - 300 = 1500 twips,
// which is 100 pixels. The copy is compacted to that width in the control's device context, and
// the caller's string is not changed.
std::string KVXLineHover::CompactString(const std::string& text) {
  std::string compact = text;
  rt::ResumeNext([&] {
    // The caption's width; the icon column takes 300 twips.
    const int32_t twips = m_icon ? Width() - kIconRoom : Width();
    const int pixels = static_cast<int>(std::nearbyint(static_cast<double>(twips) / gdi::TwipsPerPixelX()));
    gdi::PathCompactPathA(hDC(), compact, pixels);
  });
  return compact;
}

void KVXLineHover::AdjustWidth() {
  // The width is the caption's text width in pixels plus a column, rounded into twips. The column
  // is 3 pixels without an icon, and 25 or 23 with one, depending on twips per pixel. Example: no
  // icon, text 50 pixels, 15 twips per pixel gives (3 + 50) * 15 = 795. A MaxAutoWidth of 0 or
  // less, or of 795 and above, keeps 795, while 600 caps the width at 600.
  rt::ResumeNext([&] {
    const int column = !m_icon ? 3 : (gdi::TwipsPerPixelX() == 12 ? 25 : 23);
    const double textWidth = Surface().TextWidth(m_caption);  // pixels: the surface's scale
    const auto width = static_cast<int32_t>(std::nearbyint((column + textWidth) * gdi::TwipsPerPixelX()));
    SetWidth(m_maxAutoWidth <= 0 || m_maxAutoWidth >= width ? width : m_maxAutoWidth);
  });
}

void KVXLineHover::DrawCaption(const std::string& text, int left, uint32_t color, int shift) {
  gdi::DrawingSurface& s = Surface();
  s.SetForeColor(color);
  // The rectangle moves right and down by shift pixels, and the text starts 1 pixel below the top.
  gdi::RECT r{left + shift, 1 + shift, s.PixelWidth() + shift, s.PixelHeight() + shift};
  gdi::DrawTextA(hDC(), text, -1, &r, gdi::DT_SINGLELINE);
}

void KVXLineHover::PaintLink(bool hot) {
  // DrawText treats a single & as a mnemonic prefix unless DT_NOPREFIX is given, so the ampersands
  // are doubled: A&B becomes A&&B and shows as A&B.
  const std::string text = rt::Replace(CompactString(m_caption), "&", "&&");
  rt::ResumeNext([&] { Surface().Cls(); });
  const int left = m_icon ? kTextLeftWithIcon : 0;
  if (m_icon) {
    rt::ResumeNext([&] { DrawPictureState(hDC(), m_icon, 0, 0, kIconSize, kIconSize, gdi::DSS_NORMAL); });
  }
  uint32_t color = m_foreColor;
  // The underline is set on the control's own font, which WriteProperties also saves. In the
  // normal look only the two underline styles remove it. CapOnlyColor and CapDeactivate never
  // touch the underline, and CapDeactivate keeps ForeColor even when hot.
  rt::ResumeNext([&] {
    if (!hot) {
      if (m_hoverStyle == CapColorUnderline || m_hoverStyle == CapOnlyUnderline) Font()->SetUnderline(false);
    } else if (m_hoverStyle == CapColorUnderline) {
      Font()->SetUnderline(true);
      color = m_foreColorHover;
    } else if (m_hoverStyle == CapOnlyUnderline) {
      Font()->SetUnderline(true);
    } else if (m_hoverStyle == CapOnlyColor) {
      color = m_foreColorHover;
    }
  });
  rt::ResumeNext([&] {
    if (Enabled()) {
      DrawCaption(text, left, color, 0);
    } else {
      // Embossed: white one pixel right and down, button shadow on top.
      DrawCaption(text, left, 0xFFFFFF, 1);
      DrawCaption(text, left, 0x80000010, 0);
    }
  });
  // The keyboard focus shows as a dotted frame around the caption.
  if (hWnd() != win::kNoWindow && win::GetFocus() == hWnd()) {
    rt::ResumeNext([&] {
      gdi::DrawingSurface& s = Surface();
      const int textWidth = static_cast<int>(std::ceil(s.TextWidth(CompactString(m_caption))));
      // The frame reaches 2 pixels past the caption on each side, inside the surface. An icon at
      // 20 with a caption 60 wide gives 18 to 82, and without an icon the left edge is clamped
      // from -2 to 0.
      const gdi::RECT frame{std::max(0, left - 2), 0, std::min(s.PixelWidth(), left + textWidth + 2), s.PixelHeight()};
      forms::painter::DrawFocusRect(hDC(), frame);
    });
  }
  Invalidate();
}

void KVXLineHover::GotFocus() {
  // The repaint runs before the base handler, and the focus check in PaintLink decides whether the
  // frame is drawn.
  PaintLink(false);
  DisplayControl::GotFocus();
}

void KVXLineHover::LostFocus() {
  PaintLink(false);
  DisplayControl::LostFocus();
}

void KVXLineHover::UserControl_MouseDown(int16_t button, int16_t shift, float x, float y) {
  // The pressed look is drawn here, not through PaintLink. It lasts until the next PaintLink,
  // which Click, mouse movement or leaving brings.
  if (m_hoverStyle != CapDeactivate) {
    // The pressed look: the caption in ForeColorClick.
    const std::string text = rt::Replace(CompactString(m_caption), "&", "&&");
    rt::ResumeNext([&] {
      Surface().Cls();
      DrawPictureState(hDC(), m_icon, 0, 0, kIconSize, kIconSize, gdi::DSS_NORMAL);
      DrawCaption(text, m_icon ? kTextLeftWithIcon : 0, m_foreColorClick, 0);
      Invalidate();
    });
  }
  RaiseMouseEvent("MouseDown", button, shift, x, y);
}

void KVXLineHover::UserControl_MouseMove(int16_t button, int16_t shift, float x, float y) {
  // Each move repaints in the hot look and renews the leave request, so WM_MOUSELEAVE reaches
  // NewMessage once the pointer goes.
  RaiseMouseEvent("MouseMove", button, shift, x, y);
  RequestMouseLeave();
  PaintLink(true);
}

void KVXLineHover::UserControl_MouseUp(int16_t button, int16_t shift, float x, float y) {
  RaiseMouseEvent("MouseUp", button, shift, x, y);
}

void KVXLineHover::UserControl_Click() {
  // With CapDeactivate, Click is never raised and the surface is left as it is.
  if (m_hoverStyle == CapDeactivate) return;
  RaiseEvent("Click");
  PaintLink(false);
}

void KVXLineHover::NewMessage(int32_t /*hWnd*/, int32_t& uMsg, win::WPARAM& /*wParam*/, win::LPARAM& /*lParam*/,
                              bool& /*cancel*/) {
  const auto message = static_cast<uint32_t>(uMsg);
  // Leaving restores the normal look before MouseOut. Both left and right double clicks are
  // rewritten to a left press. DblClick is raised only when hovering is active, but the normal
  // look is always redrawn.
  if (message == win::WM_MOUSELEAVE) {
    PaintLink(false);
    RaiseEvent("MouseOut");
  } else if (message == win::WM_LBUTTONDBLCLK || message == win::WM_RBUTTONDBLCLK) {
    // The second press of a double click works as a press of its own.
    uMsg = static_cast<int32_t>(win::WM_LBUTTONDOWN);
    if (m_hoverStyle != CapDeactivate) RaiseEvent("DblClick");
    PaintLink(false);
  }
}

void KVXLineHover::OnSited() {
  DisplayControl::OnSited();
  if (mSubClass && hWnd() != win::kNoWindow) mSubClass->SubClassHwnd(win::ToInt(hWnd()), true);
}

void KVXLineHover::Show() {
  // Hovering works only in a running program.
  if (mSubClass && !UserMode()) mSubClass->SubClassHwnd(win::ToInt(hWnd()), false);
  PaintLink(false);
}

void KVXLineHover::Terminate() {
  if (mSubClass) mSubClass->SubClassHwnd(win::ToInt(hWnd()), false);
  mSubClass.reset();
}

void KVXLineHover::InitProperties() {
  // These defaults match the fallbacks in ReadProperties and the defaults in WriteProperties. The
  // back colour comes from the container, in line with AutoBackColor true.
  rt::ResumeNext([&] {
    m_caption = "Xx";
    m_hoverStyle = CapColorUnderline;
    PaintLink(false);
    m_foreColor = 0xFF0000;
    m_foreColorHover = 0x800080;
    m_foreColorClick = 0xFF;
    m_autoBackColor = true;
    SetFont(AmbientFont());
    SetBackColor(static_cast<uint32_t>(ContainerProperty("BackColor").ToLong()));
    m_maxAutoWidth = 0;
    m_autoWidth = false;
  });
}

// Icon, caption and hover style go straight into their fields, so nothing here repaints or runs
// AdjustWidth.
void KVXLineHover::ReadProperties(const com::PropertyBag& bag) {
  auto step = [](auto&& f) { rt::ResumeNext(f); };
  auto color = [&](const char* name, uint32_t fallback) {
    return static_cast<uint32_t>(bag.ReadProperty(name, ColorValue(fallback)).ToLong());
  };
  step([&] { SetEnabled(bag.ReadProperty("Enabled", true).ToBool()); });
  step([&] { m_icon = com::AsObject<com::StdPicture>(bag.ReadProperty("Icon", com::Nothing())); });
  step([&] { SetPicture(com::AsObject<com::StdPicture>(bag.ReadProperty("BackgroundImage", com::Nothing()))); });
  step([&] { m_caption = bag.ReadProperty("Caption", "").ToString(); });
  step([&] { m_hoverStyle = bag.ReadProperty("HoverStyle", int32_t{CapColorUnderline}).ToLong(); });
  step([&] { m_foreColor = color("ForeColor", 0xFF0000); });
  step([&] { m_foreColorHover = color("ForeColorHover", 0x800080); });
  step([&] { m_foreColorClick = color("ForeColorClick", 0xFF); });
  step([&] { SetFont(ReadFont(bag, "Font")); });
  step([&] { m_autoBackColor = bag.ReadProperty("AutoBackColor", true).ToBool(); });
  step([&] { m_autoWidth = bag.ReadProperty("AutoWidth", false).ToBool(); });
  // The constructor already set the hand pointer; only CapDeactivate needs the default arrow.
  if (m_hoverStyle == CapDeactivate) SetMousePointer(com::vbDefault);
  // The back colour: the container's in a designer with AutoBackColor,
  // else the stored one; AutoBackColor keeps the value it was saved with.
  step([&] {
    if (!UserMode() && m_autoBackColor)
      SetBackColor(static_cast<uint32_t>(ContainerProperty("BackColor").ToLong()));
    else
      SetBackColor(color("BackColor", 0));
  });
  step([&] { m_maxAutoWidth = bag.ReadProperty("MaxAutoWidth", 0).ToLong(); });
}

void KVXLineHover::WriteProperties(com::PropertyBag& bag) {
  bag.WriteProperty("Enabled", Enabled(), true);
  bag.WriteProperty("Icon", com::ToVariant(m_icon), com::Nothing());
  bag.WriteProperty("BackgroundImage", com::ToVariant(Picture()), com::Nothing());
  bag.WriteProperty("Caption", m_caption, "");
  bag.WriteProperty("HoverStyle", m_hoverStyle, int32_t{CapColorUnderline});
  // BackColor is saved against a default of 0, the same fallback that ReadProperties uses.
  bag.WriteProperty("BackColor", ColorValue(BackColor()), 0);
  bag.WriteProperty("ForeColor", ColorValue(m_foreColor), ColorValue(0xFF0000));
  bag.WriteProperty("ForeColorHover", ColorValue(m_foreColorHover), ColorValue(0x800080));
  bag.WriteProperty("ForeColorClick", ColorValue(m_foreColorClick), ColorValue(0xFF));
  WriteFont(bag, "Font", Font());
  bag.WriteProperty("AutoBackColor", m_autoBackColor, true);
  bag.WriteProperty("AutoWidth", m_autoWidth, false);
  bag.WriteProperty("MaxAutoWidth", m_maxAutoWidth, 0);
}

}  // namespace kvctl2
