// The per-view interaction through real GUI frames: starts by preset, camera drags, wheel,
// refit and the end of drags.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/tests/views/support.h"

namespace app {
namespace {

using namespace views_testing;

// Where a press lands in the start table: on the sphere in view 0, in view 0's corner that misses
// it, or in view 1.
enum class Place { View0OnMesh, View0OffMesh, View1 };

// Maps each place to a point from support.h. The switch covers all three enumerators, so the
// trailing NO_VIEW is reached only for a value outside the enum.
glm::vec2 position_of(Place place) {
  switch (place) {
    case Place::View0OnMesh: return ON_MESH;
    case Place::View0OffMesh: return OFF_MESH;
    case Place::View1: return IN_VIEW1;
  }
  return NO_VIEW;
}

// One row of the start table: the preset, the place, the button and the held modifiers, then the
// drag mode the press must start. The action is checked only when the mode is Navigate, so Stroke
// and Idle rows leave it at its default.
struct StartCase {
  NavPreset preset;
  Place place;
  std::uint8_t button;
  bool alt, ctrl, shift;
  DragMode mode;  // Stroke for a sculpt start
  NavAction action = NavAction::Turn;
};

// Builds the trace label for a row. The places array is indexed by Place's underlying value, so
// its order must follow the enum's.
std::string describe(const StartCase& c) {
  static const char* const places[] = {"view 0 on mesh", "view 0 off mesh", "view 1"};
  return std::string(nav_preset_label(c.preset)) + ", " + places[static_cast<int>(c.place)] + ", button " +
         std::to_string(c.button) + (c.alt ? " +alt" : "") + (c.ctrl ? " +ctrl" : "") + (c.shift ? " +shift" : "");
}

// Each row runs its own press and release from a settled start. The press frame must show the
// row's mode in the view under the pointer and leave the other view idle. The release frame must
// leave the view idle, and it grows the undo stack by exactly one only when the press started a
// stroke.
TEST_F(ViewsTest, PressStartsWhatThePresetTableSays) {
  constexpr auto Z = NavPreset::ZBrush;
  constexpr auto B = NavPreset::Blender;
  constexpr auto M = NavPreset::Maya;
  constexpr auto On = Place::View0OnMesh;
  constexpr auto Off = Place::View0OffMesh;
  constexpr auto V1 = Place::View1;
  constexpr auto Idle = DragMode::Idle;
  constexpr auto Stroke = DragMode::Stroke;
  constexpr auto Nav = DragMode::Navigate;
  constexpr auto Turn = NavAction::Turn;
  constexpr auto Pan = NavAction::Pan;
  constexpr auto Zoom = NavAction::Zoom;
  // Fields are read as preset, place, button, alt, ctrl, shift, mode, action. For example, under
  // ZBrush primary on the mesh strokes even with alt, while off the mesh alt turns the turn into a
  // pan.
  const std::vector<StartCase> cases = {
      // ZBrush
      {Z, On, PRIMARY, false, false, false, Stroke},
      {Z, On, PRIMARY, true, false, false, Stroke},
      {Z, Off, PRIMARY, false, false, false, Nav, Turn},
      {Z, Off, PRIMARY, true, false, false, Nav, Pan},
      {Z, V1, PRIMARY, false, false, false, Nav, Turn},
      {Z, V1, PRIMARY, true, false, false, Nav, Pan},
      {Z, On, SECONDARY, false, false, false, Nav, Turn},
      {Z, On, SECONDARY, false, true, false, Nav, Zoom},
      {Z, Off, SECONDARY, true, false, false, Nav, Pan},
      {Z, V1, SECONDARY, true, true, false, Nav, Pan},
      {Z, V1, SECONDARY, false, true, false, Nav, Zoom},
      {Z, V1, SECONDARY, false, false, true, Nav, Turn},
      {Z, On, MIDDLE, false, false, false, Idle},
      {Z, V1, MIDDLE, true, false, false, Idle},
      // Blender
      {B, On, PRIMARY, false, false, false, Stroke},
      {B, Off, PRIMARY, false, false, false, Idle},
      {B, Off, PRIMARY, true, false, false, Idle},
      {B, V1, PRIMARY, false, false, false, Nav, Turn},
      {B, V1, PRIMARY, true, false, true, Nav, Turn},
      {B, On, SECONDARY, false, false, false, Idle},
      {B, V1, SECONDARY, false, false, false, Idle},
      {B, On, MIDDLE, false, false, false, Nav, Turn},
      {B, Off, MIDDLE, false, false, true, Nav, Pan},
      {B, V1, MIDDLE, false, true, false, Nav, Zoom},
      {B, V1, MIDDLE, false, true, true, Nav, Pan},
      // Maya
      {M, On, PRIMARY, false, false, false, Stroke},
      {M, On, PRIMARY, true, false, false, Nav, Turn},
      {M, Off, PRIMARY, false, false, false, Idle},
      {M, Off, PRIMARY, true, false, false, Nav, Turn},
      {M, V1, PRIMARY, false, false, false, Nav, Turn},
      {M, On, SECONDARY, false, false, false, Idle},
      {M, On, SECONDARY, true, false, false, Nav, Zoom},
      {M, V1, SECONDARY, true, false, false, Nav, Zoom},
      {M, V1, SECONDARY, false, true, false, Idle},
      {M, On, MIDDLE, false, false, false, Idle},
      {M, Off, MIDDLE, true, false, false, Nav, Pan},
      {M, V1, MIDDLE, true, false, false, Nav, Pan},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(describe(c));
    // Clears the buttons, modifiers, cameras and drags left by the previous row.
    settle();
    state().nav_preset = c.preset;
    const glm::vec2 at = position_of(c.place);
    // Modifiers and position arrive a frame before the press, so the press frame already sees the
    // hover and the keys it must decide by.
    set_modifiers(c.alt, c.ctrl, c.shift);
    move(at);
    frame();
    // Taken before the press so that a stroke's commit on release shows as exactly one more entry.
    const std::size_t undo_before = state().sculpt.undo_stack.size();
    press(c.button, at);
    frame();
    // Rows in view 1 are checked in drag slot 1; both view 0 places use slot 0.
    const std::size_t view = c.place == Place::View1 ? 1 : 0;
    const ViewDrag& drag = state().view_drags[view];
    EXPECT_EQ(drag.mode, c.mode);
    if (c.mode == DragMode::Navigate) {
      EXPECT_EQ(drag.action, c.action);
      EXPECT_EQ(drag.button, c.button);
    }
    // A press starts a drag only in the view under it; the other view's slot stays idle.
    EXPECT_EQ(state().view_drags[1 - view].mode, DragMode::Idle);
    // Only a sculpt start opens a stroke; its release commits it.
    EXPECT_EQ(state().sculpt.recording, c.mode == DragMode::Stroke);
    release(c.button, at);
    frame();
    EXPECT_EQ(state().view_drags[view].mode, DragMode::Idle);
    EXPECT_EQ(state().sculpt.undo_stack.size(), undo_before + (c.mode == DragMode::Stroke ? 1 : 0));
  }
}

// Pressing in the strip below both views must start nothing under any preset or button. Sliding
// into view 1 with the button still down must not start anything either.
TEST_F(ViewsTest, PressOutsideEveryViewStartsNothing) {
  for (const NavPreset preset : {NavPreset::ZBrush, NavPreset::Blender, NavPreset::Maya}) {
    for (const std::uint8_t button : {PRIMARY, SECONDARY, MIDDLE}) {
      SCOPED_TRACE(std::string(nav_preset_label(preset)) + " button " + std::to_string(button));
      settle();
      state().nav_preset = preset;
      // Alt is held because several table rows navigate with alt, so the strip is tested where a
      // modifier could otherwise start a drag.
      set_modifiers(true, false, false);
      move(NO_VIEW);
      frame();
      press(button, NO_VIEW);
      frame();
      EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
      EXPECT_EQ(state().view_drags[1].mode, DragMode::Idle);
      move(IN_VIEW1);
      frame();
      // Moving into a view with the button already down is not a press.
      EXPECT_EQ(state().view_drags[1].mode, DragMode::Idle);
      release(button, IN_VIEW1);
      frame();
    }
  }
}

// Presses of several buttons in one frame start what the first of them starts, as when each has
// a frame of its own; a press that starts nothing leaves the next one free to start a drag.
TEST_F(ViewsTest, SeveralPressesInOneFrameStartWhatAFrameApieceStarts) {
  // The buttons are pressed in order at one point. The drag must end in the given mode, and for
  // Navigate it must record the given button.
  struct Case {
    NavPreset preset;
    glm::vec2 at;
    std::vector<std::uint8_t> buttons;
    DragMode mode;
    std::uint8_t button;
  };
  // First row: under ZBrush in view 1, secondary, middle and primary pressed in turn leave a
  // Navigate drag owned by secondary, the first of the three.
  const std::vector<Case> cases = {
      {NavPreset::ZBrush, IN_VIEW1, {SECONDARY, MIDDLE, PRIMARY}, DragMode::Navigate, SECONDARY},
      {NavPreset::ZBrush, IN_VIEW1, {SECONDARY, PRIMARY}, DragMode::Navigate, SECONDARY},
      // Blender's secondary and ZBrush's middle start nothing.
      {NavPreset::Blender, IN_VIEW1, {SECONDARY, MIDDLE}, DragMode::Navigate, MIDDLE},
      {NavPreset::ZBrush, IN_VIEW1, {MIDDLE, SECONDARY}, DragMode::Navigate, SECONDARY},
      {NavPreset::Blender, OFF_MESH, {MIDDLE, PRIMARY}, DragMode::Navigate, MIDDLE},
      {NavPreset::Blender, OFF_MESH, {PRIMARY, SECONDARY}, DragMode::Idle, 0},
  };
  for (const Case& c : cases) {
    // Each case runs twice, once with a frame after every press and once with all presses arriving
    // in one frame; both runs must give the same drag.
    for (const bool one_frame : {false, true}) {
      SCOPED_TRACE(std::string(nav_preset_label(c.preset)) + " " + std::to_string(c.buttons.size()) + " buttons" +
                   (one_frame ? " in one frame" : ", a frame each"));
      settle();
      state().nav_preset = c.preset;
      move(c.at);
      frame();
      for (const std::uint8_t b : c.buttons) {
        press(b, c.at);
        if (!one_frame) frame();
      }
      // An extra frame, so that the one-frame run handles its batched presses before the check.
      frame();
      // The view is chosen by x alone: IN_VIEW1 at x = 750 is past VIEW0's right edge at 500, so
      // it goes to 1; OFF_MESH at x = 30 goes to 0.
      const std::size_t view = c.at.x > VIEW0.max.x ? 1 : 0;
      EXPECT_EQ(state().view_drags[view].mode, c.mode);
      if (c.mode == DragMode::Navigate) {
        EXPECT_EQ(state().view_drags[view].button, c.button);
      }
      for (const std::uint8_t b : c.buttons) release(b, c.at);
      frame();
    }
  }
}

// The press lands 10 points below view 1's top, so the drags that follow can run 780 to 870 points
// vertically. At 0.008 per point that is far past the pitch limit either way.
TEST_F(ViewsTest, TurnDragGoesOnOutsideItsViewWithPitchClampedUntilRelease) {
  move({750.0f, 10.0f});
  frame();
  press(PRIMARY, {750.0f, 10.0f});
  frame();
  ASSERT_EQ(state().view_drags[1].mode, DragMode::Navigate);
  // Down 780 points raises the pitch by 6.24, which clamps at PITCH_LIMIT. The move back up 780
  // clamps it at -PITCH_LIMIT.
  move({750.0f, 790.0f});
  frame();
  EXPECT_FLOAT_EQ(state().cameras[1].pitch, PITCH_LIMIT);
  move({750.0f, 10.0f});
  frame();
  EXPECT_FLOAT_EQ(state().cameras[1].pitch, -PITCH_LIMIT);
  // Into view 0 and below both views: still view 1's drag, view 0 untouched.
  move({250.0f, 10.0f});
  frame();
  move({250.0f, 880.0f});
  frame();
  // Only the move from x = 750 to 250 was horizontal: -500 points, and a leftward move adds yaw,
  // so yaw = 0.008 × 500 = 4. The last move down 870 points clamps the pitch at the limit again.
  EXPECT_FLOAT_EQ(state().cameras[1].yaw, 0.008f * 500.0f);
  EXPECT_FLOAT_EQ(state().cameras[1].pitch, PITCH_LIMIT);
  EXPECT_EQ(state().view_drags[1].mode, DragMode::Navigate);
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
  EXPECT_TRUE(same_camera(state().cameras[0], Camera{}));
  release(PRIMARY, {250.0f, 880.0f});
  frame();
  EXPECT_EQ(state().view_drags[1].mode, DragMode::Idle);
  // After the release, pointer movement must not reach camera 1.
  const Camera after = state().cameras[1];
  move({300.0f, 500.0f});
  frame();
  EXPECT_TRUE(same_camera(state().cameras[1], after));
}

// Ctrl with secondary zooms in view 1, as the ASSERT inside the lambda checks. Three drags down
// the full view height reach the far limit, and four drags up reach the near limit, each clamped
// rather than overshooting.
TEST_F(ViewsTest, ZoomDragAndWheelKeepTheDistanceWithinLimits) {
  set_modifiers(false, true, false);
  auto zoom_drag = [&](float from_y, float to_y) {
    move({750.0f, from_y});
    frame();
    press(SECONDARY, {750.0f, from_y});
    frame();
    ASSERT_EQ(state().view_drags[1].action, NavAction::Zoom);
    move({750.0f, to_y});
    frame();
    release(SECONDARY, {750.0f, to_y});
    frame();
  };
  for (int i = 0; i < 3; ++i) zoom_drag(5.0f, 795.0f);
  EXPECT_EQ(state().cameras[1].distance, MAX_CAMERA_DISTANCE);
  for (int i = 0; i < 4; ++i) zoom_drag(795.0f, 5.0f);
  EXPECT_EQ(state().cameras[1].distance, MIN_CAMERA_DISTANCE);

  set_modifiers(false, false, false);
  move(ON_MESH);
  // A 1000-line scroll over view 0 is far past either limit. The 120 frames give two seconds of
  // GUI time for the smoothing to hand out all of it.
  wheel_lines(-1000.0f);
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(state().cameras[0].distance, MAX_CAMERA_DISTANCE);
  wheel_lines(1000.0f);
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(state().cameras[0].distance, MIN_CAMERA_DISTANCE);
}

// The whole smoothed amount of one wheel event, spread over frames, zooms by exp(-0.0015 * total).
TEST_F(ViewsTest, WheelZoomsOnlyTheHoveredViewInEveryMode) {
  // The distance factor for one line of scroll. The checks below start from the default distance
  // of 5.4, so one line in gives 5.4 × one_line and one line out gives 5.4 / one_line.
  const float one_line = std::exp(-WHEEL_ZOOM_RATE * gui::SCROLL_POINTS_PER_LINE);
  auto wheel_and_settle = [&](float lines) {
    wheel_lines(lines);
    // Sixty frames, one second of GUI time, let the smoothed wheel reach its whole amount.
    for (int i = 0; i < 60; ++i) frame();
  };

  // Idle, over view 1.
  move(IN_VIEW1);
  frame();
  wheel_and_settle(1.0f);
  EXPECT_NEAR(state().cameras[1].distance, 5.4f * one_line, 1e-4f);
  EXPECT_EQ(state().cameras[0].distance, Camera{}.distance);

  // Over no view: nothing.
  settle();
  move(NO_VIEW);
  frame();
  wheel_and_settle(1.0f);
  EXPECT_EQ(state().cameras[0].distance, Camera{}.distance);
  EXPECT_EQ(state().cameras[1].distance, Camera{}.distance);

  // During a stroke in view 0.
  settle();
  move(ON_MESH);
  frame();
  press(PRIMARY, ON_MESH);
  frame();
  // The wheel zooms the view even while it holds a stroke, and the stroke carries on.
  ASSERT_EQ(state().view_drags[0].mode, DragMode::Stroke);
  wheel_and_settle(-1.0f);
  EXPECT_NEAR(state().cameras[0].distance, 5.4f / one_line, 1e-4f);
  EXPECT_EQ(state().cameras[1].distance, Camera{}.distance);
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Stroke);

