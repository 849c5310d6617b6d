// SDL events into the core's input records: keys, mouse and pen samples, modifiers and wheels.
#include "native/src/translate.h"

#include "platform/gui/input.h"

#include <SDL.h>

#include <string>

namespace host {

namespace {

using app::InputEvent;
using app::PointerPhase;

// Built in place: moving a finished record into the list makes g++ 12 warn about the text
// alternative's string (a false alarm).
template <typename Alternative>
void add(std::vector<InputEvent>& out, Alternative alternative) {
  // emplace_back default-constructs the record at the end of `out`, then the variant is switched
  // to this alternative in place. Records therefore appear in the order the calls are made.
  out.emplace_back().value.template emplace<Alternative>(std::move(alternative));
}

// Returns `fallback` when the key is absent. `find` on the const map never inserts, so a pen with
// no entry reads as the fallback and stays absent.
template <typename Map, typename Value>
Value lookup_or(const Map& map, uint32_t key, Value fallback) {
  const auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

// SDL's buttons: 1 left, 2 middle, 3 right.
uint8_t map_mouse_button(uint8_t sdl_button) {
  // Reorders SDL's numbering so right comes second: 1 gives 0, 3 gives 1, 2 gives 2. Any other
  // button number gives NO_BUTTON.
  switch (sdl_button) {
    case 1: return 0;
    case 3: return 1;
    case 2: return 2;
    default: return app::NO_BUTTON;
  }
}

InputEvent mouse_sample(glm::vec2 pos, float pressure, PointerPhase phase, uint8_t button) {
  app::PointerSample sample;
  // Every mouse sample uses id 0. Pen ids always have bit 32 set, so they can never collide with
  // it.
  sample.pointer_id = 0;
  sample.pos = pos;
  sample.pressure = pressure;
  sample.phase = phase;
  sample.button = button;
  sample.device = app::PointerDevice::Mouse;
  sample.eraser = false;
  return InputEvent{InputEvent::Pointer{sample}};
}

// A Modifiers record is emitted only when the mask differs from the last one seen. It comes before
// the key record, so the core has the new modifiers by the time it handles the key. For example,
// pressing left Ctrl sets mask bit 0x0040, so ctrl turns true and the output is a Modifiers record
// followed by a Key record.
void translate_key(const SdlEvent& event, std::vector<InputEvent>& out, app::KeyModifiers& last_modifiers) {
  const app::KeyModifiers modifiers = modifiers_from_mask(event.key.mod);
  if (modifiers != last_modifiers) {
    add(out, InputEvent::Modifiers{modifiers});
    last_modifiers = modifiers;
  }
  // This return comes after the modifier update, so a key SDL cannot identify still reports a
  // modifier change.
  if (event.key.key == SDLK_UNKNOWN) return;
  // SDL names only the keys it knows; an empty name means the code is none of them.
  const std::string sdl_name = SDL_GetKeyName(event.key.key);
  if (sdl_name.empty()) return;
  // Names that the GUI toolkit does not know give nullopt, and the key is dropped.
  const std::optional<gui::Key> key = gui::key_from_name(gui_key_name(sdl_name));
  if (!key) return;
  // Down or up comes from the event type. SDL's repeat flag is passed on unchanged.
  add(out, InputEvent::Key{static_cast<uint8_t>(*key), event.type == SdlEventType::KeyDown, event.key.repeat});
}

}  // namespace

InputEvent pen_sample(const PenStates& pens, uint32_t pen, PointerPhase phase, glm::vec2 pos, uint8_t button) {
  app::PointerSample sample;
  // Pen 5 gives id 0x100000005. Each pen has its own id, and none can equal the mouse's 0.
  sample.pointer_id = (uint64_t{1} << 32) | pen;
  sample.pos = pos;
  // Pressure and eraser come from the stored pen state, not from the event itself.
  sample.pressure = lookup_or(pens.pressure, pen, 0.0f);
  sample.phase = phase;
  sample.button = button;
  sample.device = app::PointerDevice::Pen;
  sample.eraser = lookup_or(pens.eraser, pen, false);
  return InputEvent{InputEvent::Pointer{sample}};
}

app::KeyModifiers modifiers_from_mask(uint16_t mask) {
  app::KeyModifiers m;
  // Each mask covers both the left and right key. Mask 0x0001 (one shift key) & 0x0003 is nonzero,
  // so shift is true.
  m.alt = (mask & MOD_ALT) != 0;
  m.ctrl = (mask & MOD_CTRL) != 0;
  m.shift = (mask & MOD_SHIFT) != 0;
  m.command = m.ctrl;
  return m;
}

std::string_view gui_key_name(std::string_view sdl_name) {
  if (sdl_name == "Up") return "ArrowUp";
  if (sdl_name == "Down") return "ArrowDown";
  if (sdl_name == "Left") return "ArrowLeft";
  if (sdl_name == "Right") return "ArrowRight";
  if (sdl_name == "Return") return "Enter";
  // Any other name is passed through as the caller's own view, so the caller's string must outlive
  // the result.
  return sdl_name;
}

// Window coordinates are multiplied by this. Density 2 and scale 2 give 1; density 2 and scale 1
// give 2.
float position_factor(float pixel_density, float display_scale) { return pixel_density / display_scale; }

std::vector<InputEvent> translate_event(const SdlEvent& event, float k, PenStates& pens,
                                        app::KeyModifiers& last_modifiers) {
  std::vector<InputEvent> out;
  const auto at = [k](float x, float y) { return glm::vec2(x * k, y * k); };
  switch (event.type) {
    // An expose is reported as gaining focus, the same as a real focus gain.
    case SdlEventType::WindowExposed:
    case SdlEventType::WindowFocusGained: add(out, InputEvent::Focus{true}); break;
    case SdlEventType::WindowFocusLost: add(out, InputEvent::Focus{false}); break;
    case SdlEventType::WindowMouseLeave: add(out, InputEvent::PointerLeft{}); break;
    case SdlEventType::KeyDown:
    case SdlEventType::KeyUp: translate_key(event, out, last_modifiers); break;
    case SdlEventType::TextInput: add(out, InputEvent::Text{event.text.text}); break;
    case SdlEventType::MouseMotion: {
      // Bit 0 of SDL's button state is the left button. A motion with it held carries pressure 1,
      // otherwise 0.
      const float pressure = (event.motion.state & 1u) != 0 ? 1.0f : 0.0f;
      out.push_back(mouse_sample(at(event.motion.x, event.motion.y), pressure, PointerPhase::Move, app::NO_BUTTON));
      break;
    }
    case SdlEventType::MouseButtonDown:
    case SdlEventType::MouseButtonUp: {
      const bool down = event.type == SdlEventType::MouseButtonDown;
      out.push_back(mouse_sample(at(event.button.x, event.button.y), down ? 1.0f : 0.0f,
                                 down ? PointerPhase::Down : PointerPhase::Up, map_mouse_button(event.button.button)));
      break;
    }
    case SdlEventType::MouseWheel: {
      // Wheel amounts are lines, not positions: no factor.
      const float sign = event.wheel.direction == WHEEL_FLIPPED ? -1.0f : 1.0f;
      add(out, InputEvent::Wheel{WHEEL_UNIT_LINES, {event.wheel.x * sign, event.wheel.y * sign}});
      break;
    }
    case SdlEventType::PenDown: {
      const SdlPenTouchEvent& e = event.ptouch;
      pens.eraser[e.which] = e.eraser;  // the down sample already carries it
      out.push_back(pen_sample(pens, e.which, PointerPhase::Down, at(e.x, e.y), 0));
      break;
    }
    case SdlEventType::PenUp: {
      const SdlPenTouchEvent& e = event.ptouch;
      out.push_back(pen_sample(pens, e.which, PointerPhase::Up, at(e.x, e.y), 0));
      pens.pressure[e.which] = 0.0f;  // after the sample: the lift still has the last pressure
      break;
    }
    case SdlEventType::PenMotion: {
      const SdlPenMotionEvent& e = event.pmotion;
      // Motion reuses the pressure stored by the last PenAxis event, or 0 after a lift.
      out.push_back(pen_sample(pens, e.which, PointerPhase::Move, at(e.x, e.y), app::NO_BUTTON));
      break;
    }
    case SdlEventType::PenAxis: {
      const SdlPenAxisEvent& e = event.paxis;
      // Axes other than pressure give no record and change no state.
      if (e.axis != PEN_AXIS_PRESSURE) break;
      // The pressure is stored before the sample is built, so this Move record already carries the
      // new value.
      pens.pressure[e.which] = e.value;
      out.push_back(pen_sample(pens, e.which, PointerPhase::Move, at(e.x, e.y), app::NO_BUTTON));
      break;
    }
    // These types, and any other, fall through with an empty list.
    case SdlEventType::Quit:
    case SdlEventType::WindowPixelSizeChanged:
    case SdlEventType::Other: break;
  }
  return out;
}

std::vector<InputEvent> translate_sdl_event(const SdlEvent& event, SDL_Window* window, PenStates& pens,
                                            app::KeyModifiers& last_modifiers) {
  // The factor is read for each event, so a change in density or scale applies from the next event
  // on.
  const float k = position_factor(window_pixel_density(window), window_display_scale(window));
  return translate_event(event, k, pens, last_modifiers);
}

}  // namespace host
