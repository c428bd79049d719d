#include "win/DisplayBackend.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "win/HeadlessBackend.h"
#include "win/X11Backend.h"

namespace win {

namespace {

std::unique_ptr<DisplayBackend>& Current() {
  static std::unique_ptr<DisplayBackend> backend;
  return backend;
}

bool& HeadlessRequested() {
  static bool requested = false;
  return requested;
}

// Why the display named by DISPLAY could not be opened; "" when it was.
std::string& OpenProblem() {
  static std::string problem;
  return problem;
}

}  // namespace

DisplayBackend& Display() {
  auto& backend = Current();
  if (!backend) {
    const char* display = std::getenv("DISPLAY");
    if (!HeadlessRequested() && display && *display) {
      std::string error;
      backend = detail::CreateX11Backend("", &error);
      // Without its display the program still runs; it just shows nothing.
      // A program that needs windows tells why (DisplayProblem).
      if (!backend) OpenProblem() = "cannot open the display \"" + std::string(display) + "\": " + error;
    }
    if (!backend) backend = detail::CreateHeadlessBackend();
  }
  return *backend;
}

void UseHeadlessDisplay() { HeadlessRequested() = true; }

std::string DisplayProblem() {
  if (Display().HasScreen()) return {};
  if (!OpenProblem().empty()) return OpenProblem();
  const char* display = std::getenv("DISPLAY");
  return display && *display ? "no display (windows are not shown here)" : "no display (DISPLAY is not set)";
}

namespace detail {
void ReplaceDisplay(std::unique_ptr<DisplayBackend> backend) { Current() = std::move(backend); }
}  // namespace detail

bool UseX11Display(const std::string& name) {
  if (Current()) return false;
  std::string error;
  auto backend = detail::CreateX11Backend(name, &error);
  if (!backend) return false;
  Current() = std::move(backend);
  return true;
}

}  // namespace win
