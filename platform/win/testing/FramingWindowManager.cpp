/*
 * A test window manager that runs on its own thread and its own connection to the display. It
 * redirects the root's substructure, announces itself through _NET_SUPPORTING_WM_CHECK and
 * _NET_SUPPORTED, and wraps each window mapped at the top level in a grey frame sized by
 * style.frame. It tells the client its place through a synthetic ConfigureNotify: relative to the
 * frame under Notice::Frame, else in root coordinates. The constructor waits until the worker has
 * announced itself, and the destructor stops it, after which Withdraw returns the clients to the
 * root.
 */
#include "win/testing/FramingWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "win/X11Display.h"
#include "win/testing/WakeableThread.h"
#include "win/testing/X11Testing.h"

namespace win::x11test {

namespace {

// Returns 0 when XQueryTree fails; MoveFrame treats 0, like the root, as a window that has no
// frame.
Window ParentOf(::Display* display, Window xid) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, xid, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

// The synthetic ConfigureNotify through which a window manager tells a
// window its place.
void SendPlace(::Display* display, Window client, int x, int y) {
  // The size comes from the client's current attributes; if they cannot be read, nothing is sent.
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, client, &attributes)) return;
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.event = client;
  event.xconfigure.window = client;
  event.xconfigure.x = x;
  event.xconfigure.y = y;
  event.xconfigure.width = attributes.width;
  event.xconfigure.height = attributes.height;
  event.xconfigure.above = None;
  XSendEvent(display, client, False, StructureNotifyMask, &event);
}

}  // namespace

// Every member below `started` is touched only by the worker's thread once Run begins, except
// `style`, which MoveFrame also reads.
struct FramingWindowManager::Worker : WakeableThread {
  explicit Worker(Style s) : style(s) {}

  Style style;
  // Set from the ready future in the constructor; it is false when the display could not be opened
  // or when another window manager was found.
  bool started = false;

  // Runs on the worker's thread.
  ::Display* display = nullptr;
  Window root = 0;
  Window check = 0;
  // Filled by Manage and emptied by Release; Configure, Handle and Withdraw look clients up here.
  std::map<Window, Window> frames;  // client -> frame
  Atom netFrameExtents = 0, netRequestFrameExtents = 0, netActiveWindow = 0, wmState = 0;

  int Left() const { return style.frame.left; }
  int Top() const { return style.frame.top; }

