/*
 * Implements the common base of the text controls. The constructor publishes Caption, ForeColor,
 * BackColor, Font and Click and gives the control its own font. Every setter invalidates, and a
 * change of caption or font also calls OnTextChanged first so a derived control can update its
 * layout. ReadProperties and WriteProperties persist the colours against the defaults given to the
 * constructor. A font read from the bag marks the control as designed, so OnSited leaves it alone.
 */
#include "forms/StandardControl.h"

#include "forms/Form.h"

namespace forms {

StandardControl::StandardControl(uint32_t foreColor, uint32_t backColor)
    : m_font([this] {
        OnTextChanged();
        Invalidate();
      }),
      m_foreColor(foreColor),
      m_backColor(backColor),
      m_defaultForeColor(foreColor),
      m_defaultBackColor(backColor) {
  DefineProperty(
      "Caption", [this] { return rt::Variant(m_caption); }, [this](const rt::Variant& v) { SetCaption(v.ToString()); });
  DefineProperty(
      "ForeColor", [this] { return rt::Variant(static_cast<int32_t>(m_foreColor)); },
      [this](const rt::Variant& v) { SetForeColor(static_cast<uint32_t>(v.ToLong())); });
  DefineProperty(
      "BackColor", [this] { return rt::Variant(static_cast<int32_t>(m_backColor)); },
      [this](const rt::Variant& v) { SetBackColor(static_cast<uint32_t>(v.ToLong())); });
  DefineObject<com::StdFont>(
      "Font", [this] { return Font(); }, [this](com::StdFontPtr v) { SetFont(std::move(v)); });
  DefineMethod("Click", [this](com::Args&) {
    Click();
    return rt::Variant();
  });
  SetFont(com::StdFont::Create());
}

void StandardControl::OnSited() {
  // A new control takes a copy of its container's font; one whose design
  // data named a font keeps it when it is sited again (placed in a
  // control that contains it).
  if (Container() && !m_designFont) {
    // With no ambient font the control keeps the one it has.
    if (auto font = Container()->Ambient().Font) SetFont(font->Clone());
  }
}

void StandardControl::SetCaption(std::string caption) {
  m_caption = std::move(caption);
  OnTextChanged();
  Invalidate();
}

void StandardControl::SetFont(com::StdFontPtr font) { m_font.Set(std::move(font)); }

void StandardControl::SetForeColor(uint32_t color) {
  m_foreColor = color;
  Invalidate();
}

void StandardControl::SetBackColor(uint32_t color) {
  m_backColor = color;
  Invalidate();
}

void StandardControl::GotFocus() {
  Invalidate();
  com::Control::GotFocus();
}

void StandardControl::LostFocus() {
  Invalidate();
  com::Control::LostFocus();
}

void StandardControl::Click() {
  if (Enabled()) RaiseEvent("Click");
}

bool StandardControl::OnAccessKey(char32_t letter) {
  // Zero never matches; false leaves the key to other controls.
  if (letter == 0 || AccessKeyOf(m_caption) != letter) return false;
  auto* form = dynamic_cast<Form*>(Container());
  // A focusable control is given the focus before Click, so its Click handler already sees it
  // focused.
  if (CanFocus()) {
    if (form) form->SetFocusTo(*this);
    Click();
  } else if (form) {
    form->FocusAfter(*this);
  }
  return true;
}

void StandardControl::ReadProperties(const com::PropertyBag& bag) {
  // Missing colours read back as the constructor's defaults, not the current values.
  m_foreColor = static_cast<uint32_t>(bag.ReadProperty("ForeColor", static_cast<int32_t>(m_defaultForeColor)).ToLong());
  m_backColor = static_cast<uint32_t>(bag.ReadProperty("BackColor", static_cast<int32_t>(m_defaultBackColor)).ToLong());
  if (auto font = com::AsObject<com::StdFont>(bag.ReadProperty("Font", com::Nothing()))) {
    SetFont(font);
    m_designFont = true;
  }
  // Read last, so OnTextChanged runs with the font already in place; a missing Caption keeps the
  // current one.
  SetCaption(bag.ReadProperty("Caption", m_caption).ToString());
}

void StandardControl::WriteProperties(com::PropertyBag& bag) {
  bag.WriteProperty("Caption", m_caption, "");
  bag.WriteProperty("ForeColor", static_cast<int32_t>(m_foreColor), static_cast<int32_t>(m_defaultForeColor));
  bag.WriteProperty("BackColor", static_cast<int32_t>(m_backColor), static_cast<int32_t>(m_defaultBackColor));
  // A clone, so the bag holds its own font object.
  bag.WriteProperty("Font", com::ToVariant(Font()->Clone()), com::Nothing());
}

}  // namespace forms
