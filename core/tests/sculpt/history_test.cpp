// Strokes, move grabs, undo and redo.
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/src/sculpt/sculpt_state.h"
#include "core/tests/sculpt/support.h"

namespace sculpt {
namespace {

using testing::recomputed_normals;
using testing::same_bits;
using testing::small_sphere_state;
using testing::starting_state;

// Like make_dab in the dab tests, but the tool is fixed to Clay and invert is left at its default.
DabParams clay_at(glm::vec3 center, float radius, float strength = 1.0f, bool symmetry = false) {
  DabParams dab;
  dab.center = center;
  dab.radius = radius;
  dab.strength = strength;
  dab.tool = Tool::Clay;
  dab.symmetry = symmetry;
  return dab;
}

class Strokes : public ::testing::Test {
 protected:
  SculptState state = small_sphere_state();
  // The unedited small sphere, used as the reference for every test in this fixture.
  const Mesh& start = small_sphere_state().mesh;

  // Picks the closest vertex of the unedited mesh within 0.05 of p. out.at(0) throws if none is
  // found.
  uint32_t vertex_near(glm::vec3 p) const {
    VisitStamps stamps(start.positions.size());
    std::vector<uint32_t> out;
    state.bvh.query_sphere(start, p, 0.05f, stamps, out);
    uint32_t best = out.at(0);
    for (const uint32_t v : out) {
      if (glm::distance(start.positions[v], p) < glm::distance(start.positions[best], p)) best = v;
    }
    return best;
  }
  // Wraps the dabs in one stroke, so each call adds at most one history entry. All dabs use
  // strength 0.7 with symmetry on.
  void clay_stroke(glm::vec3 from, glm::vec3 step, int dabs, float radius) {
    state.begin_stroke();
    for (int i = 0; i < dabs; ++i) state.dab(clay_at(from + step * static_cast<float>(i), radius, 0.7f, true));
    state.end_stroke();
  }
};

TEST_F(Strokes, UndoAllRestoresTheStartAndRedoAllTheEdits) {
  std::mt19937 rng(9);
  std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(start.positions.size() - 1));
  // snapshots[k] holds the positions after k strokes, starting from the unedited mesh.
  std::vector<std::vector<glm::vec3>> snapshots{state.mesh.positions};
  for (int s = 0; s < 6; ++s) {
    const glm::vec3 c = state.mesh.positions[pick(rng)];
    state.begin_stroke();
    // Strokes 2 and 5 are mirrored grabs dragged three times. Strokes 1 and 4 are Smooth, 0 and 3
    // are Clay, each eight dabs stepping 0.01 along x. Symmetry is on for even s.
    if (s % 3 == 2) {
      state.begin_grab(c, 0.3f, true);
      for (int k = 1; k <= 3; ++k) state.drag_grab(glm::vec3(0.05f, 0.02f, -0.03f) * static_cast<float>(k));
    } else {
      for (int k = 0; k < 8; ++k) {
        DabParams dab = clay_at(c + glm::vec3(0.01f * k, 0, 0), 0.15f, 0.9f, s % 2 == 0);
        dab.tool = s % 3 == 1 ? Tool::Smooth : Tool::Clay;
        state.dab(dab);
      }
    }
    state.end_stroke();
    state.bvh.refit(state.mesh);
    ASSERT_EQ(state.undo_stack.size(), static_cast<std::size_t>(s + 1));
    const HistoryEntry& entry = state.undo_stack.back();
    // Each vertex once, before = at the stroke's start, after = now.
    ASSERT_EQ(std::set<uint32_t>(entry.vertices.begin(), entry.vertices.end()).size(), entry.vertices.size());
    ASSERT_EQ(entry.before.size(), entry.vertices.size());
    ASSERT_EQ(entry.after.size(), entry.vertices.size());
    for (std::size_t i = 0; i < entry.vertices.size(); ++i) {
      ASSERT_TRUE(same_bits(entry.before[i], snapshots.back()[entry.vertices[i]]));
      ASSERT_TRUE(same_bits(entry.after[i], state.mesh.positions[entry.vertices[i]]));
    }
    // Every vertex that moved is in the entry.
    const std::set<uint32_t> recorded(entry.vertices.begin(), entry.vertices.end());
    // The converse is not required: an entry may list vertices that ended where they began.
    for (std::size_t v = 0; v < start.positions.size(); ++v) {
      if (!same_bits(state.mesh.positions[v], snapshots.back()[v])) {
        ASSERT_TRUE(recorded.count(v)) << v;
      }
    }
    snapshots.push_back(state.mesh.positions);
  }
  const std::vector<glm::vec3> edited_normals = state.mesh.normals;

