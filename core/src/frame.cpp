// One frame: the GUI run, the redraw decision, the view passes and the GUI drawn over them.
#include "core/src/frame.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/src/app_state.h"
#include "core/src/clay.h"
#include "core/src/theme.h"
#include "core/src/ui_frame.h"
#include "core/src/view_target.h"

namespace app {

RedrawDecision decide_redraw(bool recreated, std::optional<double> gui_delay_s) {
  // A recreated target shows a blank image until it is drawn at its new size.
  if (recreated) return {0.0, true};
  if (!gui_delay_s) return {std::nullopt, false};
  const double d = *gui_delay_s;
  if (std::isinf(d)) return {std::nullopt, false};
  // A negative delay means "overdue", which is "at once"; the host never gets a negative deadline.
  if (d <= 0.0) return {0.0, true};
  if (d < MAX_REDRAW_DELAY_S) return {d, false};
  return {std::nullopt, false};  // too far away to count, or NaN
}

gui::Rect screen_rect_points(std::uint32_t width, std::uint32_t height, float pixels_per_point) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  return {{0.0f, 0.0f}, {w / pixels_per_point, h / pixels_per_point}};
}

WGPUColor gui_clear_color(bool dark_theme) {
  // Every palette colour is opaque.
  const gui::Color32 fill = palette(dark_theme)[PANEL_FILL_ENTRY];
  return WGPUColor{fill.r / 255.0, fill.g / 255.0, fill.b / 255.0, 1.0};
}

gui::FullOutput AppState::run_gui(gui::RawInput input, const std::function<void(gui::Context&)>& ui) {
  for (gui::Event& e : std::exchange(gui_events, {})) input.events.push_back(std::move(e));
  gui_events_handed += input.events.size();
  // The toolkit runs the GUI once for each piece of the input; each run sees the samples whose
  // events are in its piece, the way a frame of its own would.
  frame_sample_event_ends.resize(frame_samples.size(), 0);
  const std::vector<PointerSample> samples = frame_samples;
  std::size_t taken = 0;
  gui::FullOutput output = gui->run(std::move(input), [&](gui::Context& ctx) {
    const std::uint64_t applied = ctx.input().applied_event_count();
    frame_samples.clear();
    while (taken < samples.size() && frame_sample_event_ends[taken] <= applied)
      frame_samples.push_back(samples[taken++]);
    ui(ctx);
  });
  // Every sample has had its run; later ones belong to the next frame. The capacity stays for it.
  frame_samples.clear();
  frame_sample_event_ends.clear();
  return output;
}

FrameOutput AppState::render_frame(double time, const gpu::TextureView& target, std::uint32_t width,
                                   std::uint32_t height, float pixels_per_point) {
  const float ppp = pixels_per_point;
  redraw_requested = false;

  // GUI run: every interaction and edit of the frame happens in here.
  gui::RawInput input;
  input.screen_rect = screen_rect_points(width, height, ppp);
  input.time = time;
  input.focused = window_focused;
  input.native_pixels_per_point = ppp;
  gui::FullOutput output = run_gui(std::move(input), [this](gui::Context& ctx) { ui_frame(*this, ctx); });

  bool recreated = false;
  for (std::size_t v = 0; v < view_targets.size(); ++v) {
    const gui::Rect& rect = view_rects[v];
    const std::uint32_t w = view_pixel_size(rect.max.x - rect.min.x, ppp);
    const std::uint32_t h = view_pixel_size(rect.max.y - rect.min.y, ppp);
    recreated |= view_targets[v].resize(device, gui_renderer, w, h);
  }

  upload_dirty_chunks(queue, sculpt, clay_buffers);
  // After the GUI run, so a theme switch in this frame colours this frame.
  const bool dark = dark_theme;

  WGPUCommandEncoderDescriptor encoder_desc{};
  encoder_desc.label = gpu::sv("frame");
  const gpu::CommandEncoder encoder =
      gpu::CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(device.get(), &encoder_desc));

  write_clay_uniforms(queue, clay_pipeline, cameras[0], view_targets[0]);
  encode_view_passes(encoder, view_targets[0], view_targets[1], clay_pipeline, clay_buffers);

  for (const auto& [id, delta] : output.textures_delta.set) gui_renderer.update_texture(device, queue, id, delta);
  const float output_ppp = output.pixels_per_point;
  const std::vector<gui::Mesh> meshes = gui->tessellate(std::move(output.shapes), output_ppp);
  const gui::ScreenDescriptor screen{{width, height}, ppp};
  std::vector<gpu::CommandBuffer> commands = gui_renderer.update_buffers(device, queue, encoder, meshes, screen);

  {
    WGPURenderPassColorAttachment colour{};
    colour.view = target.get();
    colour.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
    colour.resolveTarget = nullptr;
    colour.loadOp = WGPULoadOp_Clear;
    colour.storeOp = WGPUStoreOp_Store;
    colour.clearValue = gui_clear_color(dark);
    WGPURenderPassDescriptor pass_desc{};
    pass_desc.label = gpu::sv("gui");
    pass_desc.colorAttachmentCount = 1;
    pass_desc.colorAttachments = &colour;
    pass_desc.depthStencilAttachment = nullptr;
    const gpu::RenderPassEncoder pass =
        gpu::RenderPassEncoder::adopt(wgpuCommandEncoderBeginRenderPass(encoder.get(), &pass_desc));
    gui_renderer.render(pass, meshes, screen);
    wgpuRenderPassEncoderEnd(pass.get());
  }

  // One submission: the renderer's extra buffers (none today) ahead of the frame's own.
  WGPUCommandBufferDescriptor finish_desc{};
  finish_desc.label = gpu::sv("frame");
  commands.push_back(gpu::CommandBuffer::adopt(wgpuCommandEncoderFinish(encoder.get(), &finish_desc)));
  std::vector<WGPUCommandBuffer> raw;
  raw.reserve(commands.size());
  for (const gpu::CommandBuffer& c : commands) raw.push_back(c.get());
  wgpuQueueSubmit(queue.get(), raw.size(), raw.data());

  // Only now: the submitted work may still sample these textures.
  for (const gui::TextureId id : output.textures_delta.free) gui_renderer.free_texture(id);

  const RedrawDecision decision = decide_redraw(recreated, output.repaint_delay);
  if (decision.redraw_now) redraw_requested = true;
  return FrameOutput{decision.redraw_after, output.cursor_icon};
}

}  // namespace app
