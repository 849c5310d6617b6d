// The top bar, the tools panel, the reference panel and the widgets they are built from.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/context.h"

namespace app {

struct AppState;

void top_bar(AppState& state, gui::Region& region);
void tools_panel(AppState& state, gui::Region& region);
void reference_panel(AppState& state, gui::Region& region);

// Small weak-coloured heading with space around it.
void section_heading(gui::Region& region, std::string_view text);
// Frameless text button; selected buttons are underlined. `id` names the button itself, the same
// in every run of the ui (see gui::Region::allocate_exact_size).
gui::Response text_button(gui::Region& region, gui::Id id, std::string_view text, bool selected);

// Height of a value slider in points; it always takes the whole available width.
inline constexpr float VALUE_SLIDER_HEIGHT = 34.0f;
// Drawn by hand: label left, value text right, a 1-point track with a knob near the bottom.
// A click or drag sets value := min + (max - min) * t, t being the pointer's place along the
// slider (0..1); the knob sits at the clamped fraction of the value. `value_text` formats the
// value after the update.
gui::Response value_slider(gui::Region& region, gui::Id id, std::string_view label, float& value, float min, float max,
                           const std::function<std::string(float)>& value_text);

// The texts of the two sliders: brush size without decimals ("48"), strength in percent ("50%").
std::string brush_size_text(float size);
std::string strength_text(float strength);

// "new sphere": a fresh sculpt state and mesh buffers; nothing else changes.
void start_new_sphere(AppState& state);

}  // namespace app
