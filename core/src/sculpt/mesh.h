// The editable mesh: positions, normals, triangles and adjacency, the per-pass visit marks
// and the record the GPU reads.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "core/src/sculpt/invariant.h"

namespace sculpt {

// Three corner indices, counter-clockwise seen from outside. Stored as three
// tightly packed u32 so the list's bytes are the GPU index buffer.
using Triangle = std::array<uint32_t, 3>;
static_assert(sizeof(Triangle) == 12);

// Per-vertex marks that say whether a vertex was already taken in the current pass.
// Starting a pass is one increment; the marks are only swept when the stamp wraps.
struct VisitStamps {
  std::vector<uint32_t> marks;
  uint32_t stamp = 0;

  VisitStamps() = default;
  explicit VisitStamps(std::size_t vertex_count) : marks(vertex_count, 0) {}

  void advance() {
    if (++stamp == 0) [[unlikely]] {
      clear_marks();
    }
  }
  // True the first time `v` is visited in the current pass.
  bool visit(uint32_t v) {
    check_invariant(v < marks.size(), "visit of a vertex beyond the marks");
    const uint32_t old = marks[v];
    marks[v] = stamp;
    return old != stamp;
  }

 private:
  // The stamp wrapped to 0: forget every visit and restart at 1.
  void clear_marks();
};

// One record of the vertex buffer "clay vertices".
struct GpuVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// The editable model. Edits change positions and normals only; the triangles and
// both adjacency lists are fixed once built.
struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<Triangle> triangles;
  // Vertex v's triangles are vertex_triangles[vertex_triangle_offsets[v] .. [v + 1]), ascending.
  std::vector<uint32_t> vertex_triangle_offsets;
  std::vector<uint32_t> vertex_triangles;
  // Vertex v's neighbours in order of first appearance over its triangles.
  std::vector<uint32_t> neighbour_offsets;
  std::vector<uint32_t> neighbours;

  std::size_t vertex_count() const { return positions.size(); }

  std::span<const uint32_t> incident_triangles(uint32_t v) const {
    const uint32_t begin = vertex_triangle_offsets[v];
    const uint32_t end = vertex_triangle_offsets[std::size_t{v} + 1];
    return std::span<const uint32_t>(vertex_triangles).subspan(begin, end - begin);
  }
  std::span<const uint32_t> vertex_neighbours(uint32_t v) const {
    const uint32_t begin = neighbour_offsets[v];
    const uint32_t end = neighbour_offsets[std::size_t{v} + 1];
    return std::span<const uint32_t>(neighbours).subspan(begin, end - begin);
  }

  // Recomputes the normal of every corner of every triangle touching a vertex of
  // `changed`, writing those corners to `affected` (cleared first), each once.
  void update_normals(std::span<const uint32_t> changed, VisitStamps& stamps, std::vector<uint32_t>& affected);

  // Records for vertices start .. end - 1; empty when end <= start. Requires end <= n.
  std::vector<GpuVertex> gpu_vertices(std::size_t start, std::size_t end) const;
};

// cross(p1 - p0, p2 - p0): twice the triangle's area, pointing outward.
inline glm::vec3 face_term(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
  const glm::vec3 e1(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z);
  const glm::vec3 e2(p2.x - p0.x, p2.y - p0.y, p2.z - p0.z);
  return glm::vec3(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
}

// s / |s| with an IEEE square root and division (no approximate reciprocal);
// exactly (0, 1, 0) when no direction can be formed (zero, infinite or NaN length).
inline glm::vec3 normalise_or_up(const glm::vec3& s) {
  const float length_sq = (s.x * s.x + s.y * s.y) + s.z * s.z;
  const float inv = 1.0f / std::sqrt(length_sq);
  if (std::isfinite(inv) && inv > 0.0f) {
    return glm::vec3(s.x * inv, s.y * inv, s.z * inv);
  }
  return glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace sculpt
