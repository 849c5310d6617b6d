// From SDL events to the core's input records: SDL2's events through our SDL3-shaped records, and
// the translation of every kind the host uses, pen events included.
#include "native/src/translate.h"

#include "platform/gui/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::InputEvent;
using app::PointerDevice;
using app::PointerPhase;
using app::PointerSample;
using host::SdlEvent;
using host::SdlEventType;

// A readable rendering of an input list, so that a failing case shows what came out.
std::string describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    if (!out.empty()) out += " | ";
    if (const auto* p = std::get_if<InputEvent::Pointer>(&e.value)) {
      const PointerSample& s = p->sample;
      // Every field of a pointer sample is printed, so equal strings mean equal records; floats go
      // through std::to_string at six decimals, so smaller differences do not show.
      out += "pointer id=" + std::to_string(s.pointer_id) + " pos=" + std::to_string(s.pos.x) + "," +
             std::to_string(s.pos.y) + " pressure=" + std::to_string(s.pressure) +
             " phase=" + std::to_string(static_cast<int>(s.phase)) + " button=" + std::to_string(s.button) +
             " device=" + std::to_string(static_cast<int>(s.device)) + " eraser=" + std::to_string(s.eraser);
    } else if (std::holds_alternative<InputEvent::PointerLeft>(e.value)) {
      out += "left";
    } else if (const auto* w = std::get_if<InputEvent::Wheel>(&e.value)) {
      out +=
          "wheel unit=" + std::to_string(w->unit) + " " + std::to_string(w->delta.x) + "," + std::to_string(w->delta.y);
    } else if (const auto* k = std::get_if<InputEvent::Key>(&e.value)) {
      // The stored key number is cast back to gui::Key to print its GUI name.
      out += "key " + std::string(gui::key_name(static_cast<gui::Key>(k->key))) + (k->pressed ? " down" : " up") +
             (k->repeat ? " repeat" : "");
    } else if (const auto* t = std::get_if<InputEvent::Text>(&e.value)) {
      out += "text " + t->text;
    } else if (const auto* m = std::get_if<InputEvent::Modifiers>(&e.value)) {
      out += "mods alt=" + std::to_string(m->modifiers.alt) + " ctrl=" + std::to_string(m->modifiers.ctrl) +
             " shift=" + std::to_string(m->modifiers.shift) + " cmd=" + std::to_string(m->modifiers.command);
    } else if (const auto* f = std::get_if<InputEvent::Focus>(&e.value)) {
      out += f->focused ? "focus on" : "focus off";
    }
  }
  return out;
}

SdlEvent of_type(SdlEventType type) {
  // Only the type is set; every other field keeps its default.
  SdlEvent e;
  e.type = type;
  return e;
}
SdlEvent motion(uint32_t state, float x, float y) {
  SdlEvent e = of_type(SdlEventType::MouseMotion);
  // The helpers below fill each record in its field order: state then position for motion, button
  // then position for a button.
  e.motion = {state, x, y};
  return e;
}
SdlEvent button(bool down, uint8_t b, float x, float y) {
  SdlEvent e = of_type(down ? SdlEventType::MouseButtonDown : SdlEventType::MouseButtonUp);
  e.button = {b, x, y};
  return e;
}
SdlEvent wheel(float x, float y, uint32_t direction) {
  SdlEvent e = of_type(SdlEventType::MouseWheel);
  e.wheel = {x, y, direction};
  return e;
}
SdlEvent key(bool down, SDL_Keycode code, uint16_t mod, bool repeat = false) {
  SdlEvent e = of_type(down ? SdlEventType::KeyDown : SdlEventType::KeyUp);
  e.key = {code, mod, repeat};
  return e;
}
SdlEvent pen_touch(bool down, uint32_t which, float x, float y, bool eraser = false) {
  SdlEvent e = of_type(down ? SdlEventType::PenDown : SdlEventType::PenUp);
  // The touch record carries the down flag after the eraser flag.
  e.ptouch = {which, x, y, eraser, down};
  return e;
}
SdlEvent pen_motion(uint32_t which, float x, float y) {
  SdlEvent e = of_type(SdlEventType::PenMotion);
  e.pmotion = {which, x, y};
  return e;
}
SdlEvent pen_axis(uint32_t which, uint32_t axis, float value, float x = 0, float y = 0) {
  SdlEvent e = of_type(SdlEventType::PenAxis);
  // The axis record puts the position before axis and value, while the helper takes the position
  // last so that it can be left at 0.
  e.paxis = {which, x, y, axis, value};
  return e;
}

