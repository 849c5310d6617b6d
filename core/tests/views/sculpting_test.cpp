// Strokes, dabs and move drags from the pointer, compared with the dabs they stand for.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/tests/views/support.h"

namespace app {
namespace {

using namespace views_testing;

class PointerSculptingTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    // One frame so the GUI's input state exists for the modifiers the dabs read.
    frame();
  }

  // The positions `edit` leaves as one stroke; the stroke is undone again afterwards.
  std::vector<glm::vec3> result_of(const std::function<void()>& edit) {
    sculpt::SculptState& s = state().sculpt;
    const std::size_t entries = s.undo_stack.size();
    s.begin_stroke();
    edit();
    s.end_stroke();
    std::vector<glm::vec3> out = s.mesh.positions;
    if (s.undo_stack.size() > entries) s.undo();
    s.bvh.refit(s.mesh);
    s.needs_refit = false;
    return out;
  }

  void dab_at(glm::vec2 at, float pressure) {
    const std::optional<sculpt::RayHit> hit = pick_sculpt_mesh(state(), VIEW0, at.x, at.y);
    ASSERT_TRUE(hit.has_value()) << at.x << "," << at.y;
    dab_at_hit(state(), VIEW0.min.y, VIEW0.max.y, pressure, *hit);
  }

  sculpt::RayHit hit_at(glm::vec2 at) {
    const std::optional<sculpt::RayHit> hit = pick_sculpt_mesh(state(), VIEW0, at.x, at.y);
    EXPECT_TRUE(hit.has_value());
    return hit.value_or(sculpt::RayHit{});
  }

  std::uint32_t nearest_vertex(glm::vec3 p) const {
    const std::vector<glm::vec3>& pos = state_->sculpt.mesh.positions;
    std::uint32_t best = 0;
    float best_d = std::numeric_limits<float>::infinity();
    for (std::uint32_t v = 0; v < pos.size(); ++v) {
      const float d = glm::distance(pos[v], p);
      if (d < best_d) {
        best_d = d;
        best = v;
      }
    }
    return best;
  }
};

struct WalkSample {
  glm::vec2 offset;  // from the stroke's last point
  float pressure;
  PointerPhase phase = PointerPhase::Move;
};
struct WalkDab {
  glm::vec2 offset;
  float pressure;
};
struct WalkCase {
  std::string name;
  float brush_size;
  float carried, last_pressure;
  std::vector<WalkSample> samples;
  std::vector<WalkDab> dabs;
  float want_carried;
  glm::vec2 start = ON_MESH;
};

