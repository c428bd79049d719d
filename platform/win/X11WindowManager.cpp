// What the backend knows of the window manager beyond the common hints:
// whether it is openbox, and the font of its titles. Openbox tells that it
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

#include "win/X11Display.h"

namespace win::detail {

namespace {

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

bool X11Backend::IsOpenbox() { return HasWindowManager() && RootText(m_display, m_root, "_OB_VERSION").has_value(); }

std::optional<DisplayBackend::TitleFont> X11Backend::FrameTitleFont() {
  if (m_lost || !IsOpenbox()) return std::nullopt;
  std::string configFile = RootText(m_display, m_root, "_OB_CONFIG_FILE").value_or("");
  if (configFile.empty()) configFile = OpenboxConfigFile();
  return OpenboxTitleFont(configFile);
}

}  // namespace win::detail