InputEvent mouse(float x, float y, float pressure, PointerPhase phase, uint8_t b) {
  // The mouse always has pointer id 0, the Mouse device and no eraser.
  return InputEvent{InputEvent::Pointer{PointerSample{0, {x, y}, pressure, phase, b, PointerDevice::Mouse, false}}};
}
InputEvent pen(uint32_t id, float x, float y, float pressure, PointerPhase phase, uint8_t b, bool eraser) {
  // A pen's id is its number plus 2^32, so no pen can share the mouse's id 0: pen 7 becomes
  // 4294967303.
  return InputEvent{InputEvent::Pointer{
      PointerSample{(uint64_t{1} << 32) + id, {x, y}, pressure, phase, b, PointerDevice::Pen, eraser}}};
}
InputEvent mods(bool alt, bool ctrl, bool shift) {
  // The command flag is expected to follow ctrl.
  return InputEvent{InputEvent::Modifiers{app::KeyModifiers{alt, ctrl, shift, ctrl}}};
}
InputEvent key_event(gui::Key k, bool pressed, bool repeat = false) {
  return InputEvent{InputEvent::Key{static_cast<uint8_t>(k), pressed, repeat}};
}
InputEvent focus(bool on) { return InputEvent{InputEvent::Focus{on}}; }

struct Step {
  const char* name;
  SdlEvent event;
  std::vector<InputEvent> expected;
};

// Runs the steps in order on one translation state, as the loop would.
void run_steps(const std::vector<Step>& steps, float k = 1.0f) {
  // One pen state and one last-modifiers record serve every step, so each step sees what the
  // earlier ones left: a pen's pressure and eraser, and which modifiers were last reported.
  host::PenStates pens;
  app::KeyModifiers last;
  for (const Step& step : steps) {
    const std::vector<InputEvent> got = host::translate_event(step.event, k, pens, last);
    EXPECT_EQ(describe(got), describe(step.expected)) << step.name;
  }
}

