// Whole frames of the application on the headless device, drawn into an offscreen "surface",
// with the GPU calls of a frame seen through the counting layer of gpu_calls.h.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/app_state.h"
#include "core/src/ui_frame.h"
#include "core/tests/app/gpu_calls.h"
#include "core/tests/app/support.h"

namespace app {
namespace {

using app_testing::BufferWriteCall;
using app_testing::GpuCall;
using app_testing::GpuCallLog;
using app_testing::GpuCalls;
using app_testing::Image;
using app_testing::OffscreenSurface;
using app_testing::RenderPassCall;
using app_testing::Rgba;

constexpr Rgba BLACK{0, 0, 0, 255};
constexpr Rgba DARK_CLEAR{17, 17, 17, 255};
constexpr Rgba LIGHT_CLEAR{247, 247, 247, 255};

// The GUI pass's clear colour of a theme, as the frame hands it to the GPU.
WGPUColor clear_of(bool dark) {
  const double v = (dark ? 17.0 : 247.0) / 255.0;
  return {v, v, v, 1.0};
}

// Pixel sizes of the two view targets for a window laid out by the GUI frame: side panels of
// 196 points, a top bar of 46 points (margins 12 and 12 around one 22-point row of buttons),
// the split at round(ratio × central width) and a 1-point gap before view 1; times the
// pixels per point, rounded half away from zero.
struct ViewPixels {
  std::uint32_t w0, w1, h;
};

class FrameTest : public app_testing::DeviceTest {
 protected:
  void start(std::uint32_t w, std::uint32_t h, float ppp, Language language = Language::English) {
    state_ = make_state(language);
    surface_.emplace(gpu().device, w, h);
    ppp_ = ppp;
  }
  FrameOutput frame() {
    time_ += 1.0 / 60.0;
    return state_->render_frame(time_, surface_->view, surface_->width, surface_->height, ppp_);
  }
  // One frame with its GPU calls.
  std::pair<FrameOutput, GpuCalls> logged_frame() {
    GpuCallLog log;
    FrameOutput out = frame();
    return {out, log.calls()};
  }
  // Frames until the program asks for no further frame at once; false if it never settles.
  bool settle() {
    for (int i = 0; i < 20; ++i) {
      const FrameOutput out = frame();
      if (!state_->redraw_requested && out.redraw_after != std::optional<double>(0.0)) return true;
    }
    return false;
  }
  // GUI runs only, as the frame makes them, until the GUI itself asks for no further frame: its
  // fonts, atlas and layout are then settled while the view targets are still those of set-up.
  bool settle_gui_only() {
    for (int i = 0; i < 20; ++i) {
      time_ += 1.0 / 60.0;
      gui::RawInput input;
      input.screen_rect = {{0, 0}, {float(surface_->width) / ppp_, float(surface_->height) / ppp_}};
      input.time = time_;
      input.focused = true;
      input.native_pixels_per_point = ppp_;
      gui::FullOutput out = state_->gui->run(std::move(input), [this](gui::Context& c) { ui_frame(*state_, c); });
      for (const auto& [id, delta] : out.textures_delta.set) {
        state_->gui_renderer.update_texture(gpu().device, gpu().queue, id, delta);
      }
      for (const gui::TextureId id : out.textures_delta.free) state_->gui_renderer.free_texture(id);
      if (std::isinf(out.repaint_delay)) return true;
    }
    return false;
  }
  Image image() { return app_testing::read_back(gpu(), *surface_); }
  void push(InputEvent e) { state_->push_input_event(std::move(e)); }
  void push_sample(PointerPhase phase, glm::vec2 pos, std::uint8_t button = NO_BUTTON, float pressure = 1.0f) {
    PointerSample s;
    s.pos = pos;
    s.phase = phase;
    s.button = button;
    s.pressure = pressure;
    s.device = PointerDevice::Mouse;
    push(InputEvent{InputEvent::Pointer{s}});
  }
  // View 0's centre in points, from the last laid-out frame.
  glm::vec2 view0_centre() const {
    const gui::Rect& r = state_->view_rects[0];
    return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
  }
  void expect_view_pixels(const ViewPixels& p) const {
    EXPECT_EQ(state_->view_targets[0].width, p.w0);
    EXPECT_EQ(state_->view_targets[1].width, p.w1);
    EXPECT_EQ(state_->view_targets[0].height, p.h);
    EXPECT_EQ(state_->view_targets[1].height, p.h);
  }
  // Takes view 1's image out of the GUI frame, so that its rectangle shows what lies under the
  // central area, which has no fill: the GUI pass's clear colour.
  void unpaint_view1() { state_->view_targets[1].gui_texture.reset(); }
  // A pixel of view 1 away from its caption, placeholder and frame lines (points = pixels).
  Rgba view1_corner(const Image& img) const {
    const gui::Rect& r = state_->view_rects[1];
    return img.at(std::uint32_t(r.max.x) - 10, std::uint32_t(r.max.y) - 10);
  }

