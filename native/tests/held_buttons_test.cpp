// The buttons the host takes as held, against the pointer's real state after the focus went with
// one held: the releases the window never saw are handed on first, SDL's copy of them is dropped.
#include "native/src/held_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::SdlEvent;
using host::SdlEventType;

// Builds a press or release of button number b (1 for left, 3 for right) at x,y; the button field
// holds that number, not a mask.
SdlEvent button(SdlEventType type, uint8_t b, float x, float y) {
  SdlEvent e;
  e.type = type;
  e.button = {b, x, y};
  return e;
}
// Builds a motion whose state is the mask of buttons SDL reports held, in the L, M, R bits below.
SdlEvent motion(uint32_t state, float x, float y) {
  SdlEvent e;
  e.type = SdlEventType::MouseMotion;
  e.motion = {state, x, y};
  return e;
}
// Builds an event with no payload, for focus changes and the wheel, which describe() names by type
// alone.
SdlEvent of(SdlEventType type) {
  SdlEvent e;
  e.type = type;
  return e;
}

// One line per event handed on: "up 1 at 30,40", "move 1 at 5,6" (the state), "focus in", ...
std::string describe(const SdlEvent& e) {
  const auto at = [](float x, float y) { return " at " + std::to_string(int(x)) + "," + std::to_string(int(y)); };
  switch (e.type) {
    case SdlEventType::MouseButtonDown: return "down " + std::to_string(e.button.button) + at(e.button.x, e.button.y);
    case SdlEventType::MouseButtonUp: return "up " + std::to_string(e.button.button) + at(e.button.x, e.button.y);
    case SdlEventType::MouseMotion: return "move " + std::to_string(e.motion.state) + at(e.motion.x, e.motion.y);
    case SdlEventType::MouseWheel: return "wheel";
    case SdlEventType::WindowFocusGained: return "focus in";
    case SdlEventType::WindowFocusLost: return "focus out";
    default: return "other";
  }
}

// One event handed to pass(): pointer is what the query lambda returns for that step, handed is
// the expected describe() lines in order, and released is the expected mask of releases found, 0
// when none is.
struct Step {
  SdlEvent event;
  uint32_t pointer;  // the pointer's real buttons when it is handed in
  std::vector<std::string> handed;
  uint32_t released = 0;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
};

// Masks for buttons 1, 2 and 3, one bit each: button 3 is R = 4, so describe() prints "move 5" for
// L | R held.
constexpr uint32_t L = 1, M = 2, R = 4;

// In the second case, L is held when the focus goes. The next motion finds the pointer at 0, so
// "up 1" is put first at the last position handed on (50,60). The motion's state becomes 0 and
// released is L. The motion after that passes as it stands.
TEST(HeldButtons, AReleaseTheWindowNeverSawIsHandedOnBeforeTheNextPointerEvent) {
  const SdlEvent down_l = button(SdlEventType::MouseButtonDown, 1, 30, 40);
  const std::vector<Case> cases = {
      {"with the focus: nothing is asked, a motion's state passes as held",
       {{down_l, 0, {"down 1 at 30,40"}}, {motion(L, 31, 41), 0, {"move 1 at 31,41"}}}},
      {"released elsewhere, then a move back over the window without the focus",
       {{down_l, L, {"down 1 at 30,40"}},
        {motion(L, 50, 60), L, {"move 1 at 50,60"}},
        {of(SdlEventType::WindowFocusLost), L, {"focus out"}},
        {motion(L, 70, 80), 0, {"up 1 at 50,60", "move 0 at 70,80"}, L},
        {motion(L, 71, 80), 0, {"move 0 at 71,80"}}}},
      {"released elsewhere, found when the focus comes back",
       {{down_l, L, {"down 1 at 30,40"}},
        {of(SdlEventType::WindowFocusLost), L, {"focus out"}},
        {of(SdlEventType::WindowFocusGained), 0, {"up 1 at 30,40", "focus in"}, L}}},
      {"still held when the focus comes back: the drag goes on, and its release ends it",
       {{down_l, L, {"down 1 at 30,40"}},
        {of(SdlEventType::WindowFocusLost), L, {"focus out"}},
        {of(SdlEventType::WindowFocusGained), L, {"focus in"}},
        {motion(L, 35, 45), L, {"move 1 at 35,45"}},
        {button(SdlEventType::MouseButtonUp, 1, 36, 46), 0, {"up 1 at 36,46"}}}},
      {"SDL's own copy of a found release is dropped; the next press is a press",
       {{button(SdlEventType::MouseButtonDown, 3, 10, 10), R, {"down 3 at 10,10"}},
        {of(SdlEventType::WindowFocusLost), R, {"focus out"}},
        {of(SdlEventType::MouseWheel), 0, {"up 3 at 10,10", "wheel"}, R},
        {button(SdlEventType::MouseButtonUp, 3, 10, 10), 0, {}},
        {button(SdlEventType::MouseButtonDown, 3, 12, 12), R, {"down 3 at 12,12"}},
        {button(SdlEventType::MouseButtonUp, 3, 13, 13), 0, {"up 3 at 13,13"}}}},
      {"two buttons, one released elsewhere: only that one",
       {{down_l, L, {"down 1 at 30,40"}},
        {button(SdlEventType::MouseButtonDown, 2, 31, 40), L | M, {"down 2 at 31,40"}},
        {of(SdlEventType::WindowFocusLost), L | M, {"focus out"}},
        {motion(L | M, 32, 40), M, {"up 1 at 31,40", "move 2 at 32,40"}, L},
        {button(SdlEventType::MouseButtonUp, 1, 32, 40), M, {}},
        {button(SdlEventType::MouseButtonUp, 2, 33, 40), 0, {"up 2 at 33,40"}}}},
      {"no button held when the focus went: nothing is asked after it",
       {{of(SdlEventType::WindowFocusLost), 0, {"focus out"}},
        {button(SdlEventType::MouseButtonDown, 1, 5, 5), L, {"down 1 at 5,5"}},
        {motion(L, 6, 6), 0, {"move 1 at 6,6"}}}},
  };
  // A fresh HeldButtons per case, so the held and expected-echo state of one case never reaches
  // the next.
  for (const Case& c : cases) {
    host::HeldButtons held;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      // The pointer's state comes through a lambda. In the first case it returns 0 while the
      // motion still passes state 1, which shows the real state is not read while the window has
      // the focus.
      const host::HeldButtons::Passed passed = held.pass(step.event, [&] { return step.pointer; });
      std::vector<std::string> handed;
      for (const SdlEvent& e : passed.events) handed.push_back(describe(e));
      EXPECT_EQ(handed, step.handed) << c.what << ", step " << i;
      EXPECT_EQ(passed.released, step.released) << c.what << ", step " << i;
      // Fed every step's released mask, as the host would. This is why SDL's later "up 3" in the
      // fifth case hands on nothing, while the next press and release of button 3 pass.
      held.expect_release_echo(passed.released);
    }
  }
}

}  // namespace
