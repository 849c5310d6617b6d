// GPU bring-up of the desktop host: instance, the main window's surface, adapter, device and
// queue, and the surface configuration that the event loop resizes and draws into.
#pragma once

#include "platform/webgpu/gpu.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Window;

namespace host {

inline constexpr uint32_t MAX_FRAME_LATENCY = 2;

// True for the formats whose WebGPU name ends in -srgb.
bool is_srgb_format(WGPUTextureFormat format);

// The first format of the list that is not an sRGB format; none when there is no such entry.
std::optional<WGPUTextureFormat> choose_surface_format(std::span<const WGPUTextureFormat> formats);

// What the surface supports with the chosen adapter, each list in the GPU layer's order.
struct SurfaceCapabilities {
  std::vector<WGPUTextureFormat> formats;
  std::vector<WGPUPresentMode> present_modes;
  std::vector<WGPUCompositeAlphaMode> alpha_modes;
};

enum class ColorSpace : uint8_t { Srgb = 0 };

struct SurfaceConfiguration {
  WGPUTextureUsage usage = WGPUTextureUsage_RenderAttachment;
  WGPUTextureFormat format = WGPUTextureFormat_Undefined;
  ColorSpace color_space = ColorSpace::Srgb;
  uint32_t width = 1;
  uint32_t height = 1;
  WGPUPresentMode present_mode = WGPUPresentMode_Fifo;
  uint32_t desired_maximum_frame_latency = MAX_FRAME_LATENCY;
  WGPUCompositeAlphaMode alpha_mode = WGPUCompositeAlphaMode_Auto;
  std::vector<WGPUTextureFormat> view_formats;

  friend bool operator==(const SurfaceConfiguration&, const SurfaceConfiguration&) = default;
};

// The presentation surface with its configuration; refers to the window and must not outlive it.
struct SurfaceState {
  gpu::Surface surface;
  gpu::Device device;
  SurfaceCapabilities capabilities;
  SurfaceConfiguration configuration;

  // Pixel size as SDL_GetWindowSizeInPixels reports it; each side raised to at least 1.
  void resize(uint32_t width, uint32_t height);
  // Configures the surface again with the stored configuration (after an outdated or lost texture).
  void reconfigure() const;
};

// Everything the bring-up makes. Members are released in reverse order, the surface first.
struct GpuContext {
  gpu::Instance instance;
  gpu::Adapter adapter;
  gpu::Device device;
  gpu::Queue queue;
  SurfaceState surface_state;
  // The format the GUI draws onto; not an sRGB format whenever the surface offers one.
  WGPUTextureFormat surface_format = WGPUTextureFormat_Undefined;
};

// Brings the GPU up for the window. On failure nothing made is kept, and `error` holds the
// start-up message: the surface's own text, or "no suitable GPU: " / "GPU device: " and the
// GPU layer's text.
std::optional<GpuContext> bring_up_gpu(SDL_Window* window, std::string& error);

}  // namespace host
