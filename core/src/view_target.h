// The offscreen textures a 3D view draws into, and the image the GUI shows of them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gui/renderer.h"
#include "platform/webgpu/gpu.h"

namespace app {

// Samples per pixel of a view's multisampled colour and depth.
inline constexpr std::uint32_t VIEW_SAMPLE_COUNT = 4;
// Linear unorm on purpose: the clay shader writes sRGB-encoded values itself.
inline constexpr WGPUTextureFormat VIEW_COLOR_FORMAT = WGPUTextureFormat_RGBA8Unorm;
inline constexpr WGPUTextureFormat VIEW_DEPTH_FORMAT = WGPUTextureFormat_Depth32Float;

// Pixel length of a view side: `points` GUI points at `pixels_per_point`, rounded half away
// from zero and saturated to 0 .. 2^32 − 1 (negative and NaN give 0). Targets raise 0 to 1.
std::uint32_t view_pixel_size(float points, float pixels_per_point);

// How the GUI samples a view image: nearest everywhere, clamped to the edge.
WGPUSamplerDescriptor view_sampler_descriptor();

// Offscreen textures of one 3D view: the passes draw into the multisampled colour and depth
// and resolve into the single-sample texture, which the GUI shows as the view's image.
struct ViewTarget {
  // Assigned by the first sync_gui_texture and kept for the whole run.
  std::optional<gui::TextureId> gui_texture;
  gpu::Texture resolve_texture;
  gpu::TextureView resolve_view;
  // The multisampled textures live only through their views.
  gpu::TextureView msaa_view;
  gpu::TextureView depth_view;
  std::uint32_t width = 1;
  std::uint32_t height = 1;

  // Sizes below 1 become 1.
  ViewTarget(const gpu::Device& device, std::uint32_t width, std::uint32_t height);

  // Recreates the textures when the (clamped) size changed and keeps the GUI image on the new
  // resolve view. False, with nothing touched, when the size is the same.
  bool resize(const gpu::Device& device, gui::Renderer& renderer, std::uint32_t width, std::uint32_t height);

  // Registers the resolve view with the GUI renderer the first time, re-points the same id after.
  void sync_gui_texture(const gpu::Device& device, gui::Renderer& renderer);
};

}  // namespace app
