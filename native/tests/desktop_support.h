// What the window tests under a real window manager (native/tests/desktop_session.sh) bring
// along: a panel at the top of the screen that makes the window manager publish a work area,
// another client's window that can take the focus, real input through the X server (XTest), the
// window manager's view of a window (its frame, its place), and a script of steps that the
// program's frames drive one at a time. Include it after GoogleTest: Xlib's macros (None, Bool)
// clash with its names.
#pragma once

#include "core/src/app_state.h"
#include "native/src/run.h"
#include "native/src/sdl_events.h"
#include "native/src/startup.h"
#include "native/src/translate.h"
#include "platform/gui/input.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace desktop_testing {

// The desktop panel's height, in pixels: the work area starts below it.
inline constexpr int PANEL_HEIGHT = 32;

// Far above what the server or the window manager takes to answer on a loaded machine; only a
// wait for something that never comes meets it.
inline constexpr std::chrono::seconds WAIT_LIMIT{60};
inline constexpr std::chrono::milliseconds POLL_PAUSE{5};

inline std::string describe(const host::WindowRect& r) {
  return std::to_string(r.width) + " x " + std::to_string(r.height) + " at (" + std::to_string(r.x) + ", " +
         std::to_string(r.y) + ")";
}

// Polls `ready` until it holds or WAIT_LIMIT has passed; whether it held.
inline bool wait_until(const std::function<bool()>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(POLL_PAUSE);
  }
  return true;
}

inline Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

// A property of 32-bit items (CARDINAL, WINDOW, ATOM); empty when the window has none.
inline std::vector<long> long_property(Display* display, ::Window window, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(display, window, atom(display, name), 0, 64, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32) {
    const long* items = reinterpret_cast<const long*>(data);
    out.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return out;
}

// What the window manager's frame adds on each side of a window (_NET_FRAME_EXTENTS).
struct Extents {
  long left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const Extents&, const Extents&) = default;
};

inline std::string describe(const Extents& e) {
  return "left " + std::to_string(e.left) + ", right " + std::to_string(e.right) + ", top " + std::to_string(e.top) +
         ", bottom " + std::to_string(e.bottom);
}

