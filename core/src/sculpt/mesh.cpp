// The mesh's normal updates around moved vertices, its GPU records, and the end of the
// process on a broken invariant.
#include "core/src/sculpt/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "core/src/sculpt/invariant.h"
#include "core/src/sculpt/lanes.h"

namespace sculpt {

static_assert(sizeof(GpuVertex) == 24);
static_assert(offsetof(GpuVertex, position) == 0);
static_assert(offsetof(GpuVertex, normal) == 12);
static_assert(sizeof(glm::vec3) == 12);

void invariant_failed(const char* what) {
  std::fprintf(stderr, "sculpt: broken invariant: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

void VisitStamps::clear_marks() {
  std::fill(marks.begin(), marks.end(), 0u);
  stamp = 1;
}

void Mesh::update_normals(std::span<const uint32_t> changed, VisitStamps& stamps, std::vector<uint32_t>& affected) {
  const std::size_t n = positions.size();
  check_invariant(normals.size() == n && stamps.marks.size() == n && vertex_triangle_offsets.size() == n + 1,
                  "normal update over lists of unequal length");
  stamps.advance();
  affected.clear();
  // Local views, and corners written unconditionally with the cursor advanced only
  // for new ones: appending must not make the compiler reload every list, and whether
  // a corner is new is too unpredictable to branch on.
  const std::span<const Triangle> tris(triangles);
  uint32_t* const marks = stamps.marks.data();
  const uint32_t stamp = stamps.stamp;
  // The distinct corners of v's triangles, in the order the walk over them first
  // reaches them, are v's neighbour run with v itself put back at its place in its
  // first triangle: the neighbour run is defined by that same walk. Taking them from
  // the run visits each once instead of three times per triangle.
  const bool have_rings = neighbour_offsets.size() == n + 1;
  const uint32_t* const ring_offsets = neighbour_offsets.data();
  const uint32_t* const rings = neighbours.data();
  const std::size_t ring_entries = neighbours.size();
  std::size_t cursor = 0;
  const auto take = [&](uint32_t* slots, uint32_t c) {
    check_invariant(c < n, "triangle corner beyond the mesh");
    const bool fresh = marks[c] != stamp;
    marks[c] = stamp;
    slots[cursor] = c;
    cursor += fresh;
  };
  for (const uint32_t v : changed) {
    check_invariant(v < n, "changed vertex beyond the mesh");
    const std::span<const uint32_t> incident = incident_triangles(v);
    if (incident.empty()) {
      continue;
    }
    if (affected.size() < cursor + 3 * incident.size()) {
      // Doubling within the capacity the list already has; beyond it only when needed.
      affected.resize(std::max(cursor + 3 * incident.size(), std::min(affected.capacity(), affected.size() * 2)));
    }
    uint32_t* const slots = affected.data();
    const Triangle& head = tris[incident.front()];
    const bool distinct = head[0] != head[1] && head[1] != head[2] && head[0] != head[2];
    const int place = head[0] == v ? 0 : head[1] == v ? 1 : head[2] == v ? 2 : -1;
    if (have_rings && distinct && place >= 0) {
      const uint32_t begin = ring_offsets[v];
      const uint32_t end = ring_offsets[std::size_t{v} + 1];
      // A ring holds at most the other two corners of every triangle, and starts
      // with the head triangle's two.
      check_invariant(begin + 2 <= end && end <= ring_entries && end - begin <= 2 * incident.size(),
                      "neighbour run inconsistent with the triangles");
      const uint32_t* const ring = rings + begin;
      for (int k = 0; k < place; ++k) {
        take(slots, ring[k]);
      }
      take(slots, v);
      for (uint32_t k = static_cast<uint32_t>(place); k < end - begin; ++k) {
        take(slots, ring[k]);
      }
      continue;
    }
    for (const uint32_t t : incident) {
      for (const uint32_t c : tris[t]) {
        take(slots, c);
      }
    }
  }
  affected.resize(cursor);
  const glm::vec3* const pos = positions.data();
  glm::vec3* const out = normals.data();
  const uint32_t* const offsets = vertex_triangle_offsets.data();
  const uint32_t* const incidence = vertex_triangles.data();
  const std::size_t incidence_count = vertex_triangles.size();
  const Triangle* const tri_data = triangles.data();
  const std::size_t tri_count = triangles.size();
  // Same sums as face_term added in ascending triangle order; four lanes where available.
  for (const uint32_t a : affected) {
    const uint32_t begin = offsets[a];
    const uint32_t end = offsets[std::size_t{a} + 1];
    check_invariant(begin <= end && end <= incidence_count, "incidence run beyond the list");
#if defined(__SSE2__)
    __m128 lanes = _mm_setzero_ps();
#else
    glm::vec3 sum(0.0f);
#endif
    for (uint32_t k = begin; k < end; ++k) {
      const uint32_t t = incidence[k];
      check_invariant(t < tri_count, "triangle index beyond the mesh");
      const Triangle& tri = tri_data[t];
      check_invariant(std::max({tri[0], tri[1], tri[2]}) < n, "triangle corner beyond the mesh");
#if defined(__SSE2__)
      lanes = _mm_add_ps(
          lanes, face_term_lanes(load_position(pos, tri[0]), load_position(pos, tri[1]), load_position(pos, tri[2])));
#else
      const glm::vec3 f = face_term(pos[tri[0]], pos[tri[1]], pos[tri[2]]);
      sum = glm::vec3(sum.x + f.x, sum.y + f.y, sum.z + f.z);
#endif
    }
#if defined(__SSE2__)
    const glm::vec3 sum = lanes_xyz(lanes);
#endif
    out[a] = normalise_or_up(sum);
  }
}

std::vector<GpuVertex> Mesh::gpu_vertices(std::size_t start, std::size_t end) const {
  check_invariant(end <= positions.size() && normals.size() == positions.size(), "vertex range beyond the mesh");
  std::vector<GpuVertex> out;
  if (end <= start) {
    return out;
  }
  out.resize(end - start);
  for (std::size_t i = start; i < end; ++i) {
    out[i - start] = GpuVertex{positions[i], normals[i]};
  }
  return out;
}

}  // namespace sculpt
