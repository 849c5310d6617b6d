// Reading the desktop's scale from the X resources' Xft.dpi, and SDL's window units per point.
#include "native/src/display_scale.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace host {

namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view SPACE = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(SPACE);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

// The whole text as a decimal number, in the same way whatever the C locale.
std::optional<double> number_from(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value for a log line: a resource may hold control bytes (Xrm reads octal escapes).
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

ResourceScale scale_from_dpi_text(std::string_view value) {
  const std::optional<double> dpi = number_from(trimmed(value));
  if (!dpi || std::isnan(*dpi)) {
    return {1.0f, fmt::format("ignoring Xft.dpi {}: not a number; using scale 1", quoted(value))};
  }
  if (*dpi < XFT_DPI_MIN || *dpi > XFT_DPI_MAX) {
    return {1.0f,
            fmt::format("ignoring Xft.dpi {}: not between {} and {} (scale {} to {}); using scale 1", quoted(value),
                        XFT_DPI_MIN, XFT_DPI_MAX, XFT_DPI_MIN / XFT_DPI_AT_SCALE_1, XFT_DPI_MAX / XFT_DPI_AT_SCALE_1)};
  }
  return {static_cast<float>(*dpi / XFT_DPI_AT_SCALE_1), std::nullopt};
}

}  // namespace

ResourceScale scale_from_resources(const char* resource_manager) {
  if (resource_manager == nullptr) return {};
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resource_manager);
  if (database == nullptr) return {};
  char* type = nullptr;
  XrmValue value{};
  ResourceScale result;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    // The size counts the closing NUL; an escaped NUL inside stays part of the value.
    const size_t size = value.size > 0 ? value.size - 1 : 0;
    result = scale_from_dpi_text(std::string_view(value.addr, size));
  }
  XrmDestroyDatabase(database);
  return result;
}

float scale_from_resource_text(const char* resource_manager) {
  // A copy of the text, not its address: a closed connection's memory is handed out again,
  // possibly to the next connection and its own (different) text.
  static std::optional<std::string> last_text;
  static float last_scale = 1.0f;
  if (resource_manager == nullptr) return 1.0f;
  if (!last_text || *last_text != resource_manager) {
    const ResourceScale parsed = scale_from_resources(resource_manager);
    if (parsed.warning) spdlog::warn("{}", *parsed.warning);
    last_text = resource_manager;
    last_scale = parsed.scale;
  }
  return last_scale;
}

float x11_display_scale(void* display) {
  // Xlib takes the resource text once, when the connection opens, and keeps it for the
  // connection's life.
  return scale_from_resource_text(XResourceManagerString(static_cast<Display*>(display)));
}

float window_units_per_point() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return 1.0f;
  // SDL2 hands out its own X connection only with a window; this one lives just for the read.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1.0f;
  const float scale = x11_display_scale(display);
  XCloseDisplay(display);
  return scale;
}

}  // namespace host
