#include "sculpt/bvh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include "sculpt/invariant.h"

namespace sculpt {
namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Key whose signed-integer order is the IEEE 754 total order of the float.
int32_t total_order_key(float f) {
  const auto bits = std::bit_cast<int32_t>(f);
  return bits ^ static_cast<int32_t>(static_cast<uint32_t>(bits >> 31) >> 1);
}

// Traversal stack. Median splits keep any tree this engine builds at most 33 levels
// deep, so the inline part always suffices for it; deeper trees spill to the heap.
class NodeStack {
 public:
  bool empty() const { return size_ == 0; }
  void push(uint32_t node) {
    if (size_ < kInline) {
      inline_[size_] = node;
    } else {
      spill_.push_back(node);
    }
    ++size_;
  }
  uint32_t pop() {
    --size_;
    if (size_ < kInline) {
      return inline_[size_];
    }
    const uint32_t node = spill_.back();
    spill_.pop_back();
    return node;
  }

 private:
  static constexpr std::size_t kInline = 64;
  uint32_t inline_[kInline];
  std::vector<uint32_t> spill_;
  std::size_t size_ = 0;
};

struct Centroid {
  float c[3];
  uint32_t triangle;
};

struct WorkItem {
  uint32_t node;
  uint32_t start;
  uint32_t end;
};

float dot(const glm::vec3& a, const glm::vec3& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

glm::vec3 cross(const glm::vec3& a, const glm::vec3& b) {
  return glm::vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

glm::vec3 sub(const glm::vec3& a, const glm::vec3& b) { return glm::vec3(a.x - b.x, a.y - b.y, a.z - b.z); }

}  // namespace

Bvh Bvh::build(const Mesh& mesh) {
  Bvh bvh;
  const std::size_t tri_count = mesh.triangles.size();
  if (tri_count == 0) {
    return bvh;
  }
  check_invariant(tri_count <= std::numeric_limits<uint32_t>::max(), "too many triangles");

  // Centroids travel with their triangle index, so the selections below stay cache friendly.
  std::vector<Centroid> items(tri_count);
  for (std::size_t t = 0; t < tri_count; ++t) {
    const Triangle& tri = mesh.triangles[t];
    const glm::vec3& p0 = mesh.positions[tri[0]];
    const glm::vec3& p1 = mesh.positions[tri[1]];
    const glm::vec3& p2 = mesh.positions[tri[2]];
    items[t] = Centroid{{(((0.0f + p0.x) + p1.x) + p2.x) / 3.0f, (((0.0f + p0.y) + p1.y) + p2.y) / 3.0f,
                         (((0.0f + p0.z) + p1.z) + p2.z) / 3.0f},
                        static_cast<uint32_t>(t)};
  }

  bvh.nodes.reserve(tri_count / 2 + 1);
  bvh.nodes.push_back(BvhNode{});
  std::vector<WorkItem> work;
  work.push_back(WorkItem{0, 0, static_cast<uint32_t>(tri_count)});
  while (!work.empty()) {
    const WorkItem item = work.back();
    work.pop_back();
    const uint32_t length = item.end - item.start;
    if (length < BVH_LEAF_MAX + 1) {
      bvh.nodes[item.node].first = item.start;
      bvh.nodes[item.node].count = length;
      continue;
    }

    float lo[3] = {kInfinity, kInfinity, kInfinity};
    float hi[3] = {-kInfinity, -kInfinity, -kInfinity};
    for (uint32_t i = item.start; i < item.end; ++i) {
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], items[i].c[a]);
        hi[a] = std::max(hi[a], items[i].c[a]);
      }
    }
    const float ex = hi[0] - lo[0], ey = hi[1] - lo[1], ez = hi[2] - lo[2];
    int axis = 0;
    if (ey > ex || ez > ex) {
      axis = ey >= ez ? 1 : 2;
    }

    const uint32_t mid = static_cast<uint32_t>((uint64_t{item.start} + item.end) / 2);
    std::nth_element(items.begin() + item.start, items.begin() + mid, items.begin() + item.end,
                     [axis](const Centroid& a, const Centroid& b) {
                       return total_order_key(a.c[axis]) < total_order_key(b.c[axis]);
                     });

    const auto left = static_cast<uint32_t>(bvh.nodes.size());
    bvh.nodes.push_back(BvhNode{});
    bvh.nodes.push_back(BvhNode{});
    bvh.nodes[item.node].first = left;
    work.push_back(WorkItem{left, item.start, mid});
    work.push_back(WorkItem{left + 1, mid, item.end});
  }

  bvh.triangle_order.resize(tri_count);
  for (std::size_t i = 0; i < tri_count; ++i) {
    bvh.triangle_order[i] = items[i].triangle;
  }
  bvh.refit(mesh);
  return bvh;
}

