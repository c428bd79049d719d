// The clipboard as the CLIPBOARD selection, and the primary selection as
// PRIMARY: a window of the backend owns one while the program's text is on
// it and answers other programs' requests (TARGETS, UTF8_STRING, TEXT,
// STRING); reading asks the owner for UTF-8 text, else Latin-1 text.
#include <X11/Xatom.h>

#include "runtime/Clock.h"
#include "win/X11Display.h"

namespace win::detail {

namespace {

// How long another program may take to hand over its text.
constexpr int kConversionTimeoutMs = 2000;

// Each byte below 0x80 is copied as it is, and each other byte becomes two UTF-8 bytes. For
// example, 0xE9 becomes 0xC3 (0xC0 | 0xE9 >> 6) followed by 0xA9 (0x80 | 0xE9 & 0x3F).
std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  for (char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

// The lead byte sets how many bytes a sequence spans. Only two-byte sequences led by 0xC0 to 0xC3
// map back: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9. Any longer sequence, or a two-byte one cut off
// at the end, becomes a single '?'.
std::string Utf8ToLatin1(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (length == 2 && i + 1 < utf8.size() && b <= 0xC3) {
      out += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
    } else {
      out += length == 1 ? static_cast<char>(b) : '?';
    }
    i += length;
  }
  return out;
}

}  // namespace

void X11Backend::SetClipboardText(std::optional<std::string> text) {
  OwnSelection(m_atoms.clipboard, m_clipboard, std::move(text));
}

std::optional<std::string> X11Backend::ClipboardText() { return ReadSelection(m_atoms.clipboard, m_clipboard); }

void X11Backend::SetPrimarySelection(std::optional<std::string> text) {
  OwnSelection(XA_PRIMARY, m_primary, std::move(text));
}

std::optional<std::string> X11Backend::PrimarySelection() { return ReadSelection(XA_PRIMARY, m_primary); }

void X11Backend::OwnSelection(Atom selection, std::optional<std::string>& held, std::optional<std::string> text) {
  // The text is stored before any server call, so a lost connection still keeps it for
  // ReadSelection to return.
  held = std::move(text);
  if (m_lost) return;
  if (held) {
    // Ownership is claimed with the time of the last key or button event the program saw.
    XSetSelectionOwner(m_display, selection, m_clipboardWindow, m_lastEventTime);
    // A program that took the selection after the last input this program
    // saw holds it from a later time: the server's time now comes after.
    if (XGetSelectionOwner(m_display, selection) != m_clipboardWindow) {
      XSetSelectionOwner(m_display, selection, m_clipboardWindow, ServerTime());
    }
  } else if (XGetSelectionOwner(m_display, selection) == m_clipboardWindow) {
    XSetSelectionOwner(m_display, selection, None, m_lastEventTime);
  }
  XFlush(m_display);
}

std::optional<std::string> X11Backend::ReadSelection(Atom selection, const std::optional<std::string>& held) {
  // Once the connection is lost, nothing is asked of the server, and the locally held text stands
  // in for the selection.
  if (m_lost) return held;
  const Window owner = XGetSelectionOwner(m_display, selection);
  if (owner == None) return std::nullopt;
  // When this window is the owner, the held text is returned directly, with no conversion request.
  if (owner == m_clipboardWindow) return held;
  // UTF8_STRING is asked for first; STRING is tried only when the owner refuses it.
  for (Atom target : {m_atoms.utf8String, static_cast<Atom>(XA_STRING)}) {
    // Deleting the property first keeps data left over from an earlier transfer from being read as
    // this answer.
    XDeleteProperty(m_display, m_clipboardWindow, m_atoms.clipboardProperty);
    XConvertSelection(m_display, selection, target, m_atoms.clipboardProperty, m_clipboardWindow, CurrentTime);
    XFlush(m_display);
    XEvent event;
    bool answered = false;
    const int64_t start = rt::SystemClock().TickMs();
    // This polls the queue for the owner's SelectionNotify and blocks on the connection for
    // whatever is left of the 2000 ms budget. XEventsQueued pulls newly arrived events into the
    // queue before the next check.
    while (!(answered = XCheckTypedWindowEvent(m_display, m_clipboardWindow, SelectionNotify, &event))) {
      const int64_t left = kConversionTimeoutMs - (rt::SystemClock().TickMs() - start);
      if (left <= 0 || !WaitReadable(static_cast<int>(left))) break;
      XEventsQueued(m_display, QueuedAfterReading);
    }
    // A time-out ends the read entirely; STRING is not tried after a UTF8_STRING request goes
    // unanswered.
    if (!answered) return std::nullopt;
    if (event.xselection.property == None) continue;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> text;
    // The property is deleted as it is read. An answer in any type other than 8-bit UTF8_STRING or
    // STRING yields nullopt without trying the next target.
    if (XGetWindowProperty(m_display, m_clipboardWindow, m_atoms.clipboardProperty, 0, 0x1000000, True, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        format == 8 && (type == m_atoms.utf8String || type == XA_STRING)) {
      std::string bytes(reinterpret_cast<const char*>(data), count);
      text = type == XA_STRING ? Latin1ToUtf8(bytes) : bytes;
    }
    if (data) XFree(data);
    return text;
  }
  return std::nullopt;
}

// The time of a change of a property of the backend's own window: an
// empty append changes nothing but is told with the server's time.
Time X11Backend::ServerTime() {
  XChangeProperty(m_display, m_clipboardWindow, m_atoms.timestampProperty, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XFlush(m_display);
  struct Stamp {
    Window window;
    Atom property;
  } stamp{m_clipboardWindow, m_atoms.timestampProperty};
  // The predicate matches only the PropertyNotify for this window's timestamp property, so other
  // queued events stay in order. A time-out returns CurrentTime.
  const auto isStamp = [](::Display*, XEvent* e, XPointer arg) -> Bool {
    const Stamp* s = reinterpret_cast<const Stamp*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == s->window && e->xproperty.atom == s->property;
  };
  const int64_t start = rt::SystemClock().TickMs();
  for (;;) {
    XEvent event;
    if (XCheckIfEvent(m_display, &event, isStamp, reinterpret_cast<XPointer>(&stamp))) return event.xproperty.time;
    const int64_t left = kConversionTimeoutMs - (rt::SystemClock().TickMs() - start);
    if (left <= 0 || !WaitReadable(static_cast<int>(left))) return CurrentTime;
    XEventsQueued(m_display, QueuedAfterReading);
  }
}

XEvent SelectionRefusal(const XSelectionRequestEvent& request) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // A property of None means refusal; callers grant the request by setting the property.
  reply.xselection.property = None;
  return reply;
}

void X11Backend::HandleSelectionRequest(const XSelectionRequestEvent& request) {
  XEvent reply = SelectionRefusal(request);
  // A request with no property gets its answer in a property named after the target.
  const Atom property = request.property == None ? request.target : request.property;
  const std::optional<std::string>& held = request.selection == XA_PRIMARY ? m_primary : m_clipboard;
  // Without held text, and for any selection other than CLIPBOARD or PRIMARY, every request is
  // refused.
  if ((request.selection == m_atoms.clipboard || request.selection == XA_PRIMARY) && held) {
    if (request.target == m_atoms.targets) {
      const Atom targets[] = {m_atoms.targets, m_atoms.utf8String, m_atoms.text, XA_STRING};
      XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(targets), 4);
      reply.xselection.property = property;
    } else if (request.target == m_atoms.utf8String || request.target == m_atoms.text) {
      XChangeProperty(m_display, request.requestor, property, m_atoms.utf8String, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(held->data()), static_cast<int>(held->size()));
      reply.xselection.property = property;
    } else if (request.target == XA_STRING) {
      // Characters outside Latin-1 reach the requestor as '?'.
      const std::string latin1 = Utf8ToLatin1(*held);
      XChangeProperty(m_display, request.requestor, property, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
      reply.xselection.property = property;
    }
  }
  // A reply is sent whether the request is granted or refused, so the requestor never has to wait
  // out its own time-out.
  XSendEvent(m_display, request.requestor, False, 0, &reply);
  XFlush(m_display);
}

}  // namespace win::detail
