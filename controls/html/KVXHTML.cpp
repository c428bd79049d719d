/*
 * Hosts an HTML view as a composite control: a viewport picture box, a hidden page picture box,
 * two panels that each hold a scroll bar, a hyperlink-click timer and a command button placed off
 * screen. Setting Text wraps and normalises the source, then LoadDocument resets the pictures and
 * measures and ParseText builds mDoc from mText, after which Refresh draws it. RenderPage passes
 * the page renderer a snapshot from Settings() and this control, through which images are
 * requested by raising LoadImage. A text set while m_passDepth is above zero is only marked
 * pending. ReadProperties and WriteProperties use the same default for each property.
 */
#include "html/KVXHTML.h"

#include <algorithm>

#include "com/ControlFactory.h"
#include "forms/CommandButton.h"
#include "forms/PictureBox.h"
#include "forms/Timer.h"
#include "forms/controls/ScrollBar.h"
#include "html/HtmlSource.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "services/clsSubClass.h"

namespace kvctl2 {

namespace {

// Registers KVXHTML with the control factory under the two names shown, when this file's statics
// are initialised.
const com::ControlRegistration<KVXHTML> registeredKVXHTML{"Kvctl2.KVXHTML", "KVXHTML"};

// The default BackColor on both the read and the write side of the property bag.
constexpr uint32_t kButtonFace = 0x8000000F;
// The font name a bag without one gives.
constexpr const char* kReadFontName = "MS Sans Serif";
// The interval of the hyperlink-click timer in milliseconds; the timer is created disabled.
constexpr int32_t kLinkTimerMs = 100;
// The width and height each scroll bar is first moved to.
constexpr int32_t kBarTwips = 255;
// The small change of both scroll bars.
constexpr int16_t kBarSmallChange = 10;

// Colours travel through the property bag and the property interface as signed 32-bit Variants;
// ToColor casts back, so a value such as kButtonFace returns with the same bits.
rt::Variant Color(uint32_t color) { return rt::Variant(static_cast<int32_t>(color)); }
uint32_t ToColor(const rt::Variant& v) { return static_cast<uint32_t>(v.ToLong()); }

// The common base for the viewport, the page box and both scroll panels: no border, pixel scale,
// and no tab stop.
std::shared_ptr<forms::PictureBox> PlainBox() {
  auto box = std::make_shared<forms::PictureBox>();
  box->SetBorderStyle(0);
  box->Surface().SetScaleMode(gdi::vbPixels);
  box->SetTabStop(false);
  return box;
}

}  // namespace

// CreateConstituents must run first, because SetEnabled and ConnectConstituentEvents below use the
// constituent members.
KVXHTML::KVXHTML() {
  CreateConstituents();
  // Initialize: the member values of a new instance.
  mSubClass = std::make_unique<clsSubClass>();
  // The subclass callback captures this, which is why the destructor resets mSubClass before
  // anything else.
  mSubClass->NewMessage = [this](int32_t hWnd, int32_t& uMsg, win::WPARAM& wParam, win::LPARAM& lParam, bool& cancel) {
    mSubClass_NewMessage(hWnd, uMsg, wParam, lParam, cancel);
  };
  mDoc.PageColor = mBackColor;
  UserControl::SetBackColor(mBackColor);
  // A new instance starts disabled; ReadProperties later sets Enabled from the bag, where the
  // default is true.
  SetEnabled(false);
  // The event names are declared before any handler can raise them.
  DeclareEvents({"Click", "DblClick", "HyperlinkClick", "LoadImage", "MouseDown", "MouseMove", "MouseUp"});
  DefineMembers();
  ConnectConstituentEvents();
}

KVXHTML::~KVXHTML() {
  // The subclassing goes before the windows do; no event reaches a
  // half-destroyed control.
  mSubClass.reset();
  // Every connected handler captures this, so each constituent's handlers are dropped before the
  // members go away.
  for (const com::ControlPtr& c : Constituents()) c->Events().DisconnectAll();
  // The scroll bars belong to the panels, not to the control, so the panels' own constituents are
  // disconnected as well.
  for (const auto& pan : {panV, panH}) {
    for (const com::ControlPtr& c : pan->Constituents()) c->Events().DisconnectAll();
  }
}

void KVXHTML::CreateConstituents() {
  picViewPort = PlainBox();
  // The viewport is the only box whose tab stop is turned back on, so it can take focus and
  // receive KeyDown.
  picViewPort->SetTabStop(true);
  picHTML = PlainBox();
  picHTML->SetVisible(false);
  panV = PlainBox();
  panH = PlainBox();
  auto vertical = std::make_shared<forms::VScrollBar>();
  auto horizontal = std::make_shared<forms::HScrollBar>();
  vertical->SetSmallChange(kBarSmallChange);
  horizontal->SetSmallChange(kBarSmallChange);
  vertical->Move(0, 0, kBarTwips, kBarTwips);
  horizontal->Move(0, 0, kBarTwips, kBarTwips);
  vscScroll = vertical;
  hscScroll = horizontal;
  // Each bar is added to its panel, so showing or hiding a panel shows or hides its bar.
  panV->AddConstituent(vscScroll, "vscScroll");
  panH->AddConstituent(hscScroll, "hscScroll");
  panV->SetVisible(false);
  panH->SetVisible(false);
  panV->SetTag("-1");
  panH->SetTag("-1");
  tmrHyperlinkClick = std::make_shared<forms::Timer>();
  tmrHyperlinkClick->SetEnabled(false);
  tmrHyperlinkClick->SetInterval(kLinkTimerMs);
  FocusWeg = std::make_shared<forms::CommandButton>();
  FocusWeg->Move(-240, 0, 120, 120);  // outside the visible area
  // The first constituent lies on top.
  AddConstituent(FocusWeg, "FocusWeg");
  // The order that follows sets the stacking: FocusWeg on top, then the viewport, the panels and
  // the hidden page box.
  AddConstituent(picViewPort, "picViewPort");
  AddConstituent(panV, "panV");
  AddConstituent(panH, "panH");
  AddConstituent(picHTML, "picHTML");
  AddConstituent(tmrHyperlinkClick, "tmrHyperlinkClick");
}

void KVXHTML::ConnectConstituentEvents() {
  tmrHyperlinkClick->Events().Connect("Timer", [this](com::Args&) { tmrHyperlinkClick_Timer(); });
  picViewPort->Events().Connect("Paint", [this](com::Args&) { picViewPort_Paint(); });
  // The first two event arguments are read as integers; OptionalArg is used, so missing arguments
  // do not stop the call.
  picViewPort->Events().Connect("KeyDown", [this](com::Args& args) {
    picViewPort_KeyDown(com::OptionalArg(args, 0).ToInteger(), com::OptionalArg(args, 1).ToInteger());
  });
  // Builds an adapter for a member mouse handler: two integer arguments followed by two float
  // coordinates read from the event's arguments.
  auto mouse = [this](void (KVXHTML::*handler)(int16_t, int16_t, float, float)) {
    return [this, handler](com::Args& args) {
      (this->*handler)(com::OptionalArg(args, 0).ToInteger(), com::OptionalArg(args, 1).ToInteger(),
                       static_cast<float>(com::OptionalArg(args, 2).ToDouble()),
                       static_cast<float>(com::OptionalArg(args, 3).ToDouble()));
    };
  };
  picViewPort->Events().Connect("MouseMove", mouse(&KVXHTML::picViewPort_MouseMove));
  picViewPort->Events().Connect("MouseDown", mouse(&KVXHTML::picViewPort_MouseDown));
  picViewPort->Events().Connect("MouseUp", mouse(&KVXHTML::picViewPort_MouseUp));
  // A click on the viewport is raised again as the control's own Click.
  picViewPort->Events().Connect("Click", [this](com::Args&) { Raise("Click"); });
  // One loop wires both bars; the captured flag tells ScrollBarChanged which bar moved, and Change
  // and Scroll share that handler.
  for (const bool vertical : {true, false}) {
    const com::ControlPtr& bar = vertical ? vscScroll : hscScroll;
    auto changed = [this, vertical](com::Args&) { ScrollBarChanged(vertical); };
    bar->Events().Connect("Change", changed);
    bar->Events().Connect("Scroll", changed);
    bar->Events().Connect("GotFocus", [this](com::Args&) { ScrollBarGotFocus(); });
  }
}

void KVXHTML::OnSited() {
  // The base call comes first because the viewport has no window handle to subclass until then.
  com::UserControl::OnSited();  // the constituents get their windows
  mSubClass->SubClassHwnd(win::ToInt(picViewPort->hWnd()), true);
}

// Each entry binds a name to getter and setter lambdas and a dispatch id; JumpToName is the only
// entry defined without an id.
void KVXHTML::DefineMembers() {
  DefineProperty(
      "RawText", [this] { return rt::Variant(RawText()); }, [this](const rt::Variant& v) { SetRawText(v.ToString()); },
      0x6803001B);
  // Caption's getter captures nothing, so it reads no instance state.
  DefineReadOnly(
      "Caption", [] { return rt::Variant(Caption()); }, 0x6803001A);
  DefineProperty(
      "DefaultFontName", [this] { return rt::Variant(mDefaultFontName); },
      [this](const rt::Variant& v) { SetDefaultFontName(v.ToString()); }, 0x68030019);
  DefineProperty(
      "DefaultFontSize", [this] { return rt::Variant(static_cast<double>(mDefaultFontSize)); },
      [this](const rt::Variant& v) { SetDefaultFontSize(static_cast<float>(v.ToDouble())); }, 0x68030018);
  DefineProperty(
      "BackColor", [this] { return Color(mBackColor); }, [this](const rt::Variant& v) { SetBackColor(ToColor(v)); },
      0x68030017);
  DefineProperty(
      "Appearance", [this] { return rt::Variant(static_cast<int16_t>(mAppearance)); },
      [this](const rt::Variant& v) { SetAppearance(static_cast<htmlAppearance>(v.ToInteger())); }, 0x68030016);
  DefineProperty(
      "BorderStyle", [this] { return rt::Variant(static_cast<int16_t>(mBorderStyle)); },
      [this](const rt::Variant& v) { SetBorderStyle(static_cast<htmlBorder>(v.ToInteger())); }, 0x68030015);
  DefineProperty(
      "EnableTooltips", [this] { return rt::Variant(mEnableTooltips); },
      [this](const rt::Variant& v) { SetEnableTooltips(v.ToBool()); }, 0x68030014);
  DefineProperty(
      "Text", [this] { return rt::Variant(mText); }, [this](const rt::Variant& v) { SetText(v.ToString()); },
      0x68030013);
  DefineProperty(
      "EnableScroll", [this] { return rt::Variant(static_cast<int16_t>(mEnableScroll)); },
      [this](const rt::Variant& v) { SetEnableScroll(static_cast<htmScrollBars>(v.ToInteger())); }, 0x68030012);
  DefineProperty(
      "EnableAnchors", [this] { return rt::Variant(mEnableAnchors); },
      [this](const rt::Variant& v) { SetEnableAnchors(v.ToBool()); }, 0x68030011);
  DefineReadOnly(
      "DocumentTitle", [this] { return rt::Variant(DocumentTitle()); }, 0x68030010);
  DefineProperty(
      "UnderlineLinks", [this] { return rt::Variant(mUnderlineLinks); },
      [this](const rt::Variant& v) { SetUnderlineLinks(v.ToBool()); }, 0x6803000F);
  DefineProperty(
      "DefaultPadding", [this] { return rt::Variant(mDefaultPadding); },
      [this](const rt::Variant& v) { SetDefaultPadding(v.ToInteger()); }, 0x6803000E);
  DefineProperty(
      "DefaultSpacing", [this] { return rt::Variant(mDefaultSpacing); },
      [this](const rt::Variant& v) { SetDefaultSpacing(v.ToInteger()); }, 0x6803000D);
  DefineObject<com::StdPicture>(
      "BackgroundImage", [this] { return BackgroundImage(); },
      [this](com::StdPicturePtr v) { SetBackgroundImage(std::move(v)); }, 0x6803000C);
  DefineProperty(
      "Gradient", [this] { return rt::Variant(mGradient); }, [this](const rt::Variant& v) { SetGradient(v.ToBool()); },
      0x6803000B);
  DefineProperty(
      "GradientAngle", [this] { return rt::Variant(static_cast<double>(mGradientAngle)); },
      [this](const rt::Variant& v) { SetGradientAngle(static_cast<float>(v.ToDouble())); }, 0x6803000A);
  DefineProperty(
      "BackColor2", [this] { return Color(mBackColor2); }, [this](const rt::Variant& v) { SetBackColor2(ToColor(v)); },
      0x68030009);
  DefineProperty(
      "DefaultTextColor", [this] { return Color(mDefaultTextColor); },
      [this](const rt::Variant& v) { SetDefaultTextColor(ToColor(v)); }, 0x68030008);
  DefineProperty(
      "LinkColor", [this] { return Color(mLinkColor); }, [this](const rt::Variant& v) { SetLinkColor(ToColor(v)); },
      0x68030007);
  DefineProperty(
      "LinkHoverColor", [this] { return Color(mLinkHoverColor); },
      [this](const rt::Variant& v) { SetLinkHoverColor(ToColor(v)); }, 0x68030006);
  DefineMethod(
      "Refresh",
      [this](com::Args& args) {
        const rt::Variant& paintOnly = com::OptionalArg(args, 0);
        // Called without an argument, Refresh behaves as Refresh(true).
        Refresh(paintOnly.IsEmpty() ? true : paintOnly.ToBool());
        return rt::Variant();
      },
      0x60030032);
  DefineMethod("JumpToName",
               [this](com::Args& args) { return rt::Variant(JumpToName(com::RequiredArg(args, 0).ToString())); });
  DefineMethod(
      "mstrTagID", [](com::Args& args) { return rt::Variant(mstrTagID(com::RequiredArg(args, 0).ToString())); },
      0x60030035);
  DefineMethod(
      "mintExtractTagAttributes",
      [this](com::Args& args) { return rt::Variant(mintExtractTagAttributes(com::RequiredArg(args, 0).ToString())); },
      0x60030036);
  DefineMethod(
      "mBuildHierarchy",
      [this](com::Args&) {
        mBuildHierarchy();
        return rt::Variant();
      },
      0x60030043);
  DefineProperty(
      "HoverEnabled", [this] { return rt::Variant(mHoverEnabled); },
      [this](const rt::Variant& v) { SetHoverEnabled(v.ToBool()); }, 0x68030005);
  DefineProperty(
      "Enabled", [this] { return rt::Variant(mEnabled); }, [this](const rt::Variant& v) { SetEnabled(v.ToBool()); },
      0x68030004);
  DefineProperty(
      "PageMover", [this] { return rt::Variant(mPageMover); },
      [this](const rt::Variant& v) { SetPageMover(v.ToBool()); }, 0x68030003);
  DefineProperty(
      "FreezeUpdates", [this] { return rt::Variant(mFreezeUpdates); },
      [this](const rt::Variant& v) { SetFreezeUpdates(v.ToBool()); }, 0x68030002);
  DefineReadOnly(
      "hWnd", [this] { return rt::Variant(win::ToInt(hWnd())); }, 0x68030001);
  DefineReadOnly(
      "hDC", [this] { return rt::Variant(gdi::ToInt(hDC())); }, 0x68030000);
}

// ---- Text ----

void KVXHTML::SetText(std::string_view value) {
  // Wrapping comes before normalising, so the added wrapper tags pass through normalisation too.
  // mText keeps the result, which is what Text reads back: "Hi" comes back with both HTML and BODY
  // wrappers added.
  mText = html::NormaliseSource(html::WrapSource(value));
  // The change is reported before the pending check, so it is reported even when loading is
  // deferred.
  PropertyChanged("Text");
  // Inside a pass (a LoadImage handler) the document stays until the pass
  // has ended; the new one is loaded then.
  if (m_passDepth > 0) {
    m_pendingText = true;
    return;
  }
  // A LoadImage handler raised while loading or drawing may drop the host's last reference; this
  // keeps the control alive until SetText returns.
  const std::shared_ptr<com::Dispatch> keep = weak_from_this().lock();
  LoadDocument();
  Refresh(false);
}

void KVXHTML::LoadDocument() {
  // The picture list restarts with a single null entry for each new document.
  mPictures.assign(1, nullptr);
  mDoc.PageColor = mBackColor;
  m_measures.Clear();  // the measures of one document at a time
  ParseText();
}

void KVXHTML::ParseText() {
  html::ParseSettings settings;
  settings.DefaultFontName = mDefaultFontName;
  settings.DefaultFontSize = mDefaultFontSize;
  settings.DefaultTextColor = mDefaultTextColor;
  settings.BackColor = mBackColor;
  settings.EnableAnchors = mEnableAnchors;
  html::ParseDocument(mText, settings, mDoc);
  mDefaultTextColor = settings.DefaultTextColor;  // a TEXT attribute sets the property
  // The hover anchor and link pieces refer to the previous document's elements, so they are
  // cleared once the new one is parsed.
  mHoverAnchor = 0;
  m_linkPieces.clear();
}

std::string KVXHTML::RawText() const { return html::RawTextOf(mText); }

// The inverse of RawText: "a\r\nb" is set as "a<BR>b", and RawText turns that BR back into CR LF
// after the wrappers are stripped.
void KVXHTML::SetRawText(std::string_view value) { SetText(rt::Replace(value, "\r\n", "<BR>")); }

std::string KVXHTML::DocumentTitle() const {
  // Stopping one element short of the end guarantees that i + 1 exists; the element after the
  // first Title is decoded as the title.
  for (size_t i = 0; i + 1 < mDoc.Elements.size(); ++i) {
    if (mDoc.Elements[i].ElementType == htmlElementType::Title) {
      std::string title;
      rt::ResumeNext([&] { title = html::DecodeText(mDoc.Elements[i + 1].Raw); });
      return title;
    }
  }
  // Returned when no Title element is followed by another element.
  return "Unknown";
}

std::string KVXHTML::mstrTagID(std::string_view strTag) { return html::TagName(strTag); }

int16_t KVXHTML::mintExtractTagAttributes(std::string_view strTag) {
  // Fills the member name and value lists, replacing what an earlier call left there; the count is
  // narrowed to 16 bits.
  html::ExtractTagAttributes(strTag, mAttrNames, mAttrValues);
  return static_cast<int16_t>(mAttrNames.size());
}

void KVXHTML::mBuildHierarchy() { mDoc.BuildTree(); }

// ---- Properties ----

void KVXHTML::SetDefaultFontName(std::string value) {
  mDefaultFontName = std::move(value);
  // The font only matters once there is a document, so an empty control is not refreshed.
  if (!mText.empty()) Refresh(false);
}

void KVXHTML::SetDefaultFontSize(float value) {
  mDefaultFontSize = value;
  if (!mText.empty()) Refresh(false);
}

void KVXHTML::SetBackColor(uint32_t color) {
  mBackColor = color;
  UserControl::SetBackColor(color);
  // A BODY with its own BGCOLOR keeps its page colour.
  const bool bodyColor = mDoc.PageColorFromBody || (mDoc.Count() > mDoc.BodyIndex &&
                                                    mDoc.Elements[static_cast<size_t>(mDoc.BodyIndex)].HasBgColor);
  if (!bodyColor) {
    mDoc.PageColor = color;
    picHTML->SetBackColor(color);
    // With no document parsed yet, the page image and the viewport take the colour directly.
    if (mDoc.Count() == 0) {
      m_pageImage.SetColor(color);
      picViewPort->SetBackColor(color);
    }
  }
  // The repaint happens even when the BODY colour wins, since the control's own back colour
  // changed.
  Refresh(true);
}

void KVXHTML::SetAppearance(htmlAppearance value) {
  mAppearance = value;
  Refresh(false);
}

void KVXHTML::SetBorderStyle(htmlBorder value) {
  mBorderStyle = value;
  Refresh(false);
}

void KVXHTML::SetEnableScroll(htmScrollBars value) {
  mEnableScroll = value;
  // Each panel is shown for its own value or for Beide; Keine hides both.
  ShowScrollPanel(true, value == htmScrollBars::Vertikal || value == htmScrollBars::Beide);
  ShowScrollPanel(false, value == htmScrollBars::horizontal || value == htmScrollBars::Beide);
  Refresh(false);
}

void KVXHTML::SetDefaultPadding(int16_t value) {
  mDefaultPadding = value;
  Refresh(false);
}

void KVXHTML::SetDefaultSpacing(int16_t value) {
  mDefaultSpacing = value;
  Refresh(false);
}

void KVXHTML::SetBackgroundImage(com::StdPicturePtr picture) {
  // The picture is set on the control and on the page box; it is moved into the second call only
  // after its last other use.
  SetPicture(picture);
  PropertyChanged("BackgroundImage");
  picHTML->SetPicture(std::move(picture));
  Refresh(true);
}

void KVXHTML::SetGradient(bool value) {
  mGradient = value;
  PropertyChanged("Gradient");
  Refresh(true);
}

void KVXHTML::SetGradientAngle(float value) {
  mGradientAngle = value;
  PropertyChanged("GradientAngle");
  Refresh(true);
}

void KVXHTML::SetBackColor2(uint32_t value) {
  mBackColor2 = value;
  PropertyChanged("BackColor2");
  // The second colour is only used by the gradient, so the page is repainted only while the
  // gradient is on.
  if (mGradient) Refresh(true);
}

void KVXHTML::SetDefaultTextColor(uint32_t value) {
  mDefaultTextColor = value;
  // As with the font, there is nothing to repaint while the text is empty.
  if (!mText.empty()) Refresh(true);
}

void KVXHTML::SetLinkColor(uint32_t value) {
  mLinkColor = value;
  if (!mText.empty()) Refresh(true);
}

void KVXHTML::SetHoverEnabled(bool value) {
  // No refresh follows; the value is only reported as changed.
  mHoverEnabled = value;
  PropertyChanged("HoverEnabled");
}

void KVXHTML::SetEnabled(bool value) {
  mEnabled = value;
  // The viewport is enabled or disabled along with the control, because the viewport is the one
  // that receives the mouse and keyboard.
  com::Control::SetEnabled(value);
  picViewPort->SetEnabled(value);
  PropertyChanged("Enabled");
}

void KVXHTML::SetPageMover(bool value) {
  mPageMover = value;
  PropertyChanged("PageMover");
}

void KVXHTML::SetFreezeUpdates(bool value) {
  mFreezeUpdates = value;
  PropertyChanged("FreezeUpdates");
  // Only unfreezing repaints; freezing simply stops the repaints that follow.
  if (!value) Refresh(true);
}

// ---- The page ----

html::PageSettings KVXHTML::Settings() const {
  // A fresh snapshot for each render, the current viewport size included; the three-way scroll
  // setting becomes true whenever any bar is enabled.
  html::PageSettings s;
  s.DefaultFontName = mDefaultFontName;
  s.DefaultFontSize = mDefaultFontSize;
  s.DefaultPadding = mDefaultPadding;
  s.DefaultSpacing = mDefaultSpacing;
  s.DefaultTextColor = mDefaultTextColor;
  s.LinkColor = mLinkColor;
  s.LinkHoverColor = mLinkHoverColor;
  s.EnableAnchors = mEnableAnchors;
  s.UnderlineLinks = mUnderlineLinks;
  s.EnableScroll = mEnableScroll != htmScrollBars::Keine;
  s.Gradient = mGradient;
  s.GradientAngle = mGradientAngle;
  s.BackColor = mBackColor;
  s.BackColor2 = mBackColor2;
  s.PagePicture = Picture();
  s.HoverAnchor = mHoverAnchor;
  s.ViewportWidth = static_cast<int>(picViewPort->ScaleWidth());
  s.ViewportHeight = static_cast<int>(picViewPort->ScaleHeight());
  return s;
}

void KVXHTML::RenderPage(html::PageCanvas& page) {
  // The size is passed in and out: the renderer starts from the last known page size and the size
  // it reports is kept for the next render.
  html::PageSize size{mPageWidth, mPageHeight};
  html::RenderPage(mDoc, mPictures, page, Settings(), *this, size);
  mPageWidth = size.Width;
  mPageHeight = size.Height;
}

void KVXHTML::LoadImage(std::string& source, com::StdPicturePtr& image) {
  // A missing image is passed as Nothing; the handler can change both arguments.
  com::Args args{source, image ? com::ToVariant(image) : com::Nothing()};
  Raise("LoadImage", args);
  // Both values are read back from the arguments, so the handler's changes reach the caller;
  // Nothing becomes a null image.
  source = args[0].ToString();
  image = com::IsNothing(args[1]) ? nullptr : com::AsObject<com::StdPicture>(args[1]);
}

void KVXHTML::Raise(std::string_view eventName, com::Args& args) {
  // The host's handler may unload the form that holds this control.
  const std::shared_ptr<com::Dispatch> keep = weak_from_this().lock();
  RaiseEvent(eventName, args);
}

void KVXHTML::Raise(std::string_view eventName) {
  com::Args none;
  Raise(eventName, none);
}

// ---- Life cycle ----

void KVXHTML::InitProperties() {
  // Sets the design-time defaults of a newly placed control; members not named here keep the
  // values they were constructed with.
  rt::ResumeNext([this] {
    mGradient = false;
    mGradientAngle = 270;
    mBackColor2 = 255;
    mHoverEnabled = true;
    mPageMover = false;
    mFreezeUpdates = false;
  });
}

void KVXHTML::ReadProperties(const com::PropertyBag& bag) {
  mFreezeUpdates = bag.ReadProperty("FreezeUpdates", false).ToBool();
  mAppearance = static_cast<htmlAppearance>(bag.ReadProperty("Appearance", int16_t{0}).ToInteger());
  mBorderStyle = static_cast<htmlBorder>(bag.ReadProperty("BorderStyle", int16_t{0}).ToInteger());
  mGradient = bag.ReadProperty("Gradient", false).ToBool();
  mGradientAngle = static_cast<float>(bag.ReadProperty("GradientAngle", 270.0).ToDouble());
  mBackColor2 = ToColor(bag.ReadProperty("BackColor2", 255));
  const rt::Variant picture = bag.ReadProperty("BackgroundImage", com::Nothing());
  if (auto image = com::IsNothing(picture) ? nullptr : com::AsObject<com::StdPicture>(picture)) {
    SetPicture(image);
    picHTML->SetPicture(image);
  }
  mDefaultTextColor = ToColor(bag.ReadProperty("DefaultTextColor", 0));
  mLinkColor = ToColor(bag.ReadProperty("LinkColor", Color(0xFF0000)));
  mLinkHoverColor = ToColor(bag.ReadProperty("LinkHoverColor", Color(0x800080)));
  mBackColor = ToColor(bag.ReadProperty("BackColor", Color(kButtonFace)));
  // The page colour follows BackColor right away, and BackColor is read before picHTML takes it
  // below.
  mDoc.PageColor = mBackColor;
  UserControl::SetBackColor(mBackColor);
  // Goes through SetEnabled so the viewport follows the stored state as well.
  SetEnabled(bag.ReadProperty("Enabled", true).ToBool());
  picHTML->SetBackColor(mBackColor);
  mEnableAnchors = bag.ReadProperty("EnableAnchors", false).ToBool();
  mEnableScroll = static_cast<htmScrollBars>(bag.ReadProperty("EnableScroll", int16_t{0}).ToInteger());
  // The panels are shown from the stored scroll setting as in SetEnableScroll, but without a
  // refresh.
  ShowScrollPanel(true, mEnableScroll == htmScrollBars::Vertikal || mEnableScroll == htmScrollBars::Beide);
  ShowScrollPanel(false, mEnableScroll == htmScrollBars::horizontal || mEnableScroll == htmScrollBars::Beide);
  mEnableTooltips = bag.ReadProperty("EnableTooltips", true).ToBool();
  mDefaultFontName = bag.ReadProperty("DefaultFontName", kReadFontName).ToString();
  mDefaultFontSize = static_cast<float>(bag.ReadProperty("DefaultFontSize", 10).ToDouble());
  mUnderlineLinks = bag.ReadProperty("UnderlineLinks", true).ToBool();
  mDefaultPadding = bag.ReadProperty("DefaultPadding", int16_t{4}).ToInteger();
  mDefaultSpacing = bag.ReadProperty("DefaultSpacing", int16_t{4}).ToInteger();
  mHoverEnabled = bag.ReadProperty("HoverEnabled", true).ToBool();
  mPageMover = bag.ReadProperty("PageMover", false).ToBool();
  // Stored as saved, without parsing: the document is built when shown.
  mText = bag.ReadProperty("Text", Ambient().DisplayName).ToString();
}

void KVXHTML::WriteProperties(com::PropertyBag& bag) {
  // Each value is written with the default that ReadProperties uses: a
  // value equal to it is left out and reads back the same. (Written
  // without defaults, False and 0 would count as "empty" and be lost,
  // reading back as True where the read default is True.)
  bag.WriteProperty("Appearance", static_cast<int16_t>(mAppearance), int16_t{0});
  bag.WriteProperty("BorderStyle", static_cast<int16_t>(mBorderStyle), int16_t{0});
  bag.WriteProperty("BackColor", Color(mBackColor), Color(kButtonFace));
  bag.WriteProperty("EnableAnchors", mEnableAnchors, false);
  bag.WriteProperty("EnableScroll", static_cast<int16_t>(mEnableScroll), int16_t{0});
  bag.WriteProperty("EnableTooltips", mEnableTooltips, true);
  bag.WriteProperty("DefaultFontName", mDefaultFontName, kReadFontName);
  bag.WriteProperty("DefaultFontSize", static_cast<double>(mDefaultFontSize), 10.0);
  bag.WriteProperty("UnderlineLinks", mUnderlineLinks, true);
  bag.WriteProperty("DefaultPadding", mDefaultPadding, int16_t{4});
  bag.WriteProperty("DefaultSpacing", mDefaultSpacing, int16_t{4});
  bag.WriteProperty("Gradient", mGradient, false);
  bag.WriteProperty("GradientAngle", static_cast<double>(mGradientAngle), 270.0);
  bag.WriteProperty("BackColor2", Color(mBackColor2), Color(255));
  // The Text default is the ambient display name, so a control whose text equals its name writes
  // no Text at all.
  bag.WriteProperty("Text", mText, Ambient().DisplayName);
  // An absent picture is written as Nothing, which equals the default and so is left out.
  bag.WriteProperty("BackgroundImage", Picture() ? com::ToVariant(Picture()) : com::Nothing(), com::Nothing());
  bag.WriteProperty("DefaultTextColor", Color(mDefaultTextColor), Color(0));
  bag.WriteProperty("LinkColor", Color(mLinkColor), Color(0xFF0000));
  bag.WriteProperty("LinkHoverColor", Color(mLinkHoverColor), Color(0x800080));
  bag.WriteProperty("HoverEnabled", mHoverEnabled, true);
  bag.WriteProperty("Enabled", mEnabled, true);
  bag.WriteProperty("PageMover", mPageMover, false);
  bag.WriteProperty("FreezeUpdates", mFreezeUpdates, false);
}

void KVXHTML::Show() {
  // Outside user mode the viewport takes no input and its window is not subclassed.
  if (!Ambient().UserMode) {
    picViewPort->SetEnabled(false);
    mSubClass->SubClassHwnd(win::ToInt(picViewPort->hWnd()), false);
  }
  // Loads the stored text; normalising text that already has its wrappers adds no new ones, since
  // WrapSource only adds a wrapper when its tag is missing.
  SetText(mText);
}

void KVXHTML::Terminate() {
  // Stops the timer and forgets the pending link before the subclassing is removed, so no click is
  // handled after termination.
  tmrHyperlinkClick->SetEnabled(false);
  mClickHref.clear();
  mSubClass->SubClassHwnd(win::ToInt(picViewPort->hWnd()), false);
}

}  // namespace kvctl2