  // The writes of a frame into one buffer, as (offset, size).
  static std::vector<std::pair<std::uint64_t, std::uint64_t>> writes_into(const GpuCalls& calls,
                                                                          const gpu::Buffer& buffer) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    for (const BufferWriteCall& w : calls.buffer_writes) {
      if (w.buffer == buffer.get()) out.emplace_back(w.offset, w.bytes.size());
    }
    return out;
  }
  // Every buffer a frame writes is the clay uniforms, the clay vertices or one of the GUI
  // renderer's own ("gui …", which the toolkit's renderer keeps and fills as it likes).
  void expect_only_known_buffers_written(const GpuCalls& calls) const {
    for (const BufferWriteCall& w : calls.buffer_writes) {
      const bool known = w.buffer == state_->clay_pipeline.uniform_buffer.get() ||
                         w.buffer == state_->clay_buffers.vertex_buffer.get() || w.label.rfind("gui ", 0) == 0;
      EXPECT_TRUE(known) << "write of " << w.bytes.size() << " bytes into \"" << w.label << "\"";
    }
  }

  std::unique_ptr<AppState> state_;
  std::optional<OffscreenSurface> surface_;
  float ppp_ = 1.0f;
  double time_ = 0.0;
};

struct SizeCase {
  std::uint32_t w, h;
  float ppp;
  float points_w, points_h;
  ViewPixels pixels;
};
// Central area from x = 196 to points_w − 196 and from y = 46 to points_h.
const SizeCase SIZE_CASES[] = {
    // 808 points between the panels: views of 404 and 403 points, 754 high.
    {1200, 800, 1.0f, 1200.0f, 800.0f, {404, 403, 754}},
    // The same points: 403 × 1.5 = 604.5 goes to 605.
    {1800, 1200, 1.5f, 1200.0f, 800.0f, {606, 605, 1131}},
    // 403 × 1.25 = 503.75 and 754 × 1.25 = 942.5.
    {1500, 1000, 1.25f, 1200.0f, 800.0f, {505, 504, 943}},
    // 1048 points between the panels: views of 524 and 523 points, 854 high.
    {2880, 1800, 2.0f, 1440.0f, 900.0f, {1048, 1046, 1708}},
};

TEST_F(FrameTest, FirstFrameGivesTheTargetsTheirViewSizesAndAsksForAnotherAtOnce) {
  for (const SizeCase& c : SIZE_CASES) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " @" << c.ppp);
    start(c.w, c.h, c.ppp);
    // With the GUI settled beforehand, only the recreation of the 1 × 1 targets asks for more.
    ASSERT_TRUE(settle_gui_only());
    ASSERT_EQ(state_->view_targets[0].width, 1u);

