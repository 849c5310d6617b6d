// Per-view interaction: navigation presets, drag states and camera moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/src/camera.h"
#include "platform/gui/context.h"

namespace app {

struct AppState;

enum class NavPreset : std::uint8_t { ZBrush = 0, Blender = 1, Maya = 2 };
// "ZBrush", "Blender" or "Maya" (never translated).
std::string_view nav_preset_label(NavPreset preset);

enum class NavAction : std::uint8_t { Turn = 0, Pan = 1, Zoom = 2 };
enum class DragMode : std::uint8_t { Stroke = 0, MoveDrag = 1, Navigate = 2, Idle = 255 };

// Drag state of one view; `mode` says which group of fields is meaningful.
struct ViewDrag {
  DragMode mode = DragMode::Idle;
  // Navigate
  std::uint8_t button = 0;
  NavAction action = NavAction::Turn;
  // Stroke
  float last_pressure = 0.0f;
  float carried = 0.0f;
  glm::vec2 last_pos{0.0f, 0.0f};
  // A pen that touched down without pressure: the first dab waits at this hit for the pressure.
  bool first_dab_pending = false;
  glm::vec3 first_dab_at{0.0f, 0.0f, 0.0f};
  // MoveDrag
  glm::vec3 right{0.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 0.0f, 0.0f};
  float units_per_point = 0.0f;
  glm::vec2 start{0.0f, 0.0f};
};

inline constexpr float TURN_RATE = 0.008f;
inline constexpr float PITCH_LIMIT = 1.55f;
inline constexpr float DRAG_ZOOM_RATE = 0.005f;
inline constexpr float WHEEL_ZOOM_RATE = 0.0015f;
inline constexpr float MIN_CAMERA_DISTANCE = 0.05f;
inline constexpr float MAX_CAMERA_DISTANCE = 500.0f;

// What a press starts: a sculpt drag, a camera drag, or nothing.
struct DragStart {
  enum class Kind : std::uint8_t { None, Sculpt, Navigate };
  Kind kind = Kind::None;
  NavAction action = NavAction::Turn;  // Navigate only

  friend bool operator==(const DragStart&, const DragStart&) = default;
};

// The preset table: what a press of `button` (0 primary, 1 secondary, 2 middle) starts in `view`
// with these modifiers; `on_mesh` is whether the press's ray hit the mesh (view 0 only).
DragStart start_for_press(NavPreset preset, std::size_t view, std::uint8_t button, const gui::Modifiers& mods,
                          bool on_mesh);

// One step of a camera drag by (dx, dy) GUI points in a view `view_height` points high.
void navigate_camera(Camera& camera, NavAction action, float dx, float dy, float view_height);
// The wheel's zoom by `scroll` points (positive away from the user: closer).
void wheel_zoom(Camera& camera, float scroll);

// Whether the sculpt view holds a stroke or a move drag open, from its press until it ends. Its
// edits are being recorded then, so undo, redo and "new sphere" must leave the mesh alone.
bool sculpt_drag_open(const AppState& state);

// Runs once per GUI run for each view (view 0 first) from the GUI frame: starts, advances and
// ends drags, applies the wheel, and in view 0's call refits the hierarchy when edits left it
// stale.
void handle_view_input(AppState& state, gui::Region& region, const gui::Rect& rect, std::size_t view);

}  // namespace app
