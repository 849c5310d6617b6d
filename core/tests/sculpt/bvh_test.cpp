// The hierarchy: tree shape, ray casts and ball queries against brute force, exact boxes after
// edits, and the order ties are broken in.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/src/sculpt/bvh.h"
#include "core/src/sculpt/sculpt_state.h"
#include "core/src/sculpt/sphere.h"
#include "core/tests/sculpt/support.h"

namespace sculpt {
namespace {

using testing::brute_force_ball;
using testing::brute_force_raycast;
using testing::first_inexact_box;
using testing::same_bits;
using testing::starting_state;
using testing::traversal_triangles;
using testing::triangle_hit;

void expect_raycasts_match_brute_force(const Mesh& mesh, const Bvh& bvh, uint32_t seed, int rays) {
  const std::vector<uint32_t> order = traversal_triangles(bvh);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  auto random_point = [&](float radius) {
    glm::vec3 p;
    do {
      p = glm::vec3(unit(rng), unit(rng), unit(rng));
    } while (glm::dot(p, p) > 1.0f || glm::dot(p, p) < 1e-4f);
    return p * radius;
  };
  int hits = 0;
  for (int i = 0; i < rays; ++i) {
    // Outside rays aimed near the sphere (some miss), inside rays, and rays pointing away.
    glm::vec3 origin = i % 4 == 3 ? random_point(0.9f) : glm::normalize(random_point(1.0f)) * 3.0f;
    glm::vec3 direction = glm::normalize(random_point(1.3f) - origin);
    if (i % 8 == 5) direction = -direction;
    const auto got = bvh.raycast(mesh, origin, direction);
    const auto want = brute_force_raycast(mesh, order, origin, direction);
    ASSERT_EQ(got.has_value(), want.has_value()) << "ray " << i;
    if (got) {
      ++hits;
      ASSERT_EQ(got->triangle, want->triangle) << "ray " << i;
      ASSERT_TRUE(same_bits(glm::vec3(got->t), glm::vec3(want->t))) << "ray " << i;
      ASSERT_TRUE(same_bits(got->point, want->point)) << "ray " << i;
    }
  }
  EXPECT_GT(hits, rays / 2);
  EXPECT_LT(hits, rays);
}

void expect_queries_match_brute_force(const Mesh& mesh, const Bvh& bvh, uint32_t seed) {
  const std::vector<uint32_t> order = traversal_triangles(bvh);
  VisitStamps stamps(mesh.positions.size());
  std::mt19937 rng(seed);
  std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(mesh.positions.size() - 1));
  std::uniform_real_distribution<float> offset(-0.05f, 0.05f);
  for (const float radius : {0.0f, 0.01f, 0.05f, 0.17f, 0.5f, 1.4f}) {
    for (int i = 0; i < 3; ++i) {
      glm::vec3 center = mesh.positions[pick(rng)];
      if (i > 0) center += glm::vec3(offset(rng), offset(rng), offset(rng));
      std::vector<uint32_t> out{7, 7};  // the query appends
      bvh.query_sphere(mesh, center, radius, stamps, out);
      const std::vector<uint32_t> want = brute_force_ball(mesh, order, center, radius);
      ASSERT_EQ(out.size(), want.size() + 2) << radius;
      EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin() + 2)) << "same vertices in traversal order";
      if (radius == 0.0f && i == 0) {
        EXPECT_EQ(want.size(), 1u) << "radius 0 at a vertex finds exactly it";
      }
    }
  }
}

