// The hierarchy's median build, exact refits, ball queries and the watertight ray cast.
#include "core/src/sculpt/bvh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/src/sculpt/invariant.h"
#include "core/src/sculpt/lanes.h"
#include "core/src/sculpt/select.h"

namespace sculpt {
namespace {

constexpr float FLOAT_MAX = std::numeric_limits<float>::max();
constexpr float INF = std::numeric_limits<float>::infinity();
// 1 + 2 * gamma(3), gamma(n) = n u / (1 - n u), u = 2^-24: the bound on three roundings, twice.
constexpr float FAR_WIDENING = 1.0f + 2.0f * (3.0f * 0x1p-24f / (1.0f - 3.0f * 0x1p-24f));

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
    if (size_ < INLINE) [[likely]] {
      inline_[size_] = node;
      ++size_;
    } else {
      push_spilled(node);
    }
  }
  uint32_t pop() {
    --size_;
    if (size_ < INLINE) [[likely]] {
      return inline_[size_];
    }
    return pop_spilled();
  }

 private:
  [[gnu::noinline]] void push_spilled(uint32_t node) {
    spill_.push_back(node);
    ++size_;
  }
  [[gnu::noinline]] uint32_t pop_spilled() {
    const uint32_t node = spill_.back();
    spill_.pop_back();
    return node;
  }

  static constexpr std::size_t INLINE = 64;
  uint32_t inline_[INLINE];
  std::vector<uint32_t> spill_;
  std::size_t size_ = 0;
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

  // Centroid keys travel with their triangle index, so the selections below stay cache friendly.
  std::vector<KeyedTriangle> keyed(tri_count);
  KeyedTriangle* const items = keyed.data();
  std::vector<uint64_t> select_scratch(2 * (tri_count / 64 + 1));
  for (std::size_t t = 0; t < tri_count; ++t) {
    const Triangle& tri = mesh.triangles[t];
    const glm::vec3& p0 = mesh.positions[tri[0]];
    const glm::vec3& p1 = mesh.positions[tri[1]];
    const glm::vec3& p2 = mesh.positions[tri[2]];
    items[t] = KeyedTriangle{{total_order_key((((0.0f + p0.x) + p1.x) + p2.x) / 3.0f),
                              total_order_key((((0.0f + p0.y) + p1.y) + p2.y) / 3.0f),
                              total_order_key((((0.0f + p0.z) + p1.z) + p2.z) / 3.0f)},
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

    float extents[3];
    centroid_extents(items + item.start, items + item.end, extents);
    const float ex = extents[0], ey = extents[1], ez = extents[2];
    int axis = 0;
    if (ey > ex || ez > ex) {
      axis = ey >= ez ? 1 : 2;
    }

    const uint32_t mid = static_cast<uint32_t>((uint64_t{item.start} + item.end) / 2);
    select_by_key(items + item.start, items + mid, items + item.end, axis, select_scratch);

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
  bvh.parents.assign(bvh.nodes.size(), 0);
  bvh.triangle_leaves.assign(tri_count, 0);
  for (std::size_t i = 0; i < bvh.nodes.size(); ++i) {
    const BvhNode& node = bvh.nodes[i];
    if (node.count == 0) {
      bvh.parents[node.first] = bvh.parents[std::size_t{node.first} + 1] = static_cast<uint32_t>(i);
    } else {
      for (uint32_t k = 0; k < node.count; ++k) {
        bvh.triangle_leaves[bvh.triangle_order[node.first + k]] = static_cast<uint32_t>(i);
      }
    }
  }
  bvh.refit(mesh);
  return bvh;
}

#if defined(__SSE2__)
namespace {

// Writes min and max of a node, leaving first and count alone.
void store_box(BvhNode& node, __m128 lo, __m128 hi) {
  // (lo.x, lo.y, lo.z, hi.x) at offset 0, then (hi.y, hi.z) at offset 16.
  const __m128 hi_x = _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(0, 0, 0, 0));
  const __m128 lo_z_hi_x = _mm_shuffle_ps(lo, hi_x, _MM_SHUFFLE(0, 0, 2, 2));
  const __m128 first16 = _mm_shuffle_ps(lo, lo_z_hi_x, _MM_SHUFFLE(2, 0, 1, 0));
  _mm_storeu_ps(&node.min.x, first16);
  _mm_storel_pi(reinterpret_cast<__m64*>(&node.max.y), _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(3, 3, 2, 1)));
}

}  // namespace
#endif

