// The HTML view's mouse: the link under the pointer (hand cursor, tooltip,
// hover colour), dragging the page, selecting its text (and the keys that
// select all and copy), jumps to "#" targets, the deferred link
// click and its two ends (a public procedure of the hosting form for "VB:"
// links, HyperlinkClick otherwise), and the viewport's window messages
// that the subclass sees first (double clicks, loss of focus, leaving).
#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/Clipboard.h"
#include "forms/PictureBox.h"
#include "forms/Timer.h"
#include "forms/controls/ScrollBar.h"
#include "html/HtmlCursors.h"
#include "html/KVXHTML.h"
#include "html/ProcedureLink.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "services/clsSubClass.h"
#include "win/Clipboard.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/Messages.h"

namespace kvctl2 {

namespace {

constexpr size_t kMaxHostArguments = 8;
// The left button in the mouse events' button argument.
constexpr int16_t kLeftButton = 1;
const std::string kNoLink = "-1";

}  // namespace

bool KVXHTML::TryScrollPosition(bool vertical, int64_t pixels) {
  // A drag step or a jump outside the page's range is not applied.
  const html::ScrollAxis& axis = vertical ? m_vScroll : m_hScroll;
  if (pixels < 0 || pixels > std::max<int64_t>(axis.Range(), 0)) return false;
  SetScrollPosition(vertical, pixels);
  return true;
}

bool KVXHTML::JumpToName(const std::string& name) {
  // "#" alone names the top of the page.
  if (name.empty()) {
    TryScrollPosition(true, 0);
    return true;
  }
  // Every element with that ID (or NAME) is applied in turn: the last one wins.
  bool found = false;
  for (const HTMLElement& e : mDoc.Elements) {
    if (e.ID != name) continue;
    const int64_t max = m_vScroll.Range();
    TryScrollPosition(true, e.BoxTop > max ? max : e.BoxTop);
    found = true;
  }
  return found;
}

int KVXHTML::HitAnchor(float x, float y, bool click) const {
  const double h = ScrollX(), v = ScrollY();
  auto inside = [&](double left, double top, double right, double bottom) {
    left -= h, right -= h, top -= v, bottom -= v;
    return click ? left <= x && x <= right && top <= y && y <= bottom : left < x && x < right && top < y && y < bottom;
  };
  for (int32_t anchor : mDoc.Anchors) {
    const HTMLElement& a = mDoc.Elements[static_cast<size_t>(anchor)];
    if (!click && a.Href.empty()) continue;
    // A link's text: each of its pieces (one per line it stands on).
    // Anything else (a link around a picture): its box.
    const auto pieces = m_linkPieces.find(anchor);
    if (pieces == m_linkPieces.end()) {
      if (inside(a.BoxLeft, a.BoxTop, a.BoxRight, a.BoxBottom)) return anchor;
      continue;
    }
    for (const html::PageBox& p : pieces->second) {
      if (inside(static_cast<double>(p.Left), static_cast<double>(p.Top), static_cast<double>(p.Right),
                 static_cast<double>(p.Bottom)))
        return anchor;
    }
  }
  return -1;
}

bool KVXHTML::LinkPoint(int anchorIndex, int& x, int& y) const {
  if (anchorIndex < 0 || static_cast<size_t>(anchorIndex) >= mDoc.Anchors.size()) return false;
  const int32_t anchor = mDoc.Anchors[static_cast<size_t>(anchorIndex)];
  const auto pieces = m_linkPieces.find(anchor);
  if (pieces != m_linkPieces.end() && !pieces->second.empty()) {
    const html::PageBox& p = pieces->second.front();
    x = static_cast<int>((p.Left + p.Right) / 2 - ScrollX());
    y = static_cast<int>((p.Top + p.Bottom) / 2 - ScrollY());
    return true;
  }
  const HTMLElement& a = mDoc.Elements[static_cast<size_t>(anchor)];
  if (a.BoxRight <= a.BoxLeft || a.BoxBottom <= a.BoxTop || a.BoxLeft < 0) return false;
  x = (a.BoxLeft + a.BoxRight) / 2 - ScrollX();
  y = (a.BoxTop + a.BoxBottom) / 2 - ScrollY();
  return true;
}

void KVXHTML::HoverRender(int32_t before) {
  // Only the colour of the two links' text changes: their text is drawn
  // again where it is shown, nothing is laid out; the scroll position stays.
  if (before == mHoverAnchor) return;
  m_pageImage.Recolour(before, mLinkColor);
  m_pageImage.Recolour(mHoverAnchor, mLinkHoverColor);
  ShowPage();
}

void KVXHTML::HoverAt(float x, float y) {
  const int hit = mEnableAnchors ? HitAnchor(x, y, false) : -1;
  rt::ResumeNext([&] { SetViewportCursor(hit >= 0 ? "HAND" : nullptr); });
  mOverLink = hit >= 0;
  const int32_t now = hit >= 0 && mHoverEnabled ? hit : 0;
  if (now == mHoverAnchor) return;
  const int32_t before = std::exchange(mHoverAnchor, now);
  rt::ResumeNext([&] { HoverRender(before); });
}

void KVXHTML::picViewPort_MouseMove(int16_t button, int16_t shift, float x, float y) {
  if (!mEnabled) return;
  const std::shared_ptr<com::Dispatch> keep = weak_from_this().lock();
  rt::ResumeNext([&] {
    win::TRACKMOUSEEVENT track;
    track.dwFlags = win::TME_LEAVE;
    track.hwndTrack = picViewPort->hWnd();
    win::_TrackMouseEvent(&track);
  });
  if (m_selecting && (button & kLeftButton) != 0) ExtendSelection(x, y);
  if (mEnableAnchors) {
    const int hit = HitAnchor(x, y, false);
    if (hit >= 0) {
      const HTMLElement& link = mDoc.Elements[static_cast<size_t>(hit)];
      std::string id = link.ID, href = link.Href;
      mOverLink = true;
      rt::ResumeNext([&] { SetViewportCursor("HAND"); });
      if (mEnableTooltips) picViewPort->SetToolTipText(link.Title.empty() ? link.Href : link.Title);
      if (mHoverEnabled) {
        const int32_t before = std::exchange(mHoverAnchor, hit);
        rt::ResumeNext([&] { HoverRender(before); });
      }
      com::Args args{id, href, button, shift, static_cast<double>(x), static_cast<double>(y)};
      Raise("MouseMove", args);
      return;
    }
    picViewPort->SetToolTipText("");
    if (mHoverAnchor != 0) {
      const int32_t before = std::exchange(mHoverAnchor, 0);
      rt::ResumeNext([&] { HoverRender(before); });
    }
  }
  mOverLink = false;
  const bool barShown = panV->Visible() || panH->Visible();
  if (button != 0) {
    if (mPageMover && barShown) {
      rt::ResumeNext([&] { SetViewportCursor("ZHANDD"); });
      const int32_t pointerY = static_cast<int32_t>(std::nearbyint(y));
      const int32_t pointerX = static_cast<int32_t>(std::nearbyint(x));
      TryScrollPosition(true, int64_t{mDragY} - pointerY + ScrollY());
      mDragY = pointerY;
      TryScrollPosition(false, int64_t{mDragX} - pointerX + ScrollX());
      mDragX = pointerX;
    }
  } else {
    rt::ResumeNext([&] { SetViewportCursor(mPageMover && barShown ? "ZHANDU" : nullptr); });
  }
  com::Args args{kNoLink, kNoLink, button, shift, static_cast<double>(x), static_cast<double>(y)};
  Raise("MouseMove", args);
}

void KVXHTML::picViewPort_MouseDown(int16_t button, int16_t shift, float x, float y) {
  const bool dragsPage = !mOverLink && mPageMover && (panV->Visible() || panH->Visible());
  if (dragsPage) {
    mDragY = static_cast<int32_t>(std::nearbyint(y));
    mDragX = static_cast<int32_t>(std::nearbyint(x));
    rt::ResumeNext([&] { SetViewportCursor("ZHANDD"); });
  } else if (button == kLeftButton && mEnabled && !mOverLink) {
    // The text is selected from here on (the selection there is extended
    // with Shift); the keys go to the page, for Ctrl+C.
    StartSelection(x, y, (shift & com::vbShiftMask) != 0);
    if (picViewPort->CanFocus()) rt::ResumeNext([&] { win::SetFocus(picViewPort->hWnd()); });
  }
  com::Args args{button, shift, static_cast<double>(x), static_cast<double>(y)};
  Raise("MouseDown", args);
}

void KVXHTML::picViewPort_MouseUp(int16_t button, int16_t shift, float x, float y) {
  std::string id = kNoLink, href = kNoLink;
  // A press that selected text (ending on a link or not) is no click.
  const bool selected = EndSelection();
  rt::ResumeNext([&] {
    if (selected) return;
    const int hit = mEnableAnchors ? HitAnchor(x, y, true) : -1;
    if (hit < 0 || mDoc.Elements[static_cast<size_t>(hit)].Href.empty()) return;
    const HTMLElement& link = mDoc.Elements[static_cast<size_t>(hit)];
    const bool jumps = mEnableScroll == htmScrollBars::Vertikal || mEnableScroll == htmScrollBars::Beide;
    if (link.Href[0] == '#' && jumps) {
      JumpToName(link.Href.substr(1));
      // The page moved under the pointer: what lies there now is hovered.
      HoverAt(x, y);
      return;
    }
    mClickHref = link.Href;
    mClickID = link.ID;
    tmrHyperlinkClick->SetEnabled(true);
    id = mClickID;
    href = mClickHref;
  });
  com::Args args{id, href, button, shift, static_cast<double>(x), static_cast<double>(y)};
  Raise("MouseUp", args);
}

void KVXHTML::tmrHyperlinkClick_Timer() {
  tmrHyperlinkClick->SetEnabled(false);
  if (mClickHref.empty()) return;
  // The pending click is taken before the host runs: a host that unloads
  // the form or clicks again meets a cleared state.
  const std::string href = std::move(mClickHref);
  const std::string id = std::move(mClickID);
  mClickHref.clear();
  mClickID.clear();
  if (rt::UCase(rt::Left(href, 3)) == "VB:") {
    const html::ProcedureLink link = html::ParseProcedureLink(href.substr(3));
    CallHostProcedure(link.Name, link.Args);
  } else {
    com::Args args{id, href};
    Raise("HyperlinkClick", args);
  }
}

void KVXHTML::CallHostProcedure(const std::string& name, const std::vector<std::string>& args) {
  // Any failure (no host, no such procedure, wrong arguments) is ignored.
  const std::shared_ptr<com::Dispatch> keep = weak_from_this().lock();
  rt::ResumeNext([&] {
    if (!Container()) return;
    com::DispatchPtr host = Container()->ContainerObject();
    if (!host) return;
    com::Args callArgs;
    if (!args.empty() && args.size() <= kMaxHostArguments) callArgs.assign(args.begin(), args.end());
    host->Invoke(name, com::CallKind::Method, callArgs);
  });
}

void KVXHTML::mSubClass_NewMessage(int32_t /*hWnd*/, int32_t& uMsg, win::WPARAM& /*wParam*/, win::LPARAM& /*lParam*/,
                                   bool& /*cancel*/) {
  const uint32_t msg = static_cast<uint32_t>(uMsg);
  const std::shared_ptr<com::Dispatch> keep = weak_from_this().lock();
  if (msg == win::WM_LBUTTONDBLCLK || msg == win::WM_RBUTTONDBLCLK) {
    // The second press of a double click reaches the viewport as a left press.
    uMsg = static_cast<int32_t>(win::WM_LBUTTONDOWN);
    Raise("DblClick");
  } else if (msg == win::WM_KILLFOCUS || msg == win::WM_MOUSELEAVE) {
    if (mHoverAnchor != 0) {
      const int32_t before = std::exchange(mHoverAnchor, 0);
      rt::ResumeNext([this, before] { HoverRender(before); });
    }
  }
}

// Selecting the text: a press on the page (not on a link) starts a
// selection at the pointer, the drag moves its end, the release offers it
// as the primary selection; Ctrl+A selects the whole text and Ctrl+C copies
// the selection to the clipboard.

std::string KVXHTML::SelectedText() const {
  const html::PageDisplayList* list = m_pageImage.DisplayList();
  return list ? list->SelectedText() : std::string();
}

html::PageDisplayList::TextPlace KVXHTML::PlaceAtPointer(float x, float y) const {
  const html::PageDisplayList* list = m_pageImage.DisplayList();
  if (!list) return {};
  return list->PlaceAt(std::lround(x) + int64_t{ScrollX()}, std::lround(y) + int64_t{ScrollY()});
}

void KVXHTML::ShowSelection() {
  m_pageImage.Select(m_selectAnchor, m_selectEnd);
  ShowPage();
}

void KVXHTML::StartSelection(float x, float y, bool extend) {
  const html::PageDisplayList* list = m_pageImage.DisplayList();
  if (!list || !list->HasText()) return;
  m_selecting = true;
  m_selectEnd = PlaceAtPointer(x, y);
  if (!extend) m_selectAnchor = m_selectEnd;
  ShowSelection();
}

void KVXHTML::ExtendSelection(float x, float y) {
  const html::PageDisplayList::TextPlace end = PlaceAtPointer(x, y);
  if (end == m_selectEnd) return;
  m_selectEnd = end;
  ShowSelection();
}

bool KVXHTML::EndSelection() {
  if (!m_selecting) return false;
  m_selecting = false;
  if (m_selectAnchor == m_selectEnd) return false;
  if (const std::string text = SelectedText(); !text.empty()) win::SetPrimarySelection(text);
  return true;
}

void KVXHTML::SelectAll() {
  const html::PageDisplayList* list = m_pageImage.DisplayList();
  if (!list || !list->HasText()) return;
  m_selectAnchor = {};
  m_selectEnd = list->TextEnd();
  ShowSelection();
  if (const std::string text = SelectedText(); !text.empty()) win::SetPrimarySelection(text);
}

void KVXHTML::CopySelection() const {
  const std::string text = SelectedText();
  if (text.empty()) return;
  forms::Clipboard::Clear();
  forms::Clipboard::SetText(text);
}

void KVXHTML::SetViewportCursor(const char* cursor) {
  const std::string name = cursor ? cursor : "";
  if (name == mViewportCursor) return;  // the mouse moves often; the cursor seldom changes
  mViewportCursor = name;
  if (!cursor) {
    picViewPort->SetMousePointer(com::vbDefault);
    return;
  }
  const html::CursorResource& resource = html::LoadCursorResource(name);
  picViewPort->SetMouseIcon(resource.Picture, resource.HotSpot);
  picViewPort->SetMousePointer(com::vbCustom);
}

}  // namespace kvctl2
