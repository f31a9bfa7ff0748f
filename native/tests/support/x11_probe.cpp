/*
 * Looks at Korvane's windows through an Xlib connection to the default display, and sends them the
 * requests a user or a window manager would. windows_of walks the whole window tree from the root
 * and keeps every window whose _NET_WM_PID is the pid; window then picks the one whose
 * WM_WINDOW_ROLE is the label. The other methods read one such window's attributes or properties,
 * or send it a message and flush it at once. The constructor installs one error handler that
 * records X errors instead of ending the process, and grab_capture_keys reads what it recorded.
 */
#include "support/x11_probe.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <functional>
#include <stdexcept>

namespace korvane::testing {

namespace {
// The last X error code seen; one for the whole process, because the handler is process-wide.
int last_error = 0;
// Windows come and go while we look: a vanished one is no reason to stop the test.
int remember_error(Display*, XErrorEvent* event) {
  last_error = event->error_code;
  return 0;
}
}  // namespace

X11Probe::X11Probe() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the X display");
  // XSetErrorHandler replaces the handler for every display in the process, not only this one.
  XSetErrorHandler(remember_error);
}

X11Probe::~X11Probe() {
  XCloseDisplay(display_);
}

std::optional<std::string> X11Probe::text_property(::Window window, const char* name) {
  Atom atom = XInternAtom(display_, name, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Asks for up to 1024 32-bit units of any type; items counts the returned elements, so for an
  // 8-bit string it is the byte count used below. A property that is absent comes back as null
  // data and gives nullopt.
  if (XGetWindowProperty(display_, window, atom, 0, 1024, False, AnyPropertyType, &type, &format, &items, &after,
                         &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::string text(reinterpret_cast<char*>(data), items);
  XFree(data);
  return text;
}

std::optional<long> X11Probe::cardinal_property(::Window window, const char* name) {
  Atom atom = XInternAtom(display_, name, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads a single CARDINAL element; an absent, empty or differently typed property gives nullopt.
  if (XGetWindowProperty(display_, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) !=
          Success ||
      data == nullptr || items == 0) {
    if (data != nullptr) XFree(data);
    return std::nullopt;
  }
  // Xlib returns 32-bit property data as an array of long, so the first long is the value.
  long value = *reinterpret_cast<long*>(data);
  XFree(data);
  return value;
}

std::vector<::Window> X11Probe::windows_of(pid_t pid) {
  std::vector<::Window> found;
  std::function<void(::Window)> walk = [&](::Window parent) {
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // A window that vanished during the walk makes XQueryTree fail, and its subtree is skipped.
    if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
      // Windows at every depth are checked, not only top-level ones; a window without the property
      // gives nullopt, which never equals the pid.
      if (cardinal_property(children[i], "_NET_WM_PID") == pid) found.push_back(children[i]);
      walk(children[i]);
    }
    if (children != nullptr) XFree(children);
  };
  walk(DefaultRootWindow(display_));
  return found;
}

std::optional<::Window> X11Probe::window(pid_t pid, const std::string& label) {
  // The first match in depth-first walk order wins; a missing role is nullopt and never equals the
  // label.
  for (::Window w : windows_of(pid)) {
    if (text_property(w, "WM_WINDOW_ROLE") == label) return w;
  }
  return std::nullopt;
}

bool X11Probe::viewable(::Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

Rect X11Probe::geometry(::Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  ::Window child = 0;
  // Translating the window's own origin into root coordinates gives its absolute position, however
  // deeply it is nested.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

Rect X11Probe::frame(::Window window) {
  Rect client = geometry(window);
  Atom atom = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The client rectangle is widened only when all four extents are there; otherwise it is returned
  // unchanged. Example: a client at (100, 50), 800x600, with left 2, right 2, top 30 and bottom 2
  // becomes (98, 20), 804x632.
  if (XGetWindowProperty(display_, window, atom, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
          Success &&
      data != nullptr && items == 4) {
    auto* e = reinterpret_cast<long*>(data);  // left, right, top, bottom
    client = {client.x - static_cast<int>(e[0]), client.y - static_cast<int>(e[2]),
              client.width + static_cast<int>(e[0] + e[1]), client.height + static_cast<int>(e[2] + e[3])};
  }
  if (data != nullptr) XFree(data);
  return client;
}

Rect X11Probe::screen() {
  int s = DefaultScreen(display_);
  return {0, 0, DisplayWidth(display_, s), DisplayHeight(display_, s)};
}

X11Probe::SizeLimits X11Probe::size_limits(::Window window) {
  XSizeHints hints{};
  long supplied = 0;
  SizeLimits limits;
  if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return limits;
  // A minimum size rewrites all four fields and zeroes the maxima, which the next step refills
  // when PMaxSize is set; hints the window never gave leave every field 0.
  if (hints.flags & PMinSize) limits = {hints.min_width, hints.min_height, 0, 0};
  if (hints.flags & PMaxSize) {
    limits.max_width = hints.max_width;
    limits.max_height = hints.max_height;
  }
  return limits;
}

std::vector<std::string> X11Probe::allowed_actions(::Window window) {
  Atom atom = XInternAtom(display_, "_NET_WM_ALLOWED_ACTIONS", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  // Reads at most 64 atoms; an atom that has no name is skipped.
  if (XGetWindowProperty(display_, window, atom, 0, 64, False, XA_ATOM, &type, &format, &items, &after, &data) !=
          Success ||
      data == nullptr) {
    return names;
  }
  auto* atoms = reinterpret_cast<Atom*>(data);
  for (unsigned long i = 0; i < items; ++i) {
    if (char* name = XGetAtomName(display_, atoms[i])) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  XFree(data);
  return names;
}

void X11Probe::request_close(::Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  // Sent straight to the window in the WM_PROTOCOLS form that a window manager's close button
  // uses.
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

void X11Probe::iconify(::Window window) {
  XIconifyWindow(display_, window, DefaultScreen(display_));
  XFlush(display_);
}

void X11Probe::move(::Window window, int x, int y) {
  // _NET_MOVERESIZE_WINDOW: gravity NorthWest (1), x and y given (bits 8 and 9).
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_MOVERESIZE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1 | (1 << 8) | (1 << 9) | (2 << 12);
  event.xclient.data.l[1] = x;
  event.xclient.data.l[2] = y;
  // Sent to the root with the substructure masks, so the window manager receives it and moves the
  // frame.
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display_);
}

bool X11Probe::grab_capture_keys() {
  KeyCode space = XKeysymToKeycode(display_, XK_space);
  // Grabs the combination four times, with neither, one or both of LockMask and Mod2Mask added,
  // because a grab matches only the exact modifier state.
  for (unsigned lock : {0u, static_cast<unsigned>(LockMask), static_cast<unsigned>(Mod2Mask),
                        static_cast<unsigned>(LockMask | Mod2Mask)}) {
    XGrabKey(display_, space, ShiftMask | Mod4Mask | lock, DefaultRootWindow(display_), False, GrabModeAsync,
             GrabModeAsync);
  }
  // Clears any earlier error; XSync then waits until the server has handled the grabs, so a
  // refusal reaches remember_error before the check.
  last_error = 0;
  XSync(display_, False);
  return last_error == 0;
}

}  // namespace korvane::testing
