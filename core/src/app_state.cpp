// Setting up the application core: the GUI context and renderer, the two view targets,
// the clay and the starting sphere.
#include "core/src/app_state.h"

#include <utility>

#include "core/src/sculpt/sphere.h"
#include "core/src/theme.h"

namespace app {

namespace {

// The fonts and the dark style go in before the context's first run.
gui::ContextHandle create_gui() {
  gui::ContextHandle gui = gui::Context::create();
  gui->set_fonts(build_font_definitions());
  apply_style(gui, true);
  return gui;
}

gui::RendererOptions gui_renderer_options() {
  gui::RendererOptions options;
  options.msaa_samples = 1;
  options.depth_format = std::nullopt;
  options.dithering = true;
  return options;
}

// Both targets start at 1 x 1; view 0's image is registered first, so it gets the lower id.
std::array<ViewTarget, 2> create_view_targets(const gpu::Device& device, gui::Renderer& renderer) {
  std::array<ViewTarget, 2> targets{ViewTarget(device, 1, 1), ViewTarget(device, 1, 1)};
  targets[0].sync_gui_texture(device, renderer);
  targets[1].sync_gui_texture(device, renderer);
  return targets;
}

}  // namespace

// Members are built in declaration order: context with fonts and style, renderer, view targets
// (registered with that renderer), clay pipeline, sculpt state, then the buffers from its mesh.
// The pipeline depends on nothing before it, so building it ahead of the sphere changes nothing.
// Set-up has no failure result: a GPU error while it creates its objects is a broken invariant.
// The scope is a temporary of the delegation, so it lasts until the last member is built.
AppState::AppState(const gpu::Device& device_, const gpu::Queue& queue_, WGPUTextureFormat surface_format,
                   Language language_)
    : AppState(gpu::FatalErrorScope(), device_, queue_, surface_format, language_) {}

AppState::AppState(const gpu::FatalErrorScope&, const gpu::Device& device_, const gpu::Queue& queue_,
                   WGPUTextureFormat surface_format, Language language_)
    : device(device_),
      queue(queue_),
      gui(create_gui()),
      gui_renderer(device, surface_format, gui_renderer_options()),
      view_targets(create_view_targets(device, gui_renderer)),
      clay_pipeline(device),
      sculpt(sculpt::build_sphere_mesh()),
      clay_buffers(device, sculpt.mesh),
      language(language_) {}

void AppState::set_dark_theme(bool dark) {
  dark_theme = dark;
  apply_style(gui, dark);
}

}  // namespace app
