// Camera moves and the preset table as plain functions, without a device.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "core/src/camera.h"
#include "core/src/sculpting.h"
#include "core/src/view_input.h"

namespace app {
namespace {

TEST(NavPresetLabel, NamesAreNeverTranslated) {
  EXPECT_EQ(nav_preset_label(NavPreset::ZBrush), "ZBrush");
  EXPECT_EQ(nav_preset_label(NavPreset::Blender), "Blender");
  EXPECT_EQ(nav_preset_label(NavPreset::Maya), "Maya");
}

// In these cases, with a view height of 800, each point of dx takes 0.008 from yaw and each point
// of dy adds 0.008 to pitch: pitch 0.12 with dy 5 gives 0.16, and dx -2000 gives yaw 16, more than
// two whole turns.
TEST(NavigateCamera, TurnKeepsPitchWithinLimitAndLeavesYawUnwrapped) {
  struct Case {
    float pitch, dx, dy;
    float want_yaw, want_pitch;
  };
  const std::vector<Case> cases = {
      {0.12f, 10.0f, 5.0f, -0.08f, 0.16f},
      {0.12f, -10.0f, -5.0f, 0.08f, 0.08f},
      {0.12f, 0.0f, 10000.0f, 0.0f, 1.55f},
      {0.12f, 0.0f, -10000.0f, 0.0f, -1.55f},
      {1.55f, 0.0f, 1.0f, 0.0f, 1.55f},
      // Far past a whole turn: yaw is not brought back into one revolution.
      {0.0f, -2000.0f, 0.0f, 16.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Camera cam;
    cam.pitch = c.pitch;
    // A very large dy stops pitch at 1.55 either way, and a pitch already at 1.55 stays there.
    navigate_camera(cam, NavAction::Turn, c.dx, c.dy, 800.0f);
    EXPECT_FLOAT_EQ(cam.yaw, c.want_yaw) << c.dx << "," << c.dy;
    EXPECT_FLOAT_EQ(cam.pitch, c.want_pitch) << c.dx << "," << c.dy;
    EXPECT_LE(std::fabs(cam.pitch), PITCH_LIMIT);
    // Turning only changes the angles; distance and target keep their defaults.
    EXPECT_EQ(cam.distance, Camera{}.distance);
    EXPECT_EQ(cam.target, Camera{}.target);
  }
}

// Screen position in points of a world point, in a view of the given size.
glm::vec2 to_screen(const Camera& cam, glm::vec3 p, float w, float h) {
  // Projects with the view's aspect w/h, then divides by w to get coordinates in -1..1.
  const glm::vec4 clip = cam.view_projection(w / h) * glm::vec4(p, 1.0f);
  const float x = clip.x / clip.w, y = clip.y / clip.w;
  // Maps -1..1 onto 0..w and 0..h, flipping y so it grows downwards; the centre (0,0) lands at
  // (w/2, h/2).
  return {(x + 1.0f) / 2.0f * w, (1.0f - y) / 2.0f * h};
}

// The camera target lies at the target depth by definition. Its screen position must shift by
// exactly the pointer's (dx, dy), so a point grabbed there stays under the pointer.
TEST(NavigateCamera, PanKeepsThePointAtTheTargetDepthUnderThePointer) {
  struct Case {
    float yaw, pitch, dx, dy;
    float distance = 5.4f;
    float w = 500.0f, h = 800.0f;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.12f, 30.0f, -20.0f},
      {2.0f, -0.9f, -55.0f, 12.5f},
      {-4.0f, 1.4f, 3.0f, 80.0f},
      // Away from the default distance and view size, the scale follows both.
      {0.5f, 0.3f, 40.0f, 25.0f, 12.0f, 700.0f, 450.0f},
      {-1.0f, -0.2f, -18.0f, -33.0f, 0.8f, 300.0f, 620.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << ", view " << c.w << " x " << c.h);
    Camera cam;
    cam.yaw = c.yaw;
    cam.pitch = c.pitch;
    cam.distance = c.distance;
    const glm::vec3 grabbed = cam.target;
    const glm::vec2 before = to_screen(cam, grabbed, c.w, c.h);
    // The view height goes in as the last argument, so the pan's scale can follow the view's size.
    navigate_camera(cam, NavAction::Pan, c.dx, c.dy, c.h);
    const glm::vec2 after = to_screen(cam, grabbed, c.w, c.h);
    EXPECT_NEAR(after.x - before.x, c.dx, 1e-3f);
    EXPECT_NEAR(after.y - before.y, c.dy, 1e-3f);
    EXPECT_EQ(cam.distance, c.distance);
    EXPECT_EQ(cam.yaw, c.yaw);
    EXPECT_EQ(cam.pitch, c.pitch);
  }
}

TEST(NavigateCamera, ZoomDragAndWheelStayWithinTheDistanceLimits) {
  struct Case {
    bool wheel;
    float start, amount, want;
  };
  // A drag of 100 multiplies the distance by e^0.5, so each point counts 1/200. A wheel amount of
  // 40 divides it by e^0.06. Both results are clamped to the limits.
  const std::vector<Case> cases = {
      // Dragging down moves away, up comes closer.
      {false, 5.4f, 100.0f, 5.4f * std::exp(0.5f)},
      {false, 5.4f, -100.0f, 5.4f * std::exp(-0.5f)},
      {false, 5.4f, 1e6f, MAX_CAMERA_DISTANCE},
      {false, 5.4f, -1e6f, MIN_CAMERA_DISTANCE},
      {false, 0.05f, -1.0f, MIN_CAMERA_DISTANCE},
      // Turning the wheel away from the user comes closer.
      {true, 5.4f, 40.0f, 5.4f * std::exp(-0.06f)},
      {true, 5.4f, -40.0f, 5.4f * std::exp(0.06f)},
      {true, 5.4f, 1e6f, MIN_CAMERA_DISTANCE},
      {true, 5.4f, -1e6f, MAX_CAMERA_DISTANCE},
      {true, 500.0f, -1.0f, MAX_CAMERA_DISTANCE},
  };
  for (const Case& c : cases) {
    Camera cam;
    cam.distance = c.start;
    if (c.wheel) {
      wheel_zoom(cam, c.amount);
    } else {
      navigate_camera(cam, NavAction::Zoom, 0.0f, c.amount, 800.0f);
    }
    EXPECT_FLOAT_EQ(cam.distance, c.want) << (c.wheel ? "wheel " : "drag ") << c.amount;
    EXPECT_EQ(cam.yaw, 0.0f);
    EXPECT_EQ(cam.pitch, Camera{}.pitch);
  }
}

// The spacing is 0.15 of the brush size with a floor of one point: 48 gives 7.2, and 6 gives 0.9,
// which is raised to 1.
TEST(StrokeSpacing, FractionOfTheBrushWithAOnePointFloor) {
  struct Case {
    float size, want;
  };
  for (const Case& c :
       {Case{48.0f, 7.2f}, Case{400.0f, 60.0f}, Case{10.0f, 1.5f}, Case{4.0f, 1.0f}, Case{6.0f, 1.0f}}) {
    EXPECT_FLOAT_EQ(stroke_spacing(c.size), c.want) << c.size;
  }
}

}  // namespace
}  // namespace app
