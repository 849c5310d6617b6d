// Many input events between two frames, as a slow GPU or a fast pen gives them, through the
// real frame function: every stroke keeps to its own path, its own history entry and the near
// side of the mesh, and starts at its press.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/tests/views/support.h"

namespace app {
namespace {

using namespace views_testing;

float distance_to_path(glm::vec2 p, const std::vector<glm::vec2>& path) {
  float best = glm::distance(p, path[0]);
  for (std::size_t i = 1; i < path.size(); ++i) {
    const glm::vec2 a = path[i - 1], ab = path[i] - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::distance(p, a + t * ab));
  }
  return best;
}

// Pointer positions every `step` points from `from` to the right over `length` points.
std::vector<glm::vec2> line(glm::vec2 from, float length, float step) {
  std::vector<glm::vec2> out;
  for (float s = 0.0f; s <= length; s += step) out.push_back(from + glm::vec2(s, 0.0f));
  return out;
}

// One stroke's positions cut into the pieces sent between frames, every `per_frame` points of
// path (the press and the first piece go together).
std::vector<std::vector<glm::vec2>> per_frame(const std::vector<glm::vec2>& points, float per_frame_points) {
  std::vector<std::vector<glm::vec2>> chunks(1);
  float arc = 0.0f, limit = per_frame_points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) arc += glm::distance(points[i - 1], points[i]);
    if (arc > limit) {
      chunks.emplace_back();
      limit += per_frame_points;
    }
    chunks.back().push_back(points[i]);
  }
  return chunks;
}

struct BatchCase {
  std::string name;
  // Offsets from view 0's centre of each stroke's pointer positions (the first one presses),
  // in the pieces sent between frames.
  std::vector<std::vector<std::vector<glm::vec2>>> strokes;
  // Every stroke's events pushed before the first frame.
  bool one_batch = true;
  // The last stroke's release comes with a later batch.
  bool last_release_later = false;
};

class BatchedStrokeTest : public ViewEndToEndTest {
 protected:
  void SetUp() override {
    ViewEndToEndTest::SetUp();
    if (HasFatalFailure()) return;
    // Mirrored dabs would lie off the pointer's path by design.
    state().symmetry = false;
    original_ = state().sculpt.mesh.positions;
  }

  void send(const BatchCase& c) {
    const glm::vec2 o = centre(0);
    move(o + c.strokes[0][0][0]);
    render();
    for (std::size_t s = 0; s < c.strokes.size(); ++s) {
      const auto& chunks = c.strokes[s];
      for (std::size_t k = 0; k < chunks.size(); ++k) {
        for (std::size_t i = 0; i < chunks[k].size(); ++i) {
          if (k == 0 && i == 0) {
            press(PRIMARY, o + chunks[k][i]);
          } else {
            move(o + chunks[k][i]);
          }
        }
        if (!c.one_batch) render();
      }
      const bool later = c.last_release_later && s + 1 == c.strokes.size();
      if (!later) release(PRIMARY, o + chunks.back().back());
      if (!c.one_batch) render();
    }
    for (int i = 0; i < 6; ++i) render();
    if (c.last_release_later) {
      EXPECT_EQ(state().view_drags[0].mode, DragMode::Stroke);
      release(PRIMARY, o + c.strokes.back().back().back());
      for (int i = 0; i < 3; ++i) render();
    }
  }

  // The mesh the strokes stand for, made dab by dab on the unedited mesh: the first dab at the
  // press, then one every spacing along the path, the hierarchy refitted where a frame ends.
  std::vector<glm::vec3> replay(const BatchCase& c) {
    sculpt::SculptState& sc = state().sculpt;
    while (!sc.undo_stack.empty()) sc.undo();
    EXPECT_EQ(sc.mesh.positions, original_);
    sc.bvh.refit(sc.mesh);
    sc.needs_refit = false;
    const gui::Rect r = state().view_rects[0];
    const double spacing = stroke_spacing(state().brush_size);
    auto dab = [&](glm::vec2 at) {
      const std::optional<sculpt::RayHit> hit = pick_sculpt_mesh(state(), r, at.x, at.y);
      if (hit) dab_at_hit(state(), r.min.y, r.max.y, 1.0f, *hit);
    };
    const glm::vec2 o = centre(0);
    for (const auto& chunks : c.strokes) {
      sc.begin_stroke();
      dab(o + chunks[0][0]);
      glm::vec2 last = chunks[0][0];
      double arc = 0.0, next = spacing;
      for (const auto& chunk : chunks) {
        for (const glm::vec2 q : chunk) {
          const double n = glm::distance(last, q);
          for (; next <= arc + n && n > 0.0; next += spacing) {
            const float a = static_cast<float>((next - arc) / n);
            dab(o + (1.0f - a) * last + a * q);
          }
          arc += n;
          last = q;
        }
        sc.bvh.refit(sc.mesh);
      }
      sc.end_stroke();
    }
    return sc.mesh.positions;
  }