TEST_F(PointerSculptingTest, StrokeDabsLieSpacingApartAlongThePathWithInterpolatedPressure) {
  const std::vector<WalkCase> cases = {
      {"size 48, 20 points",
       48.0f,
       0.0f,
       1.0f,
       {{{20.0f, 0.0f}, 1.0f}},
       {{{7.2f, 0.0f}, 1.0f}, {{14.4f, 0.0f}, 1.0f}},
       5.6f},
      {"diagonal",
       48.0f,
       0.0f,
       1.0f,
       {{{12.0f, 16.0f}, 1.0f}},
       {{{12.0f * 0.36f, 16.0f * 0.36f}, 1.0f}, {{12.0f * 0.72f, 16.0f * 0.72f}, 1.0f}},
       5.6f},
      {"size 4 spaces one point",
       4.0f,
       0.0f,
       1.0f,
       {{{2.5f, 0.0f}, 1.0f}},
       {{{1.0f, 0.0f}, 1.0f}, {{2.0f, 0.0f}, 1.0f}},
       0.5f},
      {"carried distance first", 48.0f, 5.0f, 1.0f, {{{3.0f, 0.0f}, 1.0f}}, {{{2.2f, 0.0f}, 1.0f}}, 0.8f},
      {"short segment only carries", 48.0f, 5.6f, 1.0f, {{{1.0f, 0.0f}, 1.0f}}, {}, 6.6f},
      {"across two samples",
       48.0f,
       0.0f,
       1.0f,
       {{{5.0f, 0.0f}, 1.0f}, {{10.0f, 0.0f}, 1.0f}},
       {{{7.2f, 0.0f}, 1.0f}},
       2.8f},
      {"pen pressure interpolated",
       48.0f,
       0.0f,
       0.2f,
       {{{20.0f, 0.0f}, 0.8f}},
       {{{7.2f, 0.0f}, 0.2f + 0.36f * 0.6f}, {{14.4f, 0.0f}, 0.2f + 0.72f * 0.6f}},
       5.6f},
      {"no movement", 48.0f, 3.0f, 1.0f, {{{0.0f, 0.0f}, 1.0f}}, {}, 3.0f},
      {"a point exactly a spacing on",
       4.0f,
       0.0f,
       1.0f,
       {{{2.0f, 0.0f}, 1.0f}},
       {{{1.0f, 0.0f}, 1.0f}, {{2.0f, 0.0f}, 1.0f}},
       0.0f},
      // Brush 48 -> 40 mid-stroke: 7 points carried against a spacing of 6; the due dab goes at
      // the segment's start, not behind it.
      {"carried beyond a shrunk spacing",
       40.0f,
       7.0f,
       1.0f,
       {{{7.0f, 0.0f}, 1.0f}},
       {{{0.0f, 0.0f}, 1.0f}, {{40.0f * 0.15f, 0.0f}, 1.0f}},
       7.0f - 40.0f * 0.15f},
      {"still pointer with a shrunk spacing", 40.0f, 7.0f, 1.0f, {{{0.0f, 0.0f}, 1.0f}}, {}, 7.0f},
      // Out past the sphere's rim (x about 489) and back: no dab where rays miss, the spacing
      // unbroken across the gap. Light dabs, so the boxes of the last refit still hold the surface.
      {"off the mesh and back",
       48.0f,
       0.0f,
       0.05f,
       {{{30.0f, 0.0f}, 0.05f}, {{-30.0f, 0.0f}, 0.05f}},
       {{{7.2f, 0.0f}, 0.05f},
        {{14.4f, 0.0f}, 0.05f},
        {{16.8f, 0.0f}, 0.05f},
        {{9.6f, 0.0f}, 0.05f},
        {{2.4f, 0.0f}, 0.05f},
        {{-4.8f, 0.0f}, 0.05f},
        {{-12.0f, 0.0f}, 0.05f},
        {{-19.2f, 0.0f}, 0.05f},
        {{-26.4f, 0.0f}, 0.05f}},
       3.6f,
       {470.0f, 400.0f}},
      {"up, cancel and pressure 0 are skipped",
       48.0f,
       0.0f,
       1.0f,
       {{{20.0f, 0.0f}, 1.0f, PointerPhase::Up}, {{20.0f, 0.0f}, 1.0f, PointerPhase::Cancel}, {{20.0f, 0.0f}, 0.0f}},
       {},
       0.0f},
  };
  const std::vector<glm::vec3> original = state().sculpt.mesh.positions;
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    state().brush_size = c.brush_size;
    const glm::vec2 start = c.start;
    ViewDrag walked;
    const std::vector<glm::vec3> by_walk = result_of([&] {
      ViewDrag& d = state().view_drags[0];
      d.mode = DragMode::Stroke;
      d.last_pos = start;
      d.carried = c.carried;
      d.last_pressure = c.last_pressure;
      state().frame_samples.clear();
      for (const WalkSample& s : c.samples) {
        PointerSample p;
        p.pos = start + s.offset;
        p.pressure = s.pressure;
        p.phase = s.phase;
        p.device = PointerDevice::Pen;
        state().frame_samples.push_back(p);
      }
      update_stroke(state(), VIEW0);
      walked = d;
    });
    state().frame_samples.clear();
    state().view_drags[0] = ViewDrag{};
    const std::vector<glm::vec3> by_dabs = result_of([&] {
      for (const WalkDab& d : c.dabs) dab_at(start + d.offset, d.pressure);
    });
    EXPECT_LT(max_abs_diff(by_walk, by_dabs), 1e-6f);
    if (c.dabs.empty()) {
      EXPECT_EQ(by_walk, original);
    } else {
      EXPECT_GT(max_abs_diff(by_walk, original), 1e-4f);
    }
    EXPECT_NEAR(walked.carried, c.want_carried, 1e-4f);
    const WalkSample* last = nullptr;
    for (const WalkSample& s : c.samples)
      if ((s.phase == PointerPhase::Down || s.phase == PointerPhase::Move) && s.pressure > 0.0f) last = &s;
    EXPECT_EQ(walked.last_pos, last ? start + last->offset : start);
    EXPECT_EQ(walked.last_pressure, last ? last->pressure : c.last_pressure);
  }
}

