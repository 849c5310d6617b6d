// The mesh: visit marks, normal updates around moved vertices and the GPU records.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/sculpt/mesh.h"
#include "core/src/sculpt/sphere.h"
#include "core/tests/sculpt/support.h"

namespace sculpt {
namespace {

using testing::recomputed_normals;
using testing::same_bits;

// The corners of every triangle touching a changed vertex, in the order a walk over
// changed, each vertex's triangles ascending and their corners 0, 1, 2 first reaches them.
std::vector<uint32_t> first_reached_corners(const Mesh& mesh, const std::vector<uint32_t>& changed) {
  std::vector<uint32_t> out;
  std::set<uint32_t> seen;
  for (const uint32_t v : changed) {
    for (const uint32_t t : mesh.incident_triangles(v)) {
      for (const uint32_t c : mesh.triangles[t]) {
        // insert reports true only the first time a corner is seen, so each corner is kept once,
        // at the place the walk first reaches it.
        if (seen.insert(c).second) {
          out.push_back(c);
        }
      }
    }
  }
  return out;
}

TEST(NormalUpdateOrder, AffectedIsInFirstReachedOrder) {
  const Mesh base = build_icosphere_mesh(3);
  std::mt19937 rng(21);
  // Both bounds are inclusive, so the last valid vertex is vertex_count() - 1.
  std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(base.vertex_count() - 1));
  // The second mesh has lost its neighbour lists: the walk over triangles must agree.
  Mesh without_rings = base;
  // Clearing both the offsets and the lists together leaves this copy with no neighbour data at
  // all, while its triangles stay the same as in base.
  without_rings.neighbour_offsets.clear();
  without_rings.neighbours.clear();
  for (Mesh* mesh : {const_cast<Mesh*>(&base), &without_rings}) {
    // A fresh stamp set for each mesh, with one mark per vertex.
    VisitStamps stamps(mesh->vertex_count());
    // This vector is reused across rounds, so each call must replace its contents rather than
    // append to them.
    std::vector<uint32_t> affected;
    for (int round = 0; round < 50; ++round) {
      std::vector<uint32_t> changed;
      // Between 1 and 40 picks per round.
      const int count = 1 + static_cast<int>(rng() % 40);
      for (int k = 0; k < count; ++k) {
        changed.push_back(pick(rng));
        if (k % 5 == 4) {
          // The repeat is taken from the middle of the list so far. For example, at k = 4 the list
          // holds 5 entries, so entry 2 is pushed again.
          changed.push_back(changed[changed.size() / 2]);  // repeats
        }
      }
      mesh->update_normals(changed, stamps, affected);
      // Both meshes are compared with the same triangle walk, so the two must give the same order.
      ASSERT_EQ(affected, first_reached_corners(*mesh, changed)) << "round " << round;
    }
  }
}

TEST(VisitStamps, VisitIsTrueOncePerPass) {
  VisitStamps stamps(4);
  // A new stamp set starts at pass 0 with every mark zero, so advance must be called before the
  // first visit.
  EXPECT_EQ(stamps.stamp, 0u);
  EXPECT_EQ(stamps.marks, std::vector<uint32_t>(4, 0));
  stamps.advance();
  EXPECT_TRUE(stamps.visit(2));
  // The second visit of the same vertex within a pass reports false.
  EXPECT_FALSE(stamps.visit(2));
  EXPECT_TRUE(stamps.visit(3));
  stamps.advance();
  // After advance the stamp differs from the stored mark, so vertex 2 can be visited again.
  EXPECT_TRUE(stamps.visit(2));
  EXPECT_FALSE(stamps.visit(2));
}

TEST(VisitStamps, WrapClearsEveryMarkAndRestartsAtOne) {
  VisitStamps stamps(3);
  // This stale mark equals the stamp that the wrap restarts at.
  stamps.marks[0] = 1;  // visited in some pass long ago
  // One step below the maximum, so the next advance reaches 0xFFFFFFFF and the one after that
  // wraps.
  stamps.stamp = 0xFFFFFFFEu;
  stamps.advance();
  EXPECT_EQ(stamps.stamp, 0xFFFFFFFFu);
  EXPECT_TRUE(stamps.visit(1));
  stamps.advance();
  EXPECT_EQ(stamps.stamp, 1u);
  // Clearing the marks at the wrap keeps marks[0] = 1 from reading as already visited at the new
  // stamp 1.
  EXPECT_EQ(stamps.marks, std::vector<uint32_t>(3, 0));
  EXPECT_TRUE(stamps.visit(0));
  EXPECT_TRUE(stamps.visit(1));
}

TEST(VisitStampsDeath, VisitBeyondTheMarksEndsTheProcess) {
  VisitStamps stamps(4);
  stamps.advance();
  // Index 4 is one past the last of the 4 marks; the death test matches the message text "beyond
  // the marks".
  EXPECT_DEATH(stamps.visit(4), "beyond the marks");
}

class NormalUpdate : public ::testing::Test {
 protected:
  // Small enough to recompute everything after every change.
  Mesh mesh = build_icosphere_mesh(3);
  // Declared after mesh, so it is built from the mesh that is already constructed.
  VisitStamps stamps{mesh.positions.size()};
  std::vector<uint32_t> affected;