// The hot loops below read through local pointers (appending to an output list would
// otherwise make the compiler reload every list) and check each index that comes out
// of a list against the length of the list it indexes.
struct Bvh::View {
  const BvhNode* nodes;
  std::size_t node_count;
  const uint32_t* order;
  std::size_t order_count;
  const Triangle* triangles;
  std::size_t triangle_count;
  const glm::vec3* positions;
  std::size_t vertex_count;

  View(const Bvh& bvh, const Mesh& mesh)
      : nodes(bvh.nodes.data()),
        node_count(bvh.nodes.size()),
        order(bvh.triangle_order.data()),
        order_count(bvh.triangle_order.size()),
        triangles(mesh.triangles.data()),
        triangle_count(mesh.triangles.size()),
        positions(mesh.positions.data()),
        vertex_count(mesh.positions.size()) {}

  const BvhNode& node(std::size_t i) const {
    check_invariant(i < node_count, "node index beyond the tree");
    return nodes[i];
  }
  // The leaf's triangle, with every corner checked against the mesh.
  const Triangle& leaf_triangle(const BvhNode& leaf, uint32_t k) const {
    check_invariant(std::size_t{leaf.first} + k < order_count, "leaf run beyond triangle_order");
    const uint32_t t = order[leaf.first + k];
    check_invariant(t < triangle_count, "triangle index beyond the mesh");
    const Triangle& tri = triangles[t];
    check_invariant(tri[0] < vertex_count && tri[1] < vertex_count && tri[2] < vertex_count,
                    "triangle corner beyond the mesh");
    return tri;
  }
  void fit(BvhNode& node) const;
};

// A node's box from the current positions (leaf) or from its children (inner node),
// which must be up to date. The one piece both refits use, so their boxes agree bit for bit.
void Bvh::View::fit(BvhNode& node) const {
#if defined(__SSE2__)
  // Lane by lane the same as std::min(lo, p) and std::max(hi, p), NaN included:
  // min(p, lo) keeps lo unless p < lo, max(p, hi) keeps hi unless p > hi.
  static_assert(offsetof(BvhNode, min) == 0 && offsetof(BvhNode, max) == 12 && sizeof(BvhNode) == 32);
  if (node.count > 0) {
    __m128 lo = _mm_set1_ps(FLOAT_MAX), hi = _mm_set1_ps(-FLOAT_MAX);
    for (uint32_t k = 0; k < node.count; ++k) {
      for (const uint32_t c : leaf_triangle(node, k)) {
        const __m128 p = load_position(positions, c);
        lo = _mm_min_ps(p, lo);
        hi = _mm_max_ps(p, hi);
      }
    }
    store_box(node, lo, hi);
  } else {
    const BvhNode& l = this->node(node.first);
    const BvhNode& r = this->node(std::size_t{node.first} + 1);
    // Sixteen bytes from min (min and max.x) and from max (max and first); only three lanes count.
    const __m128 lo = _mm_min_ps(_mm_loadu_ps(&r.min.x), _mm_loadu_ps(&l.min.x));
    const __m128 hi = _mm_max_ps(_mm_loadu_ps(&r.max.x), _mm_loadu_ps(&l.max.x));
    store_box(node, lo, hi);
  }
#else
  if (node.count > 0) {
    glm::vec3 lo(FLOAT_MAX), hi(-FLOAT_MAX);
    for (uint32_t k = 0; k < node.count; ++k) {
      for (const uint32_t c : leaf_triangle(node, k)) {
        const glm::vec3& p = positions[c];
        lo = glm::vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = glm::vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
      }
    }
    node.min = lo;
    node.max = hi;
  } else {
    const BvhNode& l = this->node(node.first);
    const BvhNode& r = this->node(std::size_t{node.first} + 1);
    node.min = glm::vec3(std::min(l.min.x, r.min.x), std::min(l.min.y, r.min.y), std::min(l.min.z, r.min.z));
    node.max = glm::vec3(std::max(l.max.x, r.max.x), std::max(l.max.y, r.max.y), std::max(l.max.z, r.max.z));
  }
#endif
}