// The rim case above relies on these: the gap's dab points miss, its neighbours hit.
TEST_F(PointerSculptingTest, TheRimCaseMissesOnlyInTheGap) {
  for (const float x : {477.2f, 484.4f, 486.8f}) EXPECT_TRUE(pick_sculpt_mesh(state(), VIEW0, x, 400.0f)) << x;
  for (const float x : {491.6f, 498.8f, 494.0f}) EXPECT_FALSE(pick_sculpt_mesh(state(), VIEW0, x, 400.0f)) << x;
}

// A dab point offset by `spacing` lands elsewhere than one offset by a little more: the
// comparison above can tell dab places apart.
TEST_F(PointerSculptingTest, DabsAFewPointsApartLeaveDifferentMeshes) {
  const auto a = result_of([&] { dab_at(ON_MESH + glm::vec2(7.2f, 0.0f), 1.0f); });
  const auto b = result_of([&] { dab_at(ON_MESH + glm::vec2(8.0f, 0.0f), 1.0f); });
  EXPECT_GT(max_abs_diff(a, b), 1e-5f);
}

TEST_F(PointerSculptingTest, FirstDabPressureIsOneForTheMouseAndThePressingSamplesForAPen) {
  struct Case {
    std::string name;
    std::optional<PointerSample> press;
    std::optional<float> want;
  };
  PointerSample mouse;
  mouse.device = PointerDevice::Mouse;
  mouse.pressure = 0.3f;
  PointerSample pen;
  pen.device = PointerDevice::Pen;
  pen.pressure = 0.3f;
  PointerSample pen_without_pressure = pen;
  pen_without_pressure.pressure = 0.0f;
  const std::vector<Case> cases = {{"no sample", std::nullopt, 1.0f},
                                   {"mouse", mouse, 1.0f},
                                   {"pen", pen, 0.3f},
                                   {"pen without pressure", pen_without_pressure, std::nullopt}};
  const sculpt::RayHit hit = hit_at(ON_MESH);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<float> p0 = first_dab_pressure(c.press);
    EXPECT_EQ(p0, c.want);
    const auto begun =
        result_of([&] { begin_sculpt_drag(state(), VIEW0.min.y, VIEW0.max.y, ON_MESH.x, ON_MESH.y, p0, hit); });
    const ViewDrag d = state().view_drags[0];
    EXPECT_EQ(d.mode, DragMode::Stroke);
    EXPECT_EQ(d.carried, 0.0f);
    EXPECT_EQ(d.last_pos, ON_MESH);
    EXPECT_EQ(d.first_dab_pending, !c.want.has_value());
    if (c.want) {
      EXPECT_EQ(d.last_pressure, *c.want);
      const auto direct = result_of([&] { dab_at_hit(state(), VIEW0.min.y, VIEW0.max.y, *c.want, hit); });
      EXPECT_LT(max_abs_diff(begun, direct), 1e-6f);
    } else {
      EXPECT_EQ(begun, state().sculpt.mesh.positions) << "the first dab waits for a pressure";
    }
    state().view_drags[0] = ViewDrag{};
  }
}

TEST_F(PointerSculptingTest, PressureIsClampedBeforeItScalesTheStrength) {
  const auto full = result_of([&] { dab_at(ON_MESH, 1.0f); });
  const auto over = result_of([&] { dab_at(ON_MESH, 1.7f); });
  const auto half = result_of([&] { dab_at(ON_MESH, 0.5f); });
  const auto none = result_of([&] { dab_at(ON_MESH, 0.0f); });
  const auto under = result_of([&] { dab_at(ON_MESH, -0.5f); });
  EXPECT_EQ(over, full);
  EXPECT_EQ(under, none);
  EXPECT_GT(max_abs_diff(full, half), 1e-5f);
  EXPECT_LT(max_abs_diff(none, state().sculpt.mesh.positions), 1e-7f);
}