    const auto [first, calls] = logged_frame();
    EXPECT_EQ(first.redraw_after, std::optional<double>(0.0));
    EXPECT_TRUE(state_->redraw_requested);
    EXPECT_EQ(state_->gui->input().screen_rect(), (gui::Rect{{0, 0}, {c.points_w, c.points_h}}));
    expect_view_pixels(c.pixels);
    // Every chunk is dirty after set-up: the whole vertex buffer (24 × 163,842 bytes) in one write.
    EXPECT_EQ(writes_into(calls, state_->clay_buffers.vertex_buffer),
              (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 3'932'208}}));

    // Nothing changed since: the GUI's own wish, which is none.
    const FrameOutput second = frame();
    EXPECT_FALSE(second.redraw_after.has_value());
    EXPECT_FALSE(state_->redraw_requested);
    expect_view_pixels(c.pixels);
  }
}

TEST_F(FrameTest, ChangedViewSizesAskForAnotherFrameAtOnce) {
  start(1200, 800, 1.0f);
  ASSERT_TRUE(settle());
  // Idle: no input and nothing resized gives no frame.
  ASSERT_FALSE(frame().redraw_after.has_value());

  struct Step {
    const char* name;
    std::uint32_t w, h;
    float split_ratio;  // as a divider drag leaves it
    ViewPixels pixels;
  };
  const Step steps[] = {
      // 608 points between the panels: views of 304 and 303 points.
      {"narrower window", 1000, 800, 0.5f, {304, 303, 754}},
      // round(0.3 × 608) = 182: the split at 378, view 1 from 379 to 804.
      {"divider moved", 1000, 800, 0.3f, {182, 425, 754}},
      {"lower window", 1000, 700, 0.3f, {182, 425, 654}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.w != surface_->width || s.h != surface_->height) surface_.emplace(gpu().device, s.w, s.h);
    state_->split_ratio = s.split_ratio;
    // No input reaches the GUI: the new sizes alone ask for the next frame.
    const FrameOutput out = frame();
    EXPECT_EQ(out.redraw_after, std::optional<double>(0.0));
    EXPECT_TRUE(state_->redraw_requested);
    expect_view_pixels(s.pixels);

    const FrameOutput next = frame();
    EXPECT_FALSE(next.redraw_after.has_value());
    EXPECT_FALSE(state_->redraw_requested);
  }
}

// The attachments of one of the two view passes on a view target.
void expect_view_pass(const RenderPassCall& p, const ViewTarget& t) {
  EXPECT_EQ(p.label, "view");
  ASSERT_EQ(p.colours.size(), 1u);
  EXPECT_EQ(p.colours[0].view, t.msaa_view.get());
  EXPECT_EQ(p.colours[0].resolve_target, t.resolve_view.get());
  EXPECT_EQ(p.colours[0].load, WGPULoadOp_Clear);
  EXPECT_EQ(p.colours[0].store, WGPUStoreOp_Discard);
  const WGPUColor c = p.colours[0].clear;
  EXPECT_EQ((std::vector<double>{c.r, c.g, c.b, c.a}), (std::vector<double>{0, 0, 0, 1}));
  ASSERT_TRUE(p.depth.has_value());
  EXPECT_EQ(p.depth->view, t.depth_view.get());
  EXPECT_EQ(p.depth->depth_load, WGPULoadOp_Clear);
  EXPECT_EQ(p.depth->depth_clear, 1.0f);
  EXPECT_EQ(p.depth->depth_store, WGPUStoreOp_Discard);
  EXPECT_FALSE(p.depth->depth_read_only);
  EXPECT_EQ(p.depth->stencil_load, WGPULoadOp_Undefined);
  EXPECT_EQ(p.depth->stencil_store, WGPUStoreOp_Undefined);
  EXPECT_FALSE(p.occlusion_queries);
  EXPECT_FALSE(p.timestamp_writes);
}

