// Turning SDL events into the core's input records.
#pragma once

#include "core/src/input.h"
#include "native/src/sdl_events.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

// Bits of SDL's key modifier mask (left and right key of each kind).
inline constexpr uint16_t MOD_ALT = 0x0300;
inline constexpr uint16_t MOD_CTRL = 0x00C0;
inline constexpr uint16_t MOD_SHIFT = 0x0003;

// The unit code for lines in `InputEvent::Wheel`.
inline constexpr uint8_t WHEEL_UNIT_LINES = 1;

// Per pen, keyed by SDL's pen id. A pen without an entry reads as pressure 0 and no eraser.
struct PenStates {
  std::unordered_map<uint32_t, float> pressure;  // last pressure value; 0 once lifted
  std::unordered_map<uint32_t, bool> eraser;     // eraser flag of the last pen-down
};

// A pen's pointer sample from what is stored for it; changes nothing.
app::InputEvent pen_sample(const PenStates& pens, uint32_t pen, app::PointerPhase phase, glm::vec2 pos, uint8_t button);

// The modifiers a key event's mask stands for; command follows ctrl.
app::KeyModifiers modifiers_from_mask(uint16_t mask);

// SDL's key name as the GUI toolkit spells it: the arrows and Return are renamed.
std::string_view gui_key_name(std::string_view sdl_name);

// SDL window coordinates to GUI points: pixel density over display scale.
float position_factor(float pixel_density, float display_scale);

// The input records one event stands for, in the order they are to be handed over (at most two).
// `k` is the position factor. Quit and pixel-size changes are the loop's own business and give
// nothing here.
std::vector<app::InputEvent> translate_event(const SdlEvent& event, float k, PenStates& pens,
                                             app::KeyModifiers& last_modifiers);

// The same, with the position factor read afresh from the window.
std::vector<app::InputEvent> translate_sdl_event(const SdlEvent& event, SDL_Window* window, PenStates& pens,
                                                 app::KeyModifiers& last_modifiers);

}  // namespace host
