// Strokes and the history: the move grab, ending a stroke into an undo entry, undo and redo.
#include "core/src/sculpt/history.h"

#include <cmath>
#include <functional>
#include <utility>

#include "core/src/sculpt/invariant.h"
#include "core/src/sculpt/sculpt_state.h"

namespace sculpt {
namespace {

template <typename T>
void release(std::vector<T>& list) {
  std::vector<T>().swap(list);
}

}  // namespace

void drop_history(std::vector<HistoryEntry>& stack) {
  for (HistoryEntry& entry : stack) {
    release(entry.vertices);
    release(entry.before);
    release(entry.after);
  }
  release(stack);
}

void SculptState::begin_stroke() {
  recording = true;
  undo_stamps.advance();
  stroke_vertices.clear();
  stroke_before.clear();
  move_items.clear();
}

void SculptState::begin_grab(glm::vec3 center, float radius, bool symmetry) {
  move_items.clear();
  grab_nodes.clear();
  grab_stamps.advance();
  struct GrabCentre {
    glm::vec3 position;
    bool mirrored;
  };
  GrabCentre centres[2] = {{center, false}, {glm::vec3(-center.x, center.y, center.z), true}};
  const int centre_count = symmetry && 2.0f * std::fabs(center.x) > SYMMETRY_MIN_SEPARATION * radius ? 2 : 1;
  for (int i = 0; i < centre_count; ++i) {
    const GrabCentre& centre = centres[i];
    query_result.clear();
    bvh.query_sphere(mesh, centre.position, radius, query_stamps, query_result, &grab_nodes);
    for (const uint32_t v : query_result) {
      // A vertex inside both spheres belongs to the first centre.
      if (grab_stamps.visit(v)) {
        const glm::vec3 p = mesh.positions[v];
        move_items.push_back(MoveItem{v, p, falloff_weight(p, centre.position, radius), centre.mirrored});
      }
    }
  }
  // The whole region is recorded before the drag, moved or not.
  for (const MoveItem& item : move_items) {
    capture_undo(item.vertex);
  }
}

void SculptState::drag_grab(glm::vec3 displacement) {
  changed.clear();
  if (move_items.empty()) {
    return;
  }
  // Always from the origins, so successive drags of one grab do not accumulate.
  for (const MoveItem& item : move_items) {
    const glm::vec3 d = item.mirrored ? glm::vec3(-displacement.x, displacement.y, displacement.z) : displacement;
    const float w = item.weight;
    mesh.positions[item.vertex] = glm::vec3(item.origin.x + w * d.x, item.origin.y + w * d.y, item.origin.z + w * d.z);
    changed.push_back(item.vertex);
  }
  // The items came from the grab's queries, whose nodes hold them.
  finish_edit(grab_nodes);
}

void SculptState::end_stroke() {
  const bool was_recording = std::exchange(recording, false);
  if (!was_recording || stroke_vertices.empty()) {
    return;
  }
  HistoryEntry entry;
  entry.vertices = std::exchange(stroke_vertices, {});
  entry.before = std::exchange(stroke_before, {});
  entry.after.reserve(entry.vertices.size());
  for (const uint32_t v : entry.vertices) {
    entry.after.push_back(mesh.positions[v]);
  }
  undo_stack.push_back(std::move(entry));
  drop_history(redo_stack);
}

void SculptState::undo() {
  if (undo_stack.empty()) {
    return;
  }
  HistoryEntry entry = std::move(undo_stack.back());
  undo_stack.pop_back();
  apply_positions(entry.vertices, entry.before);
  redo_stack.push_back(std::move(entry));
}

void SculptState::redo() {
  if (redo_stack.empty()) {
    return;
  }
  HistoryEntry entry = std::move(redo_stack.back());
  redo_stack.pop_back();
  apply_positions(entry.vertices, entry.after);
  undo_stack.push_back(std::move(entry));
}

void SculptState::apply_positions(std::span<const uint32_t> indices, std::span<const glm::vec3> positions) {
  const std::size_t paired = std::min(indices.size(), positions.size());
  for (std::size_t i = 0; i < paired; ++i) {
    check_invariant(indices[i] < mesh.positions.size(), "restored vertex beyond the mesh");
    mesh.positions[indices[i]] = positions[i];
  }
  // The indices may live in `changed` itself; assigning a list from its own storage is not allowed.
  const std::less<const uint32_t*> before;
  const bool aliases = !changed.empty() && !before(indices.data(), changed.data()) &&
                       before(indices.data(), changed.data() + changed.size());
  if (aliases) {
    std::vector<uint32_t> copy(indices.begin(), indices.end());
    changed.swap(copy);
  } else {
    changed.assign(indices.begin(), indices.end());
  }
  finish_edit();
}

}  // namespace sculpt
