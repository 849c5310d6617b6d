// The pieces of start-up that stand on their own: logging, the main window, the start-up
// language, "--debug" and the fatal-error box.
#pragma once

#include "core/src/text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Locale;

namespace host {

inline constexpr const char* PROGRAM_NAME = "maquettery";
inline constexpr int WINDOW_WIDTH = 1440;  // GUI points
inline constexpr int WINDOW_HEIGHT = 900;

// The console logger on standard error becomes the process's default logger, named after the
// program. MAQUETTERY_LOG holds its filter in spdlog's level syntax ("info", "off",
// "warn,maquettery=debug"; warn when unset); MAQUETTERY_LOG_STYLE its colours: "always", "never",
// otherwise automatic. Installing again replaces the logger and reads both variables afresh.
void install_logger();

// One error record with the start-up failure; the logger's filter may drop it.
void log_startup_failure(const std::string& message);

// The modal error box titled with the program's name. Returns once it is closed, or at once when
// SDL cannot show it; a message holding a NUL cannot be handed over and shows nothing.
void show_fatal_error(const std::string& message);

// Which SDL video drivers start-up lets SDL try. SDL2, finding no display, quietly falls back to
// its offscreen driver, and start-up would then fail only at the surface.
struct VideoDriverChoice {
  std::optional<std::string> hint;   // for SDL_HINT_VIDEODRIVER; none: SDL_VIDEODRIVER is used as asked
  std::optional<std::string> error;  // no display to open: the start-up message
};

// From the values of SDL_VIDEODRIVER, DISPLAY and WAYLAND_DISPLAY (null or empty: unset) and SDL's
// driver names in its own order: "x11" when DISPLAY is set, "wayland" when WAYLAND_DISPLAY is.
VideoDriverChoice choose_video_drivers(const char* sdl_videodriver, const char* display, const char* wayland_display,
                                       std::span<const std::string> sdl_drivers);

// The same from the environment and the SDL in use.
VideoDriverChoice choose_video_drivers();

// A rectangle in window units: a window's place, or the part of a display windows may use.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

// Where a window of the wanted size goes in a display's usable area: each side cut to the area's
// where it is longer, then centred in the usable area (the odd unit to the right and below), so
// that all of it is on the display and clear of the desktop's panels. SDL centres on the display's
// whole bounds instead: under a 32-pixel panel at the top of a 1920 x 1080 screen a 1440 x 900
// window goes to (240, 106) here, where SDL would put it at (240, 90).
WindowRect fit_window(int width, int height, const WindowRect& usable);

// The frame a window manager puts around a window, in window units on each side.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// The same for a window in a frame: the framed window is cut and centred as above, and the
// window lies inside it at the extents (each side of it at least 1). With no frame, fit_window.
WindowRect fit_framed_window(int width, int height, const FrameExtents& frame, const WindowRect& usable);

// The main window: "maquettery", WINDOW_WIDTH x WINDOW_HEIGHT points (on X11, whose window units
// are pixels, that many units times the display scale), with the window manager's frame where it
// tells its size, each side cut to the usable area of the primary display and centred in it,
// resizable, at the display's full pixel density, shown at once. Null on failure, with SDL's
// error set.
SDL_Window* create_main_window();

// The start-up language of a locale's language code: "en" English, "fr" French, else Japanese,
// whatever the region after "_" or "-" and the case of the letters.
app::Language language_from_code(std::string_view code);

// The start-up language of SDL's preferred-locale list (ended by an entry without a language):
// only the first entry counts; no entry at all gives Japanese.
app::Language language_from_locales(const SDL_Locale* locales);

// The start-up language of the operating system's first preferred locale.
app::Language language_from_locale();

// True when one of the arguments, the program path included, is exactly "--debug".
bool debug_flag_from_args(std::span<const char* const> args);

}  // namespace host
