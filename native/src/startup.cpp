// Start-up pieces: the logger, video driver choice, the main window's size and place, the
// start-up language, "--debug" and the fatal-error box.
#include "native/src/startup.h"

#include "native/src/display_scale.h"

#include <SDL.h>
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
        spdlog::warn("the display's usable area is unknown ({}); the window opens {} x {} unfitted", SDL_GetError(),
                     width, height);
        return SDL_CreateWindow(PROGRAM_NAME, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    const WindowRect placed = fit_window(width, height, WindowRect{usable.x, usable.y, usable.w, usable.h});
    return SDL_CreateWindow(PROGRAM_NAME, placed.x, placed.y, placed.width, placed.height, flags);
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