void expect_gui_pass(const RenderPassCall& p, const gpu::TextureView& surface, bool dark) {
  ASSERT_EQ(p.colours.size(), 1u);
  EXPECT_EQ(p.colours[0].view, surface.get());
  EXPECT_EQ(p.colours[0].resolve_target, nullptr);
  EXPECT_EQ(p.colours[0].load, WGPULoadOp_Clear);
  EXPECT_EQ(p.colours[0].store, WGPUStoreOp_Store);
  const WGPUColor c = p.colours[0].clear;
  const WGPUColor e = clear_of(dark);
  EXPECT_EQ((std::vector<double>{c.r, c.g, c.b, c.a}), (std::vector<double>{e.r, e.g, e.b, e.a}));
  EXPECT_FALSE(p.depth.has_value());
  EXPECT_FALSE(p.occlusion_queries);
  EXPECT_FALSE(p.timestamp_writes);
}

TEST_F(FrameTest, OneEncoderThreePassesInOrderAndOneSubmission) {
  start(1200, 800, 1.0f);
  ASSERT_TRUE(settle());
  const auto [out, calls] = logged_frame();

  ASSERT_EQ(calls.encoders.size(), 1u);
  const WGPUCommandEncoder encoder = calls.encoders[0];
  ASSERT_EQ(calls.passes.size(), 3u);
  for (const RenderPassCall& p : calls.passes) EXPECT_EQ(p.encoder, encoder);
  {
    SCOPED_TRACE("view 0");
    expect_view_pass(calls.passes[0], state_->view_targets[0]);
  }
  {
    SCOPED_TRACE("view 1");
    expect_view_pass(calls.passes[1], state_->view_targets[1]);
  }
  {
    SCOPED_TRACE("gui");
    expect_gui_pass(calls.passes[2], surface_->view, true);
  }

  ASSERT_EQ(calls.finishes.size(), 1u);
  EXPECT_EQ(calls.finishes[0].encoder, encoder);
  ASSERT_EQ(calls.submissions.size(), 1u);
  EXPECT_EQ(calls.submissions[0], (std::vector<WGPUCommandBuffer>{calls.finishes[0].commands}));

  // Each pass ends before the next begins; all of it is recorded, finished and then submitted,
  // after every queue write of the frame.
  const std::vector<GpuCall> encoder_calls = {
      GpuCall::CreateCommandEncoder, GpuCall::BeginRenderPass, GpuCall::EndRenderPass,
      GpuCall::BeginRenderPass,      GpuCall::EndRenderPass,   GpuCall::BeginRenderPass,
      GpuCall::EndRenderPass,        GpuCall::FinishEncoder,   GpuCall::Submit};
  std::vector<GpuCall> seen;
  for (const GpuCall c : calls.order) {
    if (c != GpuCall::WriteBuffer && c != GpuCall::WriteTexture) seen.push_back(c);
  }
  EXPECT_EQ(seen, encoder_calls);
  const std::size_t submit = *calls.position(GpuCall::Submit);
  for (std::size_t i = submit; i < calls.order.size(); ++i) {
    EXPECT_NE(calls.order[i], GpuCall::WriteBuffer) << "a buffer write after the submission";
    EXPECT_NE(calls.order[i], GpuCall::WriteTexture) << "a texture write after the submission";
  }
}

TEST_F(FrameTest, FrameWithoutEditsOrResizingCreatesNothingAndWritesOnlyTheUniforms) {
  start(1200, 800, 1.0f);
  ASSERT_TRUE(settle());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto [out, calls] = logged_frame();
    EXPECT_TRUE(calls.created_buffers.empty());
    EXPECT_TRUE(calls.created_textures.empty());
    expect_only_known_buffers_written(calls);
    EXPECT_EQ(writes_into(calls, state_->clay_pipeline.uniform_buffer),
              (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 160}}));
    EXPECT_TRUE(writes_into(calls, state_->clay_buffers.vertex_buffer).empty());
    // The GUI's glyph atlas is unchanged too.
    EXPECT_EQ(calls.texture_writes, 0u);
  }
}

