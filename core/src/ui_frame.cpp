// The per-frame GUI: shortcuts, panel frames, the central area with its two views, and
// the pointer overlay.
#include "core/src/ui_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/src/app_state.h"
#include "core/src/input.h"
#include "core/src/panels.h"
#include "core/src/text.h"
#include "core/src/theme.h"
#include "core/src/view_input.h"

namespace app {

namespace {

constexpr float CAPTION_SIZE = 12.0f;
constexpr float PLACEHOLDER_SIZE = 16.0f;
constexpr float OVERLAY_SIZE = 12.0f;
constexpr float CAPTION_INSET_X = 14.0f;
constexpr float CAPTION_INSET_Y = 12.0f;
constexpr float BRUSH_DOT_RADIUS = 1.5f;

// Undo, redo and the bracket keys. A run holds at most one key press, so each press (or repeat)
// fires once.
void handle_shortcuts(AppState& state, gui::InputState& input) {
  using gui::Key;
  using gui::Modifiers;
  // Ctrl+Shift+Z first, so it is never taken for Ctrl+Z.
  bool redo = input.consume_key(Modifiers::ctrl_shift(), Key::Z);
  if (!redo) redo = input.consume_key(Modifiers::ctrl_only(), Key::Y);
  const bool undo = input.consume_key(Modifiers::ctrl_only(), Key::Z);
  const bool shrink = input.consume_key(Modifiers::none(), Key::OpenBracket);
  const bool grow = input.consume_key(Modifiers::none(), Key::CloseBracket);

  // An open stroke or move drag records what it changes, and history moved under it would be
  // lost for good: while one is open, undo and redo presses are used up without acting.
  if (!sculpt_drag_open(state)) {
    // A redo request wins, even when there is nothing to redo.
    if (redo) {
      state.sculpt.redo();
    } else if (undo) {
      state.sculpt.undo();
    }
  }
  if (shrink) state.brush_size = std::max(state.brush_size / BRUSH_SIZE_STEP, MIN_BRUSH_SIZE);
  if (grow) state.brush_size = std::min(state.brush_size * BRUSH_SIZE_STEP, MAX_BRUSH_SIZE);
}

gui::Frame panel_frame(const gui::Margin& margin, bool dark) {
  gui::Frame frame = gui::Frame::none();
  frame.inner_margin = margin;
  frame.fill = palette(dark)[PANEL_FILL_ENTRY];
  return frame;
}

void central_area(AppState& state, gui::Context& gui, gui::Region& region) {
  const gui::Rect area = region.max_rect();
  const float x0 = area.min.x, y0 = area.min.y, x1 = area.max.x, y1 = area.max.y;
  const float w = x1 - x0;
  const float split_x = x0 + std::round(state.split_ratio * w);

  // The divider: registered before the views so it is first in line where they overlap.
  const gui::Rect handle{{split_x - DIVIDER_HALF_WIDTH, y0}, {split_x + DIVIDER_HALF_WIDTH, y1}};
  const gui::Response divider = region.interact(handle, region.id().with("view divider"), gui::Sense::drag_only());
  // Like every drag, the divider takes the pointer's movement up to its release.
  if ((divider.dragged || divider.drag_stopped) && divider.interact_pointer_pos) {
    const float ratio = (divider.interact_pointer_pos->x - x0) / w;
    // Without width there is no ratio to take (0 / 0); keep the old one.
    if (!std::isnan(ratio)) state.split_ratio = std::clamp(ratio, MIN_SPLIT_RATIO, MAX_SPLIT_RATIO);
  }
  if (divider.hovered || divider.dragged) gui.set_cursor_icon(gui::CursorIcon::ResizeHorizontal);

  const gui::Rect view0{{x0, y0}, {split_x, y1}};
  const gui::Rect view1{{split_x + 1.0f, y0}, {x1, y1}};
  state.view_rects[0] = view0;
  state.view_rects[1] = view1;

  handle_view_input(state, region, view0, 0);
  handle_view_input(state, region, view1, 1);

  const gui::Painter painter = region.painter();
  for (std::size_t i = 0; i < 2; ++i) {
    if (const auto& texture = state.view_targets[i].gui_texture) {
      painter.image(*texture, state.view_rects[i], {{0, 0}, {1, 1}}, gui::Color32::white());
    }
  }

  // Read again: a theme picked in this frame's top bar already shows here.
  const gui::Stroke line{1.0f, palette(state.dark_theme)[LINE_ENTRY]};
  painter.line_segment({x0, y0 + 0.5f}, {x1, y0 + 0.5f}, line);
  painter.line_segment({split_x + 0.5f, y0}, {split_x + 0.5f, y1}, line);

  const Language language = state.language;
  const gui::FontId caption_font = gui::FontId::proportional(CAPTION_SIZE);
  painter.text({x0 + CAPTION_INSET_X, y0 + CAPTION_INSET_Y}, gui::Align2::left_top(),
               ui_text(language, TextId::SculptCaption), caption_font, CAPTION_COLOR);
  painter.text({split_x + 1.0f + CAPTION_INSET_X, y0 + CAPTION_INSET_Y}, gui::Align2::left_top(),
               ui_text(language, TextId::ReferenceCaption), caption_font, CAPTION_COLOR);

  painter.with_clip_rect(view1).text({(split_x + 1.0f + x1) / 2.0f, (y0 + y1) / 2.0f}, gui::Align2::center_center(),
                                     ui_text(language, TextId::ReferencePlaceholder),
                                     gui::FontId{PLACEHOLDER_SIZE, "light"}, CAPTION_COLOR);

  const std::optional<gui::Vec2> pointer = gui.input().latest_pos();
  if (pointer && view0.contains(*pointer) && state.view_drags[0].mode != DragMode::Navigate) {
    const gui::Painter brush = painter.with_clip_rect(view0);
    brush.circle_stroke(*pointer, state.brush_size, gui::Stroke{1.0f, BRUSH_CURSOR_COLOR});
    brush.circle_filled(*pointer, BRUSH_DOT_RADIUS, BRUSH_CURSOR_COLOR);
  }

  if (state.pointer_overlay) {
    const std::string text = pointer_overlay_text(state.last_sample ? &*state.last_sample : nullptr);
    painter.text({x0 + CAPTION_INSET_X, y1 - CAPTION_INSET_Y}, gui::Align2::left_bottom(), text,
                 gui::FontId::proportional(OVERLAY_SIZE), OVERLAY_COLOR);
  }
}

}  // namespace

std::string pointer_overlay_text(const PointerSample* sample) {
  if (!sample) return "no pointer yet";
  std::string_view device = "mouse";
  switch (sample->device) {
    case PointerDevice::Mouse: device = "mouse"; break;
    case PointerDevice::Pen: device = sample->eraser ? "pen (eraser)" : "pen"; break;
    case PointerDevice::Touch: device = "touch"; break;
  }
  char pressure[32];
  std::snprintf(pressure, sizeof pressure, "%.3f", static_cast<double>(sample->pressure));
  std::string text(device);
  text += "  pressure ";
  text += pressure;
  text += "  ";
  text += phase_name(sample->phase);
  return text;
}

void ui_frame(AppState& state, gui::Context& gui) {
  // The panels are filled in the theme this frame started with.
  const bool dark = state.dark_theme;
  handle_shortcuts(state, gui.input());
  // Undo and redo above keep their own boxes; anything else stale is refitted before any view casts a ray.
  state.sculpt.refit_if_needed();

  gui::PanelOptions top;
  top.frame = panel_frame(TOP_BAR_MARGIN, dark);
  top.show_separator_line = true;
  top.min_height = TOP_BAR_MIN_HEIGHT;
  gui.top_panel(gui::Id::of("top bar"), top, [&](gui::Region& r) { top_bar(state, r); });

  gui::PanelOptions side;
  side.frame = panel_frame(SIDE_PANEL_MARGIN, dark);
  side.show_separator_line = true;
  side.exact_width = SIDE_PANEL_WIDTH;
  gui.side_panel(gui::PanelSide::Left, gui::Id::of("tools panel"), side,
                 [&](gui::Region& r) { tools_panel(state, r); });
  gui.side_panel(gui::PanelSide::Right, gui::Id::of("reference panel"), side,
                 [&](gui::Region& r) { reference_panel(state, r); });

  gui.central_panel(gui::Frame::none(), [&](gui::Region& r) { central_area(state, gui, r); });
}

}  // namespace app
