// The central area: view rectangles, divider, frame lines, captions, placeholder, brush cursor
// and the pointer overlay, drawn by the real frame and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/src/input.h"
#include "core/src/text.h"
#include "core/src/ui_frame.h"
#include "core/tests/ui/ui_support.h"

namespace app::ui_testing {
namespace {

constexpr Rgba BLACK{0, 0, 0, 255};
constexpr Rgba DARK_FILL{17, 17, 17, 255};
constexpr Rgba DARK_LINE{44, 44, 44, 255};

float text_width(App& app, std::string_view text, gui::FontId font) { return app.state().gui->text_size(text, font).x; }

TEST(CentralArea, ViewRectanglesFrameLinesAndImages) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  const Image image = app.frame_image();
  const gui::Rect v0 = app.state().view_rects[0], v1 = app.state().view_rects[1];
  // Side panels 196 wide each; the split halves the 608 points between them.
  EXPECT_EQ(v0.min.x, 196.0f);
  EXPECT_EQ(v0.max.x, 500.0f);
  EXPECT_EQ(v1.min.x, 501.0f);
  EXPECT_EQ(v1.max.x, 804.0f);
  EXPECT_EQ(v0.max.y, 700.0f);
  EXPECT_EQ(v0.min.y, v1.min.y);
  // The top bar: at least its minimum, in fact its content (one interactive row) plus margins.
  EXPECT_GE(v0.min.y, 12.0f + 22.0f + 12.0f);
  const int y0 = int(v0.min.y);

  // Lines in (44, 44, 44): between the views at x = 500.5, along the top at y0 + 0.5. The
  // toolkit's lines may spread over the next pixel too, so look at both.
  auto line_at = [&](int x, int y, int dx, int dy) {
    const Rgba a = image.at(x, y), b = image.at(x + dx, y + dy);
    return std::max(a[0], b[0]) >= 22 && a[0] <= 44 && b[0] <= 44 && a[0] == a[1] && b[0] == b[2];
  };
  EXPECT_TRUE(line_at(500, 690, 1, 0));
  EXPECT_EQ(image.at(502, 690), BLACK);
  EXPECT_EQ(image.at(498, 690), BLACK);
  EXPECT_TRUE(line_at(300, y0, 0, 1));
  EXPECT_TRUE(line_at(700, y0, 0, 1));
  EXPECT_EQ(image.at(300, y0 + 3), BLACK);
  // Both view images are painted: their black background, not the panel colour behind.
  EXPECT_EQ(image.at(220, 690), BLACK);
  EXPECT_EQ(image.at(780, 690), BLACK);
  // The sculpt view shows the clay sphere in its middle.
  EXPECT_GT(image.max_luminance({{340, 360}, {356, 380}}), 100);
  // The panels beside.
  EXPECT_EQ(image.at(190, 300), DARK_FILL);
  EXPECT_EQ(image.at(810, 690), DARK_FILL);
}

TEST(CentralArea, DividerDragClampsAndTheViewsFollowNextFrame) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  for (float x : {496.0f, 503.0f}) {
    app.move(x, 400);
    EXPECT_EQ(app.frame().cursor_icon, gui::CursorIcon::ResizeHorizontal) << x;
  }
  // Right on the split, so the press itself leaves the ratio at 0.5.
  app.move(500, 400);
  app.frame();
  app.press(500, 400);
  app.frame();
  ASSERT_EQ(app.state().split_ratio, 0.5f);

  struct Step {
    float x;
    float ratio;
    float split_x;  // 196 + round(ratio * 608)
  };
  for (Step s : {Step{400, 204.0f / 608.0f, 400}, Step{250, 0.2f, 318}, Step{990, 0.8f, 682}, Step{10, 0.2f, 318}}) {
    SCOPED_TRACE(s.x);
    const gui::Rect before = app.state().view_rects[0];
    app.move(s.x, 400);
    const FrameOutput out = app.frame();
    EXPECT_EQ(out.cursor_icon, gui::CursorIcon::ResizeHorizontal);
    EXPECT_FLOAT_EQ(app.state().split_ratio, s.ratio);
    EXPECT_EQ(app.state().view_rects[0], before);  // laid out with the old ratio
    app.frame();
    EXPECT_EQ(app.state().view_rects[0].max.x, s.split_x);
    EXPECT_EQ(app.state().view_rects[1].min.x, s.split_x + 1);
  }
  app.release(10, 400);
  app.frame();
  // The press went to the divider, not into a stroke or a camera drag of the sculpt view.
  EXPECT_EQ(app.state().view_drags[0].mode, DragMode::Idle);
  EXPECT_TRUE(app.state().sculpt.undo_stack.empty());

  app.move(600, 650);
  EXPECT_EQ(app.frame().cursor_icon, gui::CursorIcon::Default);
}

TEST(CentralArea, WindowNarrowerThanBothPanels) {
  REQUIRE_GPU(gpu);
  App app(gpu, Language::English, 300, 400);
  app.settle();
  const gui::Rect v0 = app.state().view_rects[0], v1 = app.state().view_rects[1];
  EXPECT_EQ(v0.min.x, 196.0f);
  EXPECT_EQ(v0.width(), 0.0f);
  EXPECT_FALSE(v1.is_positive());
  for (float x : {196.0f, 197.0f, 195.0f}) {
    app.move(x, 200);
    app.frame();
    app.press(x, 200);
    app.frame();
    for (float to : {0.0f, 196.0f, 299.0f}) {
      app.move(to, 200);
      app.frame();
      const float ratio = app.state().split_ratio;
      EXPECT_TRUE(ratio >= 0.2f && ratio <= 0.8f) << ratio;
    }
    app.release(x, 200);
    app.frame();
  }
  EXPECT_FALSE(app.state().view_rects[0].is_positive());
  EXPECT_FALSE(app.state().view_rects[1].is_positive());
}

