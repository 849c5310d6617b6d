// Per-view interaction: which drag a press starts under each navigation preset, the camera
// moves of navigation and the wheel, and the routing of a view's input.
#include "core/src/view_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/src/app_state.h"
#include "core/src/sculpting.h"

namespace app {

namespace {

constexpr std::uint8_t PRIMARY = 0;
constexpr std::uint8_t SECONDARY = 1;
constexpr std::uint8_t MIDDLE = 2;

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "view input: %s\n", what);
  std::abort();
}

// Written as min(max(...)) so that NaN falls to the lower bound instead of passing through.
float clamp_distance(float distance) { return std::min(MAX_CAMERA_DISTANCE, std::max(MIN_CAMERA_DISTANCE, distance)); }

DragStart navigate(NavAction action) { return {DragStart::Kind::Navigate, action}; }

constexpr DragStart NOTHING{};
constexpr DragStart SCULPT{DragStart::Kind::Sculpt, NavAction::Turn};

// A run holds at most one press; were there several, primary wins over middle, middle over
// secondary.
std::optional<std::uint8_t> pressed_button(const gui::InputState& input) {
  if (input.button_pressed(gui::PointerButton::Primary)) return PRIMARY;
  if (input.button_pressed(gui::PointerButton::Middle)) return MIDDLE;
  if (input.button_pressed(gui::PointerButton::Secondary)) return SECONDARY;
  return std::nullopt;
}

bool button_held(const gui::InputState& input, std::uint8_t button) {
  switch (button) {
    case PRIMARY: return input.button_down(gui::PointerButton::Primary);
    case SECONDARY: return input.button_down(gui::PointerButton::Secondary);
    case MIDDLE: return input.button_down(gui::PointerButton::Middle);
    default: broken("navigation drag with an unknown button");
  }
}

}  // namespace

std::string_view nav_preset_label(NavPreset preset) {
  switch (preset) {
    case NavPreset::ZBrush: return "ZBrush";
    case NavPreset::Blender: return "Blender";
    case NavPreset::Maya: return "Maya";
  }
  broken("unknown navigation preset");
}

DragStart start_for_press(NavPreset preset, std::size_t view, std::uint8_t button, const gui::Modifiers& mods,
                          bool on_mesh) {
  // Only the sculpt view sculpts; the reference view treats every press as off the mesh.
  const bool sculpt_view = view == 0;
  const bool sculpts = sculpt_view && on_mesh;
  switch (preset) {
    case NavPreset::ZBrush:
      switch (button) {
        case PRIMARY:
          if (sculpts) return SCULPT;
          return navigate(mods.alt ? NavAction::Pan : NavAction::Turn);
        case SECONDARY:
          if (mods.alt) return navigate(NavAction::Pan);
          return navigate(mods.ctrl ? NavAction::Zoom : NavAction::Turn);
        default: return NOTHING;
      }
    case NavPreset::Blender:
      switch (button) {
        case PRIMARY:
          if (!sculpt_view) return navigate(NavAction::Turn);
          return sculpts ? SCULPT : NOTHING;
        case MIDDLE:
          if (mods.shift) return navigate(NavAction::Pan);
          return navigate(mods.ctrl ? NavAction::Zoom : NavAction::Turn);
        default: return NOTHING;
      }
    case NavPreset::Maya:
      switch (button) {
        case PRIMARY:
          if (!sculpt_view || mods.alt) return navigate(NavAction::Turn);
          return sculpts ? SCULPT : NOTHING;
        case SECONDARY: return mods.alt ? navigate(NavAction::Zoom) : NOTHING;
        case MIDDLE: return mods.alt ? navigate(NavAction::Pan) : NOTHING;
        default: return NOTHING;
      }
  }
  broken("unknown navigation preset");
}

void navigate_camera(Camera& camera, NavAction action, float dx, float dy, float view_height) {
  switch (action) {
    case NavAction::Turn:
      // Yaw is left unwrapped: sin and cos do not mind, and wrapping would change rounding.
      camera.yaw = camera.yaw - TURN_RATE * dx;
      camera.pitch = std::min(PITCH_LIMIT, std::max(-PITCH_LIMIT, camera.pitch + TURN_RATE * dy));
      return;
    case NavAction::Pan: {
      // One point at the target's depth, so the point under the pointer there follows the pointer.
      const float k = camera.world_per_point(camera.distance, view_height);
      const Camera::Basis b = camera.basis();
      camera.target = glm::vec3(camera.target.x + (b.up.x * dy - b.right.x * dx) * k,
                                camera.target.y + (b.up.y * dy - b.right.y * dx) * k,
                                camera.target.z + (b.up.z * dy - b.right.z * dx) * k);
      return;
    }
    case NavAction::Zoom: camera.distance = clamp_distance(std::exp(DRAG_ZOOM_RATE * dy) * camera.distance); return;
  }
  broken("unknown navigation action");
}

