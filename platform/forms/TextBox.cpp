/*
 * Implements the text box on StandardControl, keeping its text in the caption. SetText raises
 * Change only for a real change, and KeyPress and a middle click append to the text. UpdateBar
 * creates, sites, places and ranges the vertical scroll bar; it runs when the box is sited, moved,
 * enabled or disabled, when its text or font change, and when its layout properties change. The
 * box is the bar's container, so the bar's changes repaint it. Draw fills the back colour, draws
 * the sunken border, then the text shifted up by the bar's value and clipped to the text area, and
 * last the bar.
 */
#include "forms/TextBox.h"

#include <algorithm>
#include <optional>
#include <string>

#include "com/ControlFactory.h"
#include "forms/Constants.h"
#include "forms/ControlPainter.h"
#include "forms/controls/ScrollBar.h"
#include "gdi/Gdi.h"
#include "runtime/Strings.h"
#include "win/Clipboard.h"
#include "win/Messages.h"
#include "win/Metrics.h"

namespace forms {

namespace {

com::ControlRegistration<TextBox> registeredTextBox{"VB.TextBox", "TextBox"};

// The sunken border and the gap to the text, in pixels.
constexpr int kBorder = 2;
constexpr int kInset = 3;

}  // namespace

TextBox::TextBox() : StandardControl(0x80000008, 0x80000005) {
  DefineProperty(
      "Text", [this] { return rt::Variant(Text()); }, [this](const rt::Variant& v) { SetText(v.ToString()); });
  DefineProperty(
      "Locked", [this] { return rt::Variant(m_locked); }, [this](const rt::Variant& v) { SetLocked(v.ToBool()); });
  // Read-only to scripts; they change only through ReadProperties or the setters.
  DefineReadOnly("MultiLine", [this] { return rt::Variant(m_multiLine); });
  DefineReadOnly("ScrollBars", [this] { return rt::Variant(m_scrollBars); });
}

TextBox::~TextBox() = default;

void TextBox::SetText(std::string text) {
  // Equal text does nothing, so assigning "abc" to a box holding "abc" raises no Change.
  if (text == Text()) return;
  // SetCaption runs OnTextChanged, which re-ranges the bar before Change is raised.
  SetCaption(std::move(text));
  RaiseEvent("Change");
}

void TextBox::SetMultiLine(bool value) {
  m_multiLine = value;
  UpdateBar();
  Invalidate();
}

void TextBox::SetScrollBars(int16_t value) {
  m_scrollBars = value;
  UpdateBar();
  Invalidate();
}

// A bar left from an earlier style is hidden, not destroyed, so HasBar decides.
ScrollBar* TextBox::VerticalBar() const { return HasBar() ? m_bar.get() : nullptr; }

com::AmbientProperties TextBox::Ambient() const {
  return Container() ? Container()->Ambient() : com::AmbientProperties{};
}

void TextBox::OnSited() {
  StandardControl::OnSited();
  UpdateBar();
}

void TextBox::OnEnabledChanged() { UpdateBar(); }

gdi::RECT TextBox::TextArea() const {
  // E.g. a 100-pixel box with a 17-pixel bar: right = 100 - 3 - 17 = 80; the max with kInset keeps
  // a tiny box's area from inverting.
  const int barWidth = HasBar() ? win::GetSystemMetrics(win::SM_CXVSCROLL) : 0;
  return gdi::RECT{kInset, kInset, std::max(kInset, PixelWidth() - kInset - barWidth),
                   std::max(kInset, PixelHeight() - kInset)};
}

int TextBox::LineCount() const {
  const gdi::RECT area = TextArea();
  // An empty string measures one line's height; at least 1, so the division cannot be by zero.
  const int lineHeight = std::max(1, painter::MeasureText("", Font(), 0, false).cy);
  if (!m_multiLine) return 1;
  // Wrapped height over line height; e.g. 45 pixels of text at 15 per line gives 3.
  return std::max(1, painter::MeasureText(Text(), Font(), std::max(1, area.right - area.left), false).cy / lineHeight);
}

int TextBox::VisibleLines() const {
  const gdi::RECT area = TextArea();
  const int lineHeight = std::max(1, painter::MeasureText("", Font(), 0, false).cy);
  return std::max(1, (area.bottom - area.top) / lineHeight);
}

void TextBox::UpdateBar() {
  // Without a vertical style the bar is kept but hidden.
  if (!HasBar()) {
    if (m_bar) m_bar->SetVisible(false);
    return;
  }
  if (!m_bar) {
    m_bar = std::make_shared<VScrollBar>();
    m_bar->SetTabStop(false);
    m_bar->SetMax(0);
    m_bar->Events().Connect("Change", [this](com::Args&) { Invalidate(); });
    m_bar->Events().Connect("Scroll", [this](com::Args&) { Invalidate(); });
  }
  // Sited once the box is, and again if the bar has no window.
  if (IsSited() && (!m_bar->IsSited() || m_bar->hWnd() == win::kNoWindow)) m_bar->Site(*this, "VScroll", -1);
  const int barWidth = win::GetSystemMetrics(win::SM_CXVSCROLL);
  m_bar->SetVisible(true);
  m_bar->Move(gdi::PixelsToTwipsX(PixelWidth() - kBorder - barWidth), gdi::PixelsToTwipsY(kBorder),
              gdi::PixelsToTwipsX(barWidth), gdi::PixelsToTwipsY(std::max(0, PixelHeight() - 2 * kBorder)));
  const int visible = VisibleLines();
  // Lines beyond the visible ones are the range; e.g. 10 lines with 4 visible give Max 6, so the
  // value, the first line shown, runs 0 to 6. Both values are clamped to 16 bits.
  const int hidden = std::max(0, LineCount() - visible);
  m_bar->SetMax(static_cast<int16_t>(std::min(hidden, 32767)));
  m_bar->SetLargeChange(static_cast<int16_t>(std::clamp(visible, 1, 32767)));
  // Disabled while everything fits, and whenever the box is disabled.
  m_bar->SetEnabled(Enabled() && hidden > 0);
}

void TextBox::KeyPress(int16_t& keyAscii) {
  StandardControl::KeyPress(keyAscii);
  // keyAscii is checked after the base call, so a zero left by it ends the key here.
  if (m_locked || keyAscii == 0) return;
  if (keyAscii == vbKeyBack) {
    if (!Text().empty()) SetText(rt::Left(Text(), rt::Len(Text()) - 1));
  } else if (m_multiLine && keyAscii == vbKeyReturn) {
    SetText(Text() + "\r\n");
  } else if (m_multiLine && keyAscii == 10) {
    SetText(Text() + "\n");
  } else if (keyAscii >= 32 && keyAscii < 256) {
    SetText(Text() + rt::Chr(static_cast<uint8_t>(keyAscii)));
  }
}

bool TextBox::HandleMessage(uint32_t msg, win::WPARAM, win::LPARAM, win::LRESULT& result) {
  // Only middle-button presses are taken; any other message returns false.
  if (msg != win::WM_MBUTTONDOWN && msg != win::WM_MBUTTONDBLCLK) return false;
  result = 0;
  const std::optional<std::string> selection = win::GetPrimarySelection();
  // The click is consumed even when nothing is appended.
  if (m_locked || !Enabled() || !selection) return true;
  std::string added;
  for (size_t i = 0; i < selection->size(); ++i) {
    const char c = (*selection)[i];
    // A single-line box stops at the first break; a multi-line box turns CR, LF or CR LF into CR
    // LF, e.g. "a\nb\r\nc" becomes "a\r\nb\r\nc".
    if (c == '\r' || c == '\n') {
      if (!m_multiLine) break;
      added += "\r\n";
      if (c == '\r' && i + 1 < selection->size() && (*selection)[i + 1] == '\n') ++i;
    } else {
      added += c;
    }
  }
  if (!added.empty()) SetText(Text() + added);
  return true;
}

void TextBox::ReadProperties(const com::PropertyBag& bag) {
  m_locked = bag.ReadProperty("Locked", false).ToBool();
  m_multiLine = bag.ReadProperty("MultiLine", false).ToBool();
  m_scrollBars = bag.ReadProperty("ScrollBars", int16_t{0}).ToInteger();
  // Layout fields are read first, so the UpdateBar run by the base's SetCaption sees them.
  StandardControl::ReadProperties(bag);
  // Text overrides the Caption read by the base; missing, the text stays.
  SetCaption(bag.ReadProperty("Text", Text()).ToString());
  UpdateBar();
}

void TextBox::WriteProperties(com::PropertyBag& bag) {
  StandardControl::WriteProperties(bag);
  // The text is saved as Text, so the base's Caption entry is dropped.
  bag.Remove("Caption");
  bag.WriteProperty("Text", Text(), "");
  bag.WriteProperty("Locked", m_locked, false);
  bag.WriteProperty("MultiLine", m_multiLine, false);
  bag.WriteProperty("ScrollBars", m_scrollBars, int16_t{0});
}

void TextBox::Draw(gdi::HDC hdc, int x, int y) {
  const gdi::RECT rect{x, y, x + PixelWidth(), y + PixelHeight()};
  gdi::OwnedBrush brush(gdi::CreateSolidBrush(gdi::OleTranslateColor(BackColor())));
  gdi::FillRect(hdc, rect, brush.Get());
  painter::DrawSunkenBorder(hdc, rect);
  gdi::RECT text = TextArea();
  gdi::OffsetRect(&text, x, y);
  // A single line is centred vertically; multi-line text wraps at words.
  const uint32_t format = gdi::DT_NOPREFIX | (m_multiLine ? gdi::DT_WORDBREAK : gdi::DT_SINGLELINE | gdi::DT_VCENTER);
  if (HasBar() && m_bar) {
    // The text from the bar's first line on, cut to the area.
    const int saved = gdi::SaveDC(hdc);
    gdi::IntersectClipRect(hdc, text.left, text.top, text.right, text.bottom);
    gdi::RECT scrolled = text;
    const int lineHeight = painter::MeasureText("", Font(), 0, false).cy;
    // The top moves up by the bar's value in lines, e.g. value 2 at 15 per line starts 30 pixels
    // above the area; the clip hides it.
    scrolled.top -= m_bar->Value() * lineHeight;
    // Tall enough for every line, so wrapping is not cut at the area's bottom.
    scrolled.bottom = std::max(scrolled.bottom, scrolled.top + LineCount() * lineHeight);
    painter::DrawText(hdc, Text(), scrolled, format, Font(), ForeColor(), Enabled());
    gdi::RestoreDC(hdc, saved);
    if (m_bar->Visible()) {
      // The bar's position is in twips within the box, converted to pixels and offset by x, y.
      m_bar->Draw(hdc, x + gdi::TwipsToPixelsX(m_bar->Left()), y + gdi::TwipsToPixelsY(m_bar->Top()));
    }
    return;
  }
  painter::DrawText(hdc, Text(), text, format, Font(), ForeColor(), Enabled());
}

}  // namespace forms
