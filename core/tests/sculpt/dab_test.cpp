// Dabs of each tool, symmetry, the undo capture and the dirty chunks.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/src/sculpt/sculpt_state.h"
#include "core/tests/sculpt/support.h"

namespace sculpt {
namespace {

using testing::brute_force_ball;
using testing::recomputed_normals;
using testing::same_bits;
using testing::small_sphere_state;
using testing::starting_state;
using testing::traversal_triangles;

// Only the six listed fields are set. invert and symmetry default to false, so the plain tool
// tests below pass just centre, radius, strength and tool.
DabParams make_dab(glm::vec3 center, float radius, float strength, Tool tool, bool invert = false,
                   bool symmetry = false) {
  DabParams dab;
  dab.center = center;
  dab.radius = radius;
  dab.strength = strength;
  dab.tool = tool;
  dab.invert = invert;
  dab.symmetry = symmetry;
  return dab;
}

// A fresh copy of the starting state with every chunk clean.
class Dabs : public ::testing::Test {
 protected:
  SculptState state = small_sphere_state();
  // gtest builds a new fixture for each test, and this runs after the constructor, so subclasses
  // that swap in another state also start with every chunk clean. Any later 1 in dirty_chunks was
  // set by the code under test.
  void SetUp() override { std::fill(state.dirty_chunks.begin(), state.dirty_chunks.end(), 0); }