// The bytes of the GPU records of vertices start .. end − 1.
std::vector<std::uint8_t> record_bytes(const sculpt::Mesh& mesh, std::size_t start, std::size_t end) {
  const std::vector<sculpt::GpuVertex> v = mesh.gpu_vertices(start, end);
  std::vector<std::uint8_t> bytes(v.size() * 24);
  static_assert(sizeof(sculpt::GpuVertex) == 24);
  std::memcpy(bytes.data(), v.data(), bytes.size());
  return bytes;
}

TEST_F(FrameTest, EditFrameWritesExactlyTheChunksTheEditTouched) {
  start(1200, 800, 1.0f);
  ASSERT_TRUE(settle());
  const sculpt::Mesh before = state_->sculpt.mesh;
  const std::size_t n = before.positions.size();

  // One clay dab left of the centre and its mirror image: two separate patches of the mesh.
  const glm::vec2 p0 = view0_centre() - glm::vec2(60.0f, 0.0f);
  push_sample(PointerPhase::Move, p0);
  push_sample(PointerPhase::Down, p0, 0);
  const auto [out, calls] = logged_frame();
  const sculpt::Mesh& after = state_->sculpt.mesh;

  // The chunks (4096 vertices each) of every vertex whose position or normal the dab wrote.
  std::set<std::size_t> chunks;
  for (const std::uint32_t v : state_->sculpt.affected) chunks.insert(v / 4096);
  std::size_t moved = 0;
  for (std::size_t v = 0; v < n; ++v) {
    if (after.positions[v] != before.positions[v] || after.normals[v] != before.normals[v]) {
      chunks.insert(v / 4096);
      ++moved;
    }
  }
  ASSERT_GT(moved, 0u);
  // Adjacent chunks are written together: [start, end) vertex ranges in ascending order.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const std::size_t c : chunks) {
    const std::size_t start = c * 4096, end = std::min(start + 4096, n);
    if (!ranges.empty() && ranges.back().second == start) {
      ranges.back().second = end;
    } else {
      ranges.emplace_back(start, end);
    }
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> expected;
  for (const auto& [start, end] : ranges) expected.emplace_back(24 * start, 24 * (end - start));

  EXPECT_EQ(writes_into(calls, state_->clay_buffers.vertex_buffer), expected);
  std::size_t r = 0;
  for (const BufferWriteCall& w : calls.buffer_writes) {
    if (w.buffer != state_->clay_buffers.vertex_buffer.get() || r >= ranges.size()) continue;
    EXPECT_EQ(w.bytes, record_bytes(after, ranges[r].first, ranges[r].second)) << "range " << r;
    ++r;
  }
  EXPECT_EQ(writes_into(calls, state_->clay_pipeline.uniform_buffer),
            (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 160}}));
  expect_only_known_buffers_written(calls);
  EXPECT_TRUE(calls.created_buffers.empty());
  EXPECT_TRUE(calls.created_textures.empty());
  for (const std::uint8_t f : state_->sculpt.dirty_chunks) {
    EXPECT_EQ(f, 0);
  }
}

TEST_F(FrameTest, GuiPassClearsTheSurfaceToTheThemeColour) {
  struct Case {
    bool dark;
    Rgba bytes;
  };
  for (const Case c : {Case{true, DARK_CLEAR}, Case{false, LIGHT_CLEAR}}) {
    SCOPED_TRACE(c.dark ? "dark" : "light");
    start(1200, 800, 1.0f);
    if (!c.dark) {
      // What the theme button does.
      state_->set_dark_theme(false);
    }
    ASSERT_TRUE(settle());
    unpaint_view1();
    const auto [out, calls] = logged_frame();
    ASSERT_EQ(calls.passes.size(), 3u);
    expect_gui_pass(calls.passes[2], surface_->view, c.dark);
    // The clear colour lands as these bytes on the non-sRGB surface; view 0's image still
    // covers its own rectangle.
    const Image img = image();
    EXPECT_EQ(view1_corner(img), c.bytes);
    const gui::Rect& r0 = state_->view_rects[0];
    EXPECT_EQ(img.at(std::uint32_t(r0.min.x) + 10, std::uint32_t(r0.max.y) - 10), BLACK);
  }
}

