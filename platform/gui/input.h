// Input events, the per-frame input record and logical keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/gui/types.h"

namespace gui {

struct Modifiers {
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  bool mac_cmd = false;  // the Mac command key; never set on other systems
  bool command = false;  // the shortcut modifier: Ctrl, or the Mac command key

  static constexpr Modifiers none() { return {}; }
  static constexpr Modifiers ctrl_only() { return {false, true, false, false, true}; }
  static constexpr Modifiers ctrl_shift() { return {false, true, true, false, true}; }
  static constexpr Modifiers shift_only() { return {false, false, true, false, false}; }

  // Whether the modifiers of an event fit a shortcut pattern: the command
  // modifier must be as the pattern says, Shift must be held when the pattern
  // names it and is ignored otherwise, Alt is ignored.
  bool matches_logically(const Modifiers& pattern) const;

  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// Logical keys (the character or function of a key, not its place).
// Laid out as a table.
// clang-format off
enum class Key : uint8_t {
  ArrowDown, ArrowLeft, ArrowRight, ArrowUp,
  Escape, Tab, Backspace, Enter, Space, Insert, Delete, Home, End, PageUp, PageDown,
  Copy, Cut, Paste,
  Colon, Comma, Backslash, Slash, Pipe, Questionmark, OpenBracket, CloseBracket, Backtick,
  Minus, Period, Plus, Equals, Semicolon, Quote,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20,
  Count_,
};
// clang-format on

// The logical key of a name: "A" (or "a"), "0", "F2", "ArrowUp", "Enter",
// "Escape", "Space", "[", "]", "PageUp", ... Nothing for unknown names.
std::optional<Key> key_from_name(std::string_view name);
// The canonical name: symbols for punctuation ("[", "-"), words for the rest.
std::string_view key_name(Key key);

enum class PointerButton : uint8_t { Primary = 0, Secondary = 1, Middle = 2, Extra1 = 3, Extra2 = 4 };
inline constexpr int POINTER_BUTTON_COUNT = 5;

enum class MouseWheelUnit : uint8_t { Point = 0, Line = 1, Page = 2 };
enum class TouchPhase : uint8_t { Start = 0, Move = 1, End = 2, Cancel = 3 };

// Points per wheel line.
inline constexpr float SCROLL_POINTS_PER_LINE = 40.0f;

namespace event {
struct PointerMoved {
  Vec2 pos;
};
struct PointerButton {
  Vec2 pos;
  gui::PointerButton button = gui::PointerButton::Primary;
  bool pressed = false;
  Modifiers modifiers;
};
struct PointerGone {};
struct MouseWheel {
  MouseWheelUnit unit = MouseWheelUnit::Line;
  Vec2 delta;
  TouchPhase phase = TouchPhase::Move;
  Modifiers modifiers;
};
struct Key {
  gui::Key key = gui::Key::Space;
  std::optional<gui::Key> physical_key;
  bool pressed = false;
  bool repeat = false;
  Modifiers modifiers;
};
struct Text {
  std::string text;
};
struct ModifiersChanged {
  Modifiers modifiers;
};
struct WindowFocused {
  bool focused = true;
};
}  // namespace event

using Event = std::variant<event::PointerMoved, event::PointerButton, event::PointerGone, event::MouseWheel, event::Key,
                           event::Text, event::ModifiersChanged, event::WindowFocused>;

// Everything a frame is told about the outside world.
struct RawInput {
  Rect screen_rect{{0, 0}, {800, 600}};  // points
  double time = 0;                       // seconds
  std::vector<Event> events;
  bool focused = true;
  float native_pixels_per_point = 1;
};

}  // namespace gui