  // Corners of the triangles touching `changed`.
  std::set<uint32_t> one_ring(const std::vector<uint32_t>& changed) const {
    // A set, so these checks compare membership only and ignore order and repeats.
    std::set<uint32_t> out;
    for (const uint32_t v : changed) {
      for (const uint32_t t : mesh.incident_triangles(v)) {
        out.insert(mesh.triangles[t].begin(), mesh.triangles[t].end());
      }
    }
    return out;
  }
};

TEST_F(NormalUpdate, MatchesAFullRecomputationAndTouchesOnlyTheOneRing) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(mesh.positions.size() - 1));
  std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
  for (int round = 0; round < 20; ++round) {
    std::vector<uint32_t> changed;
    // Moves 1 to 5 vertices per round, each by up to 0.05 on every axis.
    for (int i = 0; i < 1 + round % 5; ++i) {
      const uint32_t v = pick(rng);
      mesh.positions[v] += glm::vec3(jitter(rng), jitter(rng), jitter(rng));
      changed.push_back(v);
    }
    changed.push_back(changed.front());  // repeats are allowed
    const std::vector<glm::vec3> old_normals = mesh.normals;
    const uint32_t stamp_before = stamps.stamp;
    mesh.update_normals(changed, stamps, affected);
    // One call advances the stamp exactly once, however many entries or repeats the list holds.
    EXPECT_EQ(stamps.stamp, stamp_before + 1);

    const std::set<uint32_t> ring = one_ring(changed);
    EXPECT_EQ(std::set<uint32_t>(affected.begin(), affected.end()), ring);
    // Because the set sizes match, the affected list holds no duplicates.
    EXPECT_EQ(affected.size(), ring.size()) << "each affected vertex once";
    // The first affected corner is corner 0 of the first incident triangle of the first changed
    // vertex, which is where the first-reached walk begins.
    EXPECT_EQ(affected.front(), mesh.triangles[mesh.incident_triangles(changed.front()).front()][0]);
    // The incremental result is compared with recomputed_normals over the whole mesh.
    ASSERT_TRUE(same_bits(mesh.normals, recomputed_normals(mesh))) << "round " << round;
    for (std::size_t v = 0; v < mesh.normals.size(); ++v) {
      // Vertices outside the ring must keep their previous normals.
      if (!ring.count(static_cast<uint32_t>(v))) {
        ASSERT_TRUE(same_bits(mesh.normals[v], old_normals[v])) << v;
      }
    }
  }
}

TEST_F(NormalUpdate, OneMovedVertexAffectsItsRingOnly) {
  std::vector<uint32_t> picked;
  // An icosphere has vertices with 5 neighbours and vertices with 6; this takes the first vertex
  // of each kind.
  for (const std::size_t valence : {5u, 6u}) {
    for (uint32_t v = 0; v < mesh.positions.size(); ++v) {
      if (mesh.vertex_neighbours(v).size() == valence) {
        picked.push_back(v);
        break;
      }
    }
  }
  ASSERT_EQ(picked.size(), 2u);
  for (const uint32_t v : picked) {
    const std::size_t valence = mesh.vertex_neighbours(v).size();
    mesh.positions[v] *= 1.1f;
    const std::vector<uint32_t> changed{v};
    mesh.update_normals(changed, stamps, affected);
    // The ring of one vertex is the vertex itself plus its neighbours: a valence of 6 gives 7
    // affected.
    EXPECT_EQ(affected.size(), valence + 1);
    EXPECT_EQ(affected.front(), mesh.triangles[mesh.incident_triangles(v).front()][0]);
  }
}