  std::vector<glm::vec3> original_;
};

TEST_F(BatchedStrokeTest, EveryStrokeKeepsToItsPathItsEntryAndTheNearSide) {
  const std::vector<glm::vec2> long_line = line({-60.0f, 0.0f}, 120.0f, 2.5f);
  const std::vector<BatchCase> cases = {
      {"two clicks 100 points apart", {{{{-50.0f, 0.0f}}}, {{{50.0f, 0.0f}}}}},
      {"two 120-point strokes 100 points apart",
       {{line({-60.0f, -50.0f}, 120.0f, 2.5f)}, {line({-60.0f, 50.0f}, 120.0f, 2.5f)}}},
      {"press, moves, release, press, moves",
       {{line({-60.0f, -50.0f}, 60.0f, 2.5f)}, {line({-60.0f, 50.0f}, 60.0f, 2.5f)}},
       true,
       true},
      {"a whole stroke in one frame", {{long_line}}},
      {"a 30-point flick, released later", {{line({0.0f, 0.0f}, 30.0f, 2.5f)}}, true, true},
      {"10 points per frame", {per_frame(long_line, 10.0f)}, false},
      {"30 points per frame", {per_frame(long_line, 30.0f)}, false},
      {"120 points per frame", {per_frame(long_line, 120.0f)}, false},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    send(c);
    const sculpt::SculptState& sc = state().sculpt;
    EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
    ASSERT_EQ(sc.undo_stack.size(), c.strokes.size()) << "one history entry per stroke";

    // Every vertex a stroke took lies within the brush of that stroke's path on screen, so no
    // dab lies off it, and on the near half of the sphere, so none went through to the back.
    const Camera& cam = state().cameras[0];
    const gui::Rect r = state().view_rects[0];
    const float target_depth = cam.view_depth(cam.target);
    for (std::size_t s = 0; s < c.strokes.size(); ++s) {
      std::vector<glm::vec2> path;
      for (const auto& chunk : c.strokes[s])
        for (const glm::vec2 p : chunk) path.push_back(centre(0) + p);
      const sculpt::HistoryEntry& e = sc.undo_stack[s];
      std::size_t off_path = 0, far_side = 0;
      float farthest = 0.0f;
      for (const glm::vec3& p : e.before) {
        const float d = distance_to_path(to_screen(cam, r, p), path);
        farthest = std::max(farthest, d);
        // The brush is its size at the dab's depth; vertices nearer the eye look a little larger.
        if (d > 1.1f * state().brush_size + 1.0f) ++off_path;
        if (cam.view_depth(p) > target_depth) ++far_side;
      }
      EXPECT_EQ(off_path, 0u) << "stroke " << s << ": " << e.vertices.size() << " vertices, farthest " << farthest
                              << " points from the path";
      EXPECT_EQ(far_side, 0u) << "stroke " << s << ": vertices on the far side";
    }

    // Dab for dab what the strokes stand for: the first at the press, then along the path.
    const std::vector<glm::vec3> got = sc.mesh.positions;
    EXPECT_NE(got, original_);
    EXPECT_LT(max_abs_diff(got, replay(c)), 1e-5f);

    // The next case starts from the unedited sphere, normals included.
    while (!state().sculpt.undo_stack.empty()) state().sculpt.undo();
    state().sculpt.redo_stack.clear();
    state().sculpt.bvh.refit(state().sculpt.mesh);
    ASSERT_EQ(state().sculpt.mesh.positions, original_);
    for (int i = 0; i < 2; ++i) render();
  }
}