void Bvh::refit(const Mesh& mesh) {
  const View view(*this, mesh);
  BvhNode* const all = nodes.data();
  // Children always follow their parent, so one backward sweep sees them first.
  for (std::size_t i = nodes.size(); i-- > 0;) {
    view.fit(all[i]);
  }
}

void Bvh::refit_vertices(const Mesh& mesh, std::span<const uint32_t> vertices) {
  if (nodes.empty() || vertices.empty()) {
    return;
  }
  const View view(*this, mesh);
  check_invariant(triangle_leaves.size() == view.triangle_count && parents.size() == view.node_count,
                  "hierarchy built for another mesh");
  // One byte per node, set for the nodes to refit and cleared again once they are: few
  // cache lines for the region an edit touches, and no two nodes share a store.
  node_marks_.resize(view.node_count);
  uint8_t* const marks = node_marks_.data();
  const auto marked = [marks](uint32_t n) { return marks[n] != 0; };
  const auto mark = [marks](uint32_t n) { marks[n] = 1; };
  // Lists are written unconditionally and kept by advancing a cursor (whether a node is
  // new is unpredictable); room for every node once, plus the one spare write.
  refit_order_.resize(view.node_count + 1);
  uint32_t* const order = refit_order_.data();
  const uint32_t* const leaf_of = triangle_leaves.data();
  const uint32_t* const parent_of = parents.data();
  // Each leaf holding a moved corner, once. The moved vertices' triangles were just
  // walked by the normal update, so their lists are at hand.
  std::size_t found = 0;
  for (const uint32_t v : vertices) {
    check_invariant(v < view.vertex_count, "moved vertex beyond the mesh");
    for (const uint32_t t : mesh.incident_triangles(v)) {
      check_invariant(t < view.triangle_count, "triangle index beyond the mesh");
      const uint32_t n = leaf_of[t];
      check_invariant(n < view.node_count, "leaf index beyond the tree");
      order[found] = n;
      found += !marked(n);
      mark(n);
    }
  }
  // Their ancestors: a walk up stops at the first node already marked.
  for (std::size_t i = 0; i < found; ++i) {
    uint32_t n = order[i];
    while (n != 0) {
      const uint32_t up = parent_of[n];
      // Parents come before their children, so the walk ends at the root.
      check_invariant(up < n, "parent link that does not lead up");
      if (marked(up)) {
        break;
      }
      mark(up);
      n = up;
    }
  }
  // Every marked node, parents before children (breadth-first), then fitted backwards.
  mark(0);
  order[0] = 0;
  std::size_t listed = 1;
  for (std::size_t i = 0; i < listed; ++i) {
    const BvhNode& node = view.node(order[i]);
    if (node.count == 0) {
      const uint32_t left = node.first;
      view.node(std::size_t{left} + 1);
      order[listed] = left;
      listed += marked(left);
      order[listed] = left + 1;
      listed += marked(left + 1);
    }
  }
  for (std::size_t i = 0; i < listed; ++i) {
    marks[order[i]] = 0;
  }
  refit_nodes(mesh, std::span<const uint32_t>(order, listed));
}

void Bvh::refit_nodes(const Mesh& mesh, std::span<const uint32_t> list) {
  const View view(*this, mesh);
  BvhNode* const all = nodes.data();
  // Backwards, so children come before their parents.
  for (std::size_t i = list.size(); i-- > 0;) {
    check_invariant(list[i] < view.node_count, "node index beyond the tree");
    view.fit(all[list[i]]);
  }
}

