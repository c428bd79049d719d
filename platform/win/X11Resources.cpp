// The desktop's X resources (RESOURCE_MANAGER of the root window, as xrdb
// and the desktops' settings daemons set them): the resolution (Xft.dpi),
// read once at the start, since every size of the program follows it, and
// how text is to be drawn on the screen (Xft.antialias, Xft.hinting,
// Xft.hintstyle, Xft.rgba), read again whenever the desktop changes them.
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Strings.h"
#include "win/Window.h"
#include "win/WindowState.h"
#include "win/X11Display.h"

namespace win::detail {

namespace {

// The resources as the root window holds them now; Xlib's own copy is the
// one of the connection's start.
std::string CurrentResources(::Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string resources;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 8) {
    resources.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return resources;
}

// A resource's value; nullopt when the resources do not name it.
class Resources {
 public:
  explicit Resources(const char* text) {
    if (!text) return;
    XrmInitialize();
    m_db = XrmGetStringDatabase(text);
  }
  ~Resources() {
    if (m_db) XrmDestroyDatabase(m_db);
  }
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  std::optional<std::string> Get(const char* name, const char* className) const {
    char* type = nullptr;
    XrmValue value{};
    if (!m_db || !XrmGetResource(m_db, name, className, &type, &value) || !value.addr) return std::nullopt;
    return rt::Trim(std::string(value.addr));
  }

 private:
  XrmDatabase m_db = nullptr;
};

// Xft's truth values: 1, true, yes, on (and their opposites), any case.
std::optional<bool> TruthOf(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  const std::string v = rt::LCase(*value);
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  return std::nullopt;
}

// The place of `value` among `names`; nullopt when it is none of them.
std::optional<int> IndexOf(const std::optional<std::string>& value, std::initializer_list<std::string_view> names) {
  if (!value) return std::nullopt;
  const std::string v = rt::LCase(*value);
  int index = 0;
  for (std::string_view name : names) {
    if (v == name) return index;
    ++index;
  }
  return std::nullopt;
}

}  // namespace

int ReadDpi(::Display* display) {
  const Resources resources(XResourceManagerString(display));
  int dpi = 96;
  if (const auto value = resources.Get("Xft.dpi", "Xft.Dpi")) {
    const double read = std::atof(value->c_str());
    if (read >= 48 && read <= 480) dpi = static_cast<int>(read + 0.5);
  }
  return dpi;
}

DisplayBackend::TextRendering ReadTextRendering(::Display* display) {
  const std::string text = CurrentResources(display);
  const Resources resources(text.c_str());
  DisplayBackend::TextRendering rendering;
  rendering.antialias = TruthOf(resources.Get("Xft.antialias", "Xft.Antialias"));
  rendering.hinting = TruthOf(resources.Get("Xft.hinting", "Xft.Hinting"));
  rendering.hintStyle =
      IndexOf(resources.Get("Xft.hintstyle", "Xft.HintStyle"), {"hintnone", "hintslight", "hintmedium", "hintfull"});
  // "unknown" leaves the order to the drawing, as no setting does.
  rendering.subpixelOrder = IndexOf(resources.Get("Xft.rgba", "Xft.Rgba"), {"none", "rgb", "bgr", "vrgb", "vbgr"});
  return rendering;
}

void X11Backend::HandleRootProperty(const XPropertyEvent& event) {
  if (event.atom != XA_RESOURCE_MANAGER) return;
  TextRendering rendering = ReadTextRendering(m_display);
  if (rendering == m_textRendering) return;
  m_textRendering = rendering;
  // The windows show their text anew, drawn the new way.
  for (const auto& [handle, w] : m_windows) {
    if (IsWindow(ToHwnd(handle))) InvalidateRect(ToHwnd(handle), nullptr, FALSE);
  }
}

}  // namespace win::detail