  void Announce() {
    // The check window names itself, and the root names it too; this is what the constructor's
    // probe looks for.
    check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom supportingCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    for (Window w : {root, check}) {
      XChangeProperty(display, w, supportingCheck, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&check), 1);
    }
    // The backend's FrameExtents sends _NET_REQUEST_FRAME_EXTENTS only when it finds that atom
    // here, so with style.extents off it never asks.
    std::vector<Atom> supported{netActiveWindow};
    if (style.extents) {
      supported.push_back(netFrameExtents);
      supported.push_back(netRequestFrameExtents);
    }
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported.data()), static_cast<int>(supported.size()));
  }

  void Withdraw() {
    XDeleteProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
    XDeleteProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False));
    XDestroyWindow(display, check);
    // The windows go back to the root where they are, as when a window
    // manager ends.
    for (const auto& [client, frame] : frames) {
      int x = 0, y = 0;
      Window child = 0;
      XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child);
      XReparentWindow(display, client, root, x, y);
      XDestroyWindow(display, frame);
    }
    XSync(display, False);
  }

  void TellExtents(Window client) {
    if (!style.extents) return;
    // The order is left, right, top, bottom; ReadFrameExtents picks v[0], v[2], v[1], v[3] from it
    // for the RECT.
    const long extents[4] = {style.frame.left, style.frame.right, style.frame.top, style.frame.bottom};
    XChangeProperty(display, client, netFrameExtents, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents), 4);
  }

  void Tell(Window client, Window frame) {
    if (style.notice == Notice::Frame) {
      SendPlace(display, client, Left(), Top());
      return;
    }
    int x = 0, y = 0;
    Window child = 0;
    // The client sits at (Left, Top) inside the frame; with the frame at (100,50), a Left of 4 and
    // a Top of 20, the client is told (104,70).
    XTranslateCoordinates(display, frame, root, Left(), Top(), &x, &y, &child);
    SendPlace(display, client, x, y);
  }

  void Manage(Window client) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, client, &attributes) || attributes.override_redirect) return;
    Window owner = 0;
    // A window that is transient for a window other than the root keeps its own position even when
    // style.place is set.
    const bool placed = style.place && !(XGetTransientForHint(display, client, &owner) && owner != root);
    // Without a forced place, the frame is set so the client stays where it asked: a client at
    // (200,100) with a Left of 4 and a Top of 20 gets its frame at (196,80).
    const int x = placed ? style.place->x : attributes.x - Left();
    const int y = placed ? style.place->y : attributes.y - Top();
    const Window frame =
        XCreateSimpleWindow(display, root, x, y, static_cast<unsigned>(attributes.width + Left() + style.frame.right),
                            static_cast<unsigned>(attributes.height + Top() + style.frame.bottom), 0, 0, 0x808080);
    // This makes the client's later map and configure requests come back to Handle as MapRequest
    // and ConfigureRequest.
    XSelectInput(display, frame, SubstructureRedirectMask | SubstructureNotifyMask);
    // The save set keeps the client alive, moved back to the root, if this connection closes with
    // the frame.
    XAddToSaveSet(display, client);
    XReparentWindow(display, client, frame, Left(), Top());
    frames[client] = frame;
    TellExtents(client);
    // The backend's Iconic reads this WM_STATE, and it finds the window not minimised.
    const long normal[2] = {NormalState, None};
    XChangeProperty(display, client, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(normal), 2);
    XMapWindow(display, client);
    XMapRaised(display, frame);
    Tell(client, frame);
    XSetInputFocus(display, client, RevertToPointerRoot, CurrentTime);
  }

  // `gone` means the client was destroyed, so nothing more is done to it; only its frame is
  // destroyed. Windows without an entry, such as frames, return here.
  void Release(Window client, bool gone) {
    auto it = frames.find(client);
    if (it == frames.end()) return;
    const Window frame = it->second;
    frames.erase(it);
    if (!gone) {
      int x = 0, y = 0;
      Window child = 0;
      XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child);
      XReparentWindow(display, client, root, x, y);
      XRemoveFromSaveSet(display, client);
      XDeleteProperty(display, client, wmState);
    }
    XDestroyWindow(display, frame);
  }

  void Configure(const XConfigureRequestEvent& request) {
    auto it = frames.find(request.window);
    // Windows that have no frame get the request exactly as it was asked.
    if (it == frames.end()) {
      XWindowChanges changes{request.x,     request.y,     request.width, request.height, request.border_width,
                             request.above, request.detail};
      XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
      return;
    }
    const Window client = it->first;
    const Window frame = it->second;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, client, &attributes);
    const int width = (request.value_mask & CWWidth) ? request.width : attributes.width;
    const int height = (request.value_mask & CWHeight) ? request.height : attributes.height;
    XResizeWindow(display, client, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XResizeWindow(display, frame, static_cast<unsigned>(width + Left() + style.frame.right),
                  static_cast<unsigned>(height + Top() + style.frame.bottom));
    // The request places the client in root coordinates, and the frame moves by (-Left, -Top) to
    // put it there; any axis left out keeps its current value.
    if (request.value_mask & (CWX | CWY)) {
      int x = 0, y = 0;
      Window child = 0;
      XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child);
      if (request.value_mask & CWX) x = request.x;
      if (request.value_mask & CWY) y = request.y;
      XMoveWindow(display, frame, x - Left(), y - Top());
    }
    // Any stack mode raises the frame; the sibling and the detail are ignored.
    if (request.value_mask & CWStackMode) XRaiseWindow(display, frame);
    Tell(client, frame);
  }

  void Handle(XEvent& event) {
    switch (event.type) {
      case MapRequest:
        // When a managed client is mapped again, it reuses its frame.
        if (frames.count(event.xmaprequest.window)) {
          XMapWindow(display, event.xmaprequest.window);
          XMapRaised(display, frames[event.xmaprequest.window]);
        } else {
          Manage(event.xmaprequest.window);
        }
        break;
      case ConfigureRequest:
        Configure(event.xconfigurerequest);
        break;
      case UnmapNotify:
        // Reparenting a mapped client out of the root makes the root report its unmapping;
        // counting that report would release the frame just made, so only unmaps seen through a
        // frame count.
        if (event.xunmap.event != root && frames.count(event.xunmap.window)) Release(event.xunmap.window, false);
        break;
      case DestroyNotify:
        Release(event.xdestroywindow.window, true);
        break;
      case ClientMessage: {
        const XClientMessageEvent& message = event.xclient;
        // This answers any window, framed or not, with a property change, which is what the
        // backend's FrameExtents waits for.
        if (message.message_type == netRequestFrameExtents) TellExtents(message.window);
        if (message.message_type == netActiveWindow && frames.count(message.window)) {
          XRaiseWindow(display, frames[message.window]);
          XSetInputFocus(display, message.window, RevertToPointerRoot, CurrentTime);
        }
        break;
      }
      default:
        break;
    }
    // Each event is flushed at once, since the loop next blocks in poll with requests possibly
    // still buffered.
    XFlush(display);
  }

  void Run(const std::string& name, std::promise<bool> ready) {
    display = XOpenDisplay(name.c_str());
    if (!display) {
      ready.set_value(false);
      return;
    }
    root = DefaultRootWindow(display);
    netFrameExtents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    netRequestFrameExtents = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    wmState = XInternAtom(display, "WM_STATE", False);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    Announce();
    // The sync makes the announcement visible before the constructor is released.
    XSync(display, False);
    ready.set_value(true);
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {WakeFd(), POLLIN, 0}};
    while (!stop) {
      // The queue is drained before blocking, because events Xlib has already read would not wake
      // poll.
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        Handle(event);
      }
      poll(fds, 2, -1);
    }
    Withdraw();
    XCloseDisplay(display);
  }
};