TEST_F(FrameTest, ThemeClickColoursTheSurfaceInTheSameFrame) {
  start(1200, 800, 1.0f);
  ASSERT_TRUE(settle());
  unpaint_view1();
  // The theme button ends at the top bar's right margin of 20 points.
  const glm::vec2 on_theme_button{1200.0f - 20.0f - 6.0f, state_->view_rects[0].min.y / 2};
  push_sample(PointerPhase::Move, on_theme_button);
  ASSERT_EQ(frame().cursor_icon, gui::CursorIcon::PointingHand);
  push_sample(PointerPhase::Down, on_theme_button, 0);
  push_sample(PointerPhase::Up, on_theme_button, 0, 0.0f);

  // The toolkit may hand the release to a later frame: find the frame that flips the theme.
  for (int i = 0; i < 3 && state_->dark_theme; ++i) {
    const auto [out, calls] = logged_frame();
    ASSERT_EQ(calls.passes.size(), 3u);
    expect_gui_pass(calls.passes[2], surface_->view, state_->dark_theme);
    if (!state_->dark_theme) {
      EXPECT_EQ(view1_corner(image()), LIGHT_CLEAR);
    }
  }
  EXPECT_FALSE(state_->dark_theme);
}

TEST_F(FrameTest, ViewImagesShownAreThoseDrawnInTheSameFrame) {
  start(1200, 800, 1.0f);
  ASSERT_TRUE(settle());
  const glm::vec2 c = view0_centre();
  const gui::Rect& r1 = state_->view_rects[1];
  auto centre = [&](const Image& img) { return img.at(std::uint32_t(c.x), std::uint32_t(c.y)); };

  const Rgba clay = centre(image());
  EXPECT_GT(clay[0], 100);
  EXPECT_EQ(clay[0], clay[1]);
  EXPECT_EQ(clay[1], clay[2]);

  // Camera 0 turned away from the sphere: this very frame shows the empty background, where
  // the image of the frame before still held the sphere; and back again.
  const Camera start_camera = state_->cameras[0];
  state_->cameras[0].target = {100.0f, 0.0f, 0.0f};
  frame();
  Image img = image();
  EXPECT_EQ(centre(img), BLACK);
  EXPECT_EQ(img.at(std::uint32_t(r1.max.x) - 10, std::uint32_t(r1.max.y) - 10), BLACK);

  state_->cameras[0] = start_camera;
  frame();
  img = image();
  EXPECT_EQ(centre(img), clay);
}

// The vertices that a stroke moved away from the starting sphere.
std::size_t moved_vertices(const sculpt::Mesh& now, const sculpt::Mesh& before) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < now.positions.size(); ++i) n += now.positions[i] != before.positions[i];
  return n;
}

TEST_F(FrameTest, SamplesPushedBeforeAFrameAreStrokedInItThenDropped) {
  // Once with the press alone, once with a path of samples after it.
  std::size_t moved[2] = {0, 0};
  for (int with_path = 0; with_path < 2; ++with_path) {
    SCOPED_TRACE(with_path ? "press and path" : "press only");
    start(1200, 800, 1.0f);
    ASSERT_TRUE(settle());
    const sculpt::Mesh before = state_->sculpt.mesh;
    // Left of the mirror plane and going down, so neither the press nor the path meets its mirror image.
    const glm::vec2 p0 = view0_centre() - glm::vec2(60.0f, 60.0f);
    push_sample(PointerPhase::Move, p0);
    push_sample(PointerPhase::Down, p0, 0);
    if (with_path) {
      for (int k = 1; k <= 12; ++k) push_sample(PointerPhase::Move, p0 + glm::vec2(0.0f, 10.0f * float(k)));
    }
    const std::size_t pushed = state_->frame_samples.size();
    frame();
    EXPECT_TRUE(state_->frame_samples.empty());
    EXPECT_GE(state_->frame_samples.capacity(), pushed);
    EXPECT_TRUE(state_->gui_events.empty());
    moved[with_path] = moved_vertices(state_->sculpt.mesh, before);

    push_sample(PointerPhase::Up, p0 + glm::vec2(0.0f, 120.0f), 0, 0.0f);
    frame();
    EXPECT_EQ(state_->sculpt.undo_stack.size(), 1u);
  }
  EXPECT_GT(moved[0], 0u);
  // The path adds dabs along 120 points; the press alone covers one brush.
  EXPECT_GT(moved[1], moved[0] * 3 / 2);
}

