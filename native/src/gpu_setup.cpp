// GPU bring-up of the desktop host and the surface's format choice and configuration.
#include "native/src/gpu_setup.h"

#include "native/src/window_handle.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "maquettery: %s\n", what);
  std::abort();
}

template <typename T>
std::vector<T> copy_list(const T* items, size_t count) {
  return count == 0 ? std::vector<T>{} : std::vector<T>(items, items + count);
}

SurfaceCapabilities query_capabilities(const gpu::Surface& surface, const gpu::Adapter& adapter) {
  WGPUSurfaceCapabilities caps{};
  if (wgpuSurfaceGetCapabilities(surface.get(), adapter.get(), &caps) != WGPUStatus_Success) {
    broken("the GPU surface reports no capabilities for its own adapter");
  }
  SurfaceCapabilities result{copy_list(caps.formats, caps.formatCount),
                             copy_list(caps.presentModes, caps.presentModeCount),
                             copy_list(caps.alphaModes, caps.alphaModeCount)};
  wgpuSurfaceCapabilitiesFreeMembers(caps);
  return result;
}

}  // namespace

bool is_srgb_format(WGPUTextureFormat format) {
  switch (format) {
    case WGPUTextureFormat_RGBA8UnormSrgb:
    case WGPUTextureFormat_BGRA8UnormSrgb:
    case WGPUTextureFormat_BC1RGBAUnormSrgb:
    case WGPUTextureFormat_BC2RGBAUnormSrgb:
    case WGPUTextureFormat_BC3RGBAUnormSrgb:
    case WGPUTextureFormat_BC7RGBAUnormSrgb:
    case WGPUTextureFormat_ETC2RGB8UnormSrgb:
    case WGPUTextureFormat_ETC2RGB8A1UnormSrgb:
    case WGPUTextureFormat_ETC2RGBA8UnormSrgb:
    case WGPUTextureFormat_ASTC4x4UnormSrgb:
    case WGPUTextureFormat_ASTC5x4UnormSrgb:
    case WGPUTextureFormat_ASTC5x5UnormSrgb:
    case WGPUTextureFormat_ASTC6x5UnormSrgb:
    case WGPUTextureFormat_ASTC6x6UnormSrgb:
    case WGPUTextureFormat_ASTC8x5UnormSrgb:
    case WGPUTextureFormat_ASTC8x6UnormSrgb:
    case WGPUTextureFormat_ASTC8x8UnormSrgb:
    case WGPUTextureFormat_ASTC10x5UnormSrgb:
    case WGPUTextureFormat_ASTC10x6UnormSrgb:
    case WGPUTextureFormat_ASTC10x8UnormSrgb:
    case WGPUTextureFormat_ASTC10x10UnormSrgb:
    case WGPUTextureFormat_ASTC12x10UnormSrgb:
    case WGPUTextureFormat_ASTC12x12UnormSrgb: return true;
    default: return false;
  }
}

std::optional<WGPUTextureFormat> choose_surface_format(std::span<const WGPUTextureFormat> formats) {
  for (WGPUTextureFormat format : formats) {
    if (!is_srgb_format(format)) return format;
  }
  return std::nullopt;
}

void SurfaceState::resize(uint32_t width, uint32_t height) {
  configuration.width = std::max(width, 1u);
  configuration.height = std::max(height, 1u);
  reconfigure();
}

void SurfaceState::reconfigure() const {
  // This Dawn build takes neither a colour space (it presents sRGB) nor a frame latency here;
  // both stay in our record as chosen.
  WGPUSurfaceConfiguration config{};
  config.device = device.get();
  config.format = configuration.format;
  config.usage = configuration.usage;
  config.width = configuration.width;
  config.height = configuration.height;
  config.viewFormatCount = configuration.view_formats.size();
  config.viewFormats = configuration.view_formats.data();
  config.alphaMode = configuration.alpha_mode;
  config.presentMode = configuration.present_mode;
  wgpuSurfaceConfigure(surface.get(), &config);
}

std::optional<GpuContext> bring_up_gpu(SDL_Window* window, std::string& error) {
  GpuContext gpu;

  // 1. Instance, from the default description (the GPU layer's environment may adjust it).
  gpu.instance = gpu::create_instance();
  if (!gpu.instance) {
    error = "the GPU instance could not be created";
    return std::nullopt;
  }

  // 2. Surface of the main window.
  const std::optional<gpu::WindowHandle> handle = window_handle(window, error);
  if (!handle) return std::nullopt;
  gpu::Surface surface = gpu::create_surface(gpu.instance, *handle, error);
  if (!surface) return std::nullopt;

  // 3. An adapter that can present to it. We would take a discrete GPU, then an integrated one,
  // another kind, a virtual one and a CPU adapter last, but the library's C interface offers no
  // enumeration of adapters, only this one request, and its own ranking puts a CPU adapter
  // ahead of other and virtual ones; so that order cannot be applied exactly.
  WGPURequestAdapterOptions options{};
  options.powerPreference = WGPUPowerPreference_HighPerformance;
  options.forceFallbackAdapter = 0;
  options.compatibleSurface = surface.get();
  std::string gpu_error;
  gpu.adapter = gpu::request_adapter(gpu.instance, options, gpu_error);
  if (!gpu.adapter) {
    error = "no suitable GPU: " + gpu_error;
    return std::nullopt;
  }

  // 4. Device and queue.
  gpu.device = gpu::request_device(gpu.instance, gpu.adapter, gpu_error);
  if (!gpu.device) {
    error = "GPU device: " + gpu_error;
    return std::nullopt;
  }
  gpu.queue = gpu::Queue::adopt(wgpuDeviceGetQueue(gpu.device.get()));

  // 5. Capabilities; an adapter compatible with the surface always lists formats and alpha modes.
  SurfaceState& state = gpu.surface_state;
  state.surface = std::move(surface);
  state.device = gpu.device;
  state.capabilities = query_capabilities(state.surface, gpu.adapter);
  if (state.capabilities.formats.empty() || state.capabilities.alpha_modes.empty()) {
    broken("the GPU surface lists no formats or no alpha modes for a compatible adapter");
  }

  // 6. Format: the first one that is not sRGB, else the first one.
  SurfaceConfiguration& config = state.configuration;
  config.format = choose_surface_format(state.capabilities.formats).value_or(state.capabilities.formats.front());

  // 7. Size in pixels, at least 1 by 1.
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window, &width, &height);
  config.width = static_cast<uint32_t>(std::max(width, 1));
  config.height = static_cast<uint32_t>(std::max(height, 1));

  // 8. Alpha mode: the first listed. The present modes are not consulted: Fifo is always there.
  config.alpha_mode = state.capabilities.alpha_modes.front();

  // 9. The remaining fields keep their defaults; configure.
  config.usage = WGPUTextureUsage_RenderAttachment;
  config.color_space = ColorSpace::Srgb;
  config.present_mode = WGPUPresentMode_Fifo;
  config.desired_maximum_frame_latency = MAX_FRAME_LATENCY;
  config.view_formats.clear();
  state.reconfigure();

  gpu.surface_format = config.format;
  return gpu;
}

}  // namespace host
