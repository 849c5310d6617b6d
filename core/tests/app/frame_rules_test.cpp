// The frame's pure rules: when the next frame is wanted and the GUI's screen.
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "core/src/frame.h"

namespace app {
namespace {

// Each case gives the recreated flag and the GUI's delay, with the expected deadline and
// redraw_now. The rules go in order: a recreation gives 0 at once. A missing, infinite, NaN or
// too-long delay gives no deadline. A negative delay counts as overdue and gives 0. Any other
// delay passes through unchanged, and only 0 sets redraw_now.
TEST(DecideRedraw, FirstMatchingRuleApplies) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    bool recreated;
    std::optional<double> delay;
    std::optional<double> redraw_after;
    bool redraw_now;
  };
  const Case cases[] = {
      {"recreated wins over a long delay", true, 5.0, 0.0, true},
      {"recreated wins over no entry", true, std::nullopt, 0.0, true},
      {"recreated wins over infinity", true, inf, 0.0, true},
      {"no main-window entry", false, std::nullopt, std::nullopt, false},
      {"infinite", false, inf, std::nullopt, false},
      {"at once", false, 0.0, 0.0, true},
      {"quarter second", false, 0.25, 0.25, false},
      {"just below the limit", false, 999'999.5, 999'999.5, false},
      {"exactly the limit", false, MAX_REDRAW_DELAY_S, std::nullopt, false},
      {"beyond the limit", false, 3.0e9, std::nullopt, false},
      // Outside what the GUI promises: overdue means at once, and no number means no deadline.
      {"negative", false, -0.5, 0.0, true},
      {"NaN", false, std::numeric_limits<double>::quiet_NaN(), std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same decision the frame makes from its recreation of view targets and the GUI's repaint
    // wish.
    const RedrawDecision d = decide_redraw(c.recreated, c.delay);
    EXPECT_EQ(d.redraw_after, c.redraw_after);
    EXPECT_EQ(d.redraw_now, c.redraw_now);
    // Whatever the case, a deadline that is handed on lies in [0, MAX_REDRAW_DELAY_S): the limit
    // itself is already "no deadline".
    if (d.redraw_after) {
      EXPECT_GE(*d.redraw_after, 0.0);
      EXPECT_LT(*d.redraw_after, MAX_REDRAW_DELAY_S);
    }
  }
}

// The GUI's screen is the surface's pixel size over the pixels per point, as floats, anchored at
// the origin. For example, 1000 × 750 at 1.25 gives 800 × 600.
TEST(ScreenRect, PixelsDividedByTheScaleInSinglePrecision) {
  struct Case {
    std::uint32_t w, h;
    float ppp;
    float right, bottom;
  };
  const Case cases[] = {
      {2880, 1800, 2.0f, 1440.0f, 900.0f},
      {1440, 900, 1.0f, 1440.0f, 900.0f},
      {1000, 750, 1.25f, 800.0f, 600.0f},
      {1001, 3, 1.5f, 1001.0f / 1.5f, 2.0f},
      // 2^24 + 1 is not a float: the width is converted first, then divided.
      {16777217, 1, 1.0f, 16777216.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " @" << c.ppp);
    // Comparisons are exact: the expected values are computed with the same float division, so no
    // tolerance is needed.
    const gui::Rect r = screen_rect_points(c.w, c.h, c.ppp);
    EXPECT_EQ(r.min, (gui::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(r.max.x, c.right);
    EXPECT_EQ(r.max.y, c.bottom);
  }
}

}  // namespace
}  // namespace app
