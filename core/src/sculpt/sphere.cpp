// Building the starting sphere: icosahedron, subdivision with an edge-midpoint table,
// Morton renumbering, adjacency and normals.
#include "core/src/sculpt/sphere.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/src/sculpt/invariant.h"

namespace sculpt {
namespace {

constexpr float ICO_A = std::bit_cast<float>(0x3F069650u);  // 0.5257311
constexpr float ICO_B = std::bit_cast<float>(0x3F59C440u);  // 0.8506508

constexpr std::array<glm::vec3, 12> ICOSAHEDRON_VERTICES = {{
    {-ICO_A, ICO_B, 0.0f},
    {ICO_A, ICO_B, 0.0f},
    {-ICO_A, -ICO_B, 0.0f},
    {ICO_A, -ICO_B, 0.0f},
    {0.0f, -ICO_A, ICO_B},
    {0.0f, ICO_A, ICO_B},
    {0.0f, -ICO_A, -ICO_B},
    {0.0f, ICO_A, -ICO_B},
    {ICO_B, 0.0f, -ICO_A},
    {ICO_B, 0.0f, ICO_A},
    {-ICO_B, 0.0f, -ICO_A},
    {-ICO_B, 0.0f, ICO_A},
}};

// Laid out as a table.

// clang-format off
constexpr std::array<Triangle, 20> ICOSAHEDRON_FACES = {{
    {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
    {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
    {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
    {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1},
}};
// clang-format on

constexpr uint64_t EMPTY_KEY = std::numeric_limits<uint64_t>::max();

uint64_t edge_key(uint32_t lo, uint32_t hi) { return (uint64_t{lo} << 32) | hi; }

// Float to u32 with truncation toward zero; below zero or NaN gives 0, too large saturates.
uint32_t to_u32_saturating(float f) {
  if (!(f > 0.0f)) {
    return 0;
  }
  if (f > 4294967040.0f) {
    return std::numeric_limits<uint32_t>::max();
  }
  return static_cast<uint32_t>(f);
}

// Spreads the low 10 bits of x three apart (bit k to bit 3k).
uint32_t spread_bits(uint32_t x) {
  x &= 0x3FFu;
  x = (x | (x << 16)) & 0x030000FFu;
  x = (x | (x << 8)) & 0x0300F00Fu;
  x = (x | (x << 4)) & 0x030C30C3u;
  x = (x | (x << 2)) & 0x09249249u;
  return x;
}

std::vector<Triangle> subdivide(const std::vector<Triangle>& triangles, std::vector<glm::vec3>& positions) {
  EdgeMap edges(triangles.size() / 2 * 3);
  // Sized up front and written by index: four children per parent, in order.
  std::vector<Triangle> out(triangles.size() * 4);
  positions.reserve(positions.size() + triangles.size() / 2 * 3);
  Triangle* child = out.data();
  for (const Triangle& t : triangles) {
    const uint32_t a = t[0], b = t[1], c = t[2];
    const uint32_t ab = midpoint_vertex(a, b, edges, positions);
    const uint32_t bc = midpoint_vertex(b, c, edges, positions);
    const uint32_t ca = midpoint_vertex(c, a, edges, positions);
    child[0] = Triangle{a, ab, ca};
    child[1] = Triangle{b, bc, ab};
    child[2] = Triangle{c, ca, bc};
    child[3] = Triangle{ab, bc, ca};
    child += 4;
  }
  return out;
}

}  // namespace

EdgeMap::EdgeMap(std::size_t expected_edges) {
  // At most half full, so probes stay short.
  const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, expected_edges * 2));
  keys_.assign(slots, EMPTY_KEY);
  values_.assign(slots, 0);
  mask_ = slots - 1;
}

std::size_t EdgeMap::slot_of(uint64_t key) const {
  // Six slots per smaller vertex (a vertex of the sphere is the smaller end of at
  // most six edges, three on average): the table is as large as twice the edges
  // and lookups follow the vertex numbering, which the triangle walk keeps local,
  // instead of landing anywhere in it. Any other key still just probes on.
  const auto lo = static_cast<uint32_t>(key >> 32);
  const auto hi = static_cast<uint32_t>(key);
  return (std::size_t{lo} * 6 + (hi & 1u)) & mask_;
}

const uint32_t* EdgeMap::find(uint32_t lo, uint32_t hi) const {
  const uint64_t key = edge_key(lo, hi);
  for (std::size_t s = slot_of(key);; s = (s + 1) & mask_) {
    if (keys_[s] == key) {
      return &values_[s];
    }
    if (keys_[s] == EMPTY_KEY) {
      return nullptr;
    }
  }
}

void EdgeMap::insert(uint32_t lo, uint32_t hi, uint32_t vertex) {
  // Keep one slot free so a failed lookup always ends.
  if ((size_ + 1) * 2 > keys_.size()) {
    EdgeMap bigger(keys_.size());
    for (std::size_t s = 0; s < keys_.size(); ++s) {
      if (keys_[s] != EMPTY_KEY) {
        bigger.insert(static_cast<uint32_t>(keys_[s] >> 32), static_cast<uint32_t>(keys_[s]), values_[s]);
      }
    }
    *this = std::move(bigger);
  }
  const uint64_t key = edge_key(lo, hi);
  std::size_t s = slot_of(key);
  while (keys_[s] != EMPTY_KEY) {
    s = (s + 1) & mask_;
  }
  keys_[s] = key;
  values_[s] = vertex;
  ++size_;
}

uint32_t midpoint_vertex(uint32_t i, uint32_t j, EdgeMap& edges, std::vector<glm::vec3>& positions) {
  const uint32_t lo = std::min(i, j);
  const uint32_t hi = std::max(i, j);
  if (const uint32_t* found = edges.find(lo, hi)) {
    return *found;
  }
  const glm::vec3 pi = positions[i];
  const glm::vec3 pj = positions[j];
  const glm::vec3 s(pi.x + pj.x, pi.y + pj.y, pi.z + pj.z);
  const float root = std::sqrt((s.x * s.x + s.y * s.y) + s.z * s.z);
  const float r = 1.0f / root;
  check_invariant(positions.size() < std::numeric_limits<uint32_t>::max(), "too many vertices");
  const auto index = static_cast<uint32_t>(positions.size());
  positions.emplace_back(s.x * r, s.y * r, s.z * r);
  edges.insert(lo, hi, index);
  return index;
}

std::vector<uint32_t> morton_codes(std::span<const glm::vec3> positions) {
  constexpr float MAX = std::numeric_limits<float>::max();
  glm::vec3 lo(MAX), hi(-MAX);
  for (const glm::vec3& p : positions) {
    lo = glm::vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = glm::vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  const float ex = hi.x - lo.x, ey = hi.y - lo.y, ez = hi.z - lo.z;
  const float extent = std::max(ex, std::max(ey, ez));
  const float scale = 1023.0f / std::max(extent, 1e-12f);
  std::vector<uint32_t> codes(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const glm::vec3& p = positions[i];
    const uint32_t qx = to_u32_saturating((p.x - lo.x) * scale);
    const uint32_t qy = to_u32_saturating((p.y - lo.y) * scale);
    const uint32_t qz = to_u32_saturating((p.z - lo.z) * scale);
    codes[i] = spread_bits(qx) | (spread_bits(qy) << 1) | (spread_bits(qz) << 2);
  }
  return codes;
}

std::vector<uint32_t> morton_order(std::span<const glm::vec3> positions) {
  const std::vector<uint32_t> codes = morton_codes(positions);
  const std::size_t n = codes.size();
  std::vector<uint32_t> order(n), scratch(n);
  for (std::size_t i = 0; i < n; ++i) {
    order[i] = static_cast<uint32_t>(i);
  }
  // Least-significant-digit radix sort, 10 bits a pass: stable, so equal codes keep index order.
  for (uint32_t shift = 0; shift < 30; shift += 10) {
    std::array<uint32_t, 1025> start{};
    for (const uint32_t v : order) {
      ++start[((codes[v] >> shift) & 0x3FFu) + 1];
    }
    for (std::size_t b = 1; b < start.size(); ++b) {
      start[b] += start[b - 1];
    }
    for (const uint32_t v : order) {
      scratch[start[(codes[v] >> shift) & 0x3FFu]++] = v;
    }
    order.swap(scratch);
  }
  return order;
}

Mesh build_icosphere_mesh(uint32_t subdivisions) {
  std::vector<glm::vec3> positions(ICOSAHEDRON_VERTICES.begin(), ICOSAHEDRON_VERTICES.end());
  std::vector<Triangle> triangles(ICOSAHEDRON_FACES.begin(), ICOSAHEDRON_FACES.end());
  for (uint32_t step = 0; step < subdivisions; ++step) {
    triangles = subdivide(triangles, positions);
  }
  const std::size_t n = positions.size();
  const std::size_t tri_count = triangles.size();
  check_invariant(tri_count * 3 <= std::numeric_limits<uint32_t>::max(), "too many triangles");

  // Renumber the vertices along the Morton curve. Every corner is checked once here;
  // the loops below index through raw pointers with corners known to be below n.
  const std::vector<uint32_t> order = morton_order(positions);
  std::vector<uint32_t> new_index(n);
  Mesh mesh;
  mesh.positions.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    new_index[order[k]] = static_cast<uint32_t>(k);
    mesh.positions[k] = positions[order[k]];
  }
  for (Triangle& t : triangles) {
    for (uint32_t& c : t) {
      check_invariant(c < n, "triangle corner beyond the mesh");
      c = new_index[c];
    }
  }
  const auto smallest = [](const Triangle& t) { return std::min({t[0], t[1], t[2]}); };

  // Stable counting sort of the triangles by their smallest corner.
  mesh.triangles.resize(tri_count);
  Triangle* const tris = mesh.triangles.data();
  {
    std::vector<uint32_t> start_list(n + 1, 0);
    uint32_t* const start = start_list.data();
    for (const Triangle& t : triangles) {
      ++start[std::size_t{smallest(t)} + 1];
    }
    for (std::size_t v = 1; v <= n; ++v) {
      start[v] += start[v - 1];
    }
    for (const Triangle& t : triangles) {
      tris[start[smallest(t)]++] = t;
    }
  }

  // Vertex-to-triangle incidence, each run in ascending triangle index.
  mesh.vertex_triangle_offsets.assign(n + 1, 0);
  uint32_t* const offsets = mesh.vertex_triangle_offsets.data();
  for (std::size_t t = 0; t < tri_count; ++t) {
    for (const uint32_t c : tris[t]) {
      ++offsets[std::size_t{c} + 1];
    }
  }
  for (std::size_t v = 1; v <= n; ++v) {
    offsets[v] += offsets[v - 1];
  }
  mesh.vertex_triangles.resize(tri_count * 3);
  uint32_t* const incidence = mesh.vertex_triangles.data();
  {
    std::vector<uint32_t> cursor_list(mesh.vertex_triangle_offsets.begin(), mesh.vertex_triangle_offsets.end() - 1);
    uint32_t* const cursor = cursor_list.data();
    for (std::size_t t = 0; t < tri_count; ++t) {
      for (const uint32_t c : tris[t]) {
        incidence[cursor[c]++] = static_cast<uint32_t>(t);
      }
    }
  }

  // Neighbours in order of first appearance over each vertex's triangles.
  mesh.neighbour_offsets.resize(n + 1);
  uint32_t* const ring_offsets = mesh.neighbour_offsets.data();
  ring_offsets[0] = 0;
  mesh.neighbours.resize(6 * n);
  {
    // Each ring is gathered in place at the end of the list. Whether a corner is
    // already in the ring is a mark per vertex (v + 1 while v's ring is gathered)
    // rather than a search of the ring: the same answer without a data-dependent loop.
    std::vector<uint32_t> in_ring_list(n, 0);
    uint32_t* const in_ring = in_ring_list.data();
    std::size_t end = 0;
    for (std::size_t v = 0; v < n; ++v) {
      const auto mark = static_cast<uint32_t>(v + 1);
      in_ring[v] = mark;  // never v itself
      for (uint32_t k = offsets[v]; k < offsets[v + 1]; ++k) {
        if (end + 3 > mesh.neighbours.size()) {
          mesh.neighbours.resize(std::max<std::size_t>(end + 3, mesh.neighbours.size() * 2));
        }
        uint32_t* const ring = mesh.neighbours.data();
        for (const uint32_t c : tris[incidence[k]]) {
          const bool fresh = in_ring[c] != mark;
          in_ring[c] = mark;
          ring[end] = c;
          end += fresh;
        }
      }
      ring_offsets[v + 1] = static_cast<uint32_t>(end);
    }
    mesh.neighbours.resize(end);
  }

  // Area-weighted normals, summed over each vertex's triangles in ascending index.
  mesh.normals.assign(n, glm::vec3(0.0f));
  glm::vec3* const sums = mesh.normals.data();
  const glm::vec3* const pos = mesh.positions.data();
  for (std::size_t t = 0; t < tri_count; ++t) {
    const Triangle& tri = tris[t];
    const glm::vec3 f = face_term(pos[tri[0]], pos[tri[1]], pos[tri[2]]);
    for (const uint32_t c : tri) {
      glm::vec3& s = sums[c];
      s = glm::vec3(s.x + f.x, s.y + f.y, s.z + f.z);
    }
  }
  for (std::size_t v = 0; v < n; ++v) {
    sums[v] = normalise_or_up(sums[v]);
  }
  return mesh;
}

Mesh build_sphere_mesh() { return build_icosphere_mesh(SPHERE_SUBDIVISIONS); }

}  // namespace sculpt