TEST_F(PointerSculptingTest, ShiftSmoothsWithTheSmoothStrengthAndCtrlInvertsClay) {
  state().strengths = {0.9f, 0.3f, 1.0f};
  const glm::vec3 centre = hit_at(ON_MESH).point;
  const std::uint32_t v = nearest_vertex(centre);
  const float radius_before = glm::length(state().sculpt.mesh.positions[v]);

  // Roughen the area first so that smoothing has something to do, then one dab with the modifiers.
  auto with_modifiers = [&](bool ctrl, bool shift, sculpt::Tool tool) {
    return result_of([&] {
      set_modifiers(false, false, false);
      frame();
      state().tool = sculpt::Tool::Clay;
      dab_at(ON_MESH, 1.0f);
      dab_at(ON_MESH + glm::vec2(6.0f, 3.0f), 1.0f);
      set_modifiers(false, ctrl, shift);
      frame();
      state().tool = tool;
      dab_at(ON_MESH, 1.0f);
    });
  };
  const auto shift_on_clay = with_modifiers(false, true, sculpt::Tool::Clay);
  const auto plain_smooth = with_modifiers(false, false, sculpt::Tool::Smooth);
  const auto plain_clay = with_modifiers(false, false, sculpt::Tool::Clay);
  const auto ctrl_smooth = with_modifiers(true, false, sculpt::Tool::Smooth);
  EXPECT_LT(max_abs_diff(shift_on_clay, plain_smooth), 1e-7f);
  EXPECT_GT(max_abs_diff(shift_on_clay, plain_clay), 1e-4f);
  // A smooth dab ignores the invert flag.
  EXPECT_LT(max_abs_diff(ctrl_smooth, plain_smooth), 1e-7f);

  // Clay builds outwards; with Ctrl it digs in.
  auto one_clay_dab = [&](bool ctrl) {
    set_modifiers(false, ctrl, false);
    frame();
    state().tool = sculpt::Tool::Clay;
    return result_of([&] { dab_at(ON_MESH, 1.0f); });
  };
  EXPECT_GT(glm::length(one_clay_dab(false)[v]), radius_before);
  EXPECT_LT(glm::length(one_clay_dab(true)[v]), radius_before);
}

TEST_F(PointerSculptingTest, BrushRadiusIsTheBrushSizeAtTheHitsDepth) {
  const sculpt::RayHit hit = hit_at({250.0f, 400.0f});
  EXPECT_NEAR(state().cameras[0].view_depth(hit.point), 4.4f, 1e-3f);
  const float k = world_per_point_at(state(), hit.point, 800.0f);
  EXPECT_NEAR(k, 0.0034683f, 1e-6f);
  EXPECT_NEAR(48.0f * k, 0.1665f, 1e-4f);

  // Every vertex the dab moves lies within the brush, and the brush reaches nearly that far.
  state().symmetry = false;
  const std::vector<glm::vec3> original = state().sculpt.mesh.positions;
  const auto dabbed = result_of([&] { dab_at_hit(state(), 0.0f, 800.0f, 1.0f, hit); });
  float farthest = 0.0f;
  for (std::size_t i = 0; i < original.size(); ++i)
    if (dabbed[i] != original[i]) farthest = std::max(farthest, glm::distance(original[i], hit.point));
  EXPECT_LE(farthest, 48.0f * k);
  EXPECT_GT(farthest, 0.85f * 48.0f * k);

  // At the eye or behind it the depth stops at the minimum.
  const Camera& cam = state().cameras[0];
  const glm::vec3 behind = cam.eye() - cam.basis().forward;
  EXPECT_EQ(world_per_point_at(state(), behind, 800.0f), cam.world_per_point(MIN_DAB_DEPTH, 800.0f));
  EXPECT_EQ(world_per_point_at(state(), cam.eye(), 800.0f), cam.world_per_point(MIN_DAB_DEPTH, 800.0f));
}

