// KVXFrame: interface, persisted properties and life cycle.
#include "display/KVXFrame.h"

#include "com/ControlFactory.h"
#include "display/HandCursor.h"

namespace kvctl2 {

namespace {

// Registers the control with the factory when the module's statics are initialised, under the long
// name and the short name given.
com::ControlRegistration<KVXFrame> registeredKVXFrame{"Kvctl2.KVXFrame", "KVXFrame"};

// Takes the variant's long value and keeps its bits as an unsigned colour, so a negative long such
// as -1 becomes 0xFFFFFFFF and ColorValue can hand it back unchanged.
uint32_t ToColor(const rt::Variant& v) { return static_cast<uint32_t>(v.ToLong()); }

}  // namespace

// Gives a fresh instance pixel scaling, a white back colour, the hand pointer and a default font
// and empty pictures before any property can be read. The caption icon is left unset. Events are
// declared before DefineMembers registers the members.
KVXFrame::KVXFrame() {
  Surface().SetScaleMode(gdi::vbPixels);
  SetBackColor(0xFFFFFF);
  // The hover pointer (99) is the pointing hand.
  SetMouseIcon(HandCursorPicture(), kHandHotSpot);
  m_captionFont = com::StdFont::Create();
  m_collapseIcon = com::StdPicture::CreateEmpty();
  m_backgroundImage = com::StdPicture::CreateEmpty();
  DeclareEvents({"Click", "DblClick", "Resize", "Expand", "Collapse", "CaptionOver", "CaptionOut", "IconClick",
                 "MouseDown", "MouseMove", "MouseUp"});
  DefineMembers();
}

// Common tail of most setters: tells the host the property changed, and repaints the whole control
// only when the change shows in the drawing.
void KVXFrame::Changed(const char* name, bool repaint) {
  PropertyChanged(name);
  if (repaint) drawControl();
}

// Builds the Get/Let pair for one colour member through a pointer to member, so the colour setters
// share this single body. The name is captured as a pointer, so it must stay valid as long as the
// property exists; every call here passes a literal.
void KVXFrame::DefineColorField(const char* name, uint32_t KVXFrame::*field, int id, bool repaint) {
  DefineProperty(
      name, [this, field] { return rt::Variant(ColorValue(this->*field)); },
      [this, field, name, repaint](const rt::Variant& v) {
        this->*field = ToColor(v);
        Changed(name, repaint);
      },
      PropertyId(id));
}

// Same pattern for a picture member. The Let stores whatever object it receives, including none,
// and always repaints.
void KVXFrame::DefinePicture(const char* name, com::StdPicturePtr KVXFrame::*field, int id) {
  DefineObject<com::StdPicture>(
      name, [this, field] { return this->*field; },
      [this, field, name](com::StdPicturePtr picture) {
        this->*field = std::move(picture);
        Changed(name, true);
      },
      PropertyId(id));
}

// Registers every property and method with its fixed dispatch id. Members that need more than
// storing go through their own setter; the rest use the helpers.
void KVXFrame::DefineMembers() {
  // A plain stored value of the frame: Let stores, marks and maybe repaints.
  auto plain = [this](const char* name, auto KVXFrame::*field, int id, bool repaint) {
    DefineProperty(
        name, [this, field] { return rt::Variant(this->*field); },
        [this, field, name, repaint](const rt::Variant& v) {
          using T = std::remove_reference_t<decltype(this->*field)>;
          if constexpr (std::is_same_v<T, bool>)
            this->*field = v.ToBool();
          else
            this->*field = v.ToLong();
          Changed(name, repaint);
        },
        PropertyId(id));
  };
  // Goes through SetExpandierbar, which redraws only the caption icon, not the whole control.
  DefineProperty(
      "Expandierbar", [this] { return rt::Variant(m_expandierbar); },
      [this](const rt::Variant& v) { SetExpandierbar(v.ToBool()); }, PropertyId(0x24));
  DefineProperty(
      "Expandiert", [this] { return rt::Variant(m_expandiert); },
      [this](const rt::Variant& v) { SetExpandiert(v.ToBool()); }, PropertyId(0x23));
  DefineProperty(
      "Enabled", [this] { return rt::Variant(m_enabled); },
      [this](const rt::Variant& v) { SetFrameEnabled(v.ToBool()); }, PropertyId(0x22));
  DefineAction(
      "drawControl", [this] { drawControl(); }, MethodId(0x28));
  // Has its own setter because an explicit corner colour also switches AutoColorRoundBorder off.
  DefineProperty(
      "BorderRoundColor", [this] { return rt::Variant(ColorValue(m_borderRoundColor)); },
      [this](const rt::Variant& v) { SetBorderRoundColor(ToColor(v)); }, PropertyId(0x21));
  DefineColorField("TopRightBColor", &KVXFrame::m_topRightBColor, 0x20, true);
  DefineColorField("TopRightAColor", &KVXFrame::m_topRightAColor, 0x1F, true);
  DefineColorField("TopLeftBColor", &KVXFrame::m_topLeftBColor, 0x1E, true);
  DefineColorField("TopLeftAColor", &KVXFrame::m_topLeftAColor, 0x1D, true);
  DefinePicture("CollapseIcon", &KVXFrame::m_collapseIcon, 0x1C);
  // The back colour is kept by the base surface rather than a member, so it cannot use
  // DefineColorField.
  DefineProperty(
      "BackColor", [this] { return rt::Variant(ColorValue(BackColor())); },
      [this](const rt::Variant& v) {
        SetBackColor(ToColor(v));
        Changed("BackColor", true);
      },
      PropertyId(0x1B));
  DefineColorField("BorderColor", &KVXFrame::m_borderColor, 0x1A, true);
  plain("BorderStyle", &KVXFrame::m_borderStyle, 0x19, true);
  plain("CaptionBorder", &KVXFrame::m_captionBorder, 0x18, true);
  DefineReadOnly(
      "Controls", [this] { return com::ToVariant(ContainedControlsObject()); }, PropertyId(0x17));
  // Moving the drawing position changes nothing visible, so neither coordinate repaints.
  DefineProperty(
      "CurrentX", [this] { return rt::Variant(Surface().CurrentX()); },
      [this](const rt::Variant& v) {
        Surface().SetCurrentX(v.ToDouble());
        Changed("CurrentX", false);
      },
      PropertyId(0x16));
  DefineProperty(
      "CurrentY", [this] { return rt::Variant(Surface().CurrentY()); },
      [this](const rt::Variant& v) {
        Surface().SetCurrentY(v.ToDouble());
        Changed("CurrentY", false);
      },
      PropertyId(0x15));
  DefineDeviceContext(PropertyId(0x14));
  DefineWindowHandle(PropertyId(0x13));
  DefineAction(
      "Refresh", [this] { Refresh(); }, MethodId(0x31));
  // With neither the first nor the third argument given, the default scale is restored. Otherwise
  // all four arguments are passed on, so giving only one corner still takes the Scale path.
  DefineMethod(
      "Scale_",
      [this](com::Args& args) {
        const bool none = com::OptionalArg(args, 0).IsEmpty() && com::OptionalArg(args, 2).IsEmpty();
        if (none) {
          Surface().ScaleDefault();
        } else {
          Surface().Scale(com::OptionalArg(args, 0).ToDouble(), com::OptionalArg(args, 1).ToDouble(),
                          com::OptionalArg(args, 2).ToDouble(), com::OptionalArg(args, 3).ToDouble());
        }
        return rt::Variant();
      },
      MethodId(0x32));
  DefineProperty(
      "CaptionHeight", [this] { return rt::Variant(m_captionHeight); },
      [this](const rt::Variant& v) { SetCaptionHeight(v.ToInteger()); }, PropertyId(0x12));
  // The Let goes through SetCaptionFont, so assigning no font leaves a new default font rather
  // than none.
  DefineObject<com::StdFont>(
      "CaptionFont", [this] { return m_captionFont; }, [this](com::StdFontPtr f) { SetCaptionFont(std::move(f)); },
      PropertyId(0x11));
  DefineColorField("CaptionFontColor", &KVXFrame::m_captionFontColor, 0x10, true);
  DefineProperty(
      "Caption", [this] { return rt::Variant(m_caption); }, [this](const rt::Variant& v) { SetCaption(v.ToString()); },
      PropertyId(0x0F));
  DefineObject<com::StdPicture>(
      "CaptionIcon", [this] { return m_captionIcon; },
      [this](com::StdPicturePtr icon) { SetCaptionIcon(std::move(icon)); }, PropertyId(0x0E));
  DefinePicture("BackgroundImage", &KVXFrame::m_backgroundImage, 0x0D);
  plain("CaptionStyle", &KVXFrame::m_captionStyle, 0x0C, true);
  plain("CaptionAlign", &KVXFrame::m_captionAlign, 0x0B, true);
  plain("PlaySound", &KVXFrame::m_playSound, 0x0A, false);
  DefineProperty(
      "HeightExpanded", [this] { return rt::Variant(m_heightExpanded); },
      [this](const rt::Variant& v) { SetHeightExpanded(v.ToLong()); }, PropertyId(0x09));
  // Changing the hover colour, hover mode or icon shadow stores the value without repainting.
  DefineColorField("CaptionFontHoverColor", &KVXFrame::m_captionFontHoverColor, 0x08, false);
  plain("CaptionHoverMode", &KVXFrame::m_captionHoverMode, 0x07, false);
  DefineColorField("CaptionIconShadow", &KVXFrame::m_captionIconShadow, 0x06, false);
  // The control is repainted first; when the bullet is turned on, the caption icon is then drawn
  // over it.
  DefineProperty(
      "ShowBullet", [this] { return rt::Variant(m_showBullet); },
      [this](const rt::Variant& v) {
        m_showBullet = v.ToBool();
        Changed("ShowBullet", true);
        if (m_showBullet) DrawCaptionIcon(false, false);
      },
      PropertyId(0x05));
  DefineProperty(
      "AutoColorRoundBorder", [this] { return rt::Variant(m_autoColorRoundBorder); },
      [this](const rt::Variant& v) { SetAutoColorRoundBorder(v.ToBool()); }, PropertyId(0x04));
  plain("IconTop", &KVXFrame::m_iconTop, 0x03, true);
  plain("IconLeft", &KVXFrame::m_iconLeft, 0x02, true);
  plain("ShadowWide", &KVXFrame::m_shadowWide, 0x01, false);
  plain("CaptionTop", &KVXFrame::m_captionTop, 0x00, true);
  plain("CaptionY", &KVXFrame::m_captionY, 0x33, true);
}

// Only the caption icon is redrawn, without a full repaint.
void KVXFrame::SetExpandierbar(bool value) {
  m_expandierbar = value;
  PropertyChanged("Expandierbar");
  DrawCaptionIcon(false, false);
}

// The flag is stored first and the expanding or collapsing is left to SetExpanded.
void KVXFrame::SetExpandiert(bool value) {
  m_expandiert = value;
  PropertyChanged("Expandiert");
  SetExpanded(value);
}

// The flag and the full repaint apply in design mode too; only the window's input state waits for
// run time.
void KVXFrame::SetFrameEnabled(bool value) {
  m_enabled = value;
  PropertyChanged("Enabled");
  // At run time the surface's window stops (or starts) taking input.
  if (UserMode()) SetEnabled(value);
  drawControl();
}

// The height is applied only while the frame is expanded; a collapsed frame stores the value and
// keeps its current height.
void KVXFrame::SetHeightExpanded(int32_t twips) {
  m_heightExpanded = twips;
  PropertyChanged("HeightExpanded");
  if (m_expandiert) SetHeight(twips);
}

void KVXFrame::SetCaption(std::string value) {
  m_caption = std::move(value);
  Changed("Caption", true);
}

// Keeps m_captionFont from ever holding no font after this setter: a null argument is replaced by
// a newly created font.
void KVXFrame::SetCaptionFont(com::StdFontPtr font) {
  m_captionFont = font ? std::move(font) : com::StdFont::Create();
  Changed("CaptionFont", true);
}

void KVXFrame::SetCaptionIcon(com::StdPicturePtr icon) {
  m_captionIcon = std::move(icon);
  Changed("CaptionIcon", true);
}

// An explicit colour ends the automatic colour, so later loads or toggles do not overwrite it with
// the container's colour.
void KVXFrame::SetBorderRoundColor(uint32_t color) {
  m_borderRoundColor = color;
  m_autoColorRoundBorder = false;
  Changed("BorderRoundColor", true);
}

// Any error reading the container's BackColor is passed over, and the corner colour then keeps its
// previous value.
void KVXFrame::TakeContainerBackColor() {
  rt::ResumeNext([&] { m_borderRoundColor = ToColor(ContainerProperty("BackColor")); });
}

// Turning the flag off only records it and does not repaint. Turning it on fetches the container's
// colour at once and redraws.
void KVXFrame::SetAutoColorRoundBorder(bool value) {
  m_autoColorRoundBorder = value;
  PropertyChanged("AutoColorRoundBorder");
  if (!value) return;
  TakeContainerBackColor();
  drawControl();
}

// While expanded, the new height is remembered as the expanded height. SetHeightExpanded then sets
// the same height again, so the size does not change. The caption icon is drawn after the full
// redraw.
void KVXFrame::Resize() {
  RaiseEvent("Resize");
  if (m_expandiert) SetHeightExpanded(Height());
  drawControl();
  DrawCaptionIcon(false, false);
}

// Defaults for a newly placed control. They match the fallbacks in ReadProperties and
// WriteProperties, so a property left at its default round-trips. The caption icon, expanded
// height and CaptionY are not reset here.
void KVXFrame::InitProperties() {
  m_topRightBColor = 0xFFFFFF;
  m_topRightAColor = 0x808080;
  m_topLeftBColor = 0x8000000F;
  m_topLeftAColor = 0xD9DFE3;
  m_borderColor = 0x808080;
  m_borderStyle = pbNone;
  m_captionFont = AmbientFont();
  m_captionFontColor = 0;
  m_caption.clear();
  m_collapseIcon = com::StdPicture::CreateEmpty();
  m_backgroundImage = com::StdPicture::CreateEmpty();
  m_captionBorder = pbNone;
  m_captionStyle = pbHozLines;
  m_expandiert = true;
  m_expandierbar = false;
  m_enabled = true;
  m_captionAlign = DT_LEFT;
  m_playSound = true;
  m_captionFontHoverColor = 0x404040;
  m_captionHoverMode = OnlyColor;
  m_captionIconShadow = 0xC0C0C0;
  m_captionHeight = 4;
  // Kept in step with the caption height as ReadProperties derives it: 4 * 4 + 4 gives 20.
  m_captionPixels = 20;
  m_showBullet = false;
  m_autoColorRoundBorder = true;
  m_iconTop = 2;
  m_shadowWide = 2;
  m_iconLeft = 0;
  m_captionTop = 0;
  TakeContainerBackColor();
}

// Restores the saved state, using the same fallbacks that WriteProperties passes as defaults. Most
// values are stored directly without repainting. SetCaptionIcon is the exception: it marks the
// change and repaints, with the fields read after it still holding their earlier values.
void KVXFrame::ReadProperties(const com::PropertyBag& bag) {
  auto color = [&](const char* name, uint32_t fallback) {
    return ToColor(bag.ReadProperty(name, ColorValue(fallback)));
  };
  auto picture = [&](const char* name) {
    // A picture that was not saved reads as Nothing, which leaves the member without a picture.
    return com::AsObject<com::StdPicture>(bag.ReadProperty(name, com::Nothing()));
  };
  auto number = [&](const char* name, int32_t fallback) { return bag.ReadProperty(name, fallback).ToLong(); };
  auto truth = [&](const char* name, bool fallback) { return bag.ReadProperty(name, fallback).ToBool(); };
  m_collapseIcon = picture("CollapseIcon");
  m_topRightBColor = color("TopRightBColor", 0xFFFFFF);
  m_topRightAColor = color("TopRightAColor", 0x808080);
  m_topLeftBColor = color("TopLeftBColor", 0x8000000F);
  m_topLeftAColor = color("TopLeftAColor", 0xD9DFE3);
  SetBackColor(color("BackColor", 0xFFFFFF));
  m_borderColor = color("BorderColor", 0x808080);
  // The saved corner colour is read first. When the auto flag is on, the last step of this method
  // replaces it.
  m_borderRoundColor = color("BorderRoundColor", 0);
  m_autoColorRoundBorder = truth("AutoColorRoundBorder", true);
  m_borderStyle = number("BorderStyle", pbNone);
  Surface().SetCurrentX(bag.ReadProperty("CurrentX", 0.0).ToDouble());
  Surface().SetCurrentY(bag.ReadProperty("CurrentY", 0.0).ToDouble());
  m_captionFont = ReadFont(bag, "CaptionFont");
  m_captionFontColor = color("CaptionFontColor", 0);
  m_caption = bag.ReadProperty("Caption", "").ToString();
  SetCaptionIcon(picture("CaptionIcon"));
  m_backgroundImage = picture("BackgroundImage");
  m_captionStyle = number("CaptionStyle", pbHozLines);
  m_captionBorder = number("CaptionBorder", pbNone);
  m_enabled = truth("Enabled", true);
  m_expandiert = truth("Expandiert", true);
  m_expandierbar = truth("Expandierbar", false);
  m_captionAlign = number("CaptionAlign", DT_LEFT);
  m_playSound = truth("PlaySound", true);
  m_heightExpanded = number("HeightExpanded", 0);
  m_showBullet = truth("ShowBullet", false);
  m_captionFontHoverColor = color("CaptionFontHoverColor", 0x404040);
  m_captionHoverMode = number("CaptionHoverMode", OnlyColor);
  m_captionIconShadow = color("CaptionIconShadow", 0xC0C0C0);
  // A stored height whose band does not fit is refused as the Let refuses
  // it: the band keeps its height.
  const int32_t height = bag.ReadProperty("CaptionHeight", int16_t{4}).ToLong();
  if (CaptionHeightFits(height)) m_captionHeight = static_cast<int16_t>(height);
  m_iconTop = number("IconTop", 2);
  m_captionTop = number("CaptionTop", 0);
  m_captionY = number("CaptionY", 0);
  // Derived from the height that was actually kept. A stored 6 gives 6 * 4 + 4 = 28 pixels; a
  // refused value leaves the pixels at those of the old height.
  m_captionPixels = static_cast<int16_t>(m_captionHeight * 4 + 4);
  // Applies the stored flag to the window in every mode, unlike SetFrameEnabled, which does so
  // only at run time.
  SetEnabled(m_enabled);
  m_iconLeft = number("IconLeft", 0);
  m_shadowWide = number("ShadowWide", 2);
  // The corners follow the container's colour as the flag says, also when
  // that colour changed since the frame was saved.
  if (m_autoColorRoundBorder) TakeContainerBackColor();
}

// Each last argument is the default, the same value ReadProperties falls back to, so the two must
// change together.
void KVXFrame::WriteProperties(com::PropertyBag& bag) {
  // Colours pass through ColorValue in both the value and the default, so they are compared in the
  // same form they are read back in.
  auto color = [&](const char* name, uint32_t value, uint32_t fallback) {
    bag.WriteProperty(name, ColorValue(value), ColorValue(fallback));
  };
  bag.WriteProperty("CollapseIcon", com::ToVariant(m_collapseIcon), com::Nothing());
  color("TopRightBColor", m_topRightBColor, 0xFFFFFF);
  color("TopRightAColor", m_topRightAColor, 0x808080);
  color("TopLeftBColor", m_topLeftBColor, 0x8000000F);
  color("TopLeftAColor", m_topLeftAColor, 0xD9DFE3);
  color("BackColor", BackColor(), 0xFFFFFF);
  color("BorderColor", m_borderColor, 0x808080);
  color("BorderRoundColor", m_borderRoundColor, 0);
  bag.WriteProperty("AutoColorRoundBorder", m_autoColorRoundBorder, true);
  bag.WriteProperty("BorderStyle", m_borderStyle, int32_t{pbNone});
  bag.WriteProperty("CurrentX", Surface().CurrentX(), 0.0);
  bag.WriteProperty("CurrentY", Surface().CurrentY(), 0.0);
  WriteFont(bag, "CaptionFont", m_captionFont);
  color("CaptionFontColor", m_captionFontColor, 0);
  bag.WriteProperty("Caption", m_caption, "");
  bag.WriteProperty("CaptionIcon", com::ToVariant(m_captionIcon), com::Nothing());
  bag.WriteProperty("BackgroundImage", com::ToVariant(m_backgroundImage), com::Nothing());
  bag.WriteProperty("CaptionStyle", m_captionStyle, int32_t{pbHozLines});
  bag.WriteProperty("CaptionBorder", m_captionBorder, int32_t{pbNone});
  bag.WriteProperty("Enabled", m_enabled, true);
  bag.WriteProperty("Expandiert", m_expandiert, true);
  bag.WriteProperty("Expandierbar", m_expandierbar, false);
  bag.WriteProperty("CaptionAlign", m_captionAlign, int32_t{DT_LEFT});
  bag.WriteProperty("PlaySound", m_playSound, true);
  bag.WriteProperty("HeightExpanded", m_heightExpanded, 0);
  bag.WriteProperty("ShowBullet", m_showBullet, false);
  color("CaptionFontHoverColor", m_captionFontHoverColor, 0x404040);
  bag.WriteProperty("CaptionHoverMode", m_captionHoverMode, int32_t{OnlyColor});
  color("CaptionIconShadow", m_captionIconShadow, 0xC0C0C0);
  bag.WriteProperty("CaptionHeight", m_captionHeight, int16_t{4});
  bag.WriteProperty("IconTop", m_iconTop, 2);
  bag.WriteProperty("CaptionTop", m_captionTop, 0);
  bag.WriteProperty("CaptionY", m_captionY, 0);
  bag.WriteProperty("IconLeft", m_iconLeft, 0);
  bag.WriteProperty("ShadowWide", m_shadowWide, 2);
}

}  // namespace kvctl2
