// Shared fixtures and references of the sculpt tests: the starting sphere, exact-box and
// normal checks, and brute-force ray casts and ball queries.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/src/sculpt/bvh.h"
#include "core/src/sculpt/mesh.h"
#include "core/src/sculpt/sculpt_state.h"

namespace sculpt::testing {

// Built once per test process; tests copy what they edit.
const Mesh& starting_sphere();
const SculptState& starting_state();
// The same recipe five steps deep (10,242 vertices): for behaviour that does not need
// the full sphere, so the sanitizer build stays quick.
const SculptState& small_sphere_state();

// First node whose box is not exactly its corners' bounds (leaf) or its children's union.
std::optional<std::size_t> first_inexact_box(const Mesh& mesh, const Bvh& bvh);

// Normals from scratch: face terms summed per corner in ascending triangle order.
std::vector<glm::vec3> recomputed_normals(const Mesh& mesh);

// Triangles in the order a depth-first walk (right child first) reaches them.
std::vector<uint32_t> traversal_triangles(const Bvh& bvh);

// The watertight test's distance for triangle `index` of the mesh.
std::optional<float> triangle_hit(const RayTriangleTest& test, const Mesh& mesh, uint32_t index);

// Closest hit over `triangles` in that order, an earlier triangle winning ties.
std::optional<RayHit> brute_force_raycast(const Mesh& mesh, const std::vector<uint32_t>& triangles, glm::vec3 origin,
                                          glm::vec3 direction);

// The plain 32-bit Moller-Trumbore test: t and the barycentrics u, v of the plane hit,
// none for |det| < 1e-12. The ray cast's distances must stay exactly these.
struct PlainHit {
  float t, u, v;
};
std::optional<PlainHit> plain_ray_triangle(glm::vec3 origin, glm::vec3 direction, glm::vec3 p0, glm::vec3 p1,
                                           glm::vec3 p2);

// Every vertex within the closed ball, first reached over `triangles` (corner order).
std::vector<uint32_t> brute_force_ball(const Mesh& mesh, const std::vector<uint32_t>& triangles, glm::vec3 center,
                                       float radius);

// Bitwise equality of two lists of trivially copyable values.
template <typename T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

inline bool same_bits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace sculpt::testing
