// Input records that the desktop host hands to the application core.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <glm/vec2.hpp>

namespace app {

// `PointerSample::button` of a sample that presses or releases no known button.
inline constexpr std::uint8_t NO_BUTTON = 255;

enum class PointerPhase : std::uint8_t { Down = 0, Move = 1, Up = 2, Cancel = 3 };
enum class PointerDevice : std::uint8_t { Mouse = 0, Pen = 1, Touch = 2 };

// "Down", "Move", "Up" or "Cancel", as the pointer overlay prints it.
std::string_view phase_name(PointerPhase phase);

struct PointerSample {
  std::uint64_t pointer_id = 0;  // 0 for the mouse, 2^32 + the pen id for a pen
  glm::vec2 pos{0.0f, 0.0f};     // GUI points, origin top-left, y down
  float pressure = 0.0f;         // 0..1
  PointerPhase phase = PointerPhase::Move;
  std::uint8_t button = NO_BUTTON;  // 0 primary, 1 secondary, 2 middle
  PointerDevice device = PointerDevice::Mouse;
  bool eraser = false;

  friend bool operator==(const PointerSample&, const PointerSample&) = default;
};

struct KeyModifiers {
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  bool command = false;  // the shortcut modifier; the host sets it equal to ctrl

  friend bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

// One input record; the tag is the variant's index.
struct InputEvent {
  struct Pointer {
    PointerSample sample;
  };
  struct PointerLeft {};
  struct Wheel {
    std::uint8_t unit = 1;  // 0 points, 1 lines, 2 pages
    glm::vec2 delta{0.0f, 0.0f};
  };
  struct Key {
    std::uint8_t key = 0;  // the GUI toolkit's logical key code
    bool pressed = false;
    bool repeat = false;
  };
  struct Text {
    std::string text;
  };
  struct Modifiers {
    KeyModifiers modifiers;
  };
  struct Focus {
    bool focused = true;
  };

  std::variant<Pointer, PointerLeft, Wheel, Key, Text, Modifiers, Focus> value;

  std::uint8_t tag() const { return static_cast<std::uint8_t>(value.index()); }
};

}  // namespace app
