// Releases the window never saw, found from the pointer's real state.
#include "native/src/held_buttons.h"

namespace host {

namespace {

bool is_pointer_event(SdlEventType type) {
  return type == SdlEventType::MouseMotion || type == SdlEventType::MouseButtonDown ||
         type == SdlEventType::MouseButtonUp || type == SdlEventType::MouseWheel;
}

}  // namespace

HeldButtons::Passed HeldButtons::pass(const SdlEvent& event, const std::function<uint32_t()>& pointer_buttons) {
  Passed out;
  if (unsure_ && (is_pointer_event(event.type) || event.type == SdlEventType::WindowFocusGained)) {
    // A release being handed in is this button's own: the pointer's state, which is now's,
    // already shows it up. One still queued behind reads as SDL's copy of ours, below.
    const uint32_t own = event.type == SdlEventType::MouseButtonUp ? button_mask(event.button.button) : 0u;
    const uint32_t gone = held_ & CHECKED_BUTTONS & ~own & ~pointer_buttons();
    for (uint8_t button = 1; button <= 3; ++button) {
      if ((gone & button_mask(button)) == 0) continue;
      SdlEvent release;
      release.type = SdlEventType::MouseButtonUp;
      release.button = {button, x_, y_};
      out.events.push_back(release);
    }
    held_ &= ~gone;
    out.released = gone;
    if ((held_ & CHECKED_BUTTONS) == 0) unsure_ = false;
  }

  SdlEvent passed = event;
  switch (event.type) {
    case SdlEventType::WindowFocusLost:
      if ((held_ & CHECKED_BUTTONS) != 0) unsure_ = true;
      break;
    case SdlEventType::MouseMotion:
      x_ = event.motion.x;
      y_ = event.motion.y;
      passed.motion.state &= held_;
      break;
    case SdlEventType::MouseButtonDown:
      x_ = event.button.x;
      y_ = event.button.y;
      held_ |= button_mask(event.button.button);
      echoes_ &= ~button_mask(event.button.button);
      break;
    case SdlEventType::MouseButtonUp: {
      x_ = event.button.x;
      y_ = event.button.y;
      const uint32_t mask = button_mask(event.button.button);
      if ((echoes_ & mask) != 0 && (held_ & mask) == 0) {
        echoes_ &= ~mask;
        return out;  // handed on already, when it was found
      }
      held_ &= ~mask;
      break;
    }
    default: break;
  }
  out.events.push_back(passed);
  return out;
}

}  // namespace host
