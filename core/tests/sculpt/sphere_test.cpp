// The starting sphere: counts, layout, geometry, adjacency, repeatability and Morton codes.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/sculpt/sphere.h"
#include "core/tests/sculpt/support.h"

namespace sculpt {
namespace {

using testing::same_bits;
using testing::starting_sphere;

// Sums x and y first, then z, so the rounding is always the same.
float dot3(glm::vec3 a, glm::vec3 b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

TEST(Icosphere, CountsAfterEachSubdivisionStep) {
  const struct {
    uint32_t steps;
    std::size_t vertices;
    std::size_t triangles;
  } cases[] = {{0, 12, 20},     {1, 42, 80},       {2, 162, 320},    {3, 642, 1280},
               {4, 2562, 5120}, {5, 10242, 20480}, {6, 40962, 81920}};
  // Each step quadruples the triangles: 20·4^s triangles and 10·4^s + 2 vertices, so s = 2 gives
  // 320 and 162.
  for (const auto& c : cases) {
    const Mesh mesh = build_icosphere_mesh(c.steps);
    EXPECT_EQ(mesh.positions.size(), c.vertices) << c.steps;
    EXPECT_EQ(mesh.triangles.size(), c.triangles) << c.steps;
    // Each triangle is listed once at each of its three corners, hence three entries per triangle.
    EXPECT_EQ(mesh.vertex_triangles.size(), 3 * c.triangles) << c.steps;
    EXPECT_EQ(mesh.neighbours.size(), 3 * c.triangles) << c.steps;  // each edge from both ends
  }
}

TEST(StartingSphere, HasTheDocumentedLayout) {
  const Mesh& mesh = starting_sphere();
  // The counts of seven steps: 10·4^7 + 2 vertices and 20·4^7 triangles; 983040 is 3·327680.
  const std::size_t n = 163842, tri_count = 327680;
  ASSERT_EQ(mesh.positions.size(), n);
  ASSERT_EQ(mesh.normals.size(), n);
  ASSERT_EQ(mesh.triangles.size(), tri_count);
  // n + 1 offsets, starting at 0 and ending at the list's length, bound one run per vertex.
  ASSERT_EQ(mesh.vertex_triangle_offsets.size(), n + 1);
  ASSERT_EQ(mesh.vertex_triangles.size(), 983040u);
  ASSERT_EQ(mesh.neighbour_offsets.size(), n + 1);
  ASSERT_EQ(mesh.neighbours.size(), 983040u);
  EXPECT_EQ(mesh.vertex_triangle_offsets.front(), 0u);
  EXPECT_EQ(mesh.vertex_triangle_offsets.back(), 3 * tri_count);
  EXPECT_EQ(mesh.neighbour_offsets.front(), 0u);

  // Pinned values for the first vertex and the first triangle, so any change in build order shows.
  EXPECT_NEAR(mesh.positions[0].x, -0.5076f, 1e-4f);
  EXPECT_NEAR(mesh.positions[0].y, -0.5192f, 1e-4f);
  EXPECT_NEAR(mesh.positions[0].z, -0.6876f, 1e-4f);
  EXPECT_EQ(mesh.triangles[0], (Triangle{0, 61, 5}));
  EXPECT_EQ(mesh.incident_triangles(0).size(), 6u);

  // Vertices run along the Morton curve without ties; triangles by smallest corner.
  const std::vector<uint32_t> codes = morton_codes(mesh.positions);
  // adjacent_find with greater_equal finds the first pair that does not strictly rise. Finding
  // none means the codes strictly increase and no two vertices share a code.
  EXPECT_TRUE(std::adjacent_find(codes.begin(), codes.end(), std::greater_equal<>()) == codes.end());
  uint32_t previous_min = 0;
  for (const Triangle& t : mesh.triangles) {
    // The smallest corner may stay the same from one triangle to the next but must never decrease.
    const uint32_t m = std::min({t[0], t[1], t[2]});
    ASSERT_GE(m, previous_min);
    previous_min = m;
  }
}

TEST(StartingSphere, GeometryIsAnOutwardUnitSphere) {
  const Mesh& mesh = starting_sphere();
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const Triangle& tri = mesh.triangles[t];
    const glm::vec3 centroid = (mesh.positions[tri[0]] + mesh.positions[tri[1]] + mesh.positions[tri[2]]) / 3.0f;
    // A positive dot of the face term with the centroid means the corners wind so that the face
    // points away from the centre.
    ASSERT_GT(dot3(face_term(mesh.positions[tri[0]], mesh.positions[tri[1]], mesh.positions[tri[2]]), centroid), 0.0f)
        << t;
  }
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    const glm::vec3 p = mesh.positions[v], nv = mesh.normals[v];
    ASSERT_NEAR(std::sqrt(dot3(p, p)), 1.0f, 1e-6f) << v;
    ASSERT_NEAR(std::sqrt(dot3(nv, nv)), 1.0f, 1e-6f) << v;
    // For two unit vectors, above 0.9999 puts the normal within about 0.8 degrees of the radial
    // direction.
    ASSERT_GT(dot3(p, nv), 0.9999f) << v;
  }
}

TEST(StartingSphere, AdjacencyRunsFollowTheTriangles) {
  const Mesh& mesh = starting_sphere();
  std::size_t valence_five = 0;
  for (uint32_t v = 0; v < mesh.positions.size(); ++v) {
    const auto tris = mesh.incident_triangles(v);
    const auto ring = mesh.vertex_neighbours(v);
    // Incident triangles must be listed in strictly ascending index.
    ASSERT_TRUE(std::adjacent_find(tris.begin(), tris.end(), std::greater_equal<>()) == tris.end()) << v;
    // The ring: corners of v's triangles in order of first appearance, without v.
    std::vector<uint32_t> expected;
    for (const uint32_t t : tris) {
      const Triangle& tri = mesh.triangles[t];
      ASSERT_TRUE(std::find(tri.begin(), tri.end(), v) != tri.end()) << v;
      for (const uint32_t c : tri) {
        if (c != v && std::find(expected.begin(), expected.end(), c) == expected.end()) expected.push_back(c);
      }
    }
    ASSERT_TRUE(std::equal(ring.begin(), ring.end(), expected.begin(), expected.end())) << v;
    // On this closed surface each vertex has as many neighbours as incident triangles, either 5 or
    // 6, and exactly 12 have five.
    ASSERT_EQ(ring.size(), tris.size()) << v;
    ASSERT_TRUE(ring.size() == 5 || ring.size() == 6) << v;
    valence_five += ring.size() == 5;
  }
  EXPECT_EQ(valence_five, 12u);
}

TEST(StartingSphere, TwoBuildsAreIdenticalBitForBit) {
  const Mesh& a = starting_sphere();
  // A fresh build against the cached one. same_bits compares raw bytes, so even a one-bit rounding
  // difference fails.
  const Mesh b = build_sphere_mesh();
  EXPECT_TRUE(same_bits(a.positions, b.positions));
  EXPECT_TRUE(same_bits(a.normals, b.normals));
  EXPECT_TRUE(same_bits(a.triangles, b.triangles));
  EXPECT_TRUE(same_bits(a.vertex_triangle_offsets, b.vertex_triangle_offsets));
  EXPECT_TRUE(same_bits(a.vertex_triangles, b.vertex_triangles));
  EXPECT_TRUE(same_bits(a.neighbour_offsets, b.neighbour_offsets));
  EXPECT_TRUE(same_bits(a.neighbours, b.neighbours));
  // The build's normals are what an update over every vertex gives.
  EXPECT_TRUE(same_bits(a.normals, testing::recomputed_normals(a)));
}

TEST(Morton, CodesInterleaveTenBitsPerAxis) {
  // Box [0, 1]^3: scale 1023, so each unit corner takes the full 10 bits of its axis.
  const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {0.5f, 0, 0}};
  const std::vector<uint32_t> codes = morton_codes(points);
  const std::vector<uint32_t> expected{0,           0x24924924u, 0x12492492u,
                                       0x09249249u, 0x3FFFFFFFu, 0x09249249u & 0x01249249u};  // 511: bits 0..8 of x
  EXPECT_EQ(codes, expected);
  // Ranks follow the codes: the origin, the half-x point, then the unit x, y and z corners, then
  // (1, 1, 1).
  EXPECT_EQ(morton_order(points), (std::vector<uint32_t>{0, 5, 3, 2, 1, 4}));
}

TEST(Morton, CoincidentPointsKeepTheirCreationOrder) {
  const std::vector<glm::vec3> points(5, glm::vec3(0.3f, -0.2f, 0.9f));
  // The points coincide, so the box has no extent and every code is 0; the order then keeps the
  // input indices.
  EXPECT_EQ(morton_codes(points), std::vector<uint32_t>(5, 0));
  EXPECT_EQ(morton_order(points), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace sculpt