  // During a turn in view 1.
  settle();
  move(IN_VIEW1);
  frame();
  press(PRIMARY, IN_VIEW1);
  frame();
  ASSERT_EQ(state().view_drags[1].mode, DragMode::Navigate);
  wheel_and_settle(1.0f);
  EXPECT_NEAR(state().cameras[1].distance, 5.4f * one_line, 1e-4f);
  EXPECT_EQ(state().cameras[0].distance, Camera{}.distance);
}

TEST_F(ViewsTest, StartFrameAppliesThatFramesMovement) {
  move({700.0f, 400.0f});
  frame();
  press(PRIMARY, {720.0f, 410.0f});
  frame();
  ASSERT_EQ(state().view_drags[1].mode, DragMode::Navigate);
  EXPECT_FLOAT_EQ(state().cameras[1].yaw, -0.008f * 20.0f);
  EXPECT_FLOAT_EQ(state().cameras[1].pitch, 0.12f + 0.008f * 10.0f);
}

// The root box stays below x = 2, as the first check shows, so moving vertex 0 to x = 3 leaves it
// outside. A frame calling only view 1 keeps needs_refit set. A frame with view 0 refits, and the
// root's max.x grows to exactly 3.
TEST_F(ViewsTest, OnlyViewZeroRefitsTheHierarchy) {
  sculpt::SculptState& s = state().sculpt;
  // A vertex far outside every box, as an edit could leave it.
  s.mesh.positions[0] = glm::vec3(3.0f, 0.0f, 0.0f);
  s.needs_refit = true;
  frame(false, true);
  EXPECT_TRUE(s.needs_refit);
  EXPECT_LT(s.bvh.nodes[0].max.x, 2.0f);
  frame(true, false);
  EXPECT_FALSE(s.needs_refit);
  EXPECT_EQ(s.bvh.nodes[0].max.x, 3.0f);
}

TEST_F(ViewsTest, EndingANavigationDragLeavesHistoryAlone) {
  // One entry to undo and one to redo.
  for (int i = 0; i < 2; ++i) {
    move(ON_MESH);
    frame();
    press(PRIMARY, ON_MESH);
    frame();
    move(ON_MESH + glm::vec2(30.0f, 0.0f));
    frame();
    release(PRIMARY, ON_MESH + glm::vec2(30.0f, 0.0f));
    frame();
  }
  state().sculpt.undo();
  ASSERT_EQ(state().sculpt.undo_stack.size(), 1u);
  ASSERT_EQ(state().sculpt.redo_stack.size(), 1u);

  // Primary and secondary drags off the mesh and in view 1, all asserted to be navigation. None
  // may push, pop or clear either stack.
  for (const glm::vec2 at : {OFF_MESH, IN_VIEW1}) {
    for (const std::uint8_t button : {PRIMARY, SECONDARY}) {
      move(at);
      frame();
      press(button, at);
      frame();
      ASSERT_EQ(state().view_drags[at.x > VIEW0.max.x ? 1 : 0].mode, DragMode::Navigate);
      move(at + glm::vec2(10.0f, 10.0f));
      frame();
      release(button, at + glm::vec2(10.0f, 10.0f));
      frame();
    }
  }
  EXPECT_EQ(state().sculpt.undo_stack.size(), 1u);
  EXPECT_EQ(state().sculpt.redo_stack.size(), 1u);
}

// The release frame's path up to the release still strokes; the stroke then ends with one entry.
TEST_F(ViewsTest, StrokeTakesTheReleaseFramesPathAndEndsWithOneUndoEntry) {
  // Kept so that the final undo can be compared to the mesh before any stroke.
  const std::vector<glm::vec3> original = state().sculpt.mesh.positions;
  state().sculpt.redo_stack.push_back({});  // something the new stroke must clear
  move(ON_MESH);
  frame();
  press(PRIMARY, ON_MESH);
  frame();
  // Five moves of 8 points each carry the stroke to x + 40. Each frame must end with the hierarchy
  // already refitted.
  for (int i = 1; i <= 5; ++i) {
    move(ON_MESH + glm::vec2(8.0f * static_cast<float>(i), 0.0f));
    frame();
    EXPECT_FALSE(state().sculpt.needs_refit) << "view 0 refits at the end of its call";
  }
  const std::vector<glm::vec3> before_release = state().sculpt.mesh.positions;
  EXPECT_NE(before_release, original);
  // Dabs every 7.2 points: the last fell at 36, so the move to 80 arriving with the release
  // places six more, from 43.2 to 79.2.
  move(ON_MESH + glm::vec2(80.0f, 0.0f));
  release(PRIMARY, ON_MESH + glm::vec2(80.0f, 0.0f));
  frame();
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
  EXPECT_NE(state().sculpt.mesh.positions, before_release);
  ASSERT_EQ(state().sculpt.undo_stack.size(), 1u);
  EXPECT_TRUE(state().sculpt.redo_stack.empty());
  // One undo restores the exact original positions, so the single entry covers the whole stroke,
  // including the dabs of the release frame.
  state().sculpt.undo();
  EXPECT_EQ(state().sculpt.mesh.positions, original);
}

// In the frame of a release, a camera drag takes the pointer's movement up to the release (the
// release's own position included) and nothing of what follows it.
TEST_F(ViewsTest, TheReleaseFramesMovementCountsUpToTheReleaseOnly) {
  for (const NavAction action : {NavAction::Turn, NavAction::Pan, NavAction::Zoom}) {
    for (const bool release_moves : {false, true}) {
      SCOPED_TRACE(static_cast<int>(action));
      SCOPED_TRACE(release_moves ? "the release moves on" : "the release where the last move was");
      settle();
      const glm::vec2 at = IN_VIEW1;
      // Alt gives a pan, ctrl a zoom, and neither a turn, as the ASSERT below confirms for each
      // action.
      set_modifiers(action == NavAction::Pan, action == NavAction::Zoom, false);
      move(at);
      frame();
      press(SECONDARY, at);
      frame();
      ASSERT_EQ(state().view_drags[1].action, action);
      const glm::vec2 last = at + glm::vec2(20.0f, 10.0f);
      move(last);
      frame();
      const Camera before = state().cameras[1];
      EXPECT_FALSE(same_camera(before, Camera{}));
      const glm::vec2 moved = at + glm::vec2(60.0f, 40.0f);
      const glm::vec2 released = release_moves ? moved + glm::vec2(7.0f, -3.0f) : moved;
      // A move, the release, and a further move all arrive in one frame. Only the first two may
      // reach the camera; the move to (150, 90) comes after the release.
      move(moved);
      release(SECONDARY, released);
      move(at + glm::vec2(150.0f, 90.0f));  // the pointer's own
      frame();
      EXPECT_EQ(state().view_drags[1].mode, DragMode::Idle);
      // A step for each move, as a frame for each would take them.
      Camera want = before;
      // The expected camera applies each step on its own with view 1's 800-point height. The first
      // step is the 40 × 30 points from last to moved, then the release's extra 7 × -3 if it
      // moved.
      navigate_camera(want, action, moved.x - last.x, moved.y - last.y, VIEW1.height());
      if (release_moves) navigate_camera(want, action, released.x - moved.x, released.y - moved.y, VIEW1.height());
      EXPECT_TRUE(same_camera(state().cameras[1], want));
      // A release without movement since the last frame leaves the camera as it was.
      settle();
      move(at);
      frame();
      press(SECONDARY, at);
      frame();
      move(last);
      frame();
      const Camera still = state().cameras[1];
      release(SECONDARY, last);
      frame();
      EXPECT_TRUE(same_camera(state().cameras[1], still));
    }
  }
}

// Through the frame, a press's dab or grab reaches as far as the brush size at the hit's depth
// for the view's own height (800 points here, in a 900-point screen), and no farther.
TEST_F(ViewsTest, APresssBrushIsItsSizeAtTheHitsDepthForTheViewsHeight) {
  state().symmetry = false;
  const std::vector<glm::vec3> original = state().sculpt.mesh.positions;
  for (const sculpt::Tool tool : {sculpt::Tool::Clay, sculpt::Tool::Move}) {
    for (const float brush : {48.0f, 130.0f}) {
      SCOPED_TRACE(static_cast<int>(tool));
      SCOPED_TRACE(brush);
      settle();
      state().tool = tool;
      state().brush_size = brush;
      // A point 70 right of and 110 above the view's centre; the ASSERT below checks that it still
      // hits the mesh.
      const glm::vec2 at = ON_MESH + glm::vec2(70.0f, -110.0f);
      // The same pick the press makes in VIEW0, giving the hit point and depth to measure from.
      const std::optional<sculpt::RayHit> hit = pick_sculpt_mesh(state(), VIEW0, at.x, at.y);
      ASSERT_TRUE(hit.has_value());
      move(at);
      frame();
      press(PRIMARY, at);
      frame();
      // The Move tool grabs with a MoveDrag; Clay strokes.
      ASSERT_EQ(state().view_drags[0].mode, tool == sculpt::Tool::Move ? DragMode::MoveDrag : DragMode::Stroke);

      // One point at depth d is 2 d tan(fov / 2) / h world units on screen.
      const Camera& cam = state().cameras[0];
      const glm::vec3 forward = glm::normalize(cam.target - cam.eye());
      const float depth = glm::dot(hit->point - cam.eye(), forward);
      // A brush of 800 points, the view's full height, would span 2 d tan(fov/2), the whole view
      // at depth d. The 48- and 130-point brushes take that fraction of it.
      const float radius = brush * 2.0f * depth * std::tan(cam.fov / 2.0f) / VIEW0.height();
      // The last sphere query is the press's: the dab's, or the grab's.
      const std::vector<std::uint32_t>& taken = state().sculpt.query_result;
      // Every vertex taken must lie within 1% beyond the radius, and every vertex more than 1%
      // inside it must have been taken, allowing a band from 0.99 to 1.01 of the radius.
      std::vector<bool> in(original.size(), false);
      float farthest = 0.0f;
      for (const std::uint32_t v : taken) {
        in[v] = true;
        farthest = std::max(farthest, glm::distance(original[v], hit->point));
      }
      EXPECT_LE(farthest, 1.01f * radius);
      std::size_t missed = 0;
      for (std::size_t v = 0; v < original.size(); ++v)
        if (!in[v] && glm::distance(original[v], hit->point) < 0.99f * radius) ++missed;
      EXPECT_EQ(missed, 0u) << "vertices well inside the brush left out";

      // Undoing everything, clearing redo and refitting the hierarchy returns the next tool and
      // size to the original mesh, with boxes that match it.
      release(PRIMARY, at);
      frame();
      while (!state().sculpt.undo_stack.empty()) state().sculpt.undo();
      state().sculpt.redo_stack.clear();
      state().sculpt.bvh.refit(state().sculpt.mesh);
    }
  }
}

}  // namespace
}  // namespace app
