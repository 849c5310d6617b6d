// The per-frame GUI function: shortcuts, panels, the two views and what is painted over them.
#pragma once

#include <string>

#include "platform/gui/context.h"

namespace app {

struct AppState;
struct PointerSample;

// The panel fill and the frame lines come from the theme's palette (theme.h); these colours are
// the same in both themes (premultiplied).
inline constexpr gui::Color32 CAPTION_COLOR = gui::Color32::rgb(138, 138, 138);
inline constexpr gui::Color32 BRUSH_CURSOR_COLOR{145, 145, 145, 153};
inline constexpr gui::Color32 OVERLAY_COLOR = gui::Color32::rgb(242, 242, 242);

// Panel geometry in points.
inline constexpr float SIDE_PANEL_WIDTH = 196.0f;  // margins included
inline constexpr gui::Margin TOP_BAR_MARGIN{20, 20, 12, 12};
inline constexpr gui::Margin SIDE_PANEL_MARGIN{20, 16, 14, 16};
inline constexpr float TOP_BAR_MIN_HEIGHT = 20.0f;
// Half the width of the divider's grab area on each side of the split.
inline constexpr float DIVIDER_HALF_WIDTH = 4.0f;
inline constexpr float MIN_SPLIT_RATIO = 0.2f;
inline constexpr float MAX_SPLIT_RATIO = 0.8f;

// Brush size limits of the bracket shortcuts and the size slider, and the shortcut's step.
inline constexpr float MIN_BRUSH_SIZE = 4.0f;
inline constexpr float MAX_BRUSH_SIZE = 400.0f;
inline constexpr float BRUSH_SIZE_STEP = 1.2f;

// The pointer overlay's line: "no pointer yet" without a sample, else e.g.
// "mouse  pressure 1.000  Down".
std::string pointer_overlay_text(const PointerSample* sample);

void ui_frame(AppState& state, gui::Context& gui);

}  // namespace app
