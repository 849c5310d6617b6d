// Whole frames of the application on the headless device, drawn into an offscreen "surface".
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app_state.h"
#include "support.h"
#include "theme.h"

namespace app {
namespace {

using app_testing::Image;
using app_testing::OffscreenSurface;
using app_testing::Rgba;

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
  // Frames until the program asks for no further frame at once; false if it never settles.
  bool settle() {
    for (int i = 0; i < 20; ++i) {
      const FrameOutput out = frame();
      if (!state_->redraw_requested && out.redraw_after != std::optional<double>(0.0)) return true;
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

  std::unique_ptr<AppState> state_;
  std::optional<OffscreenSurface> surface_;
  float ppp_ = 1.0f;
  double time_ = 0.0;
};

TEST_F(FrameTest, FirstFrameSizesTheViewsAndAsksForAnotherAtOnce) {
  start(1200, 800, 1.0f);
  const FrameOutput first = frame();
  EXPECT_EQ(first.redraw_after, std::optional<double>(0.0));
  EXPECT_TRUE(state_->redraw_requested);
  EXPECT_TRUE(state_->gui_events.empty());
  for (std::size_t v = 0; v < 2; ++v) {
    SCOPED_TRACE(v);
    const gui::Rect& r = state_->view_rects[v];
    ASSERT_TRUE(r.is_positive());
    EXPECT_EQ(state_->view_targets[v].width, view_pixel_size(r.width(), 1.0f));
    EXPECT_EQ(state_->view_targets[v].height, view_pixel_size(r.height(), 1.0f));
  }

  // Unchanged sizes: the second frame passes on the GUI's own wish, and an idle GUI settles.
  const std::uint32_t w0 = state_->view_targets[0].width;
  const FrameOutput second = frame();
  EXPECT_EQ(state_->view_targets[0].width, w0);
  EXPECT_EQ(state_->redraw_requested, second.redraw_after == std::optional<double>(0.0));
  ASSERT_TRUE(settle());
  EXPECT_FALSE(frame().redraw_after.has_value()) << "an idle program draws no frames";
  EXPECT_FALSE(state_->redraw_requested);

  // A new window size changes the views' pixel sizes: at once again.
  surface_.emplace(gpu().device, 1000, 800);
  EXPECT_EQ(frame().redraw_after, std::optional<double>(0.0));
  EXPECT_TRUE(state_->redraw_requested);
  EXPECT_EQ(state_->view_targets[0].width, view_pixel_size(state_->view_rects[0].width(), 1.0f));
}

TEST_F(FrameTest, ScreenInPointsAndViewTargetsInPixels) {
  start(2880, 1800, 2.0f);
  frame();
  EXPECT_EQ(state_->gui->input().screen_rect(), (gui::Rect{{0, 0}, {1440, 900}}));
  EXPECT_EQ(state_->gui->input().pixels_per_point(), 2.0f);
  for (std::size_t v = 0; v < 2; ++v) {
    SCOPED_TRACE(v);
    const gui::Rect& r = state_->view_rects[v];
    ASSERT_TRUE(r.is_positive());
    EXPECT_LE(r.max.x, 1440.0f);
    EXPECT_EQ(state_->view_targets[v].width, view_pixel_size(r.width(), 2.0f));
    EXPECT_EQ(state_->view_targets[v].height, view_pixel_size(r.height(), 2.0f));
  }
}

TEST_F(FrameTest, ThemeColoursTheSurfaceAndViewImagesAreOfThisFrame) {
  struct Case {
    bool dark;
    Rgba fill;
  };
  for (const Case c : {Case{true, {17, 17, 17, 255}}, Case{false, {247, 247, 247, 255}}}) {
    SCOPED_TRACE(c.dark ? "dark" : "light");
    start(1200, 800, 1.0f);
    if (!c.dark) {
      // What the theme button does.
      state_->dark_theme = false;
      apply_style(state_->gui, false);
    }
    ASSERT_TRUE(settle());
    const Image img = image();
    // The tools panel's empty lower-left corner.
    EXPECT_EQ(img.at(6, 794), c.fill);

    // View 0 shows the lit clay sphere in its centre, view 1 its black clear near a corner.
    const glm::vec2 centre = view0_centre();
    const Rgba clay = img.at(std::uint32_t(centre.x), std::uint32_t(centre.y));
    EXPECT_GT(clay[0], 100);
    EXPECT_EQ(clay[0], clay[1]);
    EXPECT_EQ(clay[1], clay[2]);
    const gui::Rect& r1 = state_->view_rects[1];
    EXPECT_EQ(img.at(std::uint32_t(r1.max.x) - 10, std::uint32_t(r1.max.y) - 10), (Rgba{0, 0, 0, 255}));
  }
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
    const glm::vec2 p0 = view0_centre() - glm::vec2(60.0f, 0.0f);
    push_sample(PointerPhase::Move, p0);
    push_sample(PointerPhase::Down, p0, 0);
    if (with_path) {
      for (int k = 1; k <= 12; ++k) push_sample(PointerPhase::Move, p0 + glm::vec2(10.0f * float(k), 0.0f));
    }
    const std::size_t pushed = state_->frame_samples.size();
    frame();
    EXPECT_TRUE(state_->frame_samples.empty());
    EXPECT_GE(state_->frame_samples.capacity(), pushed);
    EXPECT_TRUE(state_->gui_events.empty());
    moved[with_path] = moved_vertices(state_->sculpt.mesh, before);

    push_sample(PointerPhase::Up, p0 + glm::vec2(120.0f, 0.0f), 0, 0.0f);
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
