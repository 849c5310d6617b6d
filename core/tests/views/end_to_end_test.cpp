// Pointer events through the input bridge and whole frames of the application.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/views/support.h"

namespace app {
namespace {

using namespace views_testing;

// A stroke whose frames carry two moves each still ends as one history entry, with the hierarchy
// refitted and view 0's camera at its default.
TEST_F(ViewEndToEndTest, MouseStrokeOnTheSphereMakesOneUndoEntry) {
  const std::vector<glm::vec3> original = state().sculpt.mesh.positions;
  const glm::vec2 c = centre(0);
  // The pointer hovers at the start for a frame before the press, as in a real drag.
  move(c);
  render();
  press(PRIMARY, c);
  render();
  // The press frame alone has already started the stroke.
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Stroke);
  for (int i = 1; i <= 6; ++i) {
    // Several samples per frame, as a fast mouse gives them.
    move(c + glm::vec2(6.0f * static_cast<float>(i), 0.0f));
    move(c + glm::vec2(6.0f * static_cast<float>(i), 3.0f));
    render();
  }
  release(PRIMARY, c + glm::vec2(36.0f, 3.0f));
  render();
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
  EXPECT_NE(state().sculpt.mesh.positions, original);
  // After the release nothing is left for a later frame to refit.
  EXPECT_FALSE(state().sculpt.needs_refit);
  EXPECT_EQ(state().sculpt.undo_stack.size(), 1u);
  EXPECT_TRUE(state().sculpt.redo_stack.empty());
  // The primary drag on the mesh sculpted; it did not turn the camera.
  EXPECT_TRUE(same_camera(state().cameras[0], Camera{}));
}

// With the Blender preset, a middle drag in view 1 turns only that view's camera and starts no
// stroke.
TEST_F(ViewEndToEndTest, BlenderMiddleDragTurnsTheReferenceViewOnly) {
  state().nav_preset = NavPreset::Blender;
  const glm::vec2 c = centre(1);
  move(c);
  render();
  press(MIDDLE, c);
  render();
  move(c + glm::vec2(50.0f, -25.0f));
  render();
  release(MIDDLE, c + glm::vec2(50.0f, -25.0f));
  render();
  // Each point of drag turns 0.008: 50 points right give yaw -0.4, and 25 points up take pitch
  // from 0.12 to -0.08.
  EXPECT_FLOAT_EQ(state().cameras[1].yaw, -0.008f * 50.0f);
  EXPECT_FLOAT_EQ(state().cameras[1].pitch, 0.12f - 0.008f * 25.0f);
  EXPECT_TRUE(same_camera(state().cameras[0], Camera{}));
  EXPECT_EQ(state().view_drags[1].mode, DragMode::Idle);
  EXPECT_TRUE(state().sculpt.undo_stack.empty());
}

TEST_F(ViewEndToEndTest, PenStrokeStartsWithThePressingSamplesPressure) {
  const glm::vec2 c = centre(0);
  push_sample(c, PointerPhase::Move, NO_BUTTON, 0.0f, PointerDevice::Pen);
  render();
  push_sample(c, PointerPhase::Down, PRIMARY, 0.25f, PointerDevice::Pen);
  push_sample(c, PointerPhase::Move, NO_BUTTON, 0.4f, PointerDevice::Pen);
  render();
  ASSERT_EQ(state().view_drags[0].mode, DragMode::Stroke);
  // The later sample in the same frame sits at the same spot, so this snapshot holds only the
  // press's dab.
  const std::vector<glm::vec3> pressed = state().sculpt.mesh.positions;
  push_sample(c, PointerPhase::Up, PRIMARY, 0.0f, PointerDevice::Pen);
  render();
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
  ASSERT_EQ(state().sculpt.undo_stack.size(), 1u);

  // The press frame's only dab had the press's own pressure, not that of a later sample.
  state().sculpt.undo();
  state().sculpt.bvh.refit(state().sculpt.mesh);
  const std::optional<sculpt::RayHit> hit = pick_sculpt_mesh(state(), state().view_rects[0], c.x, c.y);
  ASSERT_TRUE(hit.has_value());
  const gui::Rect r = state().view_rects[0];
  // Replaying that one dab at pressure 0.25 on the undone mesh must give the snapshot.
  dab_at_hit(state(), r.min.y, r.max.y, 0.25f, *hit);
  EXPECT_LT(max_abs_diff(state().sculpt.mesh.positions, pressed), 1e-6f);
}

// Through the real layout (views neither 800 high nor square) and a camera nearer than the
// default: the point at the target's depth follows the pointer.
TEST_F(ViewEndToEndTest, PanDragKeepsTheTargetUnderThePointer) {
  // A camera nearer than the default and turned, so the pan is measured away from the plain case.
  Camera& cam = state().cameras[1];
  cam.distance = 3.1f;
  cam.yaw = 0.4f;
  const gui::Rect r = state().view_rects[1];
  ASSERT_NE(r.height(), 800.0f);
  const glm::vec3 grabbed = cam.target;
  const glm::vec2 before = to_screen(cam, r, grabbed);
  const glm::vec2 c = centre(1);
  // Alt held makes the primary press a pan.
  set_modifiers(true, false, false);
  move(c);
  render();
  press(PRIMARY, c);
  render();
  ASSERT_EQ(state().view_drags[1].action, NavAction::Pan);
  move(c + glm::vec2(45.0f, -30.0f));
  render();
  const glm::vec2 after = to_screen(cam, r, grabbed);
  // The grabbed target moved by the pointer's offset to within a hundredth of a point.
  EXPECT_NEAR(after.x - before.x, 45.0f, 1e-2f);
  EXPECT_NEAR(after.y - before.y, -30.0f, 1e-2f);
  release(PRIMARY, c + glm::vec2(45.0f, -30.0f));
  render();
}

}  // namespace
}  // namespace app
