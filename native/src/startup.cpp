// Start-up pieces: the logger, video driver choice, the main window's size and place, the
// start-up language, "--debug" and the fatal-error box.
#include "native/src/startup.h"

#include "native/src/display_scale.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <spdlog/cfg/helpers.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

bool is_set(const char* value) { return value != nullptr && *value != '\0'; }

spdlog::color_mode color_mode_from(const char* style) {
  if (style != nullptr && std::strcmp(style, "always") == 0) return spdlog::color_mode::always;
  if (style != nullptr && std::strcmp(style, "never") == 0) return spdlog::color_mode::never;
  return spdlog::color_mode::automatic;
}

// Whether a window manager runs on the window's X display (it publishes _NET_SUPPORTING_WM_CHECK);
// false off X11.
bool x11_window_manager_runs(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                        &format, &count, &after, &data) == Success &&
                     count > 0;
  if (data != nullptr) XFree(data);
  return found;
#else
  (void)window;
  return false;
#endif
}

// The frame the window manager has put around a shown window, or nothing when it tells none.
// Under a window manager of X11 the frame may be told only after the window is mapped: its events
// are read for a short while until it is.
std::optional<FrameExtents> window_frame(SDL_Window* window) {
  constexpr Uint32 FRAME_WAIT_MS = 500;
  const bool managed = x11_window_manager_runs(window);
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    SDL_PumpEvents();
    FrameExtents frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
        (frame.top | frame.left | frame.bottom | frame.right) != 0) {
      return frame;
    }
    if (!managed || SDL_GetTicks() - start >= FRAME_WAIT_MS) return std::nullopt;
    SDL_Delay(5);
  }
}

}  // namespace

void install_logger() {
  spdlog::drop(PROGRAM_NAME);
  std::shared_ptr<spdlog::logger> logger =
      spdlog::stderr_color_mt(PROGRAM_NAME, color_mode_from(std::getenv("MAQUETTERY_LOG_STYLE")));
  spdlog::set_default_logger(logger);
  // warn first, so that a filter naming no global level (or only unknown ones) keeps it.
  spdlog::set_level(spdlog::level::warn);
  const char* filter = std::getenv("MAQUETTERY_LOG");
  if (filter != nullptr && *filter != '\0') spdlog::cfg::helpers::load_levels(filter);
}

void log_startup_failure(const std::string& message) {
  if (std::shared_ptr<spdlog::logger> logger = spdlog::get(PROGRAM_NAME)) {
    logger->error("{}", message);
  }
}

void show_fatal_error(const std::string& message) {
  if (message.find('\0') != std::string::npos) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, PROGRAM_NAME, message.c_str(), nullptr);
}

VideoDriverChoice choose_video_drivers(const char* sdl_videodriver, const char* display, const char* wayland_display,
                                       std::span<const std::string> sdl_drivers) {
  VideoDriverChoice choice;
  if (is_set(sdl_videodriver)) return choice;
  if (!is_set(display) && !is_set(wayland_display)) {
    choice.error = "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset";
    return choice;
  }
  std::string hint;
  for (const std::string& driver : sdl_drivers) {
    if ((driver == "x11" && is_set(display)) || (driver == "wayland" && is_set(wayland_display))) {
      hint += (hint.empty() ? "" : ",") + driver;
    }
  }
  if (hint.empty()) {
    choice.error = "no X11 or Wayland display: this SDL has no video driver for the display named";
  } else {
    choice.hint = std::move(hint);
  }
  return choice;
}

VideoDriverChoice choose_video_drivers() {
  std::vector<std::string> drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) drivers.emplace_back(SDL_GetVideoDriver(i));
  return choose_video_drivers(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                              drivers);
}

WindowRect fit_window(int width, int height, const WindowRect& usable) {
  WindowRect placed;
  placed.width = std::min(width, usable.width);
  placed.height = std::min(height, usable.height);
  placed.x = usable.x + (usable.width - placed.width) / 2;
  placed.y = usable.y + (usable.height - placed.height) / 2;
  return placed;
}

WindowRect fit_framed_window(int width, int height, const FrameExtents& frame, const WindowRect& usable) {
  const int across = frame.left + frame.right;
  const int down = frame.top + frame.bottom;
  const WindowRect framed = fit_window(width + across, height + down, usable);
  return WindowRect{framed.x + frame.left, framed.y + frame.top, std::max(framed.width - across, 1),
                    std::max(framed.height - down, 1)};
}

SDL_Window* create_main_window() {
  // SDL2 spells high pixel density "allow high DPI"; SDL3 would take these six values as a
  // property set. The size is in points: on X11 window units are pixels, so it is scaled there.
  const uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  const float scale = window_units_per_point();
  const int width = static_cast<int>(std::lround(WINDOW_WIDTH * scale));
  const int height = static_cast<int>(std::lround(WINDOW_HEIGHT * scale));
  // A scaled window can be larger than the screen; SDL would centre it at negative coordinates,
  // its title bar and top bar out of reach, and it centres on the display's whole bounds, under
  // any panel. So the window goes on display 0, where SDL's centred windows go, fitted to that
  // display's usable area (the screen without the window manager's panels, in window units too)
  // and centred in it.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    spdlog::warn("the display's usable area is unknown ({}); the window opens {} x {} unfitted", SDL_GetError(), width,
                 height);
    return SDL_CreateWindow(PROGRAM_NAME, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  }
  const WindowRect area{usable.x, usable.y, usable.w, usable.h};
  const WindowRect placed = fit_window(width, height, area);
  SDL_Window* window = SDL_CreateWindow(PROGRAM_NAME, placed.x, placed.y, placed.width, placed.height, flags);
  if (window == nullptr) return nullptr;
  // The window manager tells its frame (on X11 _NET_FRAME_EXTENTS) once it has mapped the
  // window, which SDL reads from its events; the framed window is then fitted before the first
  // frame. SDL places a window's inside, the frame around it. A bare X server has no frame.
  if (const std::optional<FrameExtents> frame = window_frame(window)) {
    const WindowRect framed = fit_framed_window(width, height, *frame, area);
    SDL_SetWindowSize(window, framed.width, framed.height);
    SDL_SetWindowPosition(window, framed.x, framed.y);
  }
  return window;
}

app::Language language_from_code(std::string_view code) {
  // Bytes rather than decoded text: invalid sequences could only turn into U+FFFD, which is
  // neither a separator nor a letter of "en" or "fr", so the outcome is the same.
  const std::string_view base = code.substr(0, std::min(code.find_first_of("_-"), code.size()));
  std::string lower(base);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "en") return app::Language::English;
  if (lower == "fr") return app::Language::French;
  return app::Language::Japanese;
}

app::Language language_from_locales(const SDL_Locale* locales) {
  if (locales == nullptr || locales[0].language == nullptr) return app::Language::Japanese;
  return language_from_code(locales[0].language);
}

app::Language language_from_locale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  const app::Language language = language_from_locales(locales);
  if (locales != nullptr) SDL_free(locales);
  return language;
}

bool debug_flag_from_args(std::span<const char* const> args) {
  return std::any_of(args.begin(), args.end(),
                     [](const char* arg) { return arg != nullptr && std::strcmp(arg, "--debug") == 0; });
}

}  // namespace host