TEST(TranslateEvent, WindowMouseAndWheel) {
  const uint8_t NB = app::NO_BUTTON;
  // Exposure and focus gain both report focus on. Motion has pressure 1 only while the left
  // button's bit (state 1) is set, and never a button. SDL's buttons 1, 3 and 2 become 0, 1 and 2,
  // any other number NO_BUTTON; down has pressure 1 and up 0. Wheels use unit 1 and a flipped
  // wheel negates both axes. Quit and the pixel-size change give nothing here.
  run_steps({
      {"exposed", of_type(SdlEventType::WindowExposed), {focus(true)}},
      {"focus gained", of_type(SdlEventType::WindowFocusGained), {focus(true)}},
      {"focus lost", of_type(SdlEventType::WindowFocusLost), {focus(false)}},
      {"mouse leave", of_type(SdlEventType::WindowMouseLeave), {InputEvent{InputEvent::PointerLeft{}}}},
      {"motion, left held", motion(1, 10, 20), {mouse(10, 20, 1.0f, PointerPhase::Move, NB)}},
      {"motion, only right held", motion(SDL_BUTTON_RMASK, 11, 21), {mouse(11, 21, 0.0f, PointerPhase::Move, NB)}},
      {"motion, nothing held", motion(0, 12, 22), {mouse(12, 22, 0.0f, PointerPhase::Move, NB)}},
      {"left down", button(true, 1, 5, 6), {mouse(5, 6, 1.0f, PointerPhase::Down, 0)}},
      {"left up", button(false, 1, 5, 6), {mouse(5, 6, 0.0f, PointerPhase::Up, 0)}},
      {"right down", button(true, 3, 5, 6), {mouse(5, 6, 1.0f, PointerPhase::Down, 1)}},
      {"middle up", button(false, 2, 5, 6), {mouse(5, 6, 0.0f, PointerPhase::Up, 2)}},
      {"button 4 down", button(true, 4, 5, 6), {mouse(5, 6, 1.0f, PointerPhase::Down, NB)}},
      {"button 5 up", button(false, 5, 5, 6), {mouse(5, 6, 0.0f, PointerPhase::Up, NB)}},
      {"undefined button", button(true, 77, 5, 6), {mouse(5, 6, 1.0f, PointerPhase::Down, NB)}},
      {"wheel", wheel(0.5f, -2.0f, host::WHEEL_NORMAL), {InputEvent{InputEvent::Wheel{1, {0.5f, -2.0f}}}}},
      {"wheel flipped", wheel(0.5f, -2.0f, host::WHEEL_FLIPPED), {InputEvent{InputEvent::Wheel{1, {-0.5f, 2.0f}}}}},
      {"text",
       [] {
         SdlEvent e = of_type(SdlEventType::TextInput);
         // Text outside ASCII passes through unchanged.
         e.text.text = "é";
         return e;
       }(),
       {InputEvent{InputEvent::Text{"é"}}}},
      {"quit is the loop's", of_type(SdlEventType::Quit), {}},
      {"pixel size is the loop's", of_type(SdlEventType::WindowPixelSizeChanged), {}},
      {"anything else", of_type(SdlEventType::Other), {}},
  });
}

TEST(TranslateEvent, PositionsScaleByDensityOverDisplayScaleButWheelsDoNot) {
  struct Case {
    float density, scale;
    float expected_x;
  };
  for (const Case c : {Case{1.5f, 1.5f, 300.0f}, Case{1.0f, 1.5f, 200.0f}, Case{2.0f, 1.0f, 600.0f}}) {
    // The cases bear out density over display scale: x = 300 times 1.5 / 1.5 = 300, times 1 / 1.5
    // = 200 and times 2 / 1 = 600, with y at 150 times the same, half of x.
    const float k = host::position_factor(c.density, c.scale);
    host::PenStates pens;
    app::KeyModifiers last;
    const auto moved = host::translate_event(motion(0, 300, 150), k, pens, last);
    EXPECT_EQ(describe(moved),
              describe({mouse(c.expected_x, c.expected_x / 2, 0.0f, PointerPhase::Move, app::NO_BUTTON)}))
        << c.density << " / " << c.scale;
    // Pens scale the same way; no pressure was ever given for pen 3, so it stays 0.
    const auto pen_moved = host::translate_event(pen_motion(3, 300, 150), k, pens, last);
    EXPECT_EQ(describe(pen_moved),
              describe({pen(3, c.expected_x, c.expected_x / 2, 0.0f, PointerPhase::Move, app::NO_BUTTON, false)}));
    // Wheel deltas ignore the factor.
    const auto scrolled = host::translate_event(wheel(1.0f, 3.0f, host::WHEEL_NORMAL), k, pens, last);
    EXPECT_EQ(describe(scrolled), describe({InputEvent{InputEvent::Wheel{1, {1.0f, 3.0f}}}}));
  }
}