  while (!state.undo_stack.empty()) {
    state.undo();
    // After an undo, the undo stack's size names the snapshot the mesh must match bit for bit.
    ASSERT_TRUE(same_bits(state.mesh.positions, snapshots[state.undo_stack.size()]));
  }
  EXPECT_EQ(state.redo_stack.size(), 6u);
  // Undoing everything restores the normals exactly, not just the positions.
  EXPECT_TRUE(same_bits(state.mesh.normals, start.normals));
  while (!state.redo_stack.empty()) state.redo();
  EXPECT_EQ(state.undo_stack.size(), 6u);
  EXPECT_TRUE(same_bits(state.mesh.positions, snapshots.back()));
  // Redo must reproduce the edited normals bit for bit, and those must equal normals recomputed
  // from scratch.
  EXPECT_TRUE(same_bits(state.mesh.normals, edited_normals));
  EXPECT_TRUE(same_bits(state.mesh.normals, recomputed_normals(state.mesh)));
}

TEST_F(Strokes, EmptyHistoryStacksMakeUndoAndRedoNoOps) {
  std::fill(state.dirty_chunks.begin(), state.dirty_chunks.end(), 0);
  // On empty stacks, neither undo nor redo flags a refit, dirties a chunk or moves a vertex.
  state.undo();
  state.redo();
  EXPECT_FALSE(state.needs_refit);
  EXPECT_EQ(std::count(state.dirty_chunks.begin(), state.dirty_chunks.end(), 1), 0);
  EXPECT_TRUE(same_bits(state.mesh.positions, start.positions));
}

TEST_F(Strokes, OnlyAStrokeThatCapturedSomethingClearsTheRedoStack) {
  const glm::vec3 top = start.positions[vertex_near({0, 0, 1})];
  clay_stroke(top, {0.01f, 0, 0}, 5, 0.1f);
  clay_stroke(top, {0, 0.01f, 0}, 5, 0.1f);
  state.undo();
  ASSERT_EQ(state.redo_stack.size(), 1u);

  // A stroke whose dabs touch no vertex captures nothing. It pushes no entry and leaves the redo
  // stack alone.
  clay_stroke({0, 0, 0}, {0, 0, 0}, 3, 0.3f);  // inside the sphere: touches nothing
  EXPECT_EQ(state.undo_stack.size(), 1u);
  EXPECT_EQ(state.redo_stack.size(), 1u);
  EXPECT_FALSE(state.recording);

  // This stroke does capture vertices, so pushing its entry empties the redo stack.
  clay_stroke(top, {0, 0, 0}, 1, 0.1f);
  EXPECT_EQ(state.undo_stack.size(), 2u);
  EXPECT_TRUE(state.redo_stack.empty());
}

TEST_F(Strokes, RepeatedDabsRecordAVertexOnceWithItsFirstPosition) {
  const uint32_t v = vertex_near({0, 0, 1});
  // At the pole x is about 0, so 2|x| <= 0.05 r and symmetry adds no second centre.
  clay_stroke(start.positions[v], {0, 0, 0}, 10, 0.1f);
  const HistoryEntry& entry = state.undo_stack.at(0);
  ASSERT_EQ(std::count(entry.vertices.begin(), entry.vertices.end(), v), 1);
  const auto i = std::find(entry.vertices.begin(), entry.vertices.end(), v) - entry.vertices.begin();
  EXPECT_TRUE(same_bits(entry.before[i], start.positions[v]));
  // Each dab closes 30 % of the gap to the clay plane at E = 0.25 r strength.
  const float e = 0.25f * 0.1f * 0.7f;
  EXPECT_NEAR(glm::distance(entry.after[i], start.positions[v]), e * (1.0f - std::pow(0.7f, 10.0f)), 5e-4f);
}

TEST_F(Strokes, GrabWithoutMovementRecordsItsRegionUnchanged) {
  clay_stroke(start.positions[vertex_near({1, 0, 0})], {0, 0, 0}, 1, 0.1f);
  state.undo();
  ASSERT_EQ(state.redo_stack.size(), 1u);
  state.begin_stroke();
  state.begin_grab(start.positions[vertex_near({0, 0, 1})], 0.2f, false);
  // A grab with no drag still captures its whole region, so the stroke yields an entry. Pushing it
  // clears the redo stack.
  state.end_stroke();
  ASSERT_EQ(state.undo_stack.size(), 1u);
  const HistoryEntry& entry = state.undo_stack[0];
  EXPECT_EQ(entry.vertices.size(), state.move_items.size());
  EXPECT_TRUE(same_bits(entry.before, entry.after));
  EXPECT_TRUE(state.redo_stack.empty());
}

TEST_F(Strokes, GrabWeightsFollowTheFalloffAndDragsDoNotAccumulate) {
  const uint32_t v = vertex_near({0, 0, 1});
  const glm::vec3 c = start.positions[v];
  const float r = 0.2f;
  state.begin_stroke();
  state.begin_grab(c, r, false);
  ASSERT_FALSE(state.move_items.empty());
  const auto centre_item =
      std::find_if(state.move_items.begin(), state.move_items.end(), [v](const MoveItem& m) { return m.vertex == v; });
  ASSERT_NE(centre_item, state.move_items.end());
  EXPECT_EQ(centre_item->weight, 1.0f);
  for (const MoveItem& item : state.move_items) {
    ASSERT_FALSE(item.mirrored);
    ASSERT_TRUE(same_bits(item.origin, start.positions[item.vertex]));
    const float d = glm::distance(item.origin, c) / r;
    // With d the distance over r, the weight is (1 - d^2)^2. For example, d = 0.5 gives 0.75^2 =
    // 0.5625; the centre, at d = 0, gets exactly 1.
    ASSERT_NEAR(item.weight, (1 - d * d) * (1 - d * d), 1e-5f);
  }
  const glm::vec3 d(0.1f, -0.05f, 0.2f);
  // Each drag is a total offset from the grab's origins, not an increment. After 0.5 d then d,
  // every item sits at origin + weight * d.
  state.drag_grab(d * 0.5f);
  state.drag_grab(d);
  EXPECT_TRUE(same_bits(state.mesh.positions[v], c + d));  // weight 1 at the centre
  for (const MoveItem& item : state.move_items) {
    ASSERT_TRUE(same_bits(state.mesh.positions[item.vertex], item.origin + item.weight * d));
  }
  // The outermost vertices barely move; nothing outside the sphere does.
  for (std::size_t u = 0; u < start.positions.size(); ++u) {
    if (glm::distance(start.positions[u], c) > r) {
      ASSERT_TRUE(same_bits(state.mesh.positions[u], start.positions[u])) << u;
    }
  }
  EXPECT_TRUE(same_bits(state.mesh.normals, recomputed_normals(state.mesh)));
}

TEST_F(Strokes, MirroredGrabNegatesTheDragAlongX) {
  // The sphere is exactly symmetric under x -> -x, so the mirrored centre is a vertex too.
  const uint32_t v = vertex_near({0.6f, 0.0f, 0.8f});
  const glm::vec3 c = start.positions[v];
  const uint32_t mirror = vertex_near({-c.x, c.y, c.z});
  ASSERT_TRUE(same_bits(start.positions[mirror], glm::vec3(-c.x, c.y, c.z)));
  state.begin_stroke();
  state.begin_grab(c, 0.2f, true);
  const glm::vec3 d(0.1f, 0.05f, -0.02f);
  state.drag_grab(d);
  EXPECT_TRUE(same_bits(state.mesh.positions[v], c + d));
  // The mirrored centre moves by the drag with its x component negated.
  EXPECT_TRUE(same_bits(state.mesh.positions[mirror], start.positions[mirror] + glm::vec3(-d.x, d.y, d.z)));
  std::size_t mirrored = 0;
  for (const MoveItem& item : state.move_items) mirrored += item.mirrored;
  EXPECT_GT(mirrored, 10u);
  EXPECT_LT(mirrored, state.move_items.size());
}

TEST_F(Strokes, GrabNearTheMirrorPlaneUsesOneCentreAndOverlapsGoToTheFirst) {
  const float r = 0.2f;
  // 2|x| <= 0.05 r: one centre only.
  state.begin_grab(glm::vec3(0.004f, 0.0f, 0.99f), r, true);
  EXPECT_TRUE(
      std::none_of(state.move_items.begin(), state.move_items.end(), [](const MoveItem& m) { return m.mirrored; }));
  // Two overlapping centres: shared vertices stay with the first, unmirrored.
  const glm::vec3 c(0.05f, 0.0f, 0.99f);
  // The centres at x = 0.05 and -0.05 are 0.1 apart, above 0.01 but below 2r = 0.4, so the balls
  // overlap. The second begin_grab's list must hold each vertex once, so items from the first grab
  // are not kept.
  state.begin_grab(c, r, true);
  std::set<uint32_t> seen;
  std::size_t mirrored = 0;
  for (const MoveItem& item : state.move_items) {
    ASSERT_TRUE(seen.insert(item.vertex).second) << "each vertex once";
    // A vertex inside the first ball belongs to it, even if it is also within r of the mirrored
    // centre.
    if (glm::distance(item.origin, c) <= r) {
      ASSERT_FALSE(item.mirrored);
    } else {
      ASSERT_TRUE(item.mirrored);
      ++mirrored;
    }
  }
  EXPECT_GT(mirrored, 0u);
}

TEST_F(Strokes, HistoryHasNoLimit) {
  const glm::vec3 top = start.positions[vertex_near({0, 0, 1})];
  // Two hundred one-dab strokes each push an entry. None is dropped for age or count.
  for (int i = 0; i < 200; ++i) clay_stroke(top, {0, 0, 0}, 1, 0.02f);
  EXPECT_EQ(state.undo_stack.size(), 200u);
  drop_history(state.undo_stack);
  EXPECT_TRUE(state.undo_stack.empty());
  // drop_history frees the stack's storage, not just its elements.
  EXPECT_EQ(state.undo_stack.capacity(), 0u);
}

TEST_F(Strokes, ApplyPositionsWritesPairsButUpdatesAroundEveryIndex) {
  const std::vector<uint32_t> indices{100, 200};
  // Two indices but only one position. Only the pair for vertex 100 is written, and vertex 200
  // keeps its bits.
  const std::vector<glm::vec3> positions{start.positions[100] * 1.1f};
  state.apply_positions(indices, positions);
  EXPECT_TRUE(same_bits(state.mesh.positions[100], positions[0]));
  EXPECT_TRUE(same_bits(state.mesh.positions[200], start.positions[200]));
  // Both indices are still listed as changed, and 200 and its ring appear among the vertices whose
  // normals and chunks are updated.
  EXPECT_EQ(state.changed, indices);
  const std::set<uint32_t> affected(state.affected.begin(), state.affected.end());
  EXPECT_TRUE(affected.count(200));
  for (const uint32_t u : start.vertex_neighbours(200)) EXPECT_TRUE(affected.count(u));
  // Called outside a stroke, apply_positions records no undo capture.
  EXPECT_FALSE(state.recording);
  EXPECT_TRUE(state.stroke_vertices.empty());
}

TEST(StrokesDeath, RestoringAVertexBeyondTheMeshEndsTheProcess) {
  SculptState state = small_sphere_state();
  // An index equal to the vertex count is one past the end. apply_positions must end the process
  // with a message containing "beyond the mesh".
  const std::vector<uint32_t> indices{static_cast<uint32_t>(state.mesh.positions.size())};
  const std::vector<glm::vec3> positions{glm::vec3(0.0f)};
  EXPECT_DEATH(state.apply_positions(indices, positions), "beyond the mesh");
}

}  // namespace
}  // namespace sculpt