TEST(Hierarchy, StartingSphereTreeShape) {
  const SculptState& state = starting_state();
  const Bvh& bvh = state.bvh;
  const std::size_t tri_count = state.mesh.triangles.size();
  ASSERT_EQ(bvh.nodes.size(), 262143u);
  ASSERT_EQ(bvh.triangle_order.size(), tri_count);

  // Depth of every node; parents come before their children.
  std::vector<int> depth(bvh.nodes.size(), -1);
  depth[0] = 0;
  std::size_t leaves = 0, of_two = 0, of_three = 0;
  std::vector<std::pair<uint32_t, uint32_t>> runs;
  for (std::size_t i = 0; i < bvh.nodes.size(); ++i) {
    const BvhNode& node = bvh.nodes[i];
    ASSERT_GE(depth[i], 0) << i;
    if (node.count == 0) {
      depth[node.first] = depth[node.first + 1] = depth[i] + 1;
      continue;
    }
    ++leaves;
    of_two += node.count == 2;
    of_three += node.count == 3;
    EXPECT_EQ(depth[i], 17) << i;
    runs.emplace_back(node.first, node.count);
  }
  EXPECT_EQ(leaves, 131072u);
  EXPECT_EQ(of_two, 65536u);
  EXPECT_EQ(of_three, 65536u);
  EXPECT_EQ(bvh.nodes[0].first, 1u);
  EXPECT_EQ(bvh.nodes[2].first, 3u);
  EXPECT_EQ(bvh.nodes[4].first, 5u);

  // The runs tile triangle_order, which is a permutation.
  std::sort(runs.begin(), runs.end());
  uint32_t next = 0;
  for (const auto& [first, count] : runs) {
    ASSERT_EQ(first, next);
    next += count;
  }
  EXPECT_EQ(next, tri_count);
  std::vector<uint32_t> sorted = bvh.triangle_order;
  std::sort(sorted.begin(), sorted.end());
  for (uint32_t t = 0; t < tri_count; ++t) ASSERT_EQ(sorted[t], t);

  EXPECT_EQ(first_inexact_box(state.mesh, bvh), std::nullopt);
  // Shape and order depend only on the centroids: a second build is identical.
  const Bvh again = Bvh::build(state.mesh);
  EXPECT_TRUE(same_bits(again.triangle_order, bvh.triangle_order));
  EXPECT_TRUE(same_bits(again.nodes, bvh.nodes));
}

TEST(Hierarchy, RaycastAndQueryMatchBruteForceOnTheStartingSphere) {
  const SculptState& state = starting_state();
  expect_raycasts_match_brute_force(state.mesh, state.bvh, 11, 96);
  expect_queries_match_brute_force(state.mesh, state.bvh, 12);
}

TEST(Hierarchy, RaycastAndQueryMatchBruteForceAfterEditsAndRefit) {
  SculptState state = starting_state();
  const auto nodes_before = state.bvh.nodes;
  std::mt19937 rng(5);
  std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(state.mesh.positions.size() - 1));
  for (int i = 0; i < 12; ++i) {
    DabParams dab;
    dab.center = state.mesh.positions[pick(rng)];
    dab.radius = 0.3f;
    dab.strength = 1.0f;
    dab.tool = i % 3 == 2 ? Tool::Smooth : Tool::Clay;
    dab.invert = i % 2 == 1;
    dab.symmetry = true;
    state.dab(dab);
  }
  state.begin_grab(state.mesh.positions[pick(rng)], 0.6f, false);
  state.drag_grab(glm::vec3(0.4f, -0.3f, 0.2f));
  state.bvh.refit(state.mesh);

  const auto& nodes = state.bvh.nodes;
  ASSERT_EQ(nodes.size(), nodes_before.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    ASSERT_EQ(nodes[i].first, nodes_before[i].first);
    ASSERT_EQ(nodes[i].count, nodes_before[i].count);
  }
  EXPECT_EQ(first_inexact_box(state.mesh, state.bvh), std::nullopt);
  expect_raycasts_match_brute_force(state.mesh, state.bvh, 21, 96);
  expect_queries_match_brute_force(state.mesh, state.bvh, 22);
}

// Rays from outside aimed at the surface around `target`, and balls there: the places
// where boxes left behind by an edit would lose hits.
void expect_casts_near_match_brute_force(const Mesh& mesh, const Bvh& bvh, glm::vec3 target, std::mt19937& rng) {
  const std::vector<uint32_t> order = traversal_triangles(bvh);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int i = 0; i < 12; ++i) {
    const glm::vec3 jitter(unit(rng), unit(rng), unit(rng));
    const glm::vec3 origin = glm::normalize(target + jitter * 0.5f) * 3.0f;
    const glm::vec3 direction = glm::normalize(target + jitter * 0.1f - origin);
    const auto got = bvh.raycast(mesh, origin, direction);
    const auto want = brute_force_raycast(mesh, order, origin, direction);
    ASSERT_EQ(got.has_value(), want.has_value()) << "ray " << i;
    if (got) {
      ASSERT_EQ(got->triangle, want->triangle) << "ray " << i;
      ASSERT_TRUE(same_bits(got->point, want->point)) << "ray " << i;
    }
  }
  VisitStamps stamps(mesh.positions.size());
  for (const float radius : {0.05f, 0.2f, 0.6f}) {
    std::vector<uint32_t> out;
    bvh.query_sphere(mesh, target, radius, stamps, out);
    ASSERT_EQ(out, brute_force_ball(mesh, order, target, radius)) << radius;
  }
}

