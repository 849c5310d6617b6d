// The sculpt tests' fixtures, built once per process, and their brute-force references.
#include "core/tests/sculpt/support.h"

#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "core/src/sculpt/sphere.h"

namespace sculpt::testing {

const Mesh& starting_sphere() {
  // Function-local static: built on the first call, then shared by every later caller in the
  // process.
  static const Mesh mesh = build_sphere_mesh();
  return mesh;
}

const SculptState& starting_state() {
  // Built from its own sphere mesh, separate from the one starting_sphere holds.
  static const SculptState state(build_sphere_mesh());
  return state;
}

const SculptState& small_sphere_state() {
  // Five steps deep: 10242 vertices and 20480 triangles.
  static const SculptState state(build_icosphere_mesh(5));
  return state;
}

std::optional<std::size_t> first_inexact_box(const Mesh& mesh, const Bvh& bvh) {
  constexpr float MAX = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < bvh.nodes.size(); ++i) {
    const BvhNode& node = bvh.nodes[i];
    glm::vec3 lo(MAX), hi(-MAX);
    if (node.count > 0) {
      // Leaf: bounds over every corner of its count triangles, reached through triangle_order
      // starting at first.
      for (uint32_t k = node.first; k < node.first + node.count; ++k) {
        for (const uint32_t c : mesh.triangles[bvh.triangle_order[k]]) {
          lo = glm::min(lo, mesh.positions[c]);
          hi = glm::max(hi, mesh.positions[c]);
        }
      }
    } else {
      // An inner node's children sit at first and first + 1. A child index that is not past the
      // node is reported as inexact.
      if (node.first <= i) return i;
      const BvhNode& l = bvh.nodes[node.first];
      const BvhNode& r = bvh.nodes[node.first + 1];
      lo = glm::min(l.min, r.min);
      hi = glm::max(l.max, r.max);
    }
    // The stored box must equal the recomputed minimum and maximum bit for bit, with no tolerance.
    if (!same_bits(node.min, lo) || !same_bits(node.max, hi)) return i;
  }
  return std::nullopt;
}

std::vector<glm::vec3> recomputed_normals(const Mesh& mesh) {
  std::vector<glm::vec3> sums(mesh.positions.size(), glm::vec3(0.0f));
  for (const Triangle& t : mesh.triangles) {
    const glm::vec3 p0 = mesh.positions[t[0]], p1 = mesh.positions[t[1]], p2 = mesh.positions[t[2]];
    // Edges from corner 0, written out component by component so the order of operations, and with
    // it the rounding, is fixed.
    const float ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
    const float bx = p2.x - p0.x, by = p2.y - p0.y, bz = p2.z - p0.z;
    // Unnormalised cross product: its length is twice the triangle's area, so larger triangles
    // weigh more in each corner's sum.
    const float fx = ay * bz - az * by, fy = az * bx - ax * bz, fz = ax * by - ay * bx;
    for (const uint32_t c : t) {
      sums[c].x += fx;
      sums[c].y += fy;
      sums[c].z += fz;
    }
  }
  for (glm::vec3& s : sums) {
    const float inv = 1.0f / std::sqrt((s.x * s.x + s.y * s.y) + s.z * s.z);
    // A zero sum gives inv = inf and an infinite one gives 0. Either, like a NaN, falls back to
    // (0, 1, 0).
    s = std::isfinite(inv) && inv > 0.0f ? glm::vec3(s.x * inv, s.y * inv, s.z * inv) : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  return sums;
}

namespace {

void walk(const Bvh& bvh, uint32_t node, std::vector<uint32_t>& out) {
  const BvhNode& n = bvh.nodes[node];
  if (n.count > 0) {
    for (uint32_t k = n.first; k < n.first + n.count; ++k) {
      out.push_back(bvh.triangle_order[k]);
    }
    return;
  }
  // Right child (first + 1) is visited before the left, giving the order traversal_triangles
  // promises.
  walk(bvh, n.first + 1, out);
  walk(bvh, n.first, out);
}

float dot3(glm::vec3 a, glm::vec3 b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

glm::vec3 cross3(glm::vec3 a, glm::vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

std::vector<uint32_t> traversal_triangles(const Bvh& bvh) {
  std::vector<uint32_t> out;
  // A tree with no nodes yields no triangles.
  if (!bvh.nodes.empty()) {
    walk(bvh, 0, out);
  }
  return out;
}

std::optional<float> triangle_hit(const RayTriangleTest& test, const Mesh& mesh, uint32_t index) {
  const Triangle& tri = mesh.triangles[index];
  return test.hit(mesh.positions[tri[0]], mesh.positions[tri[1]], mesh.positions[tri[2]]);
}

std::optional<RayHit> brute_force_raycast(const Mesh& mesh, const std::vector<uint32_t>& triangles, glm::vec3 o,
                                          glm::vec3 d) {
  const RayTriangleTest test(o, d);
  std::optional<RayHit> best;
  for (const uint32_t index : triangles) {
    const std::optional<float> t = triangle_hit(test, mesh, index);
    // Only hits in front of the origin count. The strict < keeps the earlier triangle when two
    // distances are equal.
    if (t && *t > 0.0f && (!best || *t < best->t)) {
      best = RayHit{*t, o + *t * d, index};
    }
  }
  return best;
}

std::optional<PlainHit> plain_ray_triangle(glm::vec3 o, glm::vec3 d, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
  const glm::vec3 e1 = p1 - p0;
  const glm::vec3 e2 = p2 - p0;
  const glm::vec3 pv = cross3(d, e2);
  const float det = dot3(e1, pv);
  // The ray is parallel, or nearly, to the triangle's plane.
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  const float inv_det = 1.0f / det;
  const glm::vec3 tv = o - p0;
  const glm::vec3 qv = cross3(tv, e1);
  // Returns t, u and v of the plane hit. u and v are not checked against the triangle, so a hit
  // outside it is still returned.
  return PlainHit{dot3(e2, qv) * inv_det, dot3(tv, pv) * inv_det, dot3(d, qv) * inv_det};
}

std::vector<uint32_t> brute_force_ball(const Mesh& mesh, const std::vector<uint32_t>& triangles, glm::vec3 c,
                                       float radius) {
  std::vector<char> seen(mesh.positions.size(), 0);
  std::vector<uint32_t> out;
  for (const uint32_t index : triangles) {
    for (const uint32_t v : mesh.triangles[index]) {
      const glm::vec3 d = mesh.positions[v] - c;
      // Closed ball (<=). seen keeps the first time a shared vertex is reached and drops later
      // ones.
      if ((d.x * d.x + d.y * d.y) + d.z * d.z <= radius * radius && !seen[v]) {
        seen[v] = 1;
        out.push_back(v);
      }
    }
  }
  return out;
}

}  // namespace sculpt::testing