void Bvh::query_sphere(const Mesh& mesh, glm::vec3 center, float radius, VisitStamps& stamps,
                       std::vector<uint32_t>& out, std::vector<uint32_t>* visited) const {
  stamps.advance();
  if (nodes.empty()) {
    return;
  }
  const View view(*this, mesh);
  check_invariant(stamps.marks.size() == view.vertex_count, "stamps for another mesh");
  uint32_t* const marks = stamps.marks.data();
  const uint32_t stamp = stamps.stamp;
  const float r2 = radius * radius;
  // Corners are written unconditionally and kept by advancing the cursor: whether a
  // corner is new is unpredictable, and a branch on it costs more than the store.
  std::size_t cursor = out.size();
  // Boxes are tested before a node is pushed rather than after it is taken: the same
  // nodes are entered in the same order, without stack traffic for the ones skipped.
#if defined(__SSE2__)
  // std::clamp(c, lo, hi) is min(max(c, lo), hi): max(lo, c) and min(hi, c) lane by
  // lane, NaN included. Sixteen bytes from min and from max; lane 3 is ignored.
  const __m128 c4 = _mm_setr_ps(center.x, center.y, center.z, center.z);
  const auto overlaps = [&](const BvhNode& node) {
    const __m128 lo = _mm_loadu_ps(&node.min.x);
    const __m128 hi = _mm_loadu_ps(&node.max.x);
    check_invariant((_mm_movemask_ps(_mm_cmplt_ps(hi, lo)) & 7) == 0, "box with its maximum below its minimum");
    const __m128 d = _mm_sub_ps(_mm_min_ps(hi, _mm_max_ps(lo, c4)), c4);
    const __m128 d2 = _mm_mul_ps(d, d);
    const __m128 xy = _mm_add_ss(d2, _mm_shuffle_ps(d2, d2, _MM_SHUFFLE(1, 1, 1, 1)));
    const float dist2 = _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(d2, d2)));
    return !(dist2 > r2);
  };
#else
  const auto overlaps = [&](const BvhNode& node) {
    const float dx = std::clamp(center.x, node.min.x, node.max.x) - center.x;
    const float dy = std::clamp(center.y, node.min.y, node.max.y) - center.y;
    const float dz = std::clamp(center.z, node.min.z, node.max.z) - center.z;
    return !((dx * dx + dy * dy) + dz * dz > r2);
  };
#endif
  NodeStack stack;
  if (overlaps(view.node(0))) {
    stack.push(0);
  }
  while (!stack.empty()) {
    const uint32_t index = stack.pop();
    const BvhNode& node = view.node(index);
    if (visited != nullptr) {
      visited->push_back(index);
    }
    if (node.count == 0) {
      const uint32_t left = node.first;
      const BvhNode& l = view.node(left);
      const BvhNode& r = view.node(std::size_t{left} + 1);
      // Left pushed first, so the right subtree is searched first.
      if (overlaps(l)) {
        stack.push(left);
      }
      if (overlaps(r)) {
        stack.push(left + 1);
      }
      continue;
    }
    const std::size_t room = std::size_t{3} * node.count;
    if (out.size() < cursor + room) {
      // Doubling within the capacity the list already has; beyond it only when needed.
      out.resize(std::max(cursor + room, std::min(out.capacity(), out.size() * 2)));
    }
    uint32_t* const slots = out.data();
    for (uint32_t k = 0; k < node.count; ++k) {
      for (const uint32_t c : view.leaf_triangle(node, k)) {
        const glm::vec3& p = view.positions[c];
        const float px = p.x - center.x, py = p.y - center.y, pz = p.z - center.z;
        // Stamped only when inside, and listed the first time in this pass.
        const bool take = ((px * px + py * py) + pz * pz <= r2) & (marks[c] != stamp);
        marks[c] = take ? stamp : marks[c];
        slots[cursor] = c;
        cursor += take;
      }
    }
  }
  out.resize(cursor);
}

RayTriangleTest::RayTriangleTest(glm::vec3 origin, glm::vec3 direction)
    : origin_(origin), direction_(direction), o_{origin.x, origin.y, origin.z} {
  // Project along the direction's largest component (the first of equals).
  const float ax = std::fabs(direction.x), ay = std::fabs(direction.y), az = std::fabs(direction.z);
  kz_ = ax >= ay && ax >= az ? 0 : (ay >= az ? 1 : 2);
  kx_ = (kz_ + 1) % 3;
  ky_ = (kx_ + 1) % 3;
  const double dz = direction[kz_];
  sx_ = static_cast<double>(direction[kx_]) / dz;
  sy_ = static_cast<double>(direction[ky_]) / dz;
}

