/*
 * Draws a selection marker as two red rectangle outlines whose edges lie 15 twips apart.
 * SetPosition computes every rectangle from the selected cell area and stores them, and
 * PlaceShapes moves the outlines there. Resize does the same while the full-selection flag is set,
 * and lets Row or Col of -1 follow the control's height or width. Timer shows, hides and starts
 * both outlines together. Each tick calls Blink, which swaps the horizontal extents of the two
 * outlines and keeps their vertical ones.
 */
#include "display/SprSel.h"

#include <limits>

#include "com/ControlFactory.h"
#include "forms/Timer.h"
#include "forms/controls/Shape.h"

namespace kvctl2 {

namespace {

com::ControlRegistration<SprSel> registeredSprSel{"Kvctl2.SprSel", "SprSel"};

// Every derived size adds one or two of these gaps on each side of the given area.
constexpr int32_t kGap = 15;  // twips between the two outlines

// A sum or difference in 32-bit arithmetic; raises the overflow error 6
// when it does not fit.
int32_t Checked32(int64_t value) {
  // Error 6 is raised through the runtime, so callers see the same overflow error as other
  // arithmetic in the control.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) rt::Raise(6);
  return static_cast<int32_t>(value);
}

std::shared_ptr<forms::Shape> Outline(int32_t left, int32_t top) {
  auto shape = std::make_shared<forms::Shape>();
  shape->SetBorderColor(0xFF);
  shape->Move(left, top, 855, 255);
  return shape;
}

}  // namespace

SprSel::SprSel() {
  SetBackStyle(0);
  m_inner = Outline(0, 0);
  m_outer = Outline(kGap, kGap);
  m_timer = std::make_shared<forms::Timer>();
  m_timer->SetEnabled(false);
  m_timer->SetInterval(200);
  AddConstituent(m_inner, "Shp", 0);
  AddConstituent(m_outer, "Shp", 1);
  AddConstituent(m_timer, "Tmr");
  // Each tick of the 200 ms timer swaps the outlines once. Nothing ticks until Timer(true) enables
  // it.
  m_timer->Events().Connect("Timer", [this](com::Args&) { Blink(); });
  DefineMembers();
}

void SprSel::DefineMembers() {
  DefineProperty(
      "NixShow", [this] { return rt::Variant(NixShow); }, [this](const rt::Variant& v) { NixShow = v.ToBool(); },
      0x40030000);
  DefineProperty(
      "Col", [this] { return rt::Variant(Col); }, [this](const rt::Variant& v) { Col = v.ToLong(); }, 0x40030001);
  DefineProperty(
      "Col2", [this] { return rt::Variant(Col2); }, [this](const rt::Variant& v) { Col2 = v.ToLong(); }, 0x40030002);
  DefineProperty(
      "Row", [this] { return rt::Variant(Row); }, [this](const rt::Variant& v) { Row = v.ToLong(); }, 0x40030003);
  DefineProperty(
      "Row2", [this] { return rt::Variant(Row2); }, [this](const rt::Variant& v) { Row2 = v.ToLong(); }, 0x40030004);
  DefineProperty(
      "iSheet", [this] { return rt::Variant(iSheet); }, [this](const rt::Variant& v) { iSheet = v.ToInteger(); },
      0x40030005);
  DefineProperty(
      "BackColor", [this] { return rt::Variant(BackColorValue()); },
      [this](const rt::Variant& v) { SetBackColorValue(v.ToLong()); }, PropertyId(0x01));
  DefineProperty(
      "Color", [this] { return rt::Variant(Color()); }, [this](const rt::Variant& v) { SetColor(v.ToLong()); },
      PropertyId(0x00));
  DefineMethod(
      "Timer",
      [this](com::Args& args) {
        Timer(com::RequiredArg(args, 0).ToBool());
        return rt::Variant();
      },
      MethodId(0x02));
  DefineMethod(
      "SetPosition",
      [this](com::Args& args) {
        SetPosition(com::RequiredArg(args, 0).ToLong(), com::RequiredArg(args, 1).ToLong(),
                    com::RequiredArg(args, 2).ToLong(), com::RequiredArg(args, 3).ToLong(),
                    com::RequiredArg(args, 4).ToBool());
        return rt::Variant();
      },
      MethodId(0x03));
}

int32_t SprSel::BackColorValue() const { return ColorValue(m_inner->FillColor()); }

// The value -1 makes the fill transparent and keeps the last fill colour. Any other value becomes
// a solid fill in that colour.
void SprSel::SetBackColorValue(int32_t color) {
  if (color == -1) {
    m_inner->SetFillStyle(1);
    return;
  }
  m_inner->SetFillColor(static_cast<uint32_t>(color));
  m_inner->SetFillStyle(0);
}

int32_t SprSel::Color() const { return ColorValue(m_inner->BorderColor()); }

// Setting the border colour also clears any fill that BackColor set.
void SprSel::SetColor(int32_t color) {
  m_inner->SetFillStyle(1);
  m_inner->SetBorderColor(static_cast<uint32_t>(color));
  m_outer->SetBorderColor(static_cast<uint32_t>(color));
}

// The outlines are visible only while the timer runs, so Timer(false) hides the marker completely.
void SprSel::Timer(bool yn) {
  m_timer->SetEnabled(yn);
  m_inner->SetVisible(yn);
  m_outer->SetVisible(yn);
}

// Every value is computed and checked before any field is written, so an overflow raises error 6
// and keeps the old geometry. For example, (300, 300, 1200, 450) gives an outer corner of (285,
// 285), an inner size of 1230 x 480 and an outer size of 1260 x 510.
void SprSel::SetPosition(int32_t l, int32_t t, int32_t lW, int32_t lH, bool bIsFullSel) {
  const int32_t outerLeft = Checked32(int64_t{l} - kGap);
  const int32_t outerTop = Checked32(int64_t{t} - kGap);
  const int32_t innerHeight = Checked32(int64_t{lH} + 2 * kGap);
  const int32_t innerWidth = Checked32(int64_t{lW} + 2 * kGap);
  const int32_t outerWidth = Checked32(int64_t{lW} + 4 * kGap);
  // The outer height is not stored: PlaceShapes derives it again, and this check ensures that sum
  // cannot overflow there.
  Checked32(int64_t{innerHeight} + 2 * kGap);  // the outer height
  m_innerLeft = l;
  m_outerLeft = outerLeft;
  m_innerTop = t;
  m_outerTop = outerTop;
  m_innerHeight = innerHeight;
  m_innerWidth = innerWidth;
  m_outerWidth = outerWidth;
  m_fullSelection = bIsFullSel;
  PlaceShapes();
  NixShow = false;
}

void SprSel::PlaceShapes() {
  m_inner->Move(m_innerLeft, m_innerTop, m_innerWidth, m_innerHeight);
  m_outer->Move(m_outerLeft, m_outerTop, m_outerWidth, m_innerHeight + 2 * kGap);
}

// The outline registered under the new phase index takes the inner left and width, and the other
// outline takes the outer ones. Each keeps its own top and height.
void SprSel::Blink() {
  m_phase = m_phase == 0 ? 1 : 0;
  forms::Shape& now = Shp(m_phase);
  forms::Shape& other = Shp(m_phase == 0 ? 1 : 0);
  now.Move(m_innerLeft, now.Top(), m_innerWidth, now.Height());
  other.Move(m_outerLeft, other.Top(), m_outerWidth, other.Height());
}

void SprSel::Resize() {
  if (!m_fullSelection) return;
  // A Row or Col of -1 makes that dimension span the whole control plus the gaps.
  if (Row == -1) m_innerHeight = Height() + 2 * kGap;
  if (Col == -1) {
    m_innerWidth = Width() + 2 * kGap;
    m_outerWidth = Width() + 4 * kGap;
  }
  PlaceShapes();
}

// The bag is not read. The stored geometry goes back to the design sizes, and the outlines move
// only when SetPosition or a full-selection Resize next calls PlaceShapes.
void SprSel::ReadProperties(const com::PropertyBag& /*bag*/) {
  // The design places of the outlines.
  m_innerLeft = m_innerTop = 15;
  m_innerWidth = 855;
  m_outerWidth = 885;
  m_innerHeight = 255;
}

}  // namespace kvctl2