TEST_F(NormalUpdate, EmptyChangedListOnlyAdvancesTheStamp) {
  // Prefilled so the test can show that an empty call still clears the list.
  affected = {1, 2, 3};
  const std::vector<glm::vec3> old_normals = mesh.normals;
  const uint32_t stamp_before = stamps.stamp;
  mesh.update_normals({}, stamps, affected);
  EXPECT_TRUE(affected.empty());
  EXPECT_EQ(stamps.stamp, stamp_before + 1);
  EXPECT_TRUE(same_bits(mesh.normals, old_normals));
}

TEST_F(NormalUpdate, UnmovedPositionsGiveBackTheSameBits) {
  const std::vector<glm::vec3> old_normals = mesh.normals;
  std::vector<uint32_t> all(mesh.positions.size());
  // Every vertex is listed, but no position has moved.
  for (uint32_t v = 0; v < all.size(); ++v) all[v] = v;
  mesh.update_normals(all, stamps, affected);
  EXPECT_EQ(affected.size(), all.size());
  EXPECT_TRUE(same_bits(mesh.normals, old_normals));
}

TEST_F(NormalUpdate, NoDirectionGivesUp) {
  constexpr float QUIET_NAN = std::numeric_limits<float>::quiet_NaN();
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // A ring collapsed onto one point: every face term of vertex 5 is zero.
  std::vector<uint32_t> changed{5};
  for (const uint32_t u : mesh.vertex_neighbours(5)) changed.push_back(u);
  for (const uint32_t v : changed) mesh.positions[v] = glm::vec3(0.25f, 0.5f, 0.75f);
  mesh.update_normals(changed, stamps, affected);
  // With no usable direction, the normal falls back to +y.
  EXPECT_TRUE(same_bits(mesh.normals[5], up));

  // A non-finite corner poisons every normal whose ring holds it.
  mesh.positions[200] = glm::vec3(QUIET_NAN, 0.0f, 0.0f);
  mesh.update_normals(std::vector<uint32_t>{200}, stamps, affected);
  for (const uint32_t a : affected) EXPECT_TRUE(same_bits(mesh.normals[a], up)) << a;

  mesh.positions[300] = glm::vec3(std::numeric_limits<float>::infinity(), 0.0f, 0.0f);
  mesh.update_normals(std::vector<uint32_t>{300}, stamps, affected);
  EXPECT_TRUE(same_bits(mesh.normals[300], up));
}

TEST_F(NormalUpdate, ChangedVertexBeyondTheMeshEndsTheProcess) {
  // An index equal to the vertex count is one past the last vertex.
  const std::vector<uint32_t> changed{static_cast<uint32_t>(mesh.positions.size())};
  EXPECT_DEATH(mesh.update_normals(changed, stamps, affected), "beyond the mesh");
}

TEST(GpuVertices, RecordsArePositionThenNormalAt24Bytes) {
  const Mesh mesh = build_icosphere_mesh(1);
  const std::size_t n = mesh.positions.size();
  // An empty range and a reversed range both give no records.
  EXPECT_TRUE(mesh.gpu_vertices(5, 5).empty());
  EXPECT_TRUE(mesh.gpu_vertices(7, 3).empty());

  const std::vector<GpuVertex> all = mesh.gpu_vertices(0, n);
  ASSERT_EQ(all.size(), n);
  std::vector<unsigned char> bytes(all.size() * sizeof(GpuVertex));
  std::memcpy(bytes.data(), all.data(), bytes.size());
  // Each record is 24 bytes: two three-float vectors, 12 bytes each.
  ASSERT_EQ(bytes.size(), 24 * n);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(std::memcmp(&bytes[24 * i], &mesh.positions[i], 12), 0) << i;
    // The normal follows the position at byte offset 12.
    EXPECT_EQ(std::memcmp(&bytes[24 * i + 12], &mesh.normals[i], 12), 0) << i;
  }

  // The range is half-open, so n - 2 to n gives the last two records.
  const std::vector<GpuVertex> tail = mesh.gpu_vertices(n - 2, n);
  ASSERT_EQ(tail.size(), 2u);
  EXPECT_TRUE(same_bits(tail[1].position, mesh.positions[n - 1]));
  // An end one past the vertex count ends the process.
  EXPECT_DEATH(mesh.gpu_vertices(0, n + 1), "beyond the mesh");
}

}  // namespace
}  // namespace sculpt