inline std::optional<Extents> frame_extents(Display* display, ::Window window) {
  const std::vector<long> v = long_property(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (v.size() != 4) return std::nullopt;
  return Extents{v[0], v[1], v[2], v[3]};
}

// A window's inside as the server holds it, in root window pixels.
inline host::WindowRect root_geometry(Display* display, ::Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return {};
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

// The window with the frame around it.
inline host::WindowRect framed(const host::WindowRect& inside, const Extents& e) {
  return {inside.x - static_cast<int>(e.left), inside.y - static_cast<int>(e.top),
          inside.width + static_cast<int>(e.left + e.right), inside.height + static_cast<int>(e.top + e.bottom)};
}

inline bool contains(const host::WindowRect& outer, const host::WindowRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

inline bool overlap(const host::WindowRect& a, const host::WindowRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The program's X window, or 0 when SDL runs on something else.
inline ::Window x11_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

// SDL's own connection, on which the program reads its events.
inline Display* x11_display(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

// An X connection of the tests' own, closed with its owner (and with it whatever it made).
class Connection {
 public:
  Connection() : display_(XOpenDisplay(nullptr)) {}
  ~Connection() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  explicit operator bool() const { return display_ != nullptr; }
  Display* display() const { return display_; }
  ::Window root() const { return DefaultRootWindow(display_); }
  int screen_width() const { return DisplayWidth(display_, DefaultScreen(display_)); }
  int screen_height() const { return DisplayHeight(display_, DefaultScreen(display_)); }

 private:
  Display* display_;
};

// A desktop panel, as a desktop session has one: a dock window screen-wide and PANEL_HEIGHT high
// at the top, which reserves its strip (_NET_WM_STRUT and _NET_WM_STRUT_PARTIAL), so that the
// window manager publishes the rest of the screen as the work area.
class Panel {
 public:
  Panel() {
    if (!connection_) return;
    Display* d = connection_.display();
    const int width = connection_.screen_width();
    window_ =
        XCreateSimpleWindow(d, connection_.root(), 0, 0, static_cast<unsigned>(width), PANEL_HEIGHT, 0, 0, 0x303030);
    const long dock = static_cast<long>(atom(d, "_NET_WM_WINDOW_TYPE_DOCK"));
    XChangeProperty(d, window_, atom(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom; then each side's start and end along the edge.
    const std::array<long, 12> strut = {0, 0, PANEL_HEIGHT, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(d, window_, atom(d, "_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut.data()), 4);
    XChangeProperty(d, window_, atom(d, "_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut.data()), 12);
    XStoreName(d, window_, "panel");
    XMapWindow(d, window_);
    XSync(d, False);
  }
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // The screen without the panel's strip.
  host::WindowRect wanted_work_area() const {
    return {0, PANEL_HEIGHT, connection_.screen_width(), connection_.screen_height() - PANEL_HEIGHT};
  }
  // The work area of the first desktop as the window manager publishes it.
  std::optional<host::WindowRect> work_area() const {
    const std::vector<long> v = long_property(connection_.display(), connection_.root(), "_NET_WORKAREA", XA_CARDINAL);
    if (v.size() < 4) return std::nullopt;
    return host::WindowRect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                            static_cast<int>(v[3])};
  }
  // Waits until the window manager publishes the screen without the panel's strip; whether it did.
  bool published() const {
    return connection_ && wait_until([this] { return work_area() == wanted_work_area(); });
  }

 private:
  Connection connection_;
  ::Window window_ = 0;
};

// Another application's window: a plain X window on a connection of its own that the window
// manager frames and can give the focus to, at the place asked for. It keeps the buttons
// released over it, so that a test can tell that a release went there.
class OtherWindow {
 public:
  explicit OtherWindow(const host::WindowRect& place) {
    if (!connection_) return;
    Display* d = connection_.display();
    window_ = XCreateSimpleWindow(d, connection_.root(), place.x, place.y, static_cast<unsigned>(place.width),
                                  static_cast<unsigned>(place.height), 0, 0, 0xd0d0d0);
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = place.x;
    size.y = place.y;
    size.width = place.width;
    size.height = place.height;
    XSetWMNormalHints(d, window_, &size);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(d, window_, &hints);
    XStoreName(d, window_, "another application");
    XSelectInput(d, window_, ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
    XMapWindow(d, window_);
    XSync(d, False);
  }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  ::Window id() const { return window_; }
  // Waits until the window manager has framed the window and shows it; whether it did.
  bool managed() const {
    return connection_ && wait_until([this] {
             XWindowAttributes a{};
             return XGetWindowAttributes(connection_.display(), window_, &a) != 0 && a.map_state == IsViewable &&
                    frame_extents(connection_.display(), window_).has_value();
           });
  }
  host::WindowRect place() const { return root_geometry(connection_.display(), window_); }
  // Whether `button` (X's numbering) has been released over the window since the last call.
  bool released(unsigned button) {
    Display* d = connection_.display();
    XSync(d, False);
    XEvent e;
    while (XCheckWindowEvent(d, window_, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, &e)) {
      if (e.type == ButtonRelease) releases_.push_back(e.xbutton.button);
    }
    for (auto it = releases_.begin(); it != releases_.end(); ++it) {
      if (*it == button) {
        releases_.erase(it);
        return true;
      }
    }
    return false;
  }

 private:
  Connection connection_;
  ::Window window_ = 0;
  std::vector<unsigned> releases_;
};

// A round trip through the window manager: it answers a request for the frame it would give a
// window of ours (_NET_REQUEST_FRAME_EXTENTS) in its turn, after everything it was asked before.
class WindowManagerEcho {
 public:
  WindowManagerEcho() {
    if (connection_) window_ = XCreateSimpleWindow(connection_.display(), connection_.root(), 0, 0, 1, 1, 0, 0, 0);
  }
  WindowManagerEcho(const WindowManagerEcho&) = delete;
  WindowManagerEcho& operator=(const WindowManagerEcho&) = delete;

  // Whether the answer came.
  bool wait() {
    if (!connection_) return false;
    Display* d = connection_.display();
    XDeleteProperty(d, window_, atom(d, "_NET_FRAME_EXTENTS"));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = atom(d, "_NET_REQUEST_FRAME_EXTENTS");
    e.xclient.format = 32;
    XSendEvent(d, connection_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    return wait_until([&] { return frame_extents(d, window_).has_value(); });
  }

 private:
  Connection connection_;
  ::Window window_ = 0;
};

// Real input through the X server, as a user's mouse and keyboard give it (XTest), and the focus
// handed to a window as a taskbar or Alt+Tab hands it (_NET_ACTIVE_WINDOW, from a pager): the
// window manager then focuses and raises that window, whatever is held. Each call returns once
// the server has handled it.
class Input {
 public:
  explicit operator bool() const {
    int event = 0, error = 0, major = 0, minor = 0;
    return connection_ && XTestQueryExtension(connection_.display(), &event, &error, &major, &minor);
  }
  void move(int root_x, int root_y) {
    XTestFakeMotionEvent(connection_.display(), DefaultScreen(connection_.display()), root_x, root_y, CurrentTime);
    XSync(connection_.display(), False);
  }
  // X's buttons: 1 left, 2 middle, 3 right.
  void button(unsigned button, bool down) {
    XTestFakeButtonEvent(connection_.display(), button, down ? True : False, CurrentTime);
    XSync(connection_.display(), False);
  }
  void key(KeySym key, bool down) {
    XTestFakeKeyEvent(connection_.display(), XKeysymToKeycode(connection_.display(), key), down ? True : False,
                      CurrentTime);
    XSync(connection_.display(), False);
  }
  void activate(::Window window) {
    Display* d = connection_.display();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = atom(d, "_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // from a pager: the user asked for it
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, connection_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
  }
  // The window that has the keyboard focus.
  ::Window focus() const {
    ::Window window = 0;
    int revert = 0;
    XGetInputFocus(connection_.display(), &window, &revert);
    return window;
  }
  Display* display() const { return connection_.display(); }

 private:
  Connection connection_;
};

// A point of the program's window given in GUI points, as the X server's root pixels, and as
// the program will see it in points once SDL hands on the pointer's event there.
struct WindowPoint {
  int root_x = 0, root_y = 0;
  gui::Vec2 seen;
};

inline WindowPoint window_point(Display* display, SDL_Window* window, gui::Vec2 points) {
  // GUI points to SDL's window units (pixels on X11), as the host turns them back.
  const float k = host::position_factor(host::window_pixel_density(window), host::window_display_scale(window));
  const int ux = static_cast<int>(std::lround(points.x / k));
  const int uy = static_cast<int>(std::lround(points.y / k));
  const host::WindowRect inside = root_geometry(display, x11_window(window));
  return {inside.x + ux, inside.y + uy, gui::Vec2{static_cast<float>(ux) * k, static_cast<float>(uy) * k}};
}

// One step of a script: what it does, once, and what it then waits for, checked after each frame
// the program presents (the program draws only when asked, so the script asks for a frame while
// it waits). A step without a wait is over at once.
struct Step {
  std::string what;
  std::function<void(const host::PresentedFrame&)> act;
  std::function<bool(const host::PresentedFrame&)> done;
  // What the wait sees instead, for the message when it waits too long.
  std::function<std::string(const host::PresentedFrame&)> seen = nullptr;
};

// Runs steps from the program's frames, each once the one before is over, and asks the program to
// quit after the last. A step that waits longer than WAIT_LIMIT ends the script with a note of it.
class Script {
 public:
  explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {}

  void after_frame(const host::PresentedFrame& frame) {
    if (ended_) return;
    ++frames_;
    while (next_ < steps_.size()) {
      Step& step = steps_[next_];
      if (!acted_) {
        acted_ = true;
        since_ = std::chrono::steady_clock::now();
        if (step.act) step.act(frame);
        if (!trouble_.empty()) return end();
      }
      if (step.done && !step.done(frame)) {
        if (std::chrono::steady_clock::now() - since_ > WAIT_LIMIT) {
          fail("step " + std::to_string(next_ + 1) + " (" + step.what + ") still waits after " +
               std::to_string(WAIT_LIMIT.count()) + " s" + (step.seen ? ": " + step.seen(frame) : ""));
          return end();
        }
        frame.state.redraw_requested = true;  // another frame to look again after
        std::this_thread::sleep_for(POLL_PAUSE);
        return;
      }
      ++next_;
      acted_ = false;
    }
    end();
  }

  // A step's own account of what went wrong; the script ends after that step's act.
  void fail(const std::string& why) {
    if (trouble_.empty()) trouble_ = why;
  }
  // Empty when every step ran.
  const std::string& trouble() const { return trouble_; }
  bool finished() const { return next_ == steps_.size(); }
  int frames() const { return frames_; }
  // The step being run, for the messages of checks made inside it.
  std::string current() const { return next_ < steps_.size() ? steps_[next_].what : std::string("the end"); }

 private:
  void end() {
    ended_ = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  bool acted_ = false;
  bool ended_ = false;
  int frames_ = 0;
  std::chrono::steady_clock::time_point since_;
  std::string trouble_;
};

}  // namespace desktop_testing