TEST(TranslateEvent, KeysAndModifiers) {
  using gui::Key;
  // A modifiers record comes only when alt, ctrl or shift differ from the last one reported, ahead
  // of the key: after ctrl alone, ctrl+z gives just the key, and "]" with right alt reports the
  // change from shift. Caps, num, GUI and mode are not modifiers, so with alt still on "y" gives
  // only its key. A key with no code still reports alt's release; an unnamed code, or a name the
  // GUI lacks, gives nothing when the modifiers are unchanged.
  run_steps({
      {"ctrl alone: modifiers, no key", key(true, SDLK_LCTRL, KMOD_LCTRL), {mods(false, true, false)}},
      {"ctrl+z", key(true, SDLK_z, KMOD_LCTRL), {key_event(Key::Z, true)}},
      {"auto-repeat", key(true, SDLK_z, KMOD_LCTRL, true), {key_event(Key::Z, true, true)}},
      {"z released", key(false, SDLK_z, KMOD_LCTRL), {key_event(Key::Z, false)}},
      {"ctrl released", key(false, SDLK_LCTRL, KMOD_NONE), {mods(false, false, false)}},
      {"right shift held with [",
       key(true, SDLK_LEFTBRACKET, KMOD_RSHIFT),
       {mods(false, false, true), key_event(Key::OpenBracket, true)}},
      {"] with right alt: shift gone, alt on",
       key(true, SDLK_RIGHTBRACKET, KMOD_RALT),
       {mods(true, false, false), key_event(Key::CloseBracket, true)}},
      {"lock keys and the GUI key are not modifiers",
       key(true, SDLK_y, KMOD_RALT | KMOD_CAPS | KMOD_NUM | KMOD_LGUI | KMOD_MODE),
       {key_event(Key::Y, true)}},
      {"a key with no code still reports modifiers", key(true, SDLK_UNKNOWN, KMOD_NONE), {mods(false, false, false)}},
      {"a code SDL does not name", key(true, SDLK_SCANCODE_MASK | 511, KMOD_NONE), {}},
      {"a name the GUI does not know", key(true, SDLK_CAPSLOCK, KMOD_NONE), {}},
  });
}

TEST(TranslateEvent, KeyNamesAsTheGuiSpellsThem) {
  struct Case {
    SDL_Keycode code;
    gui::Key key;
  };
  const std::vector<Case> cases = {
      {SDLK_RETURN, gui::Key::Enter},
      {SDLK_ESCAPE, gui::Key::Escape},
      {SDLK_UP, gui::Key::ArrowUp},
      {SDLK_DOWN, gui::Key::ArrowDown},
      {SDLK_LEFT, gui::Key::ArrowLeft},
      {SDLK_RIGHT, gui::Key::ArrowRight},
      {SDLK_F2, gui::Key::F2},
      {SDLK_z, gui::Key::Z},
      {SDLK_y, gui::Key::Y},
      {SDLK_LEFTBRACKET, gui::Key::OpenBracket},
      {SDLK_RIGHTBRACKET, gui::Key::CloseBracket},
  };
  for (const Case& c : cases) {
    host::PenStates pens;
    app::KeyModifiers last;
    // A fresh state and no modifiers, so only the key record comes out.
    EXPECT_EQ(describe(host::translate_event(key(false, c.code, 0), 1.0f, pens, last)),
              describe({key_event(c.key, false)}))
        << SDL_GetKeyName(c.code);
  }
  // Names with no rename pass through unchanged; the match is case-sensitive, so a lower-case "up"
  // stays as it is.
  EXPECT_EQ(host::gui_key_name("Escape"), "Escape");
  EXPECT_EQ(host::gui_key_name("up"), "up");  // renames are exact
}

