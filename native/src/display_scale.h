// The desktop's display scale, which SDL2 does not report: on X11 the desktop publishes it for
// every toolkit as the Xft.dpi resource, at 96 for a scale of 1.
#pragma once

struct SDL_Window;

namespace host {

inline constexpr double XFT_DPI_AT_SCALE_1 = 96.0;

// Xft.dpi / 96 from an X resource manager string (the RESOURCE_MANAGER property's text);
// 1 when the resource is not set or not a positive number, or there is no string at all.
float scale_from_resources(const char* resource_manager);

// The same, parsed once for each resource text and remembered by its content: the host asks on
// every event and frame, through more than one connection, and a connection's address says
// nothing once it has been closed.
float scale_from_resource_text(const char* resource_manager);

// The scale an X11 server publishes (an Xlib Display), read from its resource manager string as
// the connection saw it when it opened (a later change of Xft.dpi is not seen).
float x11_display_scale(void* display);

// The factor from GUI points to window units for the main window before it exists: the X11
// display scale when SDL runs on X11, whose window units are pixels; 1 elsewhere (Wayland's
// window units are points already).
float window_units_per_point();

}  // namespace host
