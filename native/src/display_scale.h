// The desktop's display scale, which SDL2 does not report: on X11 the desktop publishes it for
// every toolkit as the Xft.dpi resource, at 96 for a scale of 1.
#pragma once

#include <optional>
#include <string>

namespace host {

inline constexpr double XFT_DPI_AT_SCALE_1 = 96.0;
// Xft.dpi outside these bounds (scales 0.5 and 8) is a mistake, not a desktop: at 1 dpi the
// window would be a few pixels wide, at 10000 too large for SDL to make.
inline constexpr double XFT_DPI_MIN = 48.0;
inline constexpr double XFT_DPI_MAX = 768.0;

struct ResourceScale {
  float scale = 1.0f;
  // Set when Xft.dpi is there but not used: the warning to log, naming the value.
  std::optional<std::string> warning;
};

// Xft.dpi / 96 from an X resource manager string (the RESOURCE_MANAGER property's text). Scale 1
// when there is no string or no Xft.dpi in it, and, with a warning, when the value is not a
// number (white space around it aside) or lies outside XFT_DPI_MIN..XFT_DPI_MAX.
ResourceScale scale_from_resources(const char* resource_manager);

// The same, parsed once for each resource text and remembered by its content: the host asks on
// every event and frame, through more than one connection, and a connection's address says
// nothing once it has been closed. A warning is logged when a new text is parsed: once per
// start-up, however often the scale is asked for.
float scale_from_resource_text(const char* resource_manager);

// The scale an X11 server publishes (an Xlib Display), read from its resource manager string as
// the connection saw it when it opened (a later change of Xft.dpi is not seen).
float x11_display_scale(void* display);

// The factor from GUI points to window units for the main window before it exists: the X11
// display scale when SDL runs on X11, whose window units are pixels; 1 elsewhere (Wayland's
// window units are points already).
float window_units_per_point();

}  // namespace host
