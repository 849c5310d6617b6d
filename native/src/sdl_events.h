// The events the host reads, in SDL3's shape: one record per kind with SDL3's field names and
// meanings (float positions in window coordinates, a wheel with its direction, pen events keyed by
// the pen id). SDL2 is what runs underneath; `from_sdl2_event` makes these records from its events.
// SDL2 never produces pen events, but the pen path is the same one SDL3 would feed.
#pragma once

#include <SDL_keycode.h>
#include <SDL_video.h>

#include <cstdint>
#include <string>

union SDL_Event;

namespace host {

enum class SdlEventType : uint8_t {
  Quit,
  WindowPixelSizeChanged,
  WindowExposed,
  WindowFocusGained,
  WindowFocusLost,
  WindowMouseLeave,
  KeyDown,
  KeyUp,
  TextInput,
  MouseMotion,
  MouseButtonDown,
  MouseButtonUp,
  MouseWheel,
  PenDown,
  PenUp,
  PenMotion,
  PenAxis,
  Other,  // everything the host does not use
};

// SDL's wheel direction values.
inline constexpr uint32_t WHEEL_NORMAL = 0;
inline constexpr uint32_t WHEEL_FLIPPED = 1;

// SDL's pen axis of the tip pressure; the other axes (tilt, rotation, ...) follow it.
inline constexpr uint32_t PEN_AXIS_PRESSURE = 0;

struct SdlKeyboardEvent {
  SDL_Keycode key = SDLK_UNKNOWN;
  uint16_t mod = 0;
  bool repeat = false;
};
struct SdlTextInputEvent {
  std::string text;
};
struct SdlMouseMotionEvent {
  uint32_t state = 0;  // held buttons, bit 0 the left one
  float x = 0, y = 0;
};
struct SdlMouseButtonEvent {
  uint8_t button = 0;  // 1 left, 2 middle, 3 right, 4 and 5 the extra buttons
  float x = 0, y = 0;
};
struct SdlMouseWheelEvent {
  float x = 0, y = 0;  // positive to the right and away from the user, unless flipped
  uint32_t direction = WHEEL_NORMAL;
};
struct SdlPenTouchEvent {
  uint32_t which = 0;
  float x = 0, y = 0;
  bool eraser = false;
  bool down = false;
};
struct SdlPenMotionEvent {
  uint32_t which = 0;
  float x = 0, y = 0;
};
struct SdlPenAxisEvent {
  uint32_t which = 0;
  float x = 0, y = 0;
  uint32_t axis = PEN_AXIS_PRESSURE;
  float value = 0;
};

// Only the member named by `type` is meaningful.
struct SdlEvent {
  SdlEventType type = SdlEventType::Other;
  SdlKeyboardEvent key;
  SdlTextInputEvent text;
  SdlMouseMotionEvent motion;
  SdlMouseButtonEvent button;
  SdlMouseWheelEvent wheel;
  SdlPenTouchEvent ptouch;
  SdlPenMotionEvent pmotion;
  SdlPenAxisEvent paxis;
};

// SDL2's event as the host sees it. A window's size change is its pixel-size change (SDL2 sends
// both together); its resize notice is left out so that the surface is configured once.
SdlEvent from_sdl2_event(const SDL_Event& event);

// Gives back what an SDL2 event owns once it has been handled: a dropped file's name or text is
// the application's to free in SDL2, while SDL3 frees what its events carry itself.
void release_sdl2_event(SDL_Event& event);

// SDL2 takes a button whose release went to another window as still held: its motion events say
// so, and it drops the next press of that button as no change. On X11 it is handed the release
// through the server, at (x, y) in window units, as if the window had received it, and hands it
// back as an event of its own; true when that was done.
bool tell_sdl2_released(SDL_Window* window, uint32_t buttons, float x, float y);

// SDL3's window metrics, derived from SDL2. The pixel density is the size in pixels over the size
// in window units. SDL2 knows no display scale: on X11, where window units are pixels (density 1),
// it is the desktop's Xft.dpi over 96, or 1 where that is not set; elsewhere we take the pixel
// density, which on a system that scales windows itself (Wayland) is the display's scale. Both
// read 1 when SDL cannot say.
float window_pixel_density(SDL_Window* window);
float window_display_scale(SDL_Window* window);

}  // namespace host
