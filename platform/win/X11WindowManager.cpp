// What the backend knows of the window manager beyond the common hints:
// which hints it supports, the widths of its frames, whether it is
// openbox, and the font of its titles. Openbox tells that it
// runs on the root window (_OB_VERSION), with the configuration file it was given
// (_OB_CONFIG_FILE) where it was given one, else it reads the first
// openbox/rc.xml of the user's and the desktop's configuration folders
// (XDG). Its titles of active windows are in the font of
// <font place="ActiveWindow"> there, else in its built-in "sans" 8 point
// bold.
#include <X11/Xatom.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "win/WindowState.h"
#include "win/X11Display.h"

namespace win::detail {

namespace {

// How long a window manager that says it tells the widths of its frames
// may take to tell them for a window not shown yet.
constexpr int kFrameExtentsWaitMs = 200;

// The text of the first <tag>...</tag> inside `element`; "" when none.
std::string ElementText(const std::string& element, const std::string& tag) {
  const size_t open = element.find("<" + tag + ">");
  if (open == std::string::npos) return {};
  const size_t start = open + tag.size() + 2;
  const size_t close = element.find("</" + tag + ">", start);
  if (close == std::string::npos) return {};
  std::string text = element.substr(start, close - start);
  const size_t first = text.find_first_not_of(" \t\r\n");
  const size_t last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

DisplayBackend::TitleFont OpenboxTitleFont(const std::string& configFile) {
  DisplayBackend::TitleFont font{"sans", 8, true};
  std::ifstream in(configFile);
  std::stringstream content;
  content << in.rdbuf();
  const std::string config = content.str();
  const size_t place = config.find("place=\"ActiveWindow\"");
  if (place == std::string::npos) return font;
  const size_t end = config.find("</font>", place);
  const std::string element = config.substr(place, end == std::string::npos ? std::string::npos : end - place);
  if (const std::string name = ElementText(element, "name"); !name.empty()) font.face = name;
  if (const double size = std::atof(ElementText(element, "size").c_str()); size > 0) font.points = size;
  if (const std::string weight = ElementText(element, "weight"); !weight.empty()) font.bold = weight == "bold";
  return font;
}

// The text of a property of the root window; nullopt when it is not set.
std::optional<std::string> RootText(::Display* display, Window root, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> text;
  if (XGetWindowProperty(display, root, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 8) {
    text.emplace(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

// The rc.xml that openbox reads when it is given none.
std::string OpenboxConfigFile() {
  std::vector<std::string> folders;
  const char* home = std::getenv("XDG_CONFIG_HOME");
  if (home && *home) {
    folders.emplace_back(home);
  } else if (const char* user = std::getenv("HOME"); user && *user) {
    folders.push_back(std::string(user) + "/.config");
  }
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::stringstream list(dirs && *dirs ? dirs : "/etc/xdg");
  for (std::string folder; std::getline(list, folder, ':');) {
    if (!folder.empty()) folders.push_back(folder);
  }
  for (const std::string& folder : folders) {
    const std::string file = folder + "/openbox/rc.xml";
    if (std::ifstream(file).good()) return file;
  }
  return {};
}

}  // namespace

bool X11Backend::WindowManagerSupports(Atom hint) {
  if (!HasWindowManager()) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(m_display, m_root, m_atoms.netSupported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32) {
    const Atom* hints = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = hints[i] == hint;
  }
  if (data) XFree(data);
  return found;
}

namespace {

std::optional<RECT> ReadFrameExtents(::Display* display, Window xid, Atom netFrameExtents) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<RECT> extents;
  if (XGetWindowProperty(display, xid, netFrameExtents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32 && count == 4) {
    // Left, right, top, bottom.
    const long* v = reinterpret_cast<const long*>(data);
    extents = RECT{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[2]), static_cast<int32_t>(v[1]),
                   static_cast<int32_t>(v[3])};
  }
  if (data) XFree(data);
  return extents;
}

}  // namespace

// The window manager sets _NET_FRAME_EXTENTS on a window it frames, and on
// one not shown yet when the program asks (_NET_REQUEST_FRAME_EXTENTS),
// so that the program can place the window with its frame before it shows.
std::optional<RECT> X11Backend::FrameExtents(HWND hWnd) {
  if (m_lost || !HasWindowManager()) return std::nullopt;
  const WindowData* data = detail::Find(hWnd);
  if (!data || (data->style & WS_CHILD) != 0) return std::nullopt;
  X11Window* w = Ensure(hWnd);
  if (!w || w->overrideRedirect) return std::nullopt;
  if (auto extents = ReadFrameExtents(m_display, w->xid, m_atoms.netFrameExtents)) return extents;
  if (w->mapped || w->extentsAsked || !WindowManagerSupports(m_atoms.netRequestFrameExtents)) return std::nullopt;
  w->extentsAsked = true;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w->xid;
  event.xclient.message_type = m_atoms.netRequestFrameExtents;
  event.xclient.format = 32;
  XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(m_display);
  // The answer is the property's change; other events wait in the queue.
  struct Told {
    Window xid;
    Atom property;
  } told{w->xid, m_atoms.netFrameExtents};
  const auto isTold = [](::Display*, XEvent* e, XPointer arg) -> Bool {
    const Told* t = reinterpret_cast<const Told*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == t->xid && e->xproperty.atom == t->property;
  };
  const int64_t start = rt::SystemClock().TickMs();
  for (;;) {
    XEvent event;
    if (XCheckIfEvent(m_display, &event, isTold, reinterpret_cast<XPointer>(&told))) {
      return ReadFrameExtents(m_display, w->xid, m_atoms.netFrameExtents);
    }
    const int64_t left = kFrameExtentsWaitMs - (rt::SystemClock().TickMs() - start);
    if (left <= 0 || !WaitReadable(static_cast<int>(left))) return std::nullopt;
    XEventsQueued(m_display, QueuedAfterReading);
  }
}

bool X11Backend::IsOpenbox() { return HasWindowManager() && RootText(m_display, m_root, "_OB_VERSION").has_value(); }

std::optional<DisplayBackend::TitleFont> X11Backend::FrameTitleFont() {
  if (m_lost || !IsOpenbox()) return std::nullopt;
  std::string configFile = RootText(m_display, m_root, "_OB_CONFIG_FILE").value_or("");
  if (configFile.empty()) configFile = OpenboxConfigFile();
  return OpenboxTitleFont(configFile);
}

}  // namespace win::detail