// No edit leaves a full refit anything to do: after dabs, grabs, drags, undo, redo and
// restored positions each box is bit for bit what a full refit makes of it, and casts
// and queries right after the edit find what a walk over every triangle finds.
TEST(Hierarchy, EditsKeepEveryBoxAsAFullRefitMakesIt) {
  SculptState state = starting_state();
  Bvh reference = state.bvh;
  std::mt19937 rng(41);
  std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(state.mesh.positions.size() - 1));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int step = 0; step < 30; ++step) {
    const glm::vec3 center = state.mesh.positions[pick(rng)];
    switch (step % 6) {
      case 0:
      case 1:
      case 3: {
        state.begin_stroke();
        DabParams dab;
        dab.radius = 0.05f + 0.45f * unit(rng);
        dab.strength = unit(rng);
        dab.tool = step % 6 == 1 ? Tool::Smooth : Tool::Clay;
        dab.invert = unit(rng) < 0.5f;
        dab.symmetry = unit(rng) < 0.5f;
        for (int k = 0; k < 3; ++k) {
          dab.center = center + glm::vec3(0.02f * k, 0.0f, 0.0f);
          state.dab(dab);
        }
        state.end_stroke();
        break;
      }
      case 2: {
        state.begin_stroke();
        state.begin_grab(center, 0.1f + 0.5f * unit(rng), unit(rng) < 0.5f);
        for (int k = 1; k <= 3; ++k) state.drag_grab(glm::normalize(center) * (0.15f * k) + glm::vec3(0.05f * k));
        state.end_stroke();
        break;
      }
      case 4: state.undo(); break;
      default: {
        if (unit(rng) < 0.5f) {
          state.redo();
        } else {
          // Positions written through the history's own path, many far apart.
          std::vector<uint32_t> vertices;
          std::vector<glm::vec3> positions;
          for (int k = 0; k < 50; ++k) {
            vertices.push_back(pick(rng));
            positions.push_back(state.mesh.positions[vertices.back()] * (0.8f + 0.4f * unit(rng)));
          }
          state.apply_positions(vertices, positions);
        }
        break;
      }
    }
    EXPECT_FALSE(state.needs_refit) << step;
    reference.refit(state.mesh);
    ASSERT_TRUE(same_bits(reference.nodes, state.bvh.nodes)) << "step " << step;
    if (step % 3 == 2) {
      expect_casts_near_match_brute_force(state.mesh, state.bvh, center, rng);
    }
  }
}

TEST(Hierarchy, DocumentedRaysAndQueries) {
  const SculptState& state = starting_state();
  const Mesh& mesh = state.mesh;
  const Bvh& bvh = state.bvh;

  const auto from_above = bvh.raycast(mesh, {0, 0, 3}, {0, 0, -1});
  ASSERT_TRUE(from_above);
  EXPECT_NEAR(from_above->t, 2.0f, 1e-5f);  // the pole is a vertex at z = 0.99999994
  EXPECT_NEAR(from_above->point.z, 1.0f, 1e-3f);
  // The ray runs through a vertex: of the equally distant triangles the first reached wins.
  const auto tied = brute_force_raycast(mesh, traversal_triangles(bvh), {0, 0, 3}, {0, 0, -1});
  ASSERT_TRUE(tied);
  EXPECT_EQ(from_above->triangle, tied->triangle);

  const auto from_inside = bvh.raycast(mesh, {0, 0, 0}, {0, 0, -1});
  ASSERT_TRUE(from_inside);  // no back-face culling
  EXPECT_LE(from_inside->t, 1.0f);
  EXPECT_GT(from_inside->t, 0.999f);
  EXPECT_NEAR(from_inside->point.z, -1.0f, 1e-3f);

  EXPECT_FALSE(bvh.raycast(mesh, {0, 0, 3}, {0, 0, 1}));  // points away
  EXPECT_FALSE(bvh.raycast(mesh, {0, 3, 0}, {1, 0, 0}));  // passes by
  EXPECT_FALSE(bvh.raycast(mesh, {0, 0, 1.5f}, {0, 0.6f, 0.8f}));

  VisitStamps stamps(mesh.positions.size());
  std::vector<uint32_t> all;
  bvh.query_sphere(mesh, {0, 0, 0}, 2.0f, stamps, all);
  EXPECT_EQ(all.size(), mesh.positions.size());
  std::sort(all.begin(), all.end());
  EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());

  std::vector<uint32_t> none;
  bvh.query_sphere(mesh, {0, 0, 0}, 0.5f, stamps, none);
  EXPECT_TRUE(none.empty());
}

