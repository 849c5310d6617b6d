#include "native/src/display_scale.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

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

float scale_from_resource_text(const char* resource_manager) {
    // A copy of the text, not its address: a closed connection's memory is handed out again,
    // possibly to the next connection and its own (different) text.
    static std::optional<std::string> last_text;
    static float last_scale = 1.0f;
    if (resource_manager == nullptr) return 1.0f;
    if (!last_text || *last_text != resource_manager) {
        last_text = resource_manager;
        last_scale = scale_from_resources(resource_manager);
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