  // Reference count: every vertex within radius of center, found by brute force over the triangles
  // the BVH traverses. It is compared with what a dab lists.
  std::size_t ball_size(glm::vec3 center, float radius) const {
    return brute_force_ball(state.mesh, traversal_triangles(state.bvh), center, radius).size();
  }
  // The top of the sphere: vertex (0, 0, 1) up to rounding.
  uint32_t top_vertex() const {
    // A 1e-3 radius around (0, 0, 1) should catch only the pole. out.at(0) throws if the query
    // finds nothing, so the test fails instead of indexing an empty list.
    VisitStamps stamps(state.mesh.positions.size());
    std::vector<uint32_t> out;
    state.bvh.query_sphere(state.mesh, {0, 0, 1}, 1e-3f, stamps, out);
    return out.at(0);
  }
};

class DabsOnTheStartingSphere : public Dabs {
 protected:
  // Replaces the small sphere with the larger starting state. SetUp still runs afterwards and
  // clears its chunk flags.
  DabsOnTheStartingSphere() { state = starting_state(); }
};

TEST_F(DabsOnTheStartingSphere, NormalsAndDirtyChunksFollowRandomEdits) {
  const Mesh start = state.mesh;
  std::mt19937 rng(3);
  std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(start.positions.size() - 1));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Twenty-four edits. When i % 6 == 5 (i = 5, 11, 17, 23) the edit is a grab, mirrored for i = 5
  // and 17, where i % 4 == 1. Every other i is a dab: Smooth when i % 3 == 1, Clay otherwise,
  // inverted for even i, symmetric when i % 4 < 2.
  for (int i = 0; i < 24; ++i) {
    const glm::vec3 center = state.mesh.positions[pick(rng)];
    const float radius = 0.05f + 0.3f * unit(rng);
    if (i % 6 == 5) {
      state.begin_grab(center, radius, i % 4 == 1);
      state.drag_grab(glm::vec3(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f) * 0.3f);
    } else {
      const Tool tool = i % 3 == 1 ? Tool::Smooth : Tool::Clay;
      state.dab(make_dab(center, radius, unit(rng), tool, i % 2 == 0, i % 4 < 2));
    }
    // Full refits at i = 7, 15 and 23 are mixed into the sequence. The box checks after the loop
    // must hold whether or not one has just run.
    if (i % 8 == 7) state.bvh.refit(state.mesh);
  }
  // The edits kept the boxes exact themselves: nothing is left for a full refit.
  EXPECT_FALSE(state.needs_refit);
  // nullopt means every box fits its contents exactly.
  EXPECT_EQ(testing::first_inexact_box(state.mesh, state.bvh), std::nullopt);
  ASSERT_TRUE(same_bits(state.mesh.normals, recomputed_normals(state.mesh)));
  // Only one direction is checked. A vertex whose position or normal bits moved must have its
  // chunk flagged, but an unchanged vertex may also sit in a flagged chunk.
  for (std::size_t v = 0; v < start.positions.size(); ++v) {
    if (!same_bits(start.positions[v], state.mesh.positions[v]) ||
        !same_bits(start.normals[v], state.mesh.normals[v])) {
      ASSERT_EQ(state.dirty_chunks[v / CHUNK_VERTICES], 1) << v;
    }
  }
}

TEST_F(Dabs, ScratchListsKeepTheirStorage) {
  const glm::vec3 top = state.mesh.positions[top_vertex()];
  // Radius 0.6 with Smooth lists far more vertices than any of the later dabs. Those use two
  // spheres of radius 0.17, so their lists fit in the capacity this dab leaves behind.
  state.dab(make_dab(top, 0.6f, 1.0f, Tool::Smooth));  // grows every list beyond what follows
  const auto* result = state.query_result.data();
  const auto* changed = state.changed.data();
  const auto* affected = state.affected.data();
  const auto* targets = state.smooth_targets.data();
  for (int i = 0; i < 6; ++i) {
    // Centres step 0.05 along x and the tool alternates Clay and Smooth, with symmetry on. This
    // exercises the mirrored pass and smooth_targets without a single reallocation.
    state.dab(make_dab(top + glm::vec3(0.05f * i, 0, 0), 0.17f, 0.8f, i % 2 ? Tool::Smooth : Tool::Clay, false, true));
    // Makes sure each dab actually filled the lists, so an equal data() pointer shows the storage
    // was reused, not merely left empty.
    ASSERT_FALSE(state.changed.empty());
    EXPECT_EQ(state.query_result.data(), result);
    EXPECT_EQ(state.changed.data(), changed);
    EXPECT_EQ(state.affected.data(), affected);
    EXPECT_EQ(state.smooth_targets.data(), targets);
  }
}

TEST_F(Dabs, DabWithoutVerticesChangesNothing) {
  state.begin_stroke();
  // The mesh is a unit shell, and a ball of radius 0.5 at the origin reaches no vertex. The query
  // is empty, nothing is captured, no refit is flagged and no chunk is dirtied.
  state.dab(make_dab({0, 0, 0}, 0.5f, 1.0f, Tool::Clay));  // inside the hollow sphere
  EXPECT_TRUE(state.changed.empty());
  EXPECT_TRUE(state.stroke_vertices.empty());
  EXPECT_FALSE(state.needs_refit);
  EXPECT_EQ(std::count(state.dirty_chunks.begin(), state.dirty_chunks.end(), 1), 0);
}

TEST_F(Dabs, ClayWithEveryVertexOnTheBoundaryMovesNothing) {
  // One vertex exactly at distance r = 2^-10 along x: its weight is 0, so W = 0.
  const uint32_t v = top_vertex();
  // 2^-10 is exact in binary, so adding it to p.x can round without error.
  const float r = 1.0f / 1024.0f;
  const glm::vec3 p = state.mesh.positions[v];
  const glm::vec3 center(p.x + r, p.y, p.z);
  // Guards that exactness. With only x differing, the vertex is then exactly r from the centre, on
  // the inclusive boundary of the query.
  ASSERT_EQ(center.x - p.x, r);
  state.dab(make_dab(center, r, 1.0f, Tool::Clay));
  // The query includes the boundary vertex, but its zero weight leaves Clay nothing to move.
  EXPECT_EQ(state.query_result, std::vector<uint32_t>{v});
  EXPECT_TRUE(state.changed.empty());
  EXPECT_TRUE(same_bits(state.mesh.positions[v], p));
  EXPECT_FALSE(state.needs_refit);
}

TEST_F(Dabs, ClayRaisesAndInvertedClayLowersTheCentreByThreeQuartersOfATenthOfR) {
  for (const bool invert : {false, true}) {
    SculptState s = small_sphere_state();
    // top_vertex queries the fixture's unedited state. That is the same sphere s starts from, so v
    // is s's pole too.
    const uint32_t v = top_vertex();
    const glm::vec3 p = s.mesh.positions[v];
    const float r = 0.17f;
    s.dab(make_dab(p, r, 1.0f, Tool::Clay, invert));
    const glm::vec3 moved = s.mesh.positions[v] - p;
    // For r = 0.17 the pole moves by 0.075 * 0.17 = 0.01275. Its normal is +z, so the whole move
    // is along z, upward unless inverted.
    EXPECT_NEAR(glm::length(moved), 0.075f * r, 1e-6f) << invert;
    EXPECT_NEAR(moved.z, invert ? -0.075f * r : 0.075f * r, 1e-5f) << invert;
    // Nothing moves more than 2E * 0.3 = 0.15 r, and only in the dab's sphere.
    for (const uint32_t u : s.changed) {
      // Compared against the unedited sphere. For r = 0.17 no vertex may move more than 0.0255.
      EXPECT_LE(glm::length(s.mesh.positions[u] - small_sphere_state().mesh.positions[u]), 0.15f * r + 1e-6f);
      EXPECT_LE(glm::length(small_sphere_state().mesh.positions[u] - p), r);
    }
  }
}

TEST_F(Dabs, ClayLeavesVerticesFacingAwayFromTheAverageNormal) {
  const glm::vec3 top = state.mesh.positions[top_vertex()];
  // Radius 1.9 on a unit sphere reaches nearly every vertex, including the far side. The brush's
  // average normal still points up from the pole.
  state.dab(make_dab(top, 1.9f, 1.0f, Tool::Clay));
  ASSERT_GT(state.changed.size(), 1000u);
  const Mesh& before = small_sphere_state().mesh;
  std::size_t lower_half = 0;
  for (std::size_t v = 0; v < before.positions.size(); ++v) {
    // Vertices clearly below the equator face away from that average normal and must keep their
    // exact bits.
    if (before.positions[v].z < -0.01f) {
      ++lower_half;
      ASSERT_TRUE(same_bits(state.mesh.positions[v], before.positions[v])) << v;
    }
  }
  // Guards that the check above covered a large share of the mesh, not just a few points.
  EXPECT_GT(lower_half, before.positions.size() / 3);
}

TEST_F(Dabs, ClayWithStrengthZeroListsTheVerticesBelowThePlaneWithoutMovingThem) {
  const uint32_t v = top_vertex();
  const glm::vec3 p = state.mesh.positions[v];
  state.begin_stroke();
  state.dab(make_dab(p, 0.17f, 0.0f, Tool::Clay));
  // On a sphere everything but the centre lies below the tangent plane.
  EXPECT_EQ(state.changed.size(), state.query_result.size() - 1);
  EXPECT_TRUE(std::find(state.changed.begin(), state.changed.end(), v) == state.changed.end());
  // Strength 0 lists and captures vertices but moves none, so the box refit stays off. The pole's
  // chunk is still flagged, because it was listed.
  EXPECT_TRUE(same_bits(state.mesh.positions, small_sphere_state().mesh.positions));
  EXPECT_FALSE(state.needs_refit);
  EXPECT_EQ(state.dirty_chunks[v / CHUNK_VERTICES], 1);
  // Inside a stroke, each listed vertex is captured in the same order as it is listed.
  EXPECT_EQ(state.stroke_vertices, state.changed);
  state.end_stroke();
  ASSERT_EQ(state.undo_stack.size(), 1u);
  // The stroke's entry exists even though nothing moved. Its before and after are bit-identical.
  EXPECT_TRUE(same_bits(state.undo_stack[0].before, state.undo_stack[0].after));
}

TEST_F(Dabs, FullSmoothMovesToTheNeighboursMean) {
  const uint32_t v = top_vertex();
  const Mesh& mesh = small_sphere_state().mesh;
  // Pushing the pole out by 5 % makes it differ from its ring's mean. The refit lets the BVH find
  // it at its new place.
  const glm::vec3 p = mesh.positions[v] * 1.05f;
  state.mesh.positions[v] = p;  // a bump, so the mean differs from the vertex
  state.bvh.refit(state.mesh);
  glm::vec3 mean(0.0f);
  // The ring's positions are untouched, so their mean, taken on the unedited mesh, is the target.
  const auto ring = mesh.vertex_neighbours(v);
  for (const uint32_t u : ring) mean += mesh.positions[u];
  mean /= static_cast<float>(ring.size());
  // Radius 0.005 catches only the pole, at distance 0, so weight 1. With strength 1 it lands on
  // the mean up to rounding.
  state.dab(make_dab(p, 0.005f, 1.0f, Tool::Smooth));  // w = 1 at the centre
  ASSERT_EQ(state.changed, std::vector<uint32_t>{v});
  EXPECT_NEAR(state.mesh.positions[v].x, mean.x, 1e-7f);
  EXPECT_NEAR(state.mesh.positions[v].y, mean.y, 1e-7f);
  EXPECT_NEAR(state.mesh.positions[v].z, mean.z, 1e-7f);
}

TEST_F(Dabs, SmoothWithStrengthZeroListsEveryVertexAndMovesNone) {
  const glm::vec3 top = state.mesh.positions[top_vertex()];
  state.begin_stroke();
  state.dab(make_dab(top, 0.3f, 0.0f, Tool::Smooth));
  // Unlike Clay, which skips vertices above its plane, Smooth with strength 0 lists every vertex
  // in its ball. The count equals the brute-force ball.
  EXPECT_EQ(state.changed.size(), ball_size(top, 0.3f));
  EXPECT_EQ(state.stroke_vertices.size(), state.changed.size());
  EXPECT_TRUE(same_bits(state.mesh.positions, small_sphere_state().mesh.positions));
}

TEST_F(Dabs, MoveToolDabChangesNothing) {
  const glm::vec3 top = state.mesh.positions[top_vertex()];
  // Move is driven through begin_grab and drag_grab. A dab with it runs the query but edits
  // nothing.
  state.dab(make_dab(top, 0.3f, 1.0f, Tool::Move));
  EXPECT_FALSE(state.query_result.empty());  // the query still ran
  EXPECT_TRUE(state.changed.empty());
  EXPECT_FALSE(state.needs_refit);
  EXPECT_TRUE(same_bits(state.mesh.positions, small_sphere_state().mesh.positions));
}

TEST_F(Dabs, SymmetryNeedsTheMirroredCentreFarEnough) {
  // Smooth with strength 0 lists every vertex of every sphere it is applied in.
  const float r = 0.2f;
  const float limit = SYMMETRY_MIN_SEPARATION * r / 2.0f;  // 2|x| == 0.05 r
  const struct {
    float x;
    bool symmetry;
    bool mirrored;
  } cases[] = {
      {0.0f, true, false},
      {limit, true, false},
      {-limit, true, false},
      {std::nextafter(limit, 1.0f), true, true},
      {-std::nextafter(limit, 1.0f), true, true},
      {0.5f, true, true},
      {0.5f, false, false},
  };
  // state carries over between cases. That is harmless here, because Smooth at strength 0 moves
  // nothing, so every case sees the original mesh.
  for (const auto& c : cases) {
    const glm::vec3 center(c.x, 0.0f, 0.98f);
    state.dab(make_dab(center, r, 0.0f, Tool::Smooth, false, c.symmetry));
    // When mirrored, both balls are counted in full. A vertex in both is listed once per pass, as
    // the overlap test below shows.
    const std::size_t expected = ball_size(center, r) + (c.mirrored ? ball_size(glm::vec3(-c.x, 0.0f, 0.98f), r) : 0);
    EXPECT_EQ(state.changed.size(), expected) << c.x << " symmetry " << c.symmetry;
  }
}

TEST_F(Dabs, OverlappingMirrorDabsCaptureOnceBeforeTheFirstMove) {
  // The centres at x = 0.02 and -0.02 are 0.04 apart. That is above 0.05 r = 0.01, so both passes
  // run, and with r = 0.2 the two balls overlap heavily.
  const glm::vec3 center(0.02f, 0.0f, 0.98f);
  state.begin_stroke();
  state.dab(make_dab(center, 0.2f, 1.0f, Tool::Clay, false, true));
  std::map<uint32_t, int> times;
  for (const uint32_t v : state.changed) ++times[v];
  const std::size_t twice = std::count_if(times.begin(), times.end(), [](const auto& e) { return e.second == 2; });
  // More than 20 vertices are listed by both passes.
  EXPECT_GT(twice, 20u);
  // Each of them is still captured once.
  EXPECT_EQ(state.stroke_vertices.size(), times.size());
  const Mesh& before = small_sphere_state().mesh;
  for (std::size_t i = 0; i < state.stroke_vertices.size(); ++i) {
    // Each capture must hold the untouched sphere's position. A vertex moved by the first pass is
    // recorded as it was before that pass, not between the passes.
    ASSERT_TRUE(same_bits(state.stroke_before[i], before.positions[state.stroke_vertices[i]]));
  }
  EXPECT_TRUE(same_bits(state.mesh.normals, recomputed_normals(state.mesh)));
}

TEST_F(DabsOnTheStartingSphere, MirroredHalfQueriesTheSurfaceTheFirstHalfLeft) {
  // Strong clay with a large brush over two overlapping spheres: the first half lifts vertices out of
  // their boxes and into the mirrored sphere, whose query must still find them.
  const DabParams dab = make_dab({0.2f, 0.0f, 0.99f}, 1.4f, 1.0f, Tool::Clay, false, true);
  // A copy applies only the first, unmirrored half, to show where the surface stands when the
  // mirrored query runs.
  SculptState first_half = state;
  first_half.changed.clear();
  first_half.apply_dab(dab, dab.center);
  // The reference ball is taken over the moved surface of the copy, using the triangles of the
  // unedited BVH.
  const std::vector<uint32_t> want =
      brute_force_ball(first_half.mesh, traversal_triangles(state.bvh), {-0.2f, 0.0f, 0.99f}, 1.4f);
  state.dab(dab);
  // The real dab's last query, the mirrored half, must match it exactly. So the boxes must already
  // enclose the lifted vertices before that query.
  EXPECT_EQ(state.query_result, want);
}

TEST_F(Dabs, CaptureRecordsOnlyWhileRecordingAndOncePerStroke) {
  // Outside a stroke, capture_undo records nothing.
  state.capture_undo(10);
  EXPECT_TRUE(state.stroke_vertices.empty());
  EXPECT_TRUE(state.stroke_before.empty());
  state.begin_stroke();
  state.capture_undo(10);
  // A second capture of the same vertex in one stroke is ignored, so the first recorded position
  // stays.
  state.capture_undo(10);
  EXPECT_EQ(state.stroke_vertices, std::vector<uint32_t>{10});
  ASSERT_EQ(state.stroke_before.size(), 1u);
  EXPECT_TRUE(same_bits(state.stroke_before[0], state.mesh.positions[10]));
}

TEST_F(DabsOnTheStartingSphere, ChunksAreFlaggedByVertexIndexOver4096) {
  // 41 chunks of 4096 vertices each. The starting state begins with all of them flagged.
  ASSERT_EQ(state.dirty_chunks.size(), 41u);
  EXPECT_TRUE(std::all_of(starting_state().dirty_chunks.begin(), starting_state().dirty_chunks.end(),
                          [](uint8_t f) { return f == 1; }));
  // 4095 and 4096 straddle the first chunk boundary. 163840 = 40 * 4096 is the first vertex of the
  // last chunk, and 163841 also falls in chunk 40.
  for (const auto& [vertex, chunk] : {std::pair{4095u, 0u}, {4096u, 1u}, {163840u, 40u}, {163841u, 40u}}) {
    std::fill(state.dirty_chunks.begin(), state.dirty_chunks.end(), 0);
    const std::vector<uint32_t> one{vertex};
    const std::vector<glm::vec3> same{state.mesh.positions[vertex]};
    // Writing a vertex's own position back still counts as an edit for chunk flagging.
    state.apply_positions(one, same);
    std::vector<uint8_t> expected(41, 0);
    // a >> 12 is a / 4096. The expected flags come from every affected vertex, so ring neighbours
    // in other chunks are flagged too. Exact equality shows no other chunk is.
    for (const uint32_t a : state.affected) expected[a >> 12] = 1;
    EXPECT_EQ(state.dirty_chunks, expected) << vertex;
    EXPECT_EQ(state.dirty_chunks[chunk], 1) << vertex;
  }
}

}  // namespace
}  // namespace sculpt