inline RayTriangleTest::Corner RayTriangleTest::project(const glm::vec3& p) const {
  const double a[3] = {p.x - o_[0], p.y - o_[1], p.z - o_[2]};
  return Corner{a[kx_] - sx_ * a[kz_], a[ky_] - sy_ * a[kz_]};
}

namespace {

// Which side of the edge p -> q the projected ray lies on: q.x * p.y - q.y * p.x with
// its exact sign. The edge q -> p gives exactly the negated value, so two triangles
// sharing the edge always see the ray on opposite sides or both on it. When the two
// products round to the same value, their rounding errors (exact through fma) decide.
double edge_side(const double px, const double py, const double qx, const double qy) {
  const double a = qx * py;
  const double b = qy * px;
  if (a != b) {
    return a - b;
  }
  return std::fma(qx, py, -a) - std::fma(qy, px, -b);
}

}  // namespace

std::optional<float> RayTriangleTest::hit(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) const {
  const Corner a = project(p0);
  const Corner b = project(p1);
  const Corner c = project(p2);
  const double u = edge_side(b.x, b.y, c.x, c.y);
  const double v = edge_side(c.x, c.y, a.x, a.y);
  const double w = edge_side(a.x, a.y, b.x, b.y);
  const bool inside = (u >= 0.0 && v >= 0.0 && w >= 0.0) || (u <= 0.0 && v <= 0.0 && w <= 0.0);
  // All three zero: the line lies in the triangle's plane or the projection has no area.
  if (!inside || (u == 0.0 && v == 0.0 && w == 0.0)) {
    return std::nullopt;
  }
  const glm::vec3& o = origin_;
  const glm::vec3& d = direction_;
  const glm::vec3 e1 = sub(p1, p0);
  const glm::vec3 e2 = sub(p2, p0);
  const glm::vec3 pv = cross(d, e2);
  const float det = dot(e1, pv);
  if (std::fabs(det) < 1e-12f) {
    return std::nullopt;
  }
  const float inv_det = 1.0f / det;
  const glm::vec3 tv = sub(o, p0);
  const glm::vec3 qv = cross(tv, e1);
  return dot(e2, qv) * inv_det;
}

std::optional<RayHit> Bvh::raycast(const Mesh& mesh, glm::vec3 origin, glm::vec3 direction) const {
  std::optional<RayHit> best;
  if (nodes.empty()) {
    return best;
  }
  const View view(*this, mesh);
  const glm::vec3 o = origin;
  const glm::vec3 d = direction;
  const float inv[3] = {1.0f / d.x, 1.0f / d.y, 1.0f / d.z};
  const float org[3] = {o.x, o.y, o.z};
  const RayTriangleTest test(o, d);
  float best_t = INF;
  uint32_t best_triangle = 0;

  NodeStack stack;
  stack.push(0);
  while (!stack.empty()) {
    const BvhNode& node = view.node(stack.pop());
    float t_near = -INF;
    float t_far = INF;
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
    // Each slab distance carries up to three roundings; widening the far end by twice
    // that keeps a ray through a box's edge or corner from being pruned.
    t_far *= FAR_WIDENING;
    if (!(t_far >= std::max(t_near, 0.0f) && t_near <= best_t)) {
      continue;
    }
    if (node.count == 0) {
      stack.push(node.first);
      stack.push(node.first + 1);
      continue;
    }
    for (uint32_t k = 0; k < node.count; ++k) {
      const Triangle& tri = view.leaf_triangle(node, k);
      const std::optional<float> t = test.hit(view.positions[tri[0]], view.positions[tri[1]], view.positions[tri[2]]);
      if (t && *t > 0.0f && *t < best_t) {
        best_t = *t;
        best_triangle = view.order[node.first + k];
      }
    }
  }
  if (best_t < INF) {
    best = RayHit{best_t, glm::vec3(o.x + best_t * d.x, o.y + best_t * d.y, o.z + best_t * d.z), best_triangle};
  }
  return best;
}

}  // namespace sculpt
