#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "sculpt/mesh.h"

namespace sculpt {

// Most triangles a leaf holds; ranges of five or more are split at the median.
inline constexpr uint32_t BVH_LEAF_MAX = 4;

struct BvhNode {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  // Inner node: left child (the right child is first + 1). Leaf: start of its run in triangle_order.
  uint32_t first = 0;
  // 0 for an inner node, else the leaf's triangle count (1 .. BVH_LEAF_MAX).
  uint32_t count = 0;
};

struct RayHit {
  float t = 0.0f;
  glm::vec3 point{0.0f};
  uint32_t triangle = 0;
};

// Binary tree of boxes over a mesh's triangles. It keeps no reference to the mesh:
// edits only move vertices, and `refit` re-fits the boxes over the unchanged tree.
struct Bvh {
  std::vector<BvhNode> nodes;
  // Permutation of the triangle indices; each leaf owns one contiguous run.
  std::vector<uint32_t> triangle_order;
  // Parent of every node (the root names itself), and for every vertex the leaves
  // holding one of its triangles, each once (vertex v's run is
  // vertex_leaves[vertex_leaf_offsets[v] .. [v + 1])): the way up from a moved
  // vertex to the boxes that hold it.
  std::vector<uint32_t> parents;
  std::vector<uint32_t> vertex_leaf_offsets;
  std::vector<uint32_t> vertex_leaves;

  // Median splits along the widest centroid axis, then a refit. A mesh without
  // triangles gets a tree without nodes, which every query treats as empty.
  static Bvh build(const Mesh& mesh);

  // Recomputes every box from the current positions; the tree itself is unchanged.
  void refit(const Mesh& mesh);

  // Recomputes only the boxes that hold a triangle of one of `vertices` (repeats
  // allowed): their leaves and every ancestor. Each box comes out bit for bit as
  // `refit` would make it, provided the other boxes were exact already.
  void refit_vertices(const Mesh& mesh, std::span<const uint32_t> vertices);

  // Appends every vertex within the closed ball to `out`, each once (stamped in `stamps`).
  void query_sphere(const Mesh& mesh, glm::vec3 center, float radius, VisitStamps& stamps,
                    std::vector<uint32_t>& out) const;

  // Closest hit along origin + t * direction with t > 0; both faces count.
  std::optional<RayHit> raycast(const Mesh& mesh, glm::vec3 origin, glm::vec3 direction) const;

 private:
  struct View;
  // Scratch of refit_vertices: marks of the nodes to refit, and their order.
  VisitStamps node_stamps_;
  std::vector<uint32_t> refit_order_;
};

}  // namespace sculpt
