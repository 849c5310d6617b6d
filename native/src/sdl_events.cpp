// SDL2's events as the host's records, and the window's pixel density and display scale.
#include "native/src/sdl_events.h"

#include "native/src/display_scale.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <cmath>

namespace host {

// Starts from a record of type Other and fills only the member its type names; any window event
// besides the five below, the resize notice included, stays Other, and no pen type is ever set.
SdlEvent from_sdl2_event(const SDL_Event& event) {
  SdlEvent out;
  switch (event.type) {
    case SDL_QUIT: out.type = SdlEventType::Quit; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.type = SdlEventType::WindowPixelSizeChanged; break;
        case SDL_WINDOWEVENT_EXPOSED: out.type = SdlEventType::WindowExposed; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = SdlEventType::WindowFocusGained; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = SdlEventType::WindowFocusLost; break;
        case SDL_WINDOWEVENT_LEAVE: out.type = SdlEventType::WindowMouseLeave; break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL2's repeat is a count, so any non-zero value reads as a repeat.
      out.type = event.type == SDL_KEYDOWN ? SdlEventType::KeyDown : SdlEventType::KeyUp;
      out.key.key = event.key.keysym.sym;
      out.key.mod = event.key.keysym.mod;
      out.key.repeat = event.key.repeat != 0;
      break;
    case SDL_TEXTINPUT:
      out.type = SdlEventType::TextInput;
      // The fixed character array is copied into the record's string up to its first NUL.
      out.text.text = event.text.text;
      break;
    case SDL_MOUSEMOTION:
      out.type = SdlEventType::MouseMotion;
      out.motion.state = event.motion.state;
      // SDL2 gives whole window units; the float cast only matches SDL3's shape.
      out.motion.x = static_cast<float>(event.motion.x);
      out.motion.y = static_cast<float>(event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.type = event.type == SDL_MOUSEBUTTONDOWN ? SdlEventType::MouseButtonDown : SdlEventType::MouseButtonUp;
      out.button.button = event.button.button;
      out.button.x = static_cast<float>(event.button.x);
      out.button.y = static_cast<float>(event.button.y);
      break;
    case SDL_MOUSEWHEEL:
      out.type = SdlEventType::MouseWheel;
      // The precise values keep fractional wheel steps that the integer fields would round away.
      out.wheel.x = event.wheel.preciseX;
      out.wheel.y = event.wheel.preciseY;
      out.wheel.direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? WHEEL_FLIPPED : WHEEL_NORMAL;
      break;
    default: break;
  }
  return out;
}

// Only drop events own memory here; other types pass through untouched.
void release_sdl2_event(SDL_Event& event) {
  if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
    SDL_free(event.drop.file);
    // Nulled so that a repeated call hands SDL_free a null pointer instead of the already freed
    // name.
    event.drop.file = nullptr;
  }
}

bool tell_sdl2_released(SDL_Window* window, uint32_t buttons, float x, float y) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Gives up before sending anything when no button is named, the window manager info is
  // unavailable, or the window is not on X11.
  if (buttons == 0 || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  // X's own button numbers are SDL's for the left, middle and right buttons.
  constexpr unsigned int BUTTON_STATE[] = {Button1Mask, Button2Mask, Button3Mask};
  for (unsigned int button = 1; button <= 3; ++button) {
    // Bit (button − 1) stands for SDL button `button`; only bits 0 to 2 are looked at, so buttons
    // = 5 sends releases for left and right only.
    if ((buttons & (1u << (button - 1))) == 0) continue;
    XEvent event{};
    event.xbutton.type = ButtonRelease;
    event.xbutton.display = display;
    event.xbutton.window = xwindow;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.subwindow = 0;
    event.xbutton.time = CurrentTime;
    // Rounded to the nearest unit: 10.5 becomes 11.
    event.xbutton.x = static_cast<int>(std::lround(x));
    event.xbutton.y = static_cast<int>(std::lround(y));
    // X reports the state as it was just before the event, so the released button still shows as
    // held.
    event.xbutton.state = BUTTON_STATE[button - 1];
    event.xbutton.button = button;
    event.xbutton.same_screen = True;
    if (XSendEvent(display, xwindow, False, ButtonReleaseMask, &event) == 0) return false;
  }
  // Pushes the queued requests to the server, so the releases come back without waiting for
  // another X call.
  XFlush(display);
  return true;
#else
  (void)window;
  (void)buttons;
  (void)x;
  (void)y;
  return false;
#endif
}

namespace {

float ratio_or_one(int pixels, int units) {
  // Any non-positive size gives 1, so a window SDL cannot measure reads as density 1.
  if (pixels <= 0 || units <= 0) return 1.0f;
  const float ratio = static_cast<float>(pixels) / static_cast<float>(units);
  // For example, 2880 pixels over 1440 units gives 2.0.
  return std::isfinite(ratio) && ratio > 0.0f ? ratio : 1.0f;
}

}  // namespace

float window_pixel_density(SDL_Window* window) {
  int units_w = 0, units_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window, &units_w, &units_h);
  SDL_GetWindowSizeInPixels(window, &pixels_w, &pixels_h);
  // Only the widths are compared; the heights are read but unused.
  return ratio_or_one(pixels_w, units_w);
}

float window_display_scale(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return x11_display_scale(info.info.x11.display);
  }
#endif
  // Reached when the build has no X11 or the window is not on X11.
  return window_pixel_density(window);
}

}  // namespace host
