// The bounding-box hierarchy over the mesh's triangles: build, refits after edits,
// ball queries and watertight ray casts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "core/src/sculpt/mesh.h"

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

// The triangle test of Bvh::raycast, set up once per ray. Whether the ray's line
// crosses a triangle is decided watertight: the corners are projected onto a plane
// across the ray, each corner the same way for every triangle it belongs to, and the
// side of each edge is taken with an exact sign. A line through a shared edge or
// corner therefore crosses at least one of the triangles there, and a line that
// crosses a triangle well inside is judged as any exact test would. The distance
// is the plane's, computed in 32-bit floats as before.
class RayTriangleTest {
 public:
  RayTriangleTest(glm::vec3 origin, glm::vec3 direction);
  // t with origin + t * direction on the triangle's plane when the line crosses the
  // triangle (edges and corners included, either face) and the triangle is not
  // degenerate (|det| >= 1e-12); none otherwise. t may be <= 0.
  std::optional<float> hit(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) const;

 private:
  struct Corner {
    double x, y;
  };
  Corner project(const glm::vec3& p) const;

  glm::vec3 origin_, direction_;
  double o_[3];
  // Axes of the projection plane and the ray's main axis, with the shear along it.
  int kx_, ky_, kz_;
  double sx_, sy_;
};

// Binary tree of boxes over a mesh's triangles. It keeps no reference to the mesh:
// edits only move vertices, and `refit` re-fits the boxes over the unchanged tree.
struct Bvh {
  std::vector<BvhNode> nodes;
  // Permutation of the triangle indices; each leaf owns one contiguous run.
  std::vector<uint32_t> triangle_order;
  // Parent of every node (the root names itself) and the leaf of every triangle: with
  // the mesh's triangles of each vertex, the way up from a moved vertex to the boxes
  // that hold it.
  std::vector<uint32_t> parents;
  std::vector<uint32_t> triangle_leaves;

  // Median splits along the widest centroid axis, then a refit. A mesh without
  // triangles gets a tree without nodes, which every query treats as empty.
  static Bvh build(const Mesh& mesh);

  // Recomputes every box from the current positions; the tree itself is unchanged.
  void refit(const Mesh& mesh);

  // Recomputes only the boxes that hold a triangle of one of `vertices` (repeats
  // allowed): their leaves and every ancestor. Each box comes out bit for bit as
  // `refit` would make it, provided the other boxes were exact already.
  void refit_vertices(const Mesh& mesh, std::span<const uint32_t> vertices);

  // Recomputes the boxes of `nodes`, one or more runs of nodes each listed after its
  // parent (as query_sphere visits them) and holding, with every node, its parent.
  // Covers an edit that moved only vertices of the queried balls, without the search
  // refit_vertices makes; bit for bit as `refit` under the same proviso.
  void refit_nodes(const Mesh& mesh, std::span<const uint32_t> nodes);

  // Appends every vertex within the closed ball to `out`, each once (stamped in `stamps`).
  // With `visited`, also appends every node entered, parents before children: every
  // node holding a triangle with a corner in the ball, for refit_nodes.
  void query_sphere(const Mesh& mesh, glm::vec3 center, float radius, VisitStamps& stamps, std::vector<uint32_t>& out,
                    std::vector<uint32_t>* visited = nullptr) const;

  // Closest hit along origin + t * direction with t > 0; both faces count. The boxes
  // are tested with a few units in the last place to spare and the triangles with
  // RayTriangleTest, so a ray that meets a closed mesh never slips through it.
  std::optional<RayHit> raycast(const Mesh& mesh, glm::vec3 origin, glm::vec3 direction) const;

 private:
  struct View;
  // Scratch of refit_vertices: a mark per node to refit (all clear between calls),
  // and their order.
  std::vector<uint8_t> node_marks_;
  std::vector<uint32_t> refit_order_;
};

}  // namespace sculpt