TEST_F(PointerSculptingTest, MoveDragFollowsThePointerFromItsStartAndMirrorsAcrossX) {
  state().tool = sculpt::Tool::Move;
  state().symmetry = true;
  set_modifiers(false, false, true);  // Shift plays no part in a grab
  frame();
  const glm::vec2 at = ON_MESH + glm::vec2(60.0f, 0.0f);
  const sculpt::RayHit hit = hit_at(at);
  ASSERT_GT(hit.point.x, 0.1f);
  const std::vector<glm::vec3> original = state().sculpt.mesh.positions;
  const std::uint32_t grabbed = nearest_vertex(hit.point);
  const std::uint32_t mirrored = nearest_vertex(glm::vec3(-hit.point.x, hit.point.y, hit.point.z));

  begin_sculpt_drag(state(), VIEW0.min.y, VIEW0.max.y, at.x, at.y, 1.0f, hit);
  const ViewDrag d = state().view_drags[0];
  ASSERT_EQ(d.mode, DragMode::MoveDrag);
  const float k = world_per_point_at(state(), hit.point, 800.0f);
  EXPECT_EQ(d.units_per_point, k);
  EXPECT_EQ(d.start, at);
  EXPECT_EQ(d.right, state().cameras[0].basis().right);
  EXPECT_EQ(d.up, state().cameras[0].basis().up);
  EXPECT_EQ(state().sculpt.mesh.positions, original) << "the grab alone moves nothing";

  update_move_drag(state(), at + glm::vec2(20.0f, 0.0f));
  const std::vector<glm::vec3> dragged = state().sculpt.mesh.positions;
  const glm::vec3 moved = dragged[grabbed] - original[grabbed];
  const glm::vec3 moved_mirror = dragged[mirrored] - original[mirrored];
  // Nearly the full 20 points at the grab's depth, to the right; the mirror goes left.
  EXPECT_GT(moved.x, 0.9f * 20.0f * k);
  EXPECT_LE(moved.x, 20.0f * k * 1.0001f);
  EXPECT_LT(moved_mirror.x, -0.9f * 20.0f * k);
  EXPECT_NEAR(moved.y, moved_mirror.y, 0.1f * 20.0f * k);

  // No pointer position: the grab stays where it is.
  update_move_drag(state(), std::nullopt);
  EXPECT_EQ(state().sculpt.mesh.positions, dragged);
  // Measured from the start, so repeating a position does not add up.
  update_move_drag(state(), at + glm::vec2(20.0f, 0.0f));
  EXPECT_EQ(state().sculpt.mesh.positions, dragged);
  update_move_drag(state(), at);
  EXPECT_LT(max_abs_diff(state().sculpt.mesh.positions, original), 1e-6f);
  state().sculpt.end_stroke();
  EXPECT_EQ(state().sculpt.undo_stack.size(), 1u);
}

// Through frames: a move drag starts from the press on the mesh and commits on release.
TEST_F(PointerSculptingTest, MoveDragFromThePointerCommitsOneEntry) {
  state().tool = sculpt::Tool::Move;
  const std::vector<glm::vec3> original = state().sculpt.mesh.positions;
  const std::uint32_t v = nearest_vertex(hit_at(ON_MESH).point);
  move(ON_MESH);
  frame();
  press(PRIMARY, ON_MESH);
  frame();
  ASSERT_EQ(state().view_drags[0].mode, DragMode::MoveDrag);
  EXPECT_EQ(state().sculpt.mesh.positions, original);
  move(ON_MESH + glm::vec2(0.0f, -30.0f));
  frame();
  EXPECT_GT(state().sculpt.mesh.positions[v].y, original[v].y) << "dragging up lifts the grab";
  release(PRIMARY, ON_MESH + glm::vec2(0.0f, -30.0f));
  frame();
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
  EXPECT_EQ(state().sculpt.undo_stack.size(), 1u);
}