// A move grab takes hold where the button went down, even when the same frame's later samples
// have moved on, and its radius comes from the view's height.
TEST_F(BatchedStrokeTest, MoveGrabStartsAtThePressOfABatch) {
  state().tool = sculpt::Tool::Move;
  const glm::vec2 at = centre(0) + glm::vec2(-40.0f, 20.0f);
  const glm::vec2 to = at + glm::vec2(35.0f, -25.0f);
  move(at);
  render();
  press(PRIMARY, at);
  for (int i = 1; i <= 5; ++i) move(at + (to - at) * (static_cast<float>(i) / 5.0f));
  release(PRIMARY, to);
  for (int i = 0; i < 4; ++i) render();
  ASSERT_EQ(state().sculpt.undo_stack.size(), 1u);
  const std::vector<glm::vec3> got = state().sculpt.mesh.positions;

  state().sculpt.undo();
  state().sculpt.bvh.refit(state().sculpt.mesh);
  const gui::Rect r = state().view_rects[0];
  const std::optional<sculpt::RayHit> hit = pick_sculpt_mesh(state(), r, at.x, at.y);
  ASSERT_TRUE(hit.has_value());
  begin_sculpt_drag(state(), r.min.y, r.max.y, at.x, at.y, 1.0f, *hit);
  update_move_drag(state(), to);
  state().sculpt.end_stroke();
  EXPECT_LT(max_abs_diff(got, state().sculpt.mesh.positions), 1e-6f);
  EXPECT_NE(got, original_);
}

// Nothing waits for a later frame: a click and the next press in one frame end the first stroke
// and start the second in that frame, and the frame's samples are all used, its list keeping
// its capacity.
TEST_F(BatchedStrokeTest, AClickAndTheNextPressInOneFrameAreBothHandled) {
  const glm::vec2 a = centre(0), b = a + glm::vec2(100.0f, 0.0f);
  move(a);
  render();
  press(PRIMARY, a);
  release(PRIMARY, a);
  move(b);
  press(PRIMARY, b);
  const std::vector<PointerSample> pushed = state().frame_samples;
  ASSERT_EQ(pushed.size(), 4u);
  render();
  EXPECT_TRUE(state().frame_samples.empty());
  EXPECT_GE(state().frame_samples.capacity(), 4u);
  EXPECT_EQ(state().sculpt.undo_stack.size(), 1u) << "the click is one entry";
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Stroke) << "the second press has begun its stroke";
  ASSERT_TRUE(state().last_sample.has_value());
  EXPECT_EQ(*state().last_sample, pushed.back()) << "the overlay shows the latest sample";
  release(PRIMARY, b);
  render();
  EXPECT_EQ(state().sculpt.undo_stack.size(), 2u);
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
}

// A press outside the sculpt view that the same frame carries into it is not a press on the
// view, just as when the press has a frame of its own: no stroke starts.
TEST_F(BatchedStrokeTest, APressCarriedInFromOutsideTheViewStartsNothing) {
  const gui::Rect r = state().view_rects[0];
  const glm::vec2 to = centre(0);
  const glm::vec2 outside{r.min.x - 40.0f, to.y};
  move(outside);
  render();
  press(PRIMARY, outside);
  for (int i = 1; i <= 8; ++i) move(outside + (to - outside) * (static_cast<float>(i) / 8.0f));
  render();
  EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
  release(PRIMARY, to);
  for (int i = 0; i < 3; ++i) render();
  EXPECT_TRUE(state().sculpt.undo_stack.empty());
  EXPECT_TRUE(state().sculpt.mesh.positions == original_);
  EXPECT_TRUE(same_camera(state().cameras[0], Camera{}));
}

// A pen that reports its contact before its pressure presses with 0; the first dab takes the
// pressure the same touch reports next, not nothing, in the same frame or a later one, past
// samples that still carry none.
TEST_F(BatchedStrokeTest, APenPressWithoutPressureTakesTheTouchsNextPressure) {
  const glm::vec2 at = centre(0) + glm::vec2(-30.0f, 10.0f);
  for (const int frames_between : {0, 1, 3}) {
    SCOPED_TRACE(frames_between);
    push_sample(at, PointerPhase::Move, NO_BUTTON, 0.0f, PointerDevice::Pen);
    render();
    push_sample(at, PointerPhase::Down, PRIMARY, 0.0f, PointerDevice::Pen);
    for (int i = 0; i < frames_between; ++i) {
      render();
      push_sample(at, PointerPhase::Move, NO_BUTTON, 0.0f, PointerDevice::Pen);
    }
    render();
    EXPECT_TRUE(state().sculpt.mesh.positions == original_) << "the first dab waits";
    push_sample(at, PointerPhase::Move, NO_BUTTON, 0.6f, PointerDevice::Pen);
    render();
    push_sample(at, PointerPhase::Up, PRIMARY, 0.0f, PointerDevice::Pen);
    for (int i = 0; i < 3; ++i) render();
    ASSERT_EQ(state().sculpt.undo_stack.size(), 1u);
    const std::vector<glm::vec3> got = state().sculpt.mesh.positions;

    state().sculpt.undo();
    state().sculpt.redo_stack.clear();
    const gui::Rect r = state().view_rects[0];
    const std::optional<sculpt::RayHit> hit = pick_sculpt_mesh(state(), r, at.x, at.y);
    ASSERT_TRUE(hit.has_value());
    state().sculpt.begin_stroke();
    dab_at_hit(state(), r.min.y, r.max.y, 0.6f, *hit);
    state().sculpt.end_stroke();
    EXPECT_LT(max_abs_diff(got, state().sculpt.mesh.positions), 1e-6f);
    EXPECT_GT(max_abs_diff(got, original_), 1e-4f);
    state().sculpt.undo();
    state().sculpt.redo_stack.clear();
    state().sculpt.bvh.refit(state().sculpt.mesh);
    ASSERT_TRUE(state().sculpt.mesh.positions == original_);
  }
}

