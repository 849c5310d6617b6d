// The starting sphere: the subdivided icosahedron, renumbered along the Morton curve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "core/src/sculpt/mesh.h"

namespace sculpt {

// The starting sphere: an icosahedron subdivided this many times.
inline constexpr uint32_t SPHERE_SUBDIVISIONS = 7;

// Midpoints of one subdivision step, keyed by the unordered edge (smaller, larger).
// Open addressing: the step knows its edge count up front, so the table never grows.
class EdgeMap {
 public:
  explicit EdgeMap(std::size_t expected_edges);

  // Index stored for the edge, or nullptr; `insert` requires the edge to be absent.
  const uint32_t* find(uint32_t lo, uint32_t hi) const;
  void insert(uint32_t lo, uint32_t hi, uint32_t vertex);
  std::size_t size() const { return size_; }

 private:
  std::size_t slot_of(uint64_t key) const;

  std::vector<uint64_t> keys_;
  std::vector<uint32_t> values_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

// Index of the midpoint vertex of edge (i, j) in the current step, made (on the unit
// sphere) and appended to `positions` the first time the edge is seen.
uint32_t midpoint_vertex(uint32_t i, uint32_t j, EdgeMap& edges, std::vector<glm::vec3>& positions);

// The unit icosphere after `subdivisions` steps, renumbered along the Morton curve,
// with adjacency and normals. Deterministic: every order and tie-break is fixed.
Mesh build_icosphere_mesh(uint32_t subdivisions);

// The starting sphere: 163,842 vertices, 327,680 triangles.
Mesh build_sphere_mesh();

// 30-bit Morton code of every position over their common bounding box.
std::vector<uint32_t> morton_codes(std::span<const glm::vec3> positions);

// Indices sorted by ascending Morton code; equal codes keep their index order.
std::vector<uint32_t> morton_order(std::span<const glm::vec3> positions);

}  // namespace sculpt
