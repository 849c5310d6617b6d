// Queueing the host's input records and turning them into the toolkit's events.
#include "core/src/input.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "core/src/app_state.h"
#include "platform/gui/input.h"

namespace app {

std::string_view phase_name(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Down: return "Down";
    case PointerPhase::Move: return "Move";
    case PointerPhase::Up: return "Up";
    case PointerPhase::Cancel: return "Cancel";
  }
  return "?";
}

namespace {

gui::Modifiers to_gui(const KeyModifiers& m) {
  gui::Modifiers out;
  out.alt = m.alt;
  out.ctrl = m.ctrl;
  out.shift = m.shift;
  out.mac_cmd = false;
  out.command = m.command;
  return out;
}

gui::Vec2 to_gui(glm::vec2 p) { return {p.x, p.y}; }

// The GUI events of one pointer sample, by its phase.
void queue_sample_events(std::vector<gui::Event>& gui_events, const PointerSample& s, const gui::Modifiers& mods) {
  if (s.phase == PointerPhase::Cancel) {
    gui_events.emplace_back(gui::event::PointerGone{});
    return;
  }
  gui_events.emplace_back(gui::event::PointerMoved{to_gui(s.pos)});
  // Codes the toolkit has no button for (NO_BUTTON among them) only move the pointer.
  if ((s.phase == PointerPhase::Down || s.phase == PointerPhase::Up) && s.button != NO_BUTTON &&
      s.button < gui::POINTER_BUTTON_COUNT) {
    gui::event::PointerButton b;
    b.pos = to_gui(s.pos);
    b.button = static_cast<gui::PointerButton>(s.button);
    b.pressed = s.phase == PointerPhase::Down;
    b.modifiers = mods;
    gui_events.emplace_back(b);
  }
}

}  // namespace

void AppState::push_input_event(InputEvent event) {
  const gui::Modifiers mods = to_gui(modifiers);
  std::visit(
      [&](auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, InputEvent::Pointer>) {
          const PointerSample& s = e.sample;
          // The view code reads the sample before any GUI event exists for it.
          last_sample = s;
          frame_samples.push_back(s);
          queue_sample_events(gui_events, s, mods);
          // Counted after its events: the sample belongs to the run that applies all of them.
          // Samples put into or taken out of the list by other means have their records
          // dropped or count as applied.
          frame_sample_event_ends.resize(frame_samples.size() - 1, 0);
          frame_sample_event_ends.push_back(gui_events_handed + gui_events.size());
        } else if constexpr (std::is_same_v<E, InputEvent::PointerLeft>) {
          gui_events.emplace_back(gui::event::PointerGone{});
        } else if constexpr (std::is_same_v<E, InputEvent::Wheel>) {
          gui::event::MouseWheel w;
          w.unit = static_cast<gui::MouseWheelUnit>(e.unit);
          w.delta = to_gui(e.delta);
          w.phase = gui::TouchPhase::Move;  // "in progress": wheels have no gesture start or end
          w.modifiers = mods;
          gui_events.emplace_back(w);
        } else if constexpr (std::is_same_v<E, InputEvent::Key>) {
          // Every auto-repeat of a held F2 flips again; releases change nothing.
          if (e.key == static_cast<std::uint8_t>(gui::Key::F2) && e.pressed) pointer_overlay = !pointer_overlay;
          // The toolkit indexes its held-key table by the code, so a code beyond its keys is not queued.
          if (e.key < static_cast<std::uint8_t>(gui::Key::Count_)) {
            gui::event::Key k;
            k.key = static_cast<gui::Key>(e.key);
            k.physical_key = std::nullopt;
            k.pressed = e.pressed;
            k.repeat = e.repeat;
            k.modifiers = mods;
            gui_events.emplace_back(k);
          }
        } else if constexpr (std::is_same_v<E, InputEvent::Text>) {
          gui_events.emplace_back(gui::event::Text{std::move(e.text)});
        } else if constexpr (std::is_same_v<E, InputEvent::Modifiers>) {
          modifiers = e.modifiers;
          gui_events.emplace_back(gui::event::ModifiersChanged{to_gui(e.modifiers)});
        } else if constexpr (std::is_same_v<E, InputEvent::Focus>) {
          window_focused = e.focused;
          gui_events.emplace_back(gui::event::WindowFocused{e.focused});
        }
      },
      event.value);
  redraw_requested = true;
}

}  // namespace app