// A press of another button that starts nothing (or of none the toolkit knows) earlier in the
// batch is not where the stroke starts: it starts at the primary press and walks on from there.
TEST_F(BatchedStrokeTest, AStrokeStartsAtThePrimaryPressNotAnEarlierOne) {
  const glm::vec2 o = centre(0);
  const glm::vec2 earlier = o + glm::vec2(-70.0f, -40.0f);
  const std::vector<glm::vec2> path = line({-20.0f, 15.0f}, 50.0f, 5.0f);
  for (const std::uint8_t button : {MIDDLE, std::uint8_t{3}, NO_BUTTON}) {
    SCOPED_TRACE(static_cast<int>(button));
    move(earlier);
    render();
    push_sample(earlier, PointerPhase::Down, button, 0.0f);
    press(PRIMARY, o + path[0]);
    for (std::size_t i = 1; i < path.size(); ++i) move(o + path[i]);
    render();
    release(PRIMARY, o + path.back());
    push_sample(o + path.back(), PointerPhase::Up, button, 0.0f);
    for (int i = 0; i < 3; ++i) render();
    ASSERT_EQ(state().sculpt.undo_stack.size(), 1u);
    const std::vector<glm::vec3> got = state().sculpt.mesh.positions;
    EXPECT_LT(max_abs_diff(got, replay(BatchCase{"", {{path}}})), 1e-5f);
    EXPECT_NE(got, original_);
    while (!state().sculpt.undo_stack.empty()) state().sculpt.undo();
    state().sculpt.redo_stack.clear();
    state().sculpt.bvh.refit(state().sculpt.mesh);
    ASSERT_TRUE(state().sculpt.mesh.positions == original_);
  }
}

// A pen press without pressure whose touch ends in the same frame (a cancel, or a lift that
// names no button) keeps its own pressure for the first dab: what comes after the end of the
// touch is not part of it.
TEST_F(BatchedStrokeTest, APenPressWithoutPressureNeverTakesAPressureFromAfterItsTouch) {
  const glm::vec2 at = centre(0) + glm::vec2(25.0f, -15.0f);
  for (const PointerPhase end : {PointerPhase::Cancel, PointerPhase::Up}) {
    SCOPED_TRACE(phase_name(end));
    push_sample(at, PointerPhase::Move, NO_BUTTON, 0.0f, PointerDevice::Pen);
    render();
    push_sample(at, PointerPhase::Down, PRIMARY, 0.0f, PointerDevice::Pen);
    push_sample(at, end, NO_BUTTON, 0.0f, PointerDevice::Pen);
    push_sample(at, PointerPhase::Move, NO_BUTTON, 0.7f, PointerDevice::Pen);
    render();
    ASSERT_EQ(state().view_drags[0].mode, DragMode::Stroke);
    push_sample(at, PointerPhase::Up, PRIMARY, 0.0f, PointerDevice::Pen);
    for (int i = 0; i < 3; ++i) render();
    // The only dab had pressure 0, so strength 0: the clay is as it was.
    EXPECT_TRUE(state().sculpt.mesh.positions == original_);
    while (!state().sculpt.undo_stack.empty()) state().sculpt.undo();
    state().sculpt.redo_stack.clear();
    state().sculpt.bvh.refit(state().sculpt.mesh);
  }
}

// One pointer report as the host hands it over.
struct Report {
  glm::vec2 pos;
  PointerPhase phase = PointerPhase::Move;
  std::uint8_t button = NO_BUTTON;
  float pressure = 0.0f;
  PointerDevice device = PointerDevice::Mouse;
};

