// The program's look: the two palettes, the style installed for each theme, and
// the embedded fonts with the families built from them.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "platform/gui/context.h"
#include "platform/gui/fonts.h"
#include "platform/gui/style.h"

namespace app {

// 15 opaque colours per theme. apply_style reads them, and the GUI frame draws with
// entries 0 and 5 directly; entries 4 and 7..14 are kept for completeness and drawn
// by nothing.
using Palette = std::array<gui::Color32, 15>;

inline constexpr Palette LIGHT_PALETTE = {
    gui::Color32::rgb(247, 247, 247),  // 0 panel fill
    gui::Color32::rgb(255, 255, 255),  // 1 window fill, faint and extreme backgrounds
    gui::Color32::rgb(17, 17, 17),     // 2 text, strong strokes, links, selection stroke
    gui::Color32::rgb(102, 102, 102),  // 3 weak text, inactive foreground
    gui::Color32::rgb(171, 171, 171),  // 4
    gui::Color32::rgb(221, 221, 221),  // 5 lines: separators, window border, selection fill
    gui::Color32::rgb(187, 187, 187),  // 6 inactive border
    gui::Color32::rgb(233, 233, 233),  // 7
    gui::Color32::rgb(211, 211, 211),  // 8
    gui::Color32::rgb(185, 185, 185),  // 9
    gui::Color32::rgb(216, 216, 216),  // 10
    gui::Color32::rgb(238, 138, 42),   // 11 orange
    gui::Color32::rgb(217, 83, 79),    // 12 red
    gui::Color32::rgb(67, 160, 71),    // 13 green
    gui::Color32::rgb(63, 123, 217),   // 14 blue
};

inline constexpr Palette DARK_PALETTE = {
    gui::Color32::rgb(17, 17, 17),     // 0
    gui::Color32::rgb(23, 23, 23),     // 1
    gui::Color32::rgb(242, 242, 242),  // 2
    gui::Color32::rgb(163, 163, 163),  // 3
    gui::Color32::rgb(94, 94, 94),     // 4
    gui::Color32::rgb(44, 44, 44),     // 5
    gui::Color32::rgb(71, 71, 71),     // 6
    gui::Color32::rgb(27, 27, 27),     // 7
    gui::Color32::rgb(42, 42, 42),     // 8
    gui::Color32::rgb(60, 60, 60),     // 9
    gui::Color32::rgb(142, 142, 142),  // 10
    gui::Color32::rgb(238, 138, 42),   // 11
    gui::Color32::rgb(217, 83, 79),    // 12
    gui::Color32::rgb(67, 160, 71),    // 13
    gui::Color32::rgb(63, 123, 217),   // 14
};

// The palette of a theme.
constexpr const Palette& palette(bool dark) { return dark ? DARK_PALETTE : LIGHT_PALETTE; }

// The entries that the GUI frame also draws with directly: the panel fill (and the GUI pass's
// clear colour) and the frame lines.
inline constexpr std::size_t PANEL_FILL_ENTRY = 0;
inline constexpr std::size_t LINE_ENTRY = 5;

// The style the program uses for a theme: the toolkit's default with our text
// roles, spacing, animation time and flat visuals.
gui::Style build_style(bool dark);

// Installs build_style(dark) in both style slots and makes the theme preference
// explicit, so the system's theme never changes the look.
void apply_style(const gui::ContextHandle& gui, bool dark);

// The embedded Noto Sans JP bytes at one "wght" coordinate (300 or 400).
std::shared_ptr<const gui::FontData> embedded_font_data(float weight);

// Four entries ("barlow-light", "barlow-regular", "noto-jp-300", "noto-jp-400")
// and the families proportional, monospace and "light", from empty definitions.
gui::FontDefinitions build_font_definitions();

}  // namespace app
