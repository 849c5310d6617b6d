// What one frame tells the host.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gui/types.h"
#include "platform/webgpu/webgpu.h"

namespace app {

// Redraw delays at or above this many seconds mean "no deadline".
inline constexpr double MAX_REDRAW_DELAY_S = 1'000'000.0;

struct FrameOutput {
  std::optional<double> redraw_after;  // seconds; absent: wait for input
  gui::CursorIcon cursor_icon = gui::CursorIcon::Default;
};

// When the next frame is wanted, from whether a view target was recreated in this frame and the
// GUI's delay for the main window (absent when the GUI output has none).
struct RedrawDecision {
  std::optional<double> redraw_after;  // 0 <= value < MAX_REDRAW_DELAY_S when present
  bool redraw_now = false;             // the frame sets AppState::redraw_requested again
};
RedrawDecision decide_redraw(bool recreated, std::optional<double> gui_delay_s);

// The GUI's screen in points for a surface of width x height pixels (divided in 32-bit floats).
gui::Rect screen_rect_points(std::uint32_t width, std::uint32_t height, float pixels_per_point);

// The GUI pass clears to the theme's panel fill (theme.h), its bytes taken as they are on the
// non-sRGB surface.
WGPUColor gui_clear_color(bool dark_theme);

}  // namespace app
