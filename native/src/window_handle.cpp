// The X11 or Wayland window behind an SDL window, for the GPU surface.
#include "native/src/window_handle.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace host {

std::optional<gpu::WindowHandle> window_handle(SDL_Window* window, std::string& error) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
    error = std::string("the window has no native handle: ") + SDL_GetError();
    return std::nullopt;
  }
  switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Xlib rather than XCB: this Dawn build refuses XCB surfaces.
    case SDL_SYSWM_X11: return gpu::XlibWindow{info.info.x11.display, static_cast<uint64_t>(info.info.x11.window)};
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    case SDL_SYSWM_WAYLAND: return gpu::WaylandSurface{info.info.wl.display, info.info.wl.surface};
#endif
    default:
      error = "the window system is not supported (SDL window subsystem " +
              std::to_string(static_cast<int>(info.subsystem)) + ")";
      return std::nullopt;
  }
}

}  // namespace host
