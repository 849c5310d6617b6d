// The sculpt engine's record and its edits: dabs of each tool, move grabs, strokes with
// their undo history, and the box and dirty-chunk upkeep after each.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "core/src/sculpt/bvh.h"
#include "core/src/sculpt/history.h"
#include "core/src/sculpt/mesh.h"

namespace sculpt {

enum class Tool : uint8_t {
  Clay = 0,
  Smooth = 1,
  Move = 2,
};

// One dab as the application asks for it; pressure is already in `strength`.
struct DabParams {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  float strength = 0.0f;
  Tool tool = Tool::Clay;
  bool invert = false;
  bool symmetry = false;
};

// Vertices per dirty flag of the GPU upload; vertex v lies in chunk v >> 12.
inline constexpr uint32_t CHUNK_VERTICES = 4096;
// A mirrored dab or grab centre must lie more than this times the radius from the original.
inline constexpr float SYMMETRY_MIN_SEPARATION = 0.05f;

// Brush falloff (1 - min(d / r, 1)^2)^2 of a point at distance d from the centre.
inline float falloff_weight(const glm::vec3& p, const glm::vec3& center, float radius) {
  const float dx = p.x - center.x, dy = p.y - center.y, dz = p.z - center.z;
  const float d = std::sqrt((dx * dx + dy * dy) + dz * dz);
  const float q = d / radius;
  // min(d / r, 1), with NaN (a zero radius at the centre) counted as outside.
  const float t = q < 1.0f ? q : 1.0f;
  const float k = 1.0f - t * t;
  return k * k;
}

// The sculpt engine's one record: mesh, hierarchy, reused scratch lists, dirty
// chunks, the open stroke's capture, the move grab and the history.
struct SculptState {
  Mesh mesh;
  Bvh bvh;
  VisitStamps query_stamps;
  VisitStamps grab_stamps;
  std::vector<uint32_t> query_result;
  std::vector<uint32_t> changed;
  std::vector<uint32_t> affected;
  std::vector<glm::vec3> smooth_targets;
  // Nodes the last dab query entered, and those of the current grab's queries: the
  // boxes that hold everything the dab or the grab's drags move.
  std::vector<uint32_t> query_nodes;
  std::vector<uint32_t> grab_nodes;
  std::vector<uint8_t> dirty_chunks;
  VisitStamps undo_stamps;
  std::vector<uint32_t> stroke_vertices;
  std::vector<glm::vec3> stroke_before;
  std::vector<MoveItem> move_items;
  std::vector<HistoryEntry> undo_stack;
  std::vector<HistoryEntry> redo_stack;
  // Boxes may be stale and want a full refit. Every edit of the engine (dabs, drags,
  // undo, redo) refits the boxes it touched itself and leaves this alone; it is for
  // positions written by other means.
  bool needs_refit = false;
  bool recording = false;

  // Takes the mesh over and builds its hierarchy; every chunk starts dirty.
  explicit SculptState(Mesh mesh);

  // Brush dabs (clay and smooth), mirrored across x = 0 when asked.
  void dab(const DabParams& params);
  void apply_dab(const DabParams& params, glm::vec3 center);
  void capture_undo(uint32_t v);
  // Normals, dirty chunks and boxes after `changed` moved: the boxes of `boxes` (nodes
  // as Bvh::refit_nodes takes them, holding every moved vertex) or, without, those
  // found from `changed`.
  void finish_edit(std::span<const uint32_t> boxes = {});
  // A full refit when needs_refit is set; otherwise nothing.
  void refit_if_needed();

  // Strokes, the move grab and the history.
  void begin_stroke();
  void begin_grab(glm::vec3 center, float radius, bool symmetry);
  void drag_grab(glm::vec3 displacement);
  void end_stroke();
  void undo();
  void redo();
  void apply_positions(std::span<const uint32_t> indices, std::span<const glm::vec3> positions);
};

}  // namespace sculpt
