// Dabs of each tool, the undo capture, and the box and dirty-chunk upkeep after an edit.
#include "core/src/sculpt/sculpt_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sculpt {
namespace {

float dot(const glm::vec3& a, const glm::vec3& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

}  // namespace

SculptState::SculptState(Mesh taken)
    : mesh(std::move(taken)),
      bvh(Bvh::build(mesh)),
      query_stamps(mesh.vertex_count()),
      grab_stamps(mesh.vertex_count()),
      dirty_chunks((mesh.vertex_count() + CHUNK_VERTICES - 1) / CHUNK_VERTICES, 1),
      undo_stamps(mesh.vertex_count()) {}

void SculptState::dab(const DabParams& params) {
  changed.clear();
  const glm::vec3 c = params.center;
  apply_dab(params, c);
  if (params.symmetry && 2.0f * std::fabs(c.x) > SYMMETRY_MIN_SEPARATION * params.radius) {
    // The mirrored query must see the boxes around what the first half moved.
    if (!changed.empty()) {
      bvh.refit_nodes(mesh, query_nodes);
    }
    apply_dab(params, glm::vec3(-c.x, c.y, c.z));
  }
  // Every vertex a half moved lies in its own query's ball.
  finish_edit(query_nodes);
}

void SculptState::apply_dab(const DabParams& params, glm::vec3 center) {
  const float r = params.radius;
  const float sigma = params.strength;
  query_result.clear();
  query_nodes.clear();
  bvh.query_sphere(mesh, center, r, query_stamps, query_result, &query_nodes);
  if (query_result.empty()) {
    return;
  }
  std::vector<glm::vec3>& positions = mesh.positions;
  const std::vector<glm::vec3>& normals = mesh.normals;

  switch (params.tool) {
    case Tool::Clay: {
      float total = 0.0f;
      glm::vec3 sum(0.0f);
      for (const uint32_t v : query_result) {
        const float w = falloff_weight(positions[v], center, r);
        const glm::vec3& nv = normals[v];
        total = total + w;
        sum = glm::vec3(sum.x + w * nv.x, sum.y + w * nv.y, sum.z + w * nv.z);
      }
      if (total <= 0.0f) {
        return;
      }
      const float inv_len = 1.0f / std::sqrt((sum.x * sum.x + sum.y * sum.y) + sum.z * sum.z);
      if (!(std::isfinite(inv_len) && inv_len > 0.0f)) {
        return;
      }
      const glm::vec3 n(sum.x * inv_len, sum.y * inv_len, sum.z * inv_len);
      if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) {
        return;
      }
      const float s = params.invert ? -1.0f : 1.0f;
      const float e = 0.25f * r * sigma;
      for (const uint32_t v : query_result) {
        if (dot(normals[v], n) <= 0.0f) {
          continue;
        }
        glm::vec3& p = positions[v];
        const float f = dot(n, glm::vec3(p.x - center.x, p.y - center.y, p.z - center.z)) * s;
        if (f >= e) {
          continue;
        }
        capture_undo(v);
        const float w = falloff_weight(p, center, r);
        const float delta = w * std::min(e - f, 2.0f * e) * 0.3f * s;
        p = glm::vec3(p.x + delta * n.x, p.y + delta * n.y, p.z + delta * n.z);
        changed.push_back(v);
      }
      break;
    }
    case Tool::Smooth: {
      // Every target comes from the positions before the dab.
      smooth_targets.clear();
      for (const uint32_t v : query_result) {
        const glm::vec3 p = positions[v];
        const std::span<const uint32_t> ring = mesh.vertex_neighbours(v);
        if (ring.empty()) {
          // No neighbours, no mean: the vertex stays where it is.
          smooth_targets.push_back(p);
          continue;
        }
        glm::vec3 sum(0.0f);
        for (const uint32_t u : ring) {
          const glm::vec3& q = positions[u];
          sum = glm::vec3(sum.x + q.x, sum.y + q.y, sum.z + q.z);
        }
        const auto count = static_cast<float>(ring.size());
        const glm::vec3 mean(sum.x / count, sum.y / count, sum.z / count);
        const float k = falloff_weight(p, center, r) * sigma;
        smooth_targets.emplace_back(p.x + (mean.x - p.x) * k, p.y + (mean.y - p.y) * k, p.z + (mean.z - p.z) * k);
      }
      for (std::size_t i = 0; i < query_result.size(); ++i) {
        const uint32_t v = query_result[i];
        capture_undo(v);
        positions[v] = smooth_targets[i];
        changed.push_back(v);
      }
      break;
    }
    default: break;
  }
}

void SculptState::capture_undo(uint32_t v) {
  if (!recording) {
    return;
  }
  if (!undo_stamps.visit(v)) {
    return;
  }
  stroke_vertices.push_back(v);
  stroke_before.push_back(mesh.positions[v]);
}

void SculptState::refit_if_needed() {
  if (!needs_refit) {
    return;
  }
  bvh.refit(mesh);
  needs_refit = false;
}

void SculptState::finish_edit(std::span<const uint32_t> boxes) {
  if (changed.empty()) {
    return;
  }
  mesh.update_normals(changed, query_stamps, affected);
  for (const uint32_t a : affected) {
    dirty_chunks[a / CHUNK_VERTICES] = 1;
  }
  // The boxes around the moved vertices follow at once, so the next query or ray of
  // this same frame sees them; needs_refit is left to whatever else made boxes stale.
  if (boxes.empty()) {
    bvh.refit_vertices(mesh, changed);
  } else {
    bvh.refit_nodes(mesh, boxes);
  }
}

}  // namespace sculpt
