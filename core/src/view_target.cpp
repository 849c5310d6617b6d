// Creating and resizing a view's textures and keeping the GUI's image on them.
#include "core/src/view_target.h"

#include <algorithm>
#include <cmath>

namespace app {

std::uint32_t view_pixel_size(float points, float pixels_per_point) {
  const float rounded = std::round(pixels_per_point * points);
  if (!(rounded > 0.0f)) return 0;  // negative, zero or NaN
  // 4294967296 is 2^32, the first value a uint32 cannot hold, and a float represents it exactly.
  // Larger sizes therefore saturate instead of overflowing the cast.
  if (rounded >= 4294967296.0f) return UINT32_MAX;
  return static_cast<std::uint32_t>(rounded);
}

// Nearest filtering with no anisotropy means texels are never blended. Clamp-to-edge repeats the
// border texel for coordinates outside 0..1.
WGPUSamplerDescriptor view_sampler_descriptor() {
  WGPUSamplerDescriptor desc{};
  desc.addressModeU = WGPUAddressMode_ClampToEdge;
  desc.addressModeV = WGPUAddressMode_ClampToEdge;
  desc.addressModeW = WGPUAddressMode_ClampToEdge;
  desc.magFilter = WGPUFilterMode_Nearest;
  desc.minFilter = WGPUFilterMode_Nearest;
  desc.mipmapFilter = WGPUMipmapFilterMode_Nearest;
  desc.lodMinClamp = 0.0f;
  desc.lodMaxClamp = 32.0f;
  desc.compare = WGPUCompareFunction_Undefined;
  desc.maxAnisotropy = 1;
  return desc;
}

// Sizes are raised to at least 1, so a zero-sized view still gets valid textures. Only the resolve
// texture is renderable, sampleable and copyable; the multisampled colour and depth targets keep
// only their views.
ViewTarget::ViewTarget(const gpu::Device& device, std::uint32_t w, std::uint32_t h)
    : width(std::max<std::uint32_t>(w, 1)), height(std::max<std::uint32_t>(h, 1)) {
  gpu::Texture2D resolve = gpu::create_texture_2d(
      device, "view target", width, height, VIEW_COLOR_FORMAT,
      WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_TextureBinding | WGPUTextureUsage_CopySrc);
  resolve_texture = std::move(resolve.texture);
  resolve_view = std::move(resolve.view);
  msaa_view = gpu::create_texture_2d(device, "view target", width, height, VIEW_COLOR_FORMAT,
                                     WGPUTextureUsage_RenderAttachment, VIEW_SAMPLE_COUNT)
                  .view;
  depth_view = gpu::create_texture_2d(device, "view target", width, height, VIEW_DEPTH_FORMAT,
                                      WGPUTextureUsage_RenderAttachment, VIEW_SAMPLE_COUNT)
                   .view;
}

// Returns true only when the clamped size changes. For example, resizing a 1x1 target to 0x0
// returns false.
bool ViewTarget::resize(const gpu::Device& device, gui::Renderer& renderer, std::uint32_t w, std::uint32_t h) {
  w = std::max<std::uint32_t>(w, 1);
  h = std::max<std::uint32_t>(h, 1);
  if (w == width && h == height) return false;
  // The new textures exist before the old ones go.
  ViewTarget fresh(device, w, h);
  // The GUI texture handle is copied in before the move assignment so it survives it. The sync
  // below then points that same handle at the new resolve view.
  fresh.gui_texture = gui_texture;
  *this = std::move(fresh);
  sync_gui_texture(device, renderer);
  return true;
}

// Registers on the first call and updates afterwards, so the handle painted by the frame stays
// stable across resizes.
void ViewTarget::sync_gui_texture(const gpu::Device& device, gui::Renderer& renderer) {
  const WGPUSamplerDescriptor sampler = view_sampler_descriptor();
  if (!gui_texture) {
    gui_texture = renderer.register_native_texture(device, resolve_view, sampler);
  } else {
    renderer.update_native_texture(device, *gui_texture, resolve_view, sampler);
  }
}

}  // namespace app
