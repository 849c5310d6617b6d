// A real AppState on the headless device, driven frame by frame through the GUI toolkit with
// two fixed view rectangles, so the tests know exactly where each view lies.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "core/src/app_state.h"
#include "core/src/sculpting.h"
#include "core/src/view_input.h"
#include "core/tests/gpu_testing.h"
#include "platform/webgpu/headless.h"

namespace app::views_testing {

// Buttons in the GUI's codes.
inline constexpr std::uint8_t PRIMARY = 0;
inline constexpr std::uint8_t SECONDARY = 1;
inline constexpr std::uint8_t MIDDLE = 2;

// The screen is 1000 x 900 points; both views are 800 high, and the strip below them is no view.
inline const gui::Rect VIEW0{{0.0f, 0.0f}, {500.0f, 800.0f}};
inline const gui::Rect VIEW1{{501.0f, 0.0f}, {1000.0f, 800.0f}};
inline const gui::Rect SCREEN{{0.0f, 0.0f}, {1000.0f, 900.0f}};
// The default camera looks at the sphere's middle through the view's centre; the corner misses it.
inline constexpr glm::vec2 ON_MESH{250.0f, 400.0f};
inline constexpr glm::vec2 OFF_MESH{30.0f, 30.0f};
inline constexpr glm::vec2 IN_VIEW1{750.0f, 400.0f};
inline constexpr glm::vec2 NO_VIEW{250.0f, 850.0f};

class ViewsTest : public gpu_testing::GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (HasFatalFailure()) return;
    state_ = std::make_unique<AppState>(gpu_->device, gpu_->queue, WGPUTextureFormat_RGBA8Unorm, Language::English);
  }

  AppState& state() { return *state_; }
  const gpu::HeadlessGpu& gpu() const { return *gpu_; }

  // Mouse samples carry pressure 1 while the primary button is held, 0 otherwise.
  void push_sample(glm::vec2 pos, PointerPhase phase, std::uint8_t button, float pressure,
                   PointerDevice device = PointerDevice::Mouse) {
    PointerSample s;
    s.pointer_id = device == PointerDevice::Pen ? (std::uint64_t{1} << 32) + 7 : 0;
    s.pos = pos;
    s.pressure = pressure;
    s.phase = phase;
    s.button = button;
    s.device = device;
    state_->push_input_event(InputEvent{InputEvent::Pointer{s}});
  }
  void move(glm::vec2 pos) { push_sample(pos, PointerPhase::Move, NO_BUTTON, primary_held_ ? 1.0f : 0.0f); }
  void press(std::uint8_t button, glm::vec2 pos) {
    if (button == PRIMARY) primary_held_ = true;
    push_sample(pos, PointerPhase::Down, button, primary_held_ ? 1.0f : 0.0f);
  }
  void release(std::uint8_t button, glm::vec2 pos) {
    if (button == PRIMARY) primary_held_ = false;
    push_sample(pos, PointerPhase::Up, button, primary_held_ ? 1.0f : 0.0f);
  }
  void set_modifiers(bool alt, bool ctrl, bool shift) {
    KeyModifiers m;
    m.alt = alt;
    m.ctrl = ctrl;
    m.shift = shift;
    m.command = ctrl;
    state_->push_input_event(InputEvent{InputEvent::Modifiers{m}});
  }
  void wheel_lines(float lines) {
    InputEvent::Wheel w;
    w.unit = 1;
    w.delta = {0.0f, lines};
    state_->push_input_event(InputEvent{w});
  }

  // One GUI run calling the views' interaction (both by default, view 0 first), with the samples
  // handled as the frame function handles them.
  void frame(bool view0 = true, bool view1 = true) {
    gui::RawInput input;
    input.screen_rect = SCREEN;
    time_ += 1.0 / 60.0;
    input.time = time_;
    state_->run_gui(std::move(input), [&](gui::Context& ctx) {
      ctx.central_panel(gui::Frame::none(), [&](gui::Region& region) {
        if (view0) handle_view_input(*state_, region, VIEW0, 0);
        if (view1) handle_view_input(*state_, region, VIEW1, 1);
      });
    });
  }

  // Back to a calm start between the cases of a table: buttons and modifiers up, cameras at
  // their defaults, both views idle.
  void settle() {
    if (primary_held_) release(PRIMARY, OFF_MESH);
    release(SECONDARY, OFF_MESH);
    release(MIDDLE, OFF_MESH);
    set_modifiers(false, false, false);
    for (int i = 0; i < 3; ++i) frame();
    state_->cameras = {Camera{}, Camera{}};
    ASSERT_EQ(state_->view_drags[0].mode, DragMode::Idle);
    ASSERT_EQ(state_->view_drags[1].mode, DragMode::Idle);
  }

  std::unique_ptr<AppState> state_;
  double time_ = 0.0;
  bool primary_held_ = false;
};

// Whole frames of the application through the frame function, into an offscreen surface.
class ViewEndToEndTest : public ViewsTest {
 protected:
  static constexpr std::uint32_t W = 1440, H = 900;

  void SetUp() override {
    ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    gpu::TestTexture t = gpu::create_test_texture(gpu().device, W, H);
    texture_ = std::move(t.texture);
    view_ = std::move(t.view);
    render();  // lays the views out
    ASSERT_TRUE(state().view_rects[0].is_positive());
    ASSERT_TRUE(state().view_rects[1].is_positive());
  }
  void render() {
    time_ += 1.0 / 60.0;
    state().render_frame(time_, view_, W, H, 1.0f);
  }
  glm::vec2 centre(std::size_t view) const {
    const gui::Vec2 c = state_->view_rects[view].center();
    return {c.x, c.y};
  }

  gpu::Texture texture_;
  gpu::TextureView view_;
};

// Screen position in points of a world point for camera `cam` in the view rectangle `r`.
inline glm::vec2 to_screen(const Camera& cam, const gui::Rect& r, glm::vec3 p) {
  const glm::vec4 clip = cam.view_projection(r.width() / r.height()) * glm::vec4(p, 1.0f);
  const float x = clip.x / clip.w, y = clip.y / clip.w;
  return {r.min.x + (x + 1.0f) / 2.0f * r.width(), r.min.y + (1.0f - y) / 2.0f * r.height()};
}

inline bool same_camera(const Camera& a, const Camera& b) {
  return a.target == b.target && a.yaw == b.yaw && a.pitch == b.pitch && a.distance == b.distance && a.fov == b.fov;
}

inline float max_abs_diff(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
  float m = 0.0f;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    m = std::max({m, std::fabs(a[i].x - b[i].x), std::fabs(a[i].y - b[i].y), std::fabs(a[i].z - b[i].z)});
  }
  return m;
}

}  // namespace app::views_testing