// Brightest pixel where the brush circle's left end would be, the pointer at (x, y).
int circle_left_end(App& app, float x, float y) {
  app.move(x, y);
  const Image image = app.frame_image();
  const float left = x - app.state().brush_size;
  return image.max_luminance({{left - 1, y - 1}, {left + 1.5f, y + 2}});
}

TEST(CentralArea, BrushCursor) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  const float y = app.state().view_rects[0].min.y + 40;  // above the sphere: black background
  // 1-point stroke in (145, 145, 145, 153) over black.
  EXPECT_GT(circle_left_end(app, 300, y), 40);
  EXPECT_GT(circle_left_end(app, 500, y), 40);    // on view 0's right edge
  EXPECT_EQ(circle_left_end(app, 500.5f, y), 0);  // in the gap between the views
  EXPECT_EQ(circle_left_end(app, 700, y), 0);     // over the reference view

  // Over the tools panel, even where the circle would reach into the view.
  app.state().brush_size = 200;
  app.move(150, 660);
  Image image = app.frame_image();
  EXPECT_EQ(image.max_luminance({{197, 600}, {360, 700}}), 0);
  app.state().brush_size = 48;

  // Navigating (ZBrush: primary drag on the background turns) hides it; idle again shows it.
  app.move(300, y);
  app.frame();
  app.press(300, y);
  app.frame();
  app.move(301, y);
  app.frame();
  ASSERT_EQ(app.state().view_drags[0].mode, DragMode::Navigate);
  EXPECT_EQ(circle_left_end(app, 302, y), 0);
  app.release(302, y);
  app.frame();
  EXPECT_GT(circle_left_end(app, 302, y), 40);
}

TEST(CentralArea, PointerOverlay) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.state().pointer_overlay = true;
  app.settle();
  const gui::Rect v0 = app.state().view_rects[0];
  // Below the sphere and left of the line between the views.
  const gui::Rect line{{v0.min.x + 10, v0.max.y - 30}, {v0.max.x - 3, v0.max.y - 8}};
  const gui::FontId font = gui::FontId::proportional(12);

  Image image = app.frame_image();
  auto extent = image.ink_x_extent(line, BLACK);
  ASSERT_TRUE(extent);
  EXPECT_NEAR(extent->first, v0.min.x + 14, 1.5);
  EXPECT_NEAR(extent->second + 1 - extent->first, text_width(app, "no pointer yet", font), 3);
  EXPECT_GT(image.max_luminance(line), 200);  // (242, 242, 242)

  app.move(600, 650);
  image = app.frame_image();
  extent = image.ink_x_extent(line, BLACK);
  ASSERT_TRUE(extent);
  EXPECT_NEAR(extent->second + 1 - extent->first, text_width(app, "mouse  pressure 1.000  Move", font), 3);
}

TEST(CentralArea, OverlayText) {
  struct Case {
    PointerDevice device;
    bool eraser;
    float pressure;
    PointerPhase phase;
    std::string text;
  };
  for (const Case& c : {Case{PointerDevice::Mouse, false, 1.0f, PointerPhase::Down, "mouse  pressure 1.000  Down"},
                        Case{PointerDevice::Pen, true, 0.25f, PointerPhase::Move, "pen (eraser)  pressure 0.250  Move"},
                        Case{PointerDevice::Pen, false, 0.0f, PointerPhase::Up, "pen  pressure 0.000  Up"},
                        Case{PointerDevice::Touch, false, 0.5f, PointerPhase::Cancel, "touch  pressure 0.500  Cancel"},
                        // The eraser flag only matters for pens.
                        Case{PointerDevice::Mouse, true, 0.1234f, PointerPhase::Move, "mouse  pressure 0.123  Move"}}) {
    PointerSample s;
    s.device = c.device;
    s.eraser = c.eraser;
    s.pressure = c.pressure;
    s.phase = c.phase;
    EXPECT_EQ(pointer_overlay_text(&s), c.text);
  }
  EXPECT_EQ(pointer_overlay_text(nullptr), "no pointer yet");
}

TEST(CentralArea, PlaceholderStaysInsideANarrowReferenceView) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.state().split_ratio = 0.8f;
  app.settle();
  const gui::Rect v1 = app.state().view_rects[1];
  const float cy = (v1.min.y + v1.max.y) / 2;
  const gui::FontId font{16, "light"};
  // Far wider than the view: it would spill on both sides unclipped.
  ASSERT_GT(text_width(app, ui_text(Language::English, TextId::ReferencePlaceholder), font), v1.width() + 40);
  const Image image = app.frame_image();
  EXPECT_GT(image.ink({{v1.min.x, cy - 10}, {v1.max.x, cy + 10}}, BLACK), 50);
  EXPECT_EQ(image.ink({{v1.max.x + 3, cy - 10}, {v1.max.x + 20, cy + 10}}, DARK_FILL), 0);
  EXPECT_EQ(image.ink({{v1.min.x - 20, cy - 10}, {v1.min.x - 3, cy + 10}}, BLACK), 0);
}

}  // namespace
}  // namespace app::ui_testing
