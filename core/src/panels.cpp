// The top bar, the tools panel and the reference panel, with the widgets they share.
#include "core/src/panels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "core/src/app_state.h"
#include "core/src/sculpt/history.h"
#include "core/src/sculpt/sphere.h"
#include "core/src/text.h"
#include "core/src/ui_frame.h"
#include "core/src/view_input.h"

namespace app {

namespace {

// The texts of the tool buttons and of the presets' help, in the order of the tools' and presets'
// values. Indexing is range-checked (_GLIBCXX_ASSERTIONS).
constexpr std::array<TextId, 3> TOOL_TEXTS{TextId::Clay, TextId::Smooth, TextId::Move};
constexpr std::array<TextId, 3> NAV_HELP_TEXTS{TextId::ZBrushHelp, TextId::BlenderHelp, TextId::MayaHelp};
TextId tool_text(sculpt::Tool tool) { return TOOL_TEXTS[static_cast<std::size_t>(tool)]; }
TextId nav_help_text(NavPreset preset) { return NAV_HELP_TEXTS[static_cast<std::size_t>(preset)]; }

constexpr float HEADING_SIZE = 11.0f;
constexpr float HELP_TEXT_SIZE = 11.0f;
constexpr float SLIDER_TEXT_SIZE = 13.0f;
constexpr float TITLE_SIZE = 18.0f;
constexpr float BLOCK_GAP = 10.0f;
// The slider's track runs this far above its bottom edge.
constexpr float SLIDER_TRACK_INSET = 6.0f;
constexpr float KNOB_RADIUS = 3.5f;
constexpr float KNOB_RADIUS_ACTIVE = 4.5f;

// The three colours the widgets draw with, from the current style so they follow the theme.
gui::Color32 weak_text(const gui::Style& style) { return style.visuals.widgets.inactive.fg_stroke.color; }
gui::Color32 strong_text(const gui::Style& style) { return style.visuals.widgets.active.fg_stroke.color; }
gui::Color32 line_color(const gui::Style& style) { return style.visuals.widgets.noninteractive.bg_stroke.color; }

std::string format_no_decimals(float value, const char* suffix) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f%s", static_cast<double>(value), suffix);
  return buffer;
}

}  // namespace

void section_heading(gui::Region& region, std::string_view text) {
  region.add_space(6.0f);
  region.label(text, HEADING_SIZE, weak_text(region.style()), "proportional");
  region.add_space(2.0f);
}

gui::Response text_button(gui::Region& region, gui::Id id, std::string_view text, bool selected) {
  const gui::Style& style = region.style();
  const gui::Galley galley = region.layout_no_wrap(text, style.font_of(gui::TextRole::Body));
  const gui::Response response =
      region.allocate_exact_size({galley.size.x, galley.size.y + 4.0f}, gui::Sense::click_only(), id);
  if (region.is_rect_visible(response.rect)) {
    const gui::Painter painter = region.painter();
    const gui::Color32 strong = strong_text(style);
    painter.galley(response.rect.min, galley, selected || response.hovered ? strong : weak_text(style));
    if (selected) {
      const float y = response.rect.max.y - 0.5f;
      painter.line_segment({response.rect.min.x, y}, {response.rect.max.x, y}, gui::Stroke{1.0f, strong});
    }
  }
  if (response.hovered) region.ctx().set_cursor_icon(gui::CursorIcon::PointingHand);
  return response;
}

gui::Response value_slider(gui::Region& region, gui::Id id, std::string_view label, float& value, float min, float max,
                           const std::function<std::string(float)>& value_text) {
  const gui::Response response =
      region.allocate_exact_size({region.available_width(), VALUE_SLIDER_HEIGHT}, gui::Sense::click_and_drag(), id);
  const float x0 = response.rect.min.x, y0 = response.rect.min.y;
  const float x1 = response.rect.max.x, y1 = response.rect.max.y;

  // Update before drawing, so the knob and the text show this frame's value. Like every drag,
  // the slider takes the pointer up to its release.
  if ((response.dragged || response.clicked || response.drag_stopped) && response.interact_pointer_pos) {
    const float t = std::clamp((response.interact_pointer_pos->x - x0) / (x1 - x0), 0.0f, 1.0f);
    const float v = min + (max - min) * t;
    if (v != value) value = v;
  }

  const gui::Style& style = region.style();
  const bool active = response.hovered || response.dragged;
  const float f = std::clamp((value - min) / (max - min), 0.0f, 1.0f);
  const float xk = x0 + (x1 - x0) * f;
  const float track_y = y1 - SLIDER_TRACK_INSET;
  const gui::Painter painter = region.painter();
  const gui::FontId font = gui::FontId::proportional(SLIDER_TEXT_SIZE);
  painter.text({x0, y0}, gui::Align2::left_top(), label, font, active ? strong_text(style) : weak_text(style));
  painter.text({x1, y0}, gui::Align2::right_top(), value_text(value), font, weak_text(style));
  painter.line_segment({x0, track_y}, {x1, track_y}, gui::Stroke{1.0f, line_color(style)});
  painter.line_segment({x0, track_y}, {xk, track_y}, gui::Stroke{1.0f, strong_text(style)});
  painter.circle_filled({xk, track_y}, active ? KNOB_RADIUS_ACTIVE : KNOB_RADIUS, strong_text(style));

  if (response.hovered) region.ctx().set_cursor_icon(gui::CursorIcon::ResizeHorizontal);
  return response;
}

std::string brush_size_text(float size) { return format_no_decimals(size, ""); }
std::string strength_text(float strength) { return format_no_decimals(strength * 100.0f, "%"); }

