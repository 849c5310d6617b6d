// What one frame tells the host.
#pragma once

#include <optional>

#include "platform/gui/types.h"

namespace app {

// Redraw delays at or above this many seconds mean "no deadline".
inline constexpr double MAX_REDRAW_DELAY_S = 1'000'000.0;

struct FrameOutput {
  std::optional<double> redraw_after;  // seconds; absent: wait for input
  gui::CursorIcon cursor_icon = gui::CursorIcon::Default;
};

}  // namespace app
