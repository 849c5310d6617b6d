// The native window behind an SDL window, as the GPU layer makes surfaces from it.
#pragma once

#include "platform/webgpu/gpu.h"

#include <optional>
#include <string>

struct SDL_Window;

namespace host {

// An Xlib window on X11, a Wayland surface on Wayland. On any other window system (or when SDL
// cannot say): nothing, and `error` says why.
std::optional<gpu::WindowHandle> window_handle(SDL_Window* window, std::string& error);

}  // namespace host
