// Turning pointer input over the sculpt view into dabs, grabs and drags.
#pragma once

#include <cstddef>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/src/input.h"
#include "core/src/sculpt/bvh.h"
#include "platform/gui/types.h"

namespace app {

struct AppState;

inline constexpr float STROKE_SPACING_FACTOR = 0.15f;
inline constexpr float MIN_STROKE_SPACING = 1.0f;       // GUI points
inline constexpr float MIN_DAB_DEPTH = 0.0001f;         // world units
inline constexpr float MIN_SEGMENT_LENGTH = 0.000001f;  // GUI points

// Brush dab spacing along the pointer path, in GUI points.
float stroke_spacing(float brush_size);
// World length of one GUI point at `point`'s depth for camera 0 in a view `view_height` high.
float world_per_point_at(const AppState& state, const glm::vec3& point, float view_height);
// Closest hit of camera 0's ray through (px, py) in view 0's rectangle.
std::optional<sculpt::RayHit> pick_sculpt_mesh(const AppState& state, const gui::Rect& view0, float px, float py);

// Where this run's primary press happened: the index in frame_samples of the sample that pressed
// the primary button, absent when the run holds none.
std::optional<std::size_t> primary_press_sample(const AppState& state);
// Pressure of a stroke's first dab from the pressing sample: 1 for the mouse (and without a
// sample), otherwise the sample's own; absent for a pen that touched down without pressure,
// whose first dab waits for the touch's next pressure.
std::optional<float> first_dab_pressure(const std::optional<PointerSample>& press);

// A primary press on the mesh in view 0 at (px, py): opens the stroke, then the first dab (with
// `pressure`; without one the dab waits, see update_stroke) or the move grab.
void begin_sculpt_drag(AppState& state, float y0, float y1, float px, float py, std::optional<float> pressure,
                       const sculpt::RayHit& hit);
// The first dab of a stroke still waiting for its pressure, placed with `pressure` at the press.
void place_pending_first_dab(AppState& state, const gui::Rect& view0, float pressure);
// One dab at a hit: world radius from the brush size, strength from the pressure, Shift smooths,
// Ctrl inverts.
void dab_at_hit(AppState& state, float y0, float y1, float pressure, const sculpt::RayHit& hit);
// Dabs spaced along this run's pointer samples from index `first` on (in the run of the press,
// from the pressing sample). A first dab still waiting for its pressure takes that of the first
// sample of the touch that has one, or 0 when a sample ends the touch first.
void update_stroke(AppState& state, const gui::Rect& view0, std::size_t first = 0);
// Drags the grabbed vertices with the pointer; nothing while the position is unknown.
void update_move_drag(AppState& state, std::optional<glm::vec2> pointer);

}  // namespace app
