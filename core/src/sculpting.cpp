// Pointer strokes over the sculpt view: picking the mesh, spacing the dabs along the path,
// their pressure, and the move tool's grab and drag.
#include "core/src/sculpting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/src/app_state.h"

namespace app {

float stroke_spacing(float brush_size) {
  const float k = brush_size * STROKE_SPACING_FACTOR;
  // NaN falls to the minimum too, so the walk below always advances.
  return k > MIN_STROKE_SPACING ? k : MIN_STROKE_SPACING;
}

float world_per_point_at(const AppState& state, const glm::vec3& point, float view_height) {
  const Camera& camera = state.cameras[0];
  const float depth = camera.view_depth(point);
  // Hits at the eye or behind it would give a zero or negative brush.
  const float d = depth > MIN_DAB_DEPTH ? depth : MIN_DAB_DEPTH;
  return camera.world_per_point(d, view_height);
}

std::optional<sculpt::RayHit> pick_sculpt_mesh(const AppState& state, const gui::Rect& view0, float px, float py) {
  const float w = view0.width();
  const float h = view0.height();
  const float x = (px - view0.min.x) / w * 2.0f - 1.0f;
  const float y = 1.0f - (py - view0.min.y) / h * 2.0f;
  const Ray ray = screen_ray(state.cameras[0], x, y, w / h);
  return state.sculpt.bvh.raycast(state.sculpt.mesh, ray.origin, ray.direction);
}

std::optional<std::size_t> primary_press_sample(const AppState& state) {
  // A run's piece of the input ends at its one press or release, so its samples hold at most one
  // press of the primary button; samples of other buttons, or of none (a Down without a known
  // button), do not count.
  for (std::size_t i = 0; i < state.frame_samples.size(); ++i) {
    const PointerSample& s = state.frame_samples[i];
    if (s.phase == PointerPhase::Down && s.button == 0) return i;
  }
  return std::nullopt;
}

std::optional<float> first_dab_pressure(const std::optional<PointerSample>& press) {
  // The mouse reports no pressure of its own.
  if (!press || press->device == PointerDevice::Mouse) return 1.0f;
  // A pen may report its contact before its pressure.
  if (!(press->pressure > 0.0f)) return std::nullopt;
  return press->pressure;
}

void begin_sculpt_drag(AppState& state, float y0, float y1, float px, float py, std::optional<float> pressure,
                       const sculpt::RayHit& hit) {
  state.sculpt.begin_stroke();
  ViewDrag& drag = state.view_drags[0];
  if (state.tool == sculpt::Tool::Move) {
    const Camera::Basis b = state.cameras[0].basis();
    const float k = world_per_point_at(state, hit.point, y1 - y0);
    state.sculpt.begin_grab(hit.point, state.brush_size * k, state.symmetry);
    drag.mode = DragMode::MoveDrag;
    drag.right = b.right;
    drag.up = b.up;
    drag.units_per_point = k;
    drag.start = glm::vec2(px, py);
    return;
  }
  drag.mode = DragMode::Stroke;
  drag.carried = 0.0f;
  drag.last_pos = glm::vec2(px, py);
  drag.last_pressure = pressure.value_or(0.0f);
  drag.first_dab_pending = !pressure;
  drag.first_dab_at = hit.point;
  if (pressure) dab_at_hit(state, y0, y1, *pressure, hit);
}

void place_pending_first_dab(AppState& state, const gui::Rect& view0, float pressure) {
  ViewDrag& drag = state.view_drags[0];
  if (drag.mode != DragMode::Stroke || !drag.first_dab_pending) return;
  drag.first_dab_pending = false;
  drag.last_pressure = pressure;
  sculpt::RayHit hit;
  hit.point = drag.first_dab_at;
  dab_at_hit(state, view0.min.y, view0.max.y, pressure, hit);
}

void dab_at_hit(AppState& state, float y0, float y1, float pressure, const sculpt::RayHit& hit) {
  const gui::Modifiers mods = state.gui->input().modifiers();
  const sculpt::Tool tool = mods.shift ? sculpt::Tool::Smooth : state.tool;
  const float p = std::min(1.0f, std::max(0.0f, pressure));
  sculpt::DabParams params;
  params.center = hit.point;
  params.radius = state.brush_size * world_per_point_at(state, hit.point, y1 - y0);
  params.strength = p * state.strengths[static_cast<std::size_t>(tool)];
  params.tool = tool;
  params.invert = mods.ctrl;
  params.symmetry = state.symmetry;
  state.sculpt.dab(params);
}

void update_stroke(AppState& state, const gui::Rect& view0, std::size_t first) {
  ViewDrag& drag = state.view_drags[0];
  for (std::size_t i = first; i < state.frame_samples.size(); ++i) {
    const PointerSample& q = state.frame_samples[i];
    const bool touching = q.phase == PointerPhase::Down || q.phase == PointerPhase::Move;
    // The first dab takes the touch's first pressure, or none when the touch ends before one.
    if (drag.first_dab_pending && (!touching || q.pressure > 0.0f)) {
      place_pending_first_dab(state, view0, touching ? q.pressure : 0.0f);
    }
    if (!touching) continue;
    // Hovering pens and mouse moves without the primary button carry pressure 0.
    if (!(q.pressure > 0.0f)) continue;
    const glm::vec2 l = drag.last_pos;
    const float pl = drag.last_pressure;
    const float spacing = stroke_spacing(state.brush_size);
    const float n = std::hypot(q.pos.x - l.x, q.pos.y - l.y);
    // A pointer that stays put places nothing and carries its distance on.
    if (!(n > 0.0f)) {
      drag.last_pressure = q.pressure;
      continue;
    }
    // After the brush shrank mid-stroke the carried distance can exceed the spacing: the dab that
    // is due goes at the segment's start, never behind it.
    float next = std::max(spacing - drag.carried, 0.0f);
    while (n >= next) {
      const float a = next / std::max(n, MIN_SEGMENT_LENGTH);
      const float px = (1.0f - a) * l.x + a * q.pos.x;
      const float py = (1.0f - a) * l.y + a * q.pos.y;
      // A miss places nothing but still uses up the distance, so spacing stays even across gaps.
      if (const std::optional<sculpt::RayHit> hit = pick_sculpt_mesh(state, view0, px, py)) {
        dab_at_hit(state, view0.min.y, view0.max.y, pl + a * (q.pressure - pl), *hit);
      }
      const float after = next + spacing;
      // Past 2^24 spacings a step no longer changes the sum; stop rather than spin.
      if (!(after > next)) break;
      next = after;
    }
    // The distance from the last dab point to q (or, when none fell on the segment, the old
    // distance plus the segment's length).
    drag.carried = n - (next - spacing);
    drag.last_pos = q.pos;
    drag.last_pressure = q.pressure;
  }
}

void update_move_drag(AppState& state, std::optional<glm::vec2> pointer) {
  if (!pointer) return;
  const ViewDrag& drag = state.view_drags[0];
  const float dx = pointer->x - drag.start.x;
  const float dy = pointer->y - drag.start.y;
  const float k = drag.units_per_point;
  // Measured from the start every frame, so the grabbed vertices follow the pointer without drift.
  const glm::vec3 d((drag.right.x * dx - drag.up.x * dy) * k, (drag.right.y * dx - drag.up.y * dy) * k,
                    (drag.right.z * dx - drag.up.z * dy) * k);
  state.sculpt.drag_grab(d);
}

}  // namespace app