// Reports of a drag as a mouse or a pen makes them: hover to the start, press, `count` moves of
// `step`, the release `release_after` beyond the last move, then hovering on past it.
std::vector<Report> drag(std::uint8_t button, glm::vec2 from, glm::vec2 step, int count,
                         glm::vec2 release_after = {0.0f, 0.0f}, PointerDevice device = PointerDevice::Mouse) {
  const bool pen = device == PointerDevice::Pen;
  // A mouse reports pressure 1 while its primary button is held; a pen's varies along the path.
  const auto held = [&](int i) { return pen ? 0.2f + 0.6f * static_cast<float>(i) / static_cast<float>(count) : 1.0f; };
  const float primary = button == PRIMARY ? 1.0f : 0.0f;
  std::vector<Report> r;
  r.push_back({from, PointerPhase::Move, NO_BUTTON, 0.0f, device});
  r.push_back({from, PointerPhase::Down, button, primary * held(0), device});
  glm::vec2 p = from;
  for (int i = 1; i <= count; ++i) {
    p += step;
    r.push_back({p, PointerPhase::Move, NO_BUTTON, primary * held(i), device});
  }
  p += release_after;
  r.push_back({p, PointerPhase::Up, button, 0.0f, device});
  for (int i = 1; i <= 3; ++i)
    r.push_back({p + step * static_cast<float>(i), PointerPhase::Move, NO_BUTTON, 0.0f, device});
  return r;
}

struct BatchingCase {
  std::string name;
  sculpt::Tool tool = sculpt::Tool::Clay;
  bool alt = false, ctrl = false;
  // The reports, from the centres of view 0 and view 1.
  std::vector<Report> (*reports)(glm::vec2 c0, glm::vec2 c1);
};

void PrintTo(const BatchingCase& c, std::ostream* out) { *out << c.name; }

// Every batching of the same reports gives what a frame per report gives: the drag takes the
// path up to its release, even when the release comes in one frame with the last stretch of it,
// and nothing of what came before its press or after its release.
class BatchingTest : public BatchedStrokeTest, public testing::WithParamInterface<BatchingCase> {
 protected:
  struct Result {
    std::array<Camera, 2> cameras;
    std::vector<glm::vec3> positions;
    std::size_t entries = 0;
  };

  Result run(const BatchingCase& c, const std::vector<Report>& reports, const std::vector<std::size_t>& sizes) {
    sculpt::SculptState& sc = state().sculpt;
    while (!sc.undo_stack.empty()) sc.undo();
    sc.redo_stack.clear();
    sc.bvh.refit(sc.mesh);
    EXPECT_EQ(sc.mesh.positions, original_);
    state().cameras = {Camera{}, Camera{}};
    state().tool = c.tool;
    set_modifiers(c.alt, c.ctrl, false);
    render();
    std::size_t next = 0;
    for (const std::size_t n : sizes) {
      for (std::size_t i = 0; i < n && next < reports.size(); ++i, ++next) {
        const Report& r = reports[next];
        push_sample(r.pos, r.phase, r.button, r.pressure, r.device);
      }
      render();
    }
    EXPECT_EQ(next, reports.size());
    render();
    EXPECT_EQ(state().view_drags[0].mode, DragMode::Idle);
    EXPECT_EQ(state().view_drags[1].mode, DragMode::Idle);
    set_modifiers(false, false, false);
    render();
    return {state().cameras, sc.mesh.positions, sc.undo_stack.size()};
  }
};