void wheel_zoom(Camera& camera, float scroll) {
  camera.distance = clamp_distance(std::exp(-WHEEL_ZOOM_RATE * scroll) * camera.distance);
}

bool sculpt_drag_open(const AppState& state) {
  const DragMode mode = state.view_drags[0].mode;
  return mode == DragMode::Stroke || mode == DragMode::MoveDrag;
}

void handle_view_input(AppState& state, gui::Region& region, const gui::Rect& rect, std::size_t view) {
  if (view >= state.view_drags.size()) broken("view index out of range");

  const gui::Response area = region.interact(rect, region.id().with("view").with(static_cast<std::uint64_t>(view)),
                                             gui::Sense::click_and_drag());
  const bool hovered = area.hovered;

  gui::InputState& input = region.ctx().input();
  const gui::Modifiers mods = input.modifiers();
  const std::optional<gui::Vec2> pointer = input.interact_pos();
  // The turns made over this view, wherever the pointer went after them.
  const float scroll = input.smooth_scroll_for(area).y;

  ViewDrag& drag = state.view_drags[view];
  Camera& camera = state.cameras[view];

  std::size_t walk_from = 0;
  // The hovered flag decides, not where the press itself happened. The run's piece of the input
  // ends at its press, so the pointer is where the button went down.
  if (drag.mode == DragMode::Idle && hovered) {
    if (const std::optional<std::uint8_t> button = pressed_button(input)) {
      std::optional<std::size_t> press_index;
      if (view == 0 && *button == PRIMARY) press_index = primary_press_sample(state);
      std::optional<sculpt::RayHit> hit;
      if (view == 0 && *button == PRIMARY && pointer) hit = pick_sculpt_mesh(state, rect, pointer->x, pointer->y);
      const DragStart start = start_for_press(state.nav_preset, view, *button, mods, hit.has_value());
      switch (start.kind) {
        case DragStart::Kind::Sculpt: {
          const std::optional<PointerSample> pressing =
              press_index ? std::optional<PointerSample>(state.frame_samples[*press_index]) : state.last_sample;
          begin_sculpt_drag(state, rect.min.y, rect.max.y, pointer->x, pointer->y, first_dab_pressure(pressing), *hit);
          // Nothing before the press belongs to the stroke.
          walk_from = press_index.value_or(state.frame_samples.size());
          break;
        }
        case DragStart::Kind::Navigate:
          drag.mode = DragMode::Navigate;
          drag.button = *button;
          drag.action = start.action;
          break;
        case DragStart::Kind::None: break;
      }
    }
  }

  // Runs in the run of the start as well, so the press's own movement and samples count. A run
  // that releases the drag's button ends with the release, so all its input is the drag's own.
  bool ended = false;
  switch (drag.mode) {
    case DragMode::Navigate:
      // A step at a time, each clamped, as a frame per pointer event moves the camera: a sum
      // would clamp only once and round differently. No step, no change at all.
      for (const gui::Vec2 step : input.pointer_steps()) {
        navigate_camera(camera, drag.action, step.x, step.y, rect.max.y - rect.min.y);
      }
      ended = !button_held(input, drag.button);
      break;
    case DragMode::Stroke:
      update_stroke(state, rect, walk_from);
      ended = !input.button_down(gui::PointerButton::Primary);
      // A touch that ended without any sample saying so: the waiting first dab has pressure 0.
      if (ended) place_pending_first_dab(state, rect, 0.0f);
      break;
    case DragMode::MoveDrag:
      update_move_drag(state, pointer ? std::optional<glm::vec2>(glm::vec2(pointer->x, pointer->y)) : std::nullopt);
      ended = !input.button_down(gui::PointerButton::Primary);
      break;
    case DragMode::Idle: break;
  }
  if (ended) {
    // Does nothing unless a stroke or grab is recording, so navigation leaves history alone.
    state.sculpt.end_stroke();
    drag.mode = DragMode::Idle;
    drag.first_dab_pending = false;
  }

  if (scroll != 0.0f) wheel_zoom(camera, scroll);

  // Edits keep their own boxes; this catches whatever else left them stale.
  if (view == 0) state.sculpt.refit_if_needed();
}

}  // namespace app