// Equally distant hits go to the triangle reached first, not to the later one nor to the
// lower index. A strip of three unit squares in the plane z = 0, each split along its
// diagonal, upper-left half listed first: the median split on x puts square 1's upper-left
// half (triangle 2) in the left leaf and its lower-right half (triangle 3) in the right
// leaf, which is searched first. A ray through square 1's diagonal meets both at t = 1.
TEST(Hierarchy, EqualHitsGoToTheFirstTriangleReached) {
  Mesh strip;
  for (int i = 0; i <= 3; ++i) {
    strip.positions.push_back(glm::vec3(static_cast<float>(i), 0.0f, 0.0f));  // vertex 2i
    strip.positions.push_back(glm::vec3(static_cast<float>(i), 1.0f, 0.0f));  // vertex 2i + 1
  }
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t lo = 2 * i, hi = 2 * i + 1, next_lo = 2 * i + 2, next_hi = 2 * i + 3;
    strip.triangles.push_back({lo, next_hi, hi});       // upper left
    strip.triangles.push_back({lo, next_lo, next_hi});  // lower right
  }
  const Bvh bvh = Bvh::build(strip);
  ASSERT_EQ(bvh.nodes.size(), 3u);
  ASSERT_EQ(bvh.triangle_leaves[2], 1u);  // left leaf
  ASSERT_EQ(bvh.triangle_leaves[3], 2u);  // right leaf
  const glm::vec3 origin(1.25f, 0.25f, 1.0f), direction(0.0f, 0.0f, -1.0f);
  const RayTriangleTest test(origin, direction);
  for (const uint32_t t : {2u, 3u}) {
    const auto hit = triangle_hit(test, strip, t);
    ASSERT_TRUE(hit) << t;
    ASSERT_EQ(*hit, 1.0f) << t;
  }
  const auto got = bvh.raycast(strip, origin, direction);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->triangle, 3u);
  EXPECT_EQ(got->t, 1.0f);
  EXPECT_EQ(got->point, glm::vec3(1.25f, 0.25f, 0.0f));
  // The same from below.
  const auto below = bvh.raycast(strip, {1.25f, 0.25f, -1.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(below);
  EXPECT_EQ(below->triangle, 3u);
}

// The pole ray of the starting sphere runs through a vertex, and two of the triangles
// there give the same nearest distance to the bit; triangle 206395 is reached first.
// (Every box holding the pole starts at t = 2, beyond that distance, so once the cast has
// 206395 it prunes the way to 206392 and never tests it: this ray alone cannot tell the
// tie rule.)
TEST(Hierarchy, PoleRayGoesToTheFirstOfItsEquallyDistantTriangles) {
  const SculptState& state = starting_state();
  const Mesh& mesh = state.mesh;
  const glm::vec3 origin(0.0f, 0.0f, 3.0f), direction(0.0f, 0.0f, -1.0f);
  const RayTriangleTest test(origin, direction);
  for (const uint32_t t : {206392u, 206395u}) {
    const auto hit = triangle_hit(test, mesh, t);
    ASSERT_TRUE(hit) << t;
    ASSERT_EQ(std::bit_cast<uint32_t>(*hit), 0x3fffffffu) << t;
  }
  const std::vector<uint32_t> order = traversal_triangles(state.bvh);
  const auto first = std::find(order.begin(), order.end(), 206395u);
  ASSERT_LT(first, std::find(order.begin(), order.end(), 206392u));
  const auto got = state.bvh.raycast(mesh, origin, direction);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->triangle, 206395u);
  EXPECT_EQ(std::bit_cast<uint32_t>(got->t), 0x3fffffffu);
}

TEST(Hierarchy, MeshWithoutTrianglesHasNoNodes) {
  Mesh empty;
  Bvh bvh = Bvh::build(empty);
  EXPECT_TRUE(bvh.nodes.empty());
  bvh.refit(empty);
  VisitStamps stamps(0);
  std::vector<uint32_t> out;
  bvh.query_sphere(empty, {0, 0, 0}, 1.0f, stamps, out);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(bvh.raycast(empty, {0, 0, 3}, {0, 0, -1}));
}

TEST(Hierarchy, SmallMeshesGetLeavesOfAtMostFour) {
  for (const uint32_t steps : {0u, 1u, 2u}) {
    const Mesh mesh = build_icosphere_mesh(steps);
    const Bvh bvh = Bvh::build(mesh);
    std::size_t covered = 0;
    for (const BvhNode& node : bvh.nodes) {
      EXPECT_LE(node.count, BVH_LEAF_MAX);
      covered += node.count;
    }
    EXPECT_EQ(covered, mesh.triangles.size());
    EXPECT_EQ(first_inexact_box(mesh, bvh), std::nullopt);
    expect_raycasts_match_brute_force(mesh, bvh, 30 + steps, 64);
  }
}

}  // namespace
}  // namespace sculpt