void Bvh::refit(const Mesh& mesh) {
  // Children always follow their parent, so one backward sweep sees them first.
  for (std::size_t i = nodes.size(); i-- > 0;) {
    BvhNode& node = nodes[i];
    if (node.count > 0) {
      glm::vec3 lo(kFloatMax), hi(-kFloatMax);
      for (uint32_t k = node.first; k < node.first + node.count; ++k) {
        for (const uint32_t c : mesh.triangles[triangle_order[k]]) {
          const glm::vec3& p = mesh.positions[c];
          lo = glm::vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
          hi = glm::vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
      }
      node.min = lo;
      node.max = hi;
    } else {
      const BvhNode& l = nodes[node.first];
      const BvhNode& r = nodes[std::size_t{node.first} + 1];
      node.min = glm::vec3(std::min(l.min.x, r.min.x), std::min(l.min.y, r.min.y), std::min(l.min.z, r.min.z));
      node.max = glm::vec3(std::max(l.max.x, r.max.x), std::max(l.max.y, r.max.y), std::max(l.max.z, r.max.z));
    }
  }
}

void Bvh::query_sphere(const Mesh& mesh, glm::vec3 center, float radius, VisitStamps& stamps,
                       std::vector<uint32_t>& out) const {
  stamps.advance();
  if (nodes.empty()) {
    return;
  }
  const float r2 = radius * radius;
  NodeStack stack;
  stack.push(0);
  while (!stack.empty()) {
    const BvhNode& node = nodes[stack.pop()];
    const float dx = std::clamp(center.x, node.min.x, node.max.x) - center.x;
    const float dy = std::clamp(center.y, node.min.y, node.max.y) - center.y;
    const float dz = std::clamp(center.z, node.min.z, node.max.z) - center.z;
    if ((dx * dx + dy * dy) + dz * dz > r2) {
      continue;
    }
    if (node.count > 0) {
      for (uint32_t k = node.first; k < node.first + node.count; ++k) {
        for (const uint32_t c : mesh.triangles[triangle_order[k]]) {
          const glm::vec3& p = mesh.positions[c];
          const float px = p.x - center.x, py = p.y - center.y, pz = p.z - center.z;
          if ((px * px + py * py) + pz * pz <= r2 && stamps.visit(c)) {
            out.push_back(c);
          }
        }
      }
    } else {
      stack.push(node.first);
      stack.push(node.first + 1);
    }
  }
}

std::optional<RayHit> Bvh::raycast(const Mesh& mesh, glm::vec3 origin, glm::vec3 direction) const {
  std::optional<RayHit> best;
  if (nodes.empty()) {
    return best;
  }
  const glm::vec3 o = origin;
  const glm::vec3 d = direction;
  const float inv[3] = {1.0f / d.x, 1.0f / d.y, 1.0f / d.z};
  const float org[3] = {o.x, o.y, o.z};
  float best_t = kInfinity;

  NodeStack stack;
  stack.push(0);
  while (!stack.empty()) {
    const BvhNode& node = nodes[stack.pop()];
    float t_near = -kInfinity;
    float t_far = kInfinity;
    const float bmin[3] = {node.min.x, node.min.y, node.min.z};
    const float bmax[3] = {node.max.x, node.max.y, node.max.z};
    for (int a = 0; a < 3; ++a) {
      const float t1 = (bmin[a] - org[a]) * inv[a];
      const float t2 = (bmax[a] - org[a]) * inv[a];
      // NaN only comes from 0 * infinity: a ray parallel to this axis lying in the
      // plane of a box face, which is inside the closed slab, so the axis sets no limit.
      if (std::isnan(t1) || std::isnan(t2)) {
        continue;
      }
      t_near = std::max(t_near, std::min(t1, t2));
      t_far = std::min(t_far, std::max(t1, t2));
    }
    if (!(t_far >= std::max(t_near, 0.0f) && t_near <= best_t)) {
      continue;
    }
    if (node.count == 0) {
      stack.push(node.first);
      stack.push(node.first + 1);
      continue;
    }
    for (uint32_t k = node.first; k < node.first + node.count; ++k) {
      const uint32_t t_index = triangle_order[k];
      const Triangle& tri = mesh.triangles[t_index];
      const glm::vec3& p0 = mesh.positions[tri[0]];
      const glm::vec3 e1 = sub(mesh.positions[tri[1]], p0);
      const glm::vec3 e2 = sub(mesh.positions[tri[2]], p0);
      const glm::vec3 pv = cross(d, e2);
      const float det = dot(e1, pv);
      if (std::fabs(det) < 1e-12f) {
        continue;
      }
      const float inv_det = 1.0f / det;
      const glm::vec3 tv = sub(o, p0);
      const float u = dot(tv, pv) * inv_det;
      if (!(u >= 0.0f && u <= 1.0f)) {
        continue;
      }
      const glm::vec3 qv = cross(tv, e1);
      const float v = dot(d, qv) * inv_det;
      if (v < 0.0f || u + v > 1.0f) {
        continue;
      }
      const float t = dot(e2, qv) * inv_det;
      if (t > 0.0f && t < best_t) {
        best_t = t;
        best = RayHit{t, glm::vec3(o.x + t * d.x, o.y + t * d.y, o.z + t * d.z), t_index};
      }
    }
  }
  return best;
}

}  // namespace sculpt
