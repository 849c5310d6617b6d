// Turning pointer input over the sculpt view into dabs, grabs and drags.
#pragma once

#include <cstddef>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "input.h"
#include "platform/gui/types.h"
#include "sculpt/bvh.h"

namespace app {

struct AppState;

inline constexpr float STROKE_SPACING_FACTOR = 0.15f;
inline constexpr float MIN_STROKE_SPACING = 1.0f;     // GUI points
inline constexpr float MIN_DAB_DEPTH = 0.0001f;       // world units
inline constexpr float MIN_SEGMENT_LENGTH = 0.000001f;  // GUI points

// Brush dab spacing along the pointer path, in GUI points.
float stroke_spacing(float brush_size);
// World length of one GUI point at `point`'s depth for camera 0 in a view `view_height` high.
float world_per_point_at(const AppState& state, const glm::vec3& point, float view_height);
// Closest hit of camera 0's ray through (px, py) in view 0's rectangle.
std::optional<sculpt::RayHit> pick_sculpt_mesh(const AppState& state, const gui::Rect& view0, float px, float py);

// Where this frame's primary press (`Down`) or release (`Up`) happened: the index in frame_samples
// of the first sample from `from` on that pressed or released the primary button, absent when the
// frame holds none.
std::optional<std::size_t> primary_button_sample(const AppState& state, PointerPhase phase, std::size_t from = 0);
// The sample whose pressure a pen's first dab takes: the press, or the first later sample of the
// same touch in this frame with a pressure above 0 when the press carried none.
const PointerSample& first_contact_sample(const AppState& state, std::size_t press);
// Pressure of a stroke's first dab from the pressing sample: 1 for the mouse (and without a sample),
// otherwise the sample's own.
float first_dab_pressure(const std::optional<PointerSample>& press);

// A primary press on the mesh in view 0 at (px, py): opens the stroke, then the first dab (with
// `pressure`) or the move grab.
void begin_sculpt_drag(AppState& state, float y0, float y1, float px, float py, float pressure,
                       const sculpt::RayHit& hit);
// One dab at a hit: world radius from the brush size, strength from the pressure, Shift smooths,
// Ctrl inverts.
void dab_at_hit(AppState& state, float y0, float y1, float pressure, const sculpt::RayHit& hit);
// Dabs spaced along this frame's pointer samples from index `first` up to, not including, `end`:
// in the frame of the press the samples after it, in the frame of the release those before it.
void update_stroke(AppState& state, const gui::Rect& view0, std::size_t first = 0,
                   std::size_t end = static_cast<std::size_t>(-1));
// Drags the grabbed vertices with the pointer; nothing while the position is unknown.
void update_move_drag(AppState& state, std::optional<glm::vec2> pointer);

}  // namespace app