TEST(TranslateEvent, PensKeepPressureAndEraserApart) {
  const uint8_t NB = app::NO_BUTTON;
  const PointerPhase Down = PointerPhase::Down, Move = PointerPhase::Move, Up = PointerPhase::Up;
  // Each pen keeps its own pressure and eraser, by its number. A touch down reports button 0,
  // pressure 0 until an axis gives one, and takes the eraser flag from the end that touched; a
  // pressure axis reports a move at its own position, values above 1 kept; other axes, here 1 and
  // 4, report nothing. Lifting reports the last pressure and then resets it, so the next hover is
  // at 0, while the eraser flag lasts until the next touch down.
  run_steps({
      {"pen 7 down before any pressure, eraser end",
       pen_touch(true, 7, 10, 10, true),
       {pen(7, 10, 10, 0.0f, Down, 0, true)}},
      {"pressure of pen 7", pen_axis(7, host::PEN_AXIS_PRESSURE, 0.6f, 11, 11), {pen(7, 11, 11, 0.6f, Move, NB, true)}},
      {"pen 7 moves", pen_motion(7, 12, 12), {pen(7, 12, 12, 0.6f, Move, NB, true)}},
      {"pressure of pen 9",
       pen_axis(9, host::PEN_AXIS_PRESSURE, 0.3f, 50, 50),
       {pen(9, 50, 50, 0.3f, Move, NB, false)}},
      {"pressure beyond 1 is kept as given",
       pen_axis(9, host::PEN_AXIS_PRESSURE, 1.25f, 50, 50),
       {pen(9, 50, 50, 1.25f, Move, NB, false)}},
      {"tilt of pen 7", pen_axis(7, 1, 0.9f), {}},
      {"rotation of pen 7", pen_axis(7, 4, 0.9f), {}},
      {"pen 7 up carries the last pressure", pen_touch(false, 7, 13, 13), {pen(7, 13, 13, 0.6f, Up, 0, true)}},
      {"pen 7 hovers at 0", pen_motion(7, 14, 14), {pen(7, 14, 14, 0.0f, Move, NB, true)}},
      {"pen 9 untouched", pen_motion(9, 51, 51), {pen(9, 51, 51, 1.25f, Move, NB, false)}},
      {"pen 7 down with the tip", pen_touch(true, 7, 15, 15, false), {pen(7, 15, 15, 0.0f, Down, 0, false)}},
  });
}

TEST(PenSample, ReadsWithoutWriting) {
  host::PenStates pens;
  // An unknown pen reads as pressure 0 and no eraser, phase and button pass through as given, and
  // reading adds no entry for it to either container.
  const InputEvent e = host::pen_sample(pens, 0xFFFFFFFFu, PointerPhase::Cancel, {1, 2}, 2);
  EXPECT_EQ(describe({e}), describe({pen(0xFFFFFFFFu, 1, 2, 0.0f, PointerPhase::Cancel, 2, false)}));
  EXPECT_TRUE(pens.pressure.empty());
  EXPECT_TRUE(pens.eraser.empty());
}

