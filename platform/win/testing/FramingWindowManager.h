// A window manager of the tests' own, for the ways window managers other
// than openbox frame windows and tell them where they are: it holds each
// top-level window in a frame of its own, the window at a fixed offset
// inside it (weston's frames hold it 38,59 from their corner, xfwm4's 5,29),
// and tells the window of its place as the chosen window manager does. It
// runs on a thread of its own, with its own connection to this process's
// display, while the object lives.
#pragma once

#include <memory>
#include <optional>

#include "win/Types.h"

namespace win::x11test {

class FramingWindowManager {
 public:
  // What the window hears when its frame is placed or moved.
  enum class Notice {
    // A synthetic ConfigureNotify with its place on the screen (as the
    // ICCCM asks; xfwm4).
    Screen,
    // A synthetic ConfigureNotify with its place in the frame, when the
    // frame is made, and nothing when the frame moves (weston).
    Frame,
  };
  struct Style {
    RECT frame;  // the frame's left, top, right and bottom widths
    Notice notice = Notice::Screen;
    // Where the frame's corner goes when a main window (one that is not
    // transient for another) is first shown: nullopt keeps the window where
    // it asked to be (static gravity, as xfwm4); weston places new main
    // windows where it likes.
    std::optional<POINT> place;
    // Whether it tells the frame's widths (_NET_FRAME_EXTENTS), also before
    // the window shows when asked (_NET_REQUEST_FRAME_EXTENTS); weston
    // tells them never.
    bool extents = true;
  };
  explicit FramingWindowManager(Style style);
  ~FramingWindowManager();
  FramingWindowManager(const FramingWindowManager&) = delete;
  FramingWindowManager& operator=(const FramingWindowManager&) = delete;

  // Whether it manages the display (another window manager was not there).
  bool Started() const;
  // Moves the frame of a shown top-level window so that its client area's
  // corner lies at `corner`, as the user's drag of the title bar does, and
  // tells the window as the style says.
  void MoveFrame(HWND hWnd, POINT corner);

 private:
  struct Worker;
  std::unique_ptr<Worker> m_worker;
};

}  // namespace win::x11test
