// The view targets' side of the GUI renderer: keeping the view image registered.
#include "view_target.h"

#include <algorithm>

namespace app {

bool ViewTarget::resize(const gpu::Device& device, gui::Renderer& renderer, std::uint32_t w, std::uint32_t h) {
  w = std::max<std::uint32_t>(w, 1);
  h = std::max<std::uint32_t>(h, 1);
  if (w == width && h == height) return false;
  // The new textures exist before the old ones go.
  ViewTarget fresh(device, w, h);
  fresh.gui_texture = gui_texture;
  *this = std::move(fresh);
  sync_gui_texture(device, renderer);
  return true;
}

void ViewTarget::sync_gui_texture(const gpu::Device& device, gui::Renderer& renderer) {
  const WGPUSamplerDescriptor sampler = view_sampler_descriptor();
  if (!gui_texture) {
    gui_texture = renderer.register_native_texture(device, resolve_view, sampler);
  } else {
    renderer.update_native_texture(device, *gui_texture, resolve_view, sampler);
  }
}

}  // namespace app