TEST_F(FrameTest, FocusAndWheelReachTheNextFramesGuiInput) {
  start(2880, 1800, 2.0f);
  ASSERT_TRUE(settle());
  push(InputEvent{InputEvent::Focus{false}});
  frame();
  EXPECT_FALSE(state_->gui->input().focused());

  push(InputEvent{InputEvent::Focus{true}});
  push(InputEvent{InputEvent::Wheel{1, {0.0f, 1.0f}}});
  frame();
  EXPECT_TRUE(state_->gui->input().focused());
  // One line is 40 points whatever the display scale.
  EXPECT_EQ(state_->gui->input().raw_scroll_delta(), (gui::Vec2{0.0f, 40.0f}));
}

// A frame whose input runs the GUI several times, at a new display scale, so that one of its
// runs builds the font atlas anew: the renderer gets the new atlas before the submission, and
// lets go of the old one only after it, since the submitted work may still read it.
TEST_F(FrameTest, ANewAtlasInAFrameOfManyRunsReachesTheRendererAndTheOldGoesAfterTheSubmission) {
  start(1200, 800, 1.0f);
  ASSERT_TRUE(settle());
  ppp_ = 2.0f;
  // Each change of Alt starts a run of its own.
  for (int i = 0; i < 10; ++i) {
    for (const bool alt : {true, false}) {
      KeyModifiers m;
      m.alt = alt;
      push(InputEvent{InputEvent::Modifiers{m}});
    }
  }
  const auto [out, calls] = logged_frame();
  const std::optional<std::size_t> submit = calls.position(GpuCall::Submit);
  ASSERT_TRUE(submit.has_value());
  std::set<WGPUTexture> made;
  for (std::size_t k = 0; k < calls.created_textures.size(); ++k) {
    if (calls.created_textures[k] != "gui texture") continue;
    made.insert(calls.created_texture_handles[k]);
    EXPECT_LT(calls.position(GpuCall::CreateTexture, k).value(), *submit) << "the new atlas comes after the GUI pass";
  }
  EXPECT_EQ(made.size(), 1u) << "one new atlas";
  std::size_t old_let_go = 0;
  for (const auto& r : calls.texture_releases) {
    if (r.label != "gui texture" || made.count(r.texture) != 0) continue;
    ++old_let_go;
    EXPECT_GT(r.at, *submit) << "the old atlas is let go of before the submission";
  }
  EXPECT_GT(old_let_go, 0u) << "the old atlas is kept";
}

TEST_F(FrameTest, CursorOfTheGuiIsPassedOn) {
  start(1200, 800, 1.0f);
  ASSERT_TRUE(settle());
  const gui::Rect& r0 = state_->view_rects[0];
  push_sample(PointerPhase::Move, {r0.max.x, (r0.min.y + r0.max.y) * 0.5f});
  EXPECT_EQ(frame().cursor_icon, gui::CursorIcon::ResizeHorizontal);
  push_sample(PointerPhase::Move, view0_centre() + glm::vec2(0.0f, 150.0f));
  EXPECT_EQ(frame().cursor_icon, gui::CursorIcon::Default);
}

}  // namespace
}  // namespace app
