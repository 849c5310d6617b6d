// The context's state, shared by the files that implement the toolkit: the
// frame run, docked panels, regions, the painter and interaction.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/gui/context.h"
#include "platform/gui/font_atlas.h"

namespace gui {

namespace detail {

inline ImVec2 iv(Vec2 v) { return {v.x, v.y}; }

// Our colours are premultiplied; ImGui's vertices carry straight alpha
// (its anti-aliasing fringes fade alpha only), which the shader premultiplies.
inline ImU32 straight(Color32 c) {
  if (c.a == 0) return 0;
  auto un = [&](uint8_t v) { return static_cast<ImU32>(std::min(255u, (v * 255u + c.a / 2u) / c.a)); };
  return un(c.r) | (un(c.g) << 8) | (un(c.b) << 16) | (static_cast<ImU32>(c.a) << 24);
}

inline ImGuiID imgui_id(Id id) {
  auto v = static_cast<ImGuiID>(id.value ^ (id.value >> 32));
  return v == 0 ? 1 : v;
}

// Where a frame's events are cut into the pieces of its runs: the end of each
// piece, the last being events.size(); never empty (frame_input.cpp). `held`
// is the modifier state before the first event.
std::vector<size_t> input_pieces(const std::vector<Event>& events, Modifiers held);

}  // namespace detail

// Keyboard focus: one focused widget, stepped by Tab and Shift+Tab through
// the focusable widgets in the order the previous run registered them.
struct KeyboardFocus {
  std::optional<ImGuiID> focused;
  std::vector<ImGuiID> order_before, order_now;
  std::set<ImGuiID> activated;  // activated by Space or Enter in this run

  // Applies a run's Tab, Space and Enter presses, in order.
  void apply(const std::vector<Event>& events);
  // After a run's ui: drops the focus of a widget the run did not register
  // (disabled or not laid out).
  void end_frame();
};

struct Context::Impl {
  ImGuiContext* imgui = nullptr;
  detail::FontAtlas atlas;
  FontDefinitions pending_fonts;
  bool fonts_pending = false;
  Style styles[2];
  ThemePreference preference = ThemePreference::Dark;

  InputState input;
  std::optional<double> last_time;
  std::optional<Vec2> last_frame_pos;
  bool warmed_up = false;
  KeyboardFocus focus;

  // During a run.
  bool in_run = false;
  Style frame_style;
  float ppp = 1;
  Rect available;
  CursorIcon cursor = CursorIcon::Default;
  double repaint_after = std::numeric_limits<double>::infinity();
  ImDrawList* draw_list = nullptr;
  std::set<ImGuiID> dragged_now, dragged_before;
  std::set<ImGuiID> held_now, held_before;
  std::map<uint64_t, float> remembered_heights;
  std::vector<WidgetRecord> widgets;  // of the latest run

  TextureId atlas_texture;
  uint64_t next_managed_texture = 1;

  const Style& active_style() const { return styles[preference == ThemePreference::Light ? 1 : 0]; }
};

}  // namespace gui
