#include "sculpt/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "sculpt/invariant.h"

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

void VisitStamps::advance() {
  ++stamp;
  if (stamp == 0) {
    std::fill(marks.begin(), marks.end(), 0u);
    stamp = 1;
  }
}

bool VisitStamps::visit(uint32_t v) {
  check_invariant(v < marks.size(), "visit of a vertex beyond the marks");
  const uint32_t old = marks[v];
  marks[v] = stamp;
  return old != stamp;
}

std::span<const uint32_t> Mesh::incident_triangles(uint32_t v) const {
  const uint32_t begin = vertex_triangle_offsets[v];
  const uint32_t end = vertex_triangle_offsets[std::size_t{v} + 1];
  return std::span<const uint32_t>(vertex_triangles).subspan(begin, end - begin);
}

std::span<const uint32_t> Mesh::vertex_neighbours(uint32_t v) const {
  const uint32_t begin = neighbour_offsets[v];
  const uint32_t end = neighbour_offsets[std::size_t{v} + 1];
  return std::span<const uint32_t>(neighbours).subspan(begin, end - begin);
}

glm::vec3 face_term(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
  const glm::vec3 e1(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z);
  const glm::vec3 e2(p2.x - p0.x, p2.y - p0.y, p2.z - p0.z);
  return glm::vec3(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
}

glm::vec3 normalise_or_up(const glm::vec3& s) {
  const float length_sq = (s.x * s.x + s.y * s.y) + s.z * s.z;
  const float inv = 1.0f / std::sqrt(length_sq);
  if (std::isfinite(inv) && inv > 0.0f) {
    return glm::vec3(s.x * inv, s.y * inv, s.z * inv);
  }
  return glm::vec3(0.0f, 1.0f, 0.0f);
}

void Mesh::update_normals(std::span<const uint32_t> changed, VisitStamps& stamps,
                          std::vector<uint32_t>& affected) {
  const std::size_t n = positions.size();
  check_invariant(normals.size() == n && stamps.marks.size() == n &&
                      vertex_triangle_offsets.size() == n + 1,
                  "normal update over lists of unequal length");
  stamps.advance();
  affected.clear();
  for (const uint32_t v : changed) {
    check_invariant(v < n, "changed vertex beyond the mesh");
    for (const uint32_t t : incident_triangles(v)) {
      for (const uint32_t c : triangles[t]) {
        if (stamps.visit(c)) {
          affected.push_back(c);
        }
      }
    }
  }
  for (const uint32_t a : affected) {
    glm::vec3 sum(0.0f);
    for (const uint32_t t : incident_triangles(a)) {
      const Triangle& tri = triangles[t];
      const glm::vec3 f = face_term(positions[tri[0]], positions[tri[1]], positions[tri[2]]);
      sum = glm::vec3(sum.x + f.x, sum.y + f.y, sum.z + f.z);
    }
    normals[a] = normalise_or_up(sum);
  }
}

std::vector<GpuVertex> Mesh::gpu_vertices(std::size_t start, std::size_t end) const {
  check_invariant(end <= positions.size() && normals.size() == positions.size(),
                  "vertex range beyond the mesh");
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
