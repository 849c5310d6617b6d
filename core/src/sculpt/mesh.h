#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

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

  void advance();
  // True the first time `v` is visited in the current pass.
  bool visit(uint32_t v);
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

  std::span<const uint32_t> incident_triangles(uint32_t v) const;
  std::span<const uint32_t> vertex_neighbours(uint32_t v) const;

  // Recomputes the normal of every corner of every triangle touching a vertex of
  // `changed`, writing those corners to `affected` (cleared first), each once.
  void update_normals(std::span<const uint32_t> changed, VisitStamps& stamps,
                      std::vector<uint32_t>& affected);

  // Records for vertices start .. end - 1; empty when end <= start. Requires end <= n.
  std::vector<GpuVertex> gpu_vertices(std::size_t start, std::size_t end) const;
};

// cross(p1 - p0, p2 - p0): twice the triangle's area, pointing outward.
glm::vec3 face_term(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2);

// s / |s| with 1 / sqrt computed exactly; (0, 1, 0) when no direction can be formed.
glm::vec3 normalise_or_up(const glm::vec3& s);

}  // namespace sculpt