// SDL2's events as our records see them, then translated.
TEST(FromSdl2Event, KindsAndFields) {
  struct Case {
    const char* name;
    SDL_Event event;
    SdlEventType type;
    std::vector<InputEvent> translated;
  };
  const auto window_event = [](uint8_t sub) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = sub;
    e.window.data1 = 640;
    e.window.data2 = 400;
    return e;
  };
  const auto wheel_event = [](float x, float y, uint32_t direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = 9;  // whole steps are not what we read
    e.wheel.y = 9;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
  };
  const auto button_event = [](uint32_t type, uint8_t b, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = b;
    e.button.x = x;
    e.button.y = y;
    // A click count is set, but the button record keeps only the button and its position.
    e.button.clicks = 2;
    return e;
  };
  const auto motion_event = [](uint32_t state, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    // Relative motion is set, but the motion record keeps only state and position.
    e.motion.xrel = 100;
    return e;
  };
  const auto key_sdl = [](uint32_t type, SDL_Keycode code, uint16_t mod, uint8_t repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    // SDL2's repeat byte of 1 becomes the repeat flag.
    e.key.repeat = repeat;
    return e;
  };
  const auto plain = [](uint32_t type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // snprintf cuts the text to the fixed array and always ends it with a null.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "ab");

  // Window events map by their sub-event: only size changed, exposed, focus gained or lost and
  // leave have kinds of their own; resized, enter, close and shown are Other, as are drops,
  // fingers, text editing and user events. Wheels carry the precise amounts, integer positions
  // become floats, and an X1 button becomes NO_BUTTON.
  const std::vector<Case> cases = {
      {"quit", plain(SDL_QUIT), SdlEventType::Quit, {}},
      {"size changed is the pixel-size change",
       window_event(SDL_WINDOWEVENT_SIZE_CHANGED),
       SdlEventType::WindowPixelSizeChanged,
       {}},
      {"resized is not (it comes with size changed)", window_event(SDL_WINDOWEVENT_RESIZED), SdlEventType::Other, {}},
      {"exposed", window_event(SDL_WINDOWEVENT_EXPOSED), SdlEventType::WindowExposed, {focus(true)}},
      {"focus gained", window_event(SDL_WINDOWEVENT_FOCUS_GAINED), SdlEventType::WindowFocusGained, {focus(true)}},
      {"focus lost", window_event(SDL_WINDOWEVENT_FOCUS_LOST), SdlEventType::WindowFocusLost, {focus(false)}},
      {"leave",
       window_event(SDL_WINDOWEVENT_LEAVE),
       SdlEventType::WindowMouseLeave,
       {InputEvent{InputEvent::PointerLeft{}}}},
      {"enter", window_event(SDL_WINDOWEVENT_ENTER), SdlEventType::Other, {}},
      {"close request", window_event(SDL_WINDOWEVENT_CLOSE), SdlEventType::Other, {}},
      {"shown", window_event(SDL_WINDOWEVENT_SHOWN), SdlEventType::Other, {}},
      {"wheel, precise amounts",
       wheel_event(0.25f, 1.5f, SDL_MOUSEWHEEL_NORMAL),
       SdlEventType::MouseWheel,
       {InputEvent{InputEvent::Wheel{1, {0.25f, 1.5f}}}}},
      {"wheel flipped",
       wheel_event(0.25f, 1.5f, SDL_MOUSEWHEEL_FLIPPED),
       SdlEventType::MouseWheel,
       {InputEvent{InputEvent::Wheel{1, {-0.25f, -1.5f}}}}},
      {"button down",
       button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40),
       SdlEventType::MouseButtonDown,
       {mouse(30, 40, 1.0f, PointerPhase::Down, 1)}},
      {"button up",
       button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 30, 40),
       SdlEventType::MouseButtonUp,
       {mouse(30, 40, 0.0f, PointerPhase::Up, app::NO_BUTTON)}},
      {"motion",
       motion_event(SDL_BUTTON_LMASK, 7, 8),
       SdlEventType::MouseMotion,
       {mouse(7, 8, 1.0f, PointerPhase::Move, app::NO_BUTTON)}},
      {"key down",
       key_sdl(SDL_KEYDOWN, SDLK_F2, KMOD_LSHIFT, 0),
       SdlEventType::KeyDown,
       {mods(false, false, true), key_event(gui::Key::F2, true)}},
      {"key up, repeat",
       key_sdl(SDL_KEYUP, SDLK_RETURN, KMOD_NONE, 1),
       SdlEventType::KeyUp,
       {key_event(gui::Key::Enter, false, true)}},
      {"text", text, SdlEventType::TextInput, {InputEvent{InputEvent::Text{"ab"}}}},
      {"file drop", plain(SDL_DROPFILE), SdlEventType::Other, {}},
      {"text drop", plain(SDL_DROPTEXT), SdlEventType::Other, {}},
      {"finger", plain(SDL_FINGERDOWN), SdlEventType::Other, {}},
      {"text editing", plain(SDL_TEXTEDITING), SdlEventType::Other, {}},
      {"user event", plain(SDL_USEREVENT), SdlEventType::Other, {}},
  };
  for (const Case& c : cases) {
    const SdlEvent ours = host::from_sdl2_event(c.event);
    EXPECT_EQ(ours.type, c.type) << c.name;
    host::PenStates pens;
    app::KeyModifiers last;
    // Each case translates with a fresh state, which is why left shift on the key down reports its
    // modifiers first.
    EXPECT_EQ(describe(host::translate_event(ours, 1.0f, pens, last)), describe(c.translated)) << c.name;
  }
}

}  // namespace