// Picking against the exact sphere: points of the unit sphere that face the eye, projected onto
// an off-centre, non-square view with a camera away from its defaults, are picked back where
// they lie (the tessellation sits within a hair of the sphere).
TEST_F(PointerSculptingTest, PicksLandOnTheSpherePointUnderThePointer) {
  Camera& cam = state().cameras[0];
  cam.distance = 7.5f;
  cam.yaw = 0.6f;
  cam.pitch = -0.35f;
  cam.target = {0.1f, -0.05f, 0.2f};
  const gui::Rect view{{40.0f, 30.0f}, {640.0f, 530.0f}};
  const glm::vec3 eye = cam.eye();
  int checked = 0;
  for (int i = 0; i < 12; ++i) {
    for (int j = -3; j <= 3; ++j) {
      const float lon = 0.5236f * static_cast<float>(i), lat = 0.4f * static_cast<float>(j);
      const glm::vec3 p(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
      // Well on the visible side, away from the rim.
      if (glm::dot(p, glm::normalize(eye - p)) < 0.3f) continue;
      const glm::vec2 at = to_screen(cam, view, p);
      const float sx = at.x, sy = at.y;
      const std::optional<sculpt::RayHit> hit = pick_sculpt_mesh(state(), view, sx, sy);
      ASSERT_TRUE(hit.has_value()) << sx << "," << sy;
      EXPECT_LT(glm::distance(hit->point, p), 2e-3f) << "at " << sx << "," << sy;
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
  // Beside the sphere's image nothing is hit.
  const float cx = to_screen(cam, view, glm::vec3(0.0f)).x;
  EXPECT_FALSE(pick_sculpt_mesh(state(), view, cx, view.min.y + 2.0f).has_value());
}

TEST_F(PointerSculptingTest, SymmetryOffLeavesTheMirroredSideAlone) {
  const glm::vec2 at = ON_MESH + glm::vec2(60.0f, -20.0f);
  const sculpt::RayHit hit = hit_at(at);
  ASSERT_GT(hit.point.x, 0.1f);
  const std::uint32_t mirrored = nearest_vertex(glm::vec3(-hit.point.x, hit.point.y, hit.point.z));
  const glm::vec3 before = state().sculpt.mesh.positions[mirrored];
  for (const sculpt::Tool tool : {sculpt::Tool::Clay, sculpt::Tool::Move}) {
    for (const bool symmetry : {false, true}) {
      SCOPED_TRACE(std::string(tool == sculpt::Tool::Clay ? "clay" : "move") + (symmetry ? ", mirrored" : ""));
      state().tool = tool;
      state().symmetry = symmetry;
      const auto after = result_of([&] {
        begin_sculpt_drag(state(), VIEW0.min.y, VIEW0.max.y, at.x, at.y, 1.0f, hit);
        if (tool == sculpt::Tool::Move) update_move_drag(state(), at + glm::vec2(20.0f, 0.0f));
      });
      state().view_drags[0] = ViewDrag{};
      EXPECT_EQ(after[mirrored] != before, symmetry);
    }
  }
}

// The grab keeps the camera of its press: turning or zooming during the drag changes nothing of
// where the grabbed vertices go.
TEST_F(PointerSculptingTest, MoveDragKeepsTheCameraOfItsPress) {
  state().tool = sculpt::Tool::Move;
  const sculpt::RayHit hit = hit_at(ON_MESH);
  auto drag = [&](bool change_camera) {
    return result_of([&] {
      begin_sculpt_drag(state(), VIEW0.min.y, VIEW0.max.y, ON_MESH.x, ON_MESH.y, 1.0f, hit);
      if (change_camera) {
        state().cameras[0].yaw = 0.9f;
        state().cameras[0].distance = 9.0f;
      }
      update_move_drag(state(), ON_MESH + glm::vec2(25.0f, -15.0f));
      state().cameras[0] = Camera{};
      state().view_drags[0] = ViewDrag{};
    });
  };
  const auto steady = drag(false);
  EXPECT_NE(steady, state().sculpt.mesh.positions);
  EXPECT_EQ(drag(true), steady);
}

}  // namespace
}  // namespace app
