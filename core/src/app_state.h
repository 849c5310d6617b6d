// The one record of the application core.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/src/camera.h"
#include "core/src/clay.h"
#include "core/src/frame.h"
#include "core/src/input.h"
#include "core/src/sculpt/sculpt_state.h"
#include "core/src/text.h"
#include "core/src/view_input.h"
#include "core/src/view_target.h"
#include "platform/gui/context.h"
#include "platform/gui/renderer.h"
#include "platform/webgpu/gpu.h"

namespace app {

struct AppState {
  // Resources, in declaration order.
  gpu::Device device;
  gpu::Queue queue;
  gui::ContextHandle gui;
  gui::Renderer gui_renderer;
  std::vector<PointerSample> frame_samples;
  std::vector<gui::Event> gui_events;
  // For each of frame_samples: how many GUI events the toolkit must have applied, counted over
  // the whole run of the program, before the sample belongs to a GUI run (its own events come
  // right after it).
  std::vector<std::uint64_t> frame_sample_event_ends;
  // GUI events handed to the toolkit over the whole run.
  std::uint64_t gui_events_handed = 0;
  std::array<ViewTarget, 2> view_targets;
  ClayPipeline clay_pipeline;
  sculpt::SculptState sculpt;
  ClayBuffers clay_buffers;

  // Plain values.
  std::optional<PointerSample> last_sample;
  KeyModifiers modifiers;
  std::array<ViewDrag, 2> view_drags;
  std::array<gui::Rect, 2> view_rects{gui::Rect::nothing(), gui::Rect::nothing()};  // empty until the first GUI frame
  std::array<Camera, 2> cameras;
  float brush_size = 48.0f;                          // GUI points
  std::array<float, 3> strengths{0.5f, 0.5f, 1.0f};  // indexed by sculpt::Tool
  sculpt::Tool tool = sculpt::Tool::Clay;
  bool symmetry = true;
  float split_ratio = 0.5f;
  bool window_focused = true;
  bool dark_theme = true;
  bool pointer_overlay = false;
  bool redraw_requested = true;
  Language language = Language::Japanese;
  NavPreset nav_preset = NavPreset::ZBrush;

  // Builds the whole state: GUI context with fonts and the dark style, renderer, both view
  // targets at 1 x 1 with their images registered, the starting sphere, buffers and pipeline.
  AppState(const gpu::Device& device, const gpu::Queue& queue, WGPUTextureFormat surface_format, Language language);
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Switches the theme: dark_theme and the style the toolkit draws with, always together.
  void set_dark_theme(bool dark);

  // The only way input reaches the core; every call asks for a redraw.
  void push_input_event(InputEvent event);

  // The GUI runs of a frame: hands the queued GUI events to the toolkit along with `input`,
  // which runs `ui` once for each piece of them, while frame_samples holds the samples whose
  // GUI events are in that piece. Afterwards frame_samples is empty.
  gui::FullOutput run_gui(gui::RawInput input, const std::function<void(gui::Context&)>& ui);

  // One frame drawn into `target` (the surface texture's view) of size width x height pixels.
  FrameOutput render_frame(double time, const gpu::TextureView& target, std::uint32_t width, std::uint32_t height,
                           float pixels_per_point);

 private:
  // The public constructor's work, done while a GPU error ends the process.
  AppState(const gpu::FatalErrorScope& scope, const gpu::Device& device, const gpu::Queue& queue,
           WGPUTextureFormat surface_format, Language language);
};

}  // namespace app
