#include "native/src/display_scale.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace host {

float scale_from_resources(const char* resource_manager) {
    if (resource_manager == nullptr) return 1.0f;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resource_manager);
    if (database == nullptr) return 1.0f;
    char* type = nullptr;
    XrmValue value{};
    float scale = 1.0f;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        char* end = nullptr;
        const double dpi = std::strtod(value.addr, &end);
        if (end != value.addr && std::isfinite(dpi) && dpi > 0.0) {
            scale = static_cast<float>(dpi / XFT_DPI_AT_SCALE_1);
        }
    }
    XrmDestroyDatabase(database);
    return scale;
}

float x11_display_scale(void* display) {
    // Xlib takes the resource text once, when the connection opens, and keeps it for the
    // connection's life; asked for every event and frame, the parse is done once per connection.
    static const void* last_display = nullptr;
    static const char* last_text = nullptr;
    static float last_scale = 1.0f;
    const char* text = XResourceManagerString(static_cast<Display*>(display));
    if (text == nullptr) return 1.0f;
    if (display != last_display || text != last_text) {
        last_display = display;
        last_text = text;
        last_scale = scale_from_resources(text);
    }
    return last_scale;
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
