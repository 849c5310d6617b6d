// The per-frame GUI function: shortcuts, panels, the two views and what is painted over them.
#pragma once

#include "platform/gui/context.h"

namespace app {

struct AppState;

void ui_frame(AppState& state, gui::Context& gui);

}  // namespace app