FramingWindowManager::FramingWindowManager(Style style) : m_worker(std::make_unique<Worker>(style)) {
  const std::string name = DisplayName();
  // Without a display name or a wake descriptor, no worker starts and Started stays false.
  if (name.empty() || !m_worker->OpenWake()) return;
  // Another window manager holds the display already.
  if (::Display* probe = XOpenDisplay(name.c_str())) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(probe, DefaultRootWindow(probe), XInternAtom(probe, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                       False, XA_WINDOW, &type, &format, &count, &after, &data);
    const bool other = data != nullptr;
    if (data) XFree(data);
    XCloseDisplay(probe);
    if (other) return;
  }
  std::promise<bool> ready;
  std::future<bool> readyFuture = ready.get_future();
  Worker* worker = m_worker.get();
  // The promise moves into the thread, and the constructor blocks on its future until Run has
  // announced itself or failed.
  worker->thread =
      std::thread([worker, name, ready = std::move(ready)]() mutable { worker->Run(name, std::move(ready)); });
  worker->started = readyFuture.get();
  Settle();
}

FramingWindowManager::~FramingWindowManager() {
  m_worker->Stop();
  // Settle runs only when a worker actually ran.
  if (m_worker->started) Settle();
}

bool FramingWindowManager::Started() const { return m_worker->started; }

void FramingWindowManager::MoveFrame(HWND hWnd, POINT corner) {
  detail::X11Backend* backend = detail::CurrentX11();
  if (!backend) return;
  ::Display* other = XOpenDisplay(DisplayName().c_str());
  if (!other) return;
  const Window client = backend->XWindowOf(hWnd);
  const Window frame = ParentOf(other, client);
  if (frame != 0 && frame != DefaultRootWindow(other)) {
    // The frame moves so that the client's corner lands on `corner`; only Notice::Screen reports
    // it, since the client's place inside the frame is unchanged.
    XMoveWindow(other, frame, corner.x - m_worker->Left(), corner.y - m_worker->Top());
    if (m_worker->style.notice == Notice::Screen) SendPlace(other, client, corner.x, corner.y);
  }
  XSync(other, False);
  XCloseDisplay(other);
}

}  // namespace win::x11test