TEST_P(BatchingTest, EveryBatchingGivesWhatAFramePerReportGives) {
  const BatchingCase& c = GetParam();
  const std::vector<Report> reports = c.reports(centre(0), centre(1));
  const std::size_t n = reports.size();
  std::size_t press = 0;
  while (reports[press].phase != PointerPhase::Down) ++press;

  const Result want = run(c, reports, std::vector<std::size_t>(n, 1));
  // The reference itself did something: a stroke left clay, a camera drag moved its camera.
  const bool edited = want.positions != original_;
  const bool navigated = !same_camera(want.cameras[0], Camera{}) || !same_camera(want.cameras[1], Camera{});
  ASSERT_TRUE(edited || navigated);
  const auto presses = static_cast<std::size_t>(
      std::count_if(reports.begin(), reports.end(), [](const Report& r) { return r.phase == PointerPhase::Down; }));
  EXPECT_EQ(want.entries, edited ? presses : std::size_t{0}) << "one entry per stroke";

  std::vector<std::pair<std::string, std::vector<std::size_t>>> batchings = {
      {"all at once", {n}},
      {"the press alone, then the rest", {press, 1, n - press - 1}},
      {"the press and six more, then the rest", {press + 7, n - press - 7}},
      {"three at a time", std::vector<std::size_t>(n / 3 + 1, 3)},
  };
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> size(1, 6);
  for (int k = 0; k < 3; ++k) {
    std::vector<std::size_t> sizes;
    for (std::size_t sent = 0; sent < n; sent += sizes.back()) sizes.push_back(size(rng));
    batchings.emplace_back("random cut " + std::to_string(k), sizes);
  }
  for (const auto& [name, sizes] : batchings) {
    SCOPED_TRACE(name);
    const Result got = run(c, reports, sizes);
    EXPECT_EQ(got.entries, want.entries);
    for (std::size_t v = 0; v < 2; ++v) {
      const Camera& a = got.cameras[v];
      const Camera& b = want.cameras[v];
      EXPECT_NEAR(a.yaw, b.yaw, 1e-5f) << "view " << v;
      EXPECT_NEAR(a.pitch, b.pitch, 1e-5f) << "view " << v;
      EXPECT_NEAR(a.distance, b.distance, 1e-5f) << "view " << v;
      EXPECT_LT(glm::distance(a.target, b.target), 1e-5f) << "view " << v;
    }
    EXPECT_LT(max_abs_diff(got.positions, want.positions), 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, BatchingTest,
    testing::Values(
        BatchingCase{"clay stroke", sculpt::Tool::Clay, false, false,
                     [](glm::vec2 c0, glm::vec2) {
                       return drag(PRIMARY, c0 + glm::vec2(-60.0f, 0.0f), {10.0f, 0.0f}, 12);
                     }},
        BatchingCase{"clay stroke released past its last move", sculpt::Tool::Clay, false, false,
                     [](glm::vec2 c0, glm::vec2) {
                       return drag(PRIMARY, c0 + glm::vec2(-60.0f, 10.0f), {9.0f, -2.0f}, 12, {6.0f, 0.0f});
                     }},
        BatchingCase{
            "pen stroke", sculpt::Tool::Clay, false, false,
            [](glm::vec2 c0, glm::vec2) {
              return drag(PRIMARY, c0 + glm::vec2(-50.0f, -20.0f), {8.0f, 3.0f}, 12, {0.0f, 0.0f}, PointerDevice::Pen);
            }},
        BatchingCase{"two strokes in a row", sculpt::Tool::Clay, false, false,
                     [](glm::vec2 c0, glm::vec2) {
                       std::vector<Report> r = drag(PRIMARY, c0 + glm::vec2(-60.0f, -50.0f), {10.0f, 0.0f}, 10);
                       const std::vector<Report> b = drag(PRIMARY, c0 + glm::vec2(-60.0f, 50.0f), {10.0f, 0.0f}, 10);
                       r.insert(r.end(), b.begin(), b.end());
                       return r;
                     }},
        BatchingCase{"move drag", sculpt::Tool::Move, false, false,
                     [](glm::vec2 c0, glm::vec2) {
                       return drag(PRIMARY, c0 + glm::vec2(-30.0f, 10.0f), {5.0f, -4.0f}, 9);
                     }},
        BatchingCase{"right-button turn in the sculpt view", sculpt::Tool::Clay, false, false,
                     [](glm::vec2 c0, glm::vec2) {
                       return drag(SECONDARY, c0, {6.0f, 5.0f}, 8, {4.0f, 2.0f});
                     }},
        BatchingCase{"primary turn off the mesh", sculpt::Tool::Clay, false, false,
                     [](glm::vec2 c0, glm::vec2) {
                       return drag(PRIMARY, c0 + glm::vec2(-200.0f, -300.0f), {7.0f, 6.0f}, 9);
                     }},
        BatchingCase{"pan in the reference view", sculpt::Tool::Clay, true, false,
                     [](glm::vec2, glm::vec2 c1) {
                       return drag(SECONDARY, c1, {-6.0f, 4.0f}, 8);
                     }},
        BatchingCase{"zoom in the reference view", sculpt::Tool::Clay, false, true,
                     [](glm::vec2, glm::vec2 c1) {
                       return drag(SECONDARY, c1, {2.0f, 9.0f}, 8);
                     }}),
    [](const testing::TestParamInfo<BatchingCase>& info) {
      std::string name;
      for (const char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

}  // namespace
}  // namespace app
