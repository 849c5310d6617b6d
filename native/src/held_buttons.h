// The mouse buttons the core has been handed presses for, checked against the pointer's real
// state once the window has lost the focus with one held: a release over another window reaches
// neither SDL2 nor us, and the drag would go on with no button held.
#pragma once

#include "native/src/sdl_events.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace host {

// SDL's button masks, bit 0 the left button.
inline uint32_t button_mask(uint8_t sdl_button) { return sdl_button == 0 ? 0u : 1u << (sdl_button - 1); }

// The buttons the pointer's state reports on X11: left, middle and right.
inline constexpr uint32_t CHECKED_BUTTONS = 0x7;

class HeldButtons {
 public:
  struct Passed {
    std::vector<SdlEvent> events;  // to hand on, in this order
    uint32_t released = 0;         // buttons found up that SDL itself still takes as held
  };

  // What to hand on for `event`. After the focus went with a button held, every pointer event
  // (motion, button, wheel) and the focus's return first compare the buttons held with
  // `pointer_buttons()`, the pointer's real state: each button found up gets its release at
  // the pointer's last place in the window, ahead of the event. SDL's own copy of a release
  // told to it (`expect_release_echo`) is not handed on, and a motion reports only the
  // buttons held.
  Passed pass(const SdlEvent& event, const std::function<uint32_t()>& pointer_buttons);

  // SDL has been handed a release of these buttons, and will send it back.
  void expect_release_echo(uint32_t buttons) { echoes_ |= buttons; }

  uint32_t held() const { return held_; }

 private:
  uint32_t held_ = 0;
  uint32_t echoes_ = 0;
  bool unsure_ = false;  // the focus was lost with a checked button held
  float x_ = 0, y_ = 0;  // the pointer's last place in the window
};

}  // namespace host
