// The top bar, the tools panel, the reference panel and the widgets they are built from.
#pragma once

#include <string_view>

#include "platform/gui/context.h"

namespace app {

struct AppState;

void top_bar(AppState& state, gui::Region& region);
void tools_panel(AppState& state, gui::Region& region);
void reference_panel(AppState& state, gui::Region& region);

// Small weak-coloured heading with space around it.
void section_heading(gui::Region& region, std::string_view text);
// Frameless text button; selected buttons are underlined.
gui::Response text_button(gui::Region& region, std::string_view text, bool selected);

// "new sphere": a fresh sculpt state and mesh buffers; nothing else changes.
void start_new_sphere(AppState& state);

}  // namespace app