void start_new_sphere(AppState& state) {
  sculpt::SculptState fresh(sculpt::build_sphere_mesh());
  // Let go of the old history entry by entry before the state goes.
  sculpt::drop_history(state.sculpt.undo_stack);
  sculpt::drop_history(state.sculpt.redo_stack);
  state.sculpt = std::move(fresh);
  ClayBuffers buffers(state.device, state.sculpt.mesh);
  state.clay_buffers = std::move(buffers);
}

void top_bar(AppState& state, gui::Region& region) {
  const auto buttons = [&](gui::Region& right) {
    // Names the theme a click switches to.
    if (text_button(right, gui::Id::of("theme"),
                    ui_text(state.language, state.dark_theme ? TextId::Light : TextId::Dark), false)
            .clicked) {
      state.set_dark_theme(!state.dark_theme);
    }
    right.add_space(8.0f);
    for (Language language : {Language::French, Language::English, Language::Japanese}) {
      if (text_button(right, gui::Id::of("language").with(static_cast<std::uint64_t>(language)),
                      language_label(language), state.language == language)
              .clicked) {
        state.language = language;
      }
    }
  };
  const gui::Layout right_to_left = gui::Layout::right_to_left(gui::Align::Center);
  region.horizontal_centered([&](gui::Region& row) {
    // The buttons are laid out over the whole row, not after the title, so they keep their places
    // from the right end at any width; what passes the window's left edge is cut off there. The
    // title gets what they leave, and in a narrow window it is cut off there instead of running
    // under them.
    const gui::Rect whole = row.available_rect();
    gui::Rect room = whole;
    room.max.x -= row.measure(right_to_left, buttons).x + row.style().spacing.item_spacing.x;
    row.clipped(room, [&](gui::Region& left) { left.label("maquettery", TITLE_SIZE, std::nullopt, "proportional"); });
    row.with_layout_in(whole, right_to_left, buttons);
  });
}

void tools_panel(AppState& state, gui::Region& region) {
  auto text = [&](TextId id) { return ui_text(state.language, id); };

  section_heading(region, text(TextId::Tools));
  for (sculpt::Tool tool : {sculpt::Tool::Clay, sculpt::Tool::Smooth, sculpt::Tool::Move}) {
    if (text_button(region, gui::Id::of("tool").with(static_cast<std::uint64_t>(tool)), text(tool_text(tool)),
                    state.tool == tool)
            .clicked) {
      state.tool = tool;
    }
  }

  region.add_space(BLOCK_GAP);
  value_slider(region, gui::Id::of("brush size"), text(TextId::Size), state.brush_size, MIN_BRUSH_SIZE, MAX_BRUSH_SIZE,
               brush_size_text);
  value_slider(region, gui::Id::of("strength"), text(TextId::Strength),
               state.strengths[static_cast<std::size_t>(state.tool)], 0.0f, 1.0f, strength_text);

  region.add_space(BLOCK_GAP);
  if (text_button(region, gui::Id::of("symmetry"), text(TextId::Symmetry), state.symmetry).clicked) {
    state.symmetry = !state.symmetry;
  }

  region.add_space(BLOCK_GAP);
  section_heading(region, text(TextId::History));
  // Both enable states come from the stacks as they were before either button acts.
  const bool can_undo = !state.sculpt.undo_stack.empty();
  const bool can_redo = !state.sculpt.redo_stack.empty();
  // A click while a stroke is open (Space on a focused button) does nothing, as the shortcuts do:
  // the stroke records what it changes, and history moved under it would be lost.
  const bool history_free = !sculpt_drag_open(state);
  region.add_enabled_ui(can_undo, [&](gui::Region& r) {
    if (text_button(r, gui::Id::of("undo"), text(TextId::Undo), false).clicked && history_free) state.sculpt.undo();
  });
  region.add_enabled_ui(can_redo, [&](gui::Region& r) {
    if (text_button(r, gui::Id::of("redo"), text(TextId::Redo), false).clicked && history_free) state.sculpt.redo();
  });
  if (text_button(region, gui::Id::of("new sphere"), text(TextId::NewSphere), false).clicked && history_free) {
    start_new_sphere(state);
  }
  // The views of this frame cast their rays against what the buttons left (undo and redo keep
  // their own boxes; this catches whatever else left them stale).
  state.sculpt.refit_if_needed();

  // Bottom-up: the help text sits at the very bottom, the heading above the preset buttons.
  const auto navigation = [&](gui::Region& block) {
    const NavPreset shown = state.nav_preset;
    block.label(text(nav_help_text(shown)), HELP_TEXT_SIZE, weak_text(block.style()), "proportional");
    block.add_space(4.0f);
    for (NavPreset preset : {NavPreset::Maya, NavPreset::Blender, NavPreset::ZBrush}) {
      if (text_button(block, gui::Id::of("navigation preset").with(static_cast<std::uint64_t>(preset)),
                      nav_preset_label(preset), state.nav_preset == preset)
              .clicked) {
        state.nav_preset = preset;
      }
    }
    section_heading(block, text(TextId::Navigation));
  };
  // At the panel's bottom where it fits. In a shorter panel it follows the history block a block
  // gap below instead of rising over it, and what passes the panel's bottom is cut off.
  const gui::Layout bottom_up = gui::Layout::bottom_up(gui::Align::Min);
  gui::Rect room = region.available_rect();
  room.max.y = std::max(room.max.y, room.min.y + BLOCK_GAP + region.measure(bottom_up, navigation).y);
  region.with_layout_in(room, bottom_up, navigation);
}

void reference_panel(AppState& state, gui::Region& region) {
  section_heading(region, ui_text(state.language, TextId::ReferenceHeading));
  // Opening references is not there yet: the button stays disabled.
  region.disabled([&](gui::Region& r) {
    text_button(r, gui::Id::of("open reference"), ui_text(state.language, TextId::OpenReference), false);
  });
}

}  // namespace app
