// Keyboard shortcuts of the GUI frame: history and brush size, through the input bridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/sculpt/bvh.h"
#include "core/tests/ui/ui_support.h"

namespace app::ui_testing {
namespace {

using gui::Key;

// One key press of a case: the modifiers pushed just before it, and whether it arrives as an
// auto-repeat, which must still count as a press of its own.
struct Press {
  Key key;
  KeyModifiers mods;
  bool repeat = false;
};

constexpr KeyModifiers NONE{};
// Every Ctrl combination sets the fourth flag along with the second; ALT and SHIFT leave it clear,
// and the cases check that those two alone trigger no history shortcut.
constexpr KeyModifiers CTRL{false, true, false, true};
constexpr KeyModifiers CTRL_SHIFT{false, true, true, true};
constexpr KeyModifiers CTRL_ALT_SHIFT{true, true, true, true};
constexpr KeyModifiers ALT{true, false, false, false};
constexpr KeyModifiers SHIFT{false, false, true, false};

// All presses land in one frame, or each in a frame of its own; the releases follow in later
// frames. Either way every press counts, in order.
void press_keys(App& app, const std::vector<Press>& presses, bool frame_each) {
  // Modifiers go in before each key, so within a single frame each press is read with its own
  // combination, e.g. Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z in one frame still undoes, redoes and undoes.
  for (const Press& p : presses) {
    app.modifiers(p.mods);
    app.key(p.key, true, p.repeat);
    if (frame_each) app.gui_only();
  }
  // This frame handles every queued press when frame_each is false, or only the last one
  // otherwise.
  app.gui_only();
  // Releases come only after the presses have had a frame, and the modifiers return to NONE, so
  // the next case or the next pass starts with no key held.
  for (const Press& p : presses) app.key(p.key, false);
  app.modifiers(NONE);
  // Extra frames after the releases, so the counts are read once the releases have been handled
  // too.
  for (int i = 0; i < 3; ++i) app.gui_only();
}

// Each case runs twice, all presses in one frame and one frame per press, each time on a fresh
// App, so both paths must give the same stacks.
TEST(Shortcuts, HistoryKeys) {
  REQUIRE_GPU(gpu);
  struct Case {
    std::string name;
    std::size_t undo_before, redo_before;
    std::vector<Press> presses;
    std::size_t undo_after, redo_after;
  };
  const std::vector<Case> cases = {
      {"Ctrl+Z undoes", 1, 1, {{Key::Z, CTRL}}, 0, 2},
      {"Ctrl+Y redoes", 1, 1, {{Key::Y, CTRL}}, 2, 0},
      {"Ctrl+Shift+Y redoes", 1, 1, {{Key::Y, CTRL_SHIFT}}, 2, 0},
      {"Ctrl+Z, then Ctrl+Y, undoes and then redoes", 1, 1, {{Key::Z, CTRL}, {Key::Y, CTRL}}, 1, 1},
      {"Ctrl+Y, then Ctrl+Z, redoes and then undoes", 1, 1, {{Key::Y, CTRL}, {Key::Z, CTRL}}, 1, 1},
      {"Ctrl+Y with nothing to redo, then Ctrl+Z, undoes", 2, 0, {{Key::Y, CTRL}, {Key::Z, CTRL}}, 1, 1},
      {"Ctrl+Shift+Z redoes", 1, 1, {{Key::Z, CTRL_SHIFT}}, 2, 0},
      {"Ctrl+Shift+Z never undoes", 2, 0, {{Key::Z, CTRL_SHIFT}}, 2, 0},
      {"Ctrl+Alt+Shift+Z redoes", 1, 1, {{Key::Z, CTRL_ALT_SHIFT}}, 2, 0},
      {"Alt+Z is no shortcut", 1, 1, {{Key::Z, ALT}}, 1, 1},
      {"Z alone is no shortcut", 1, 1, {{Key::Z, NONE}}, 1, 1},
      {"Ctrl+Z and its repeats undo once each, as far as there is history",
       2,
       0,
       {{Key::Z, CTRL}, {Key::Z, CTRL, true}, {Key::Z, CTRL, true}},
       0,
       2},
      {"Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z", 2, 0, {{Key::Z, CTRL}, {Key::Z, CTRL_SHIFT}, {Key::Z, CTRL}}, 1, 1},
  };
  for (const Case& c : cases) {
    for (const bool frame_each : {false, true}) {
      SCOPED_TRACE(c.name + (frame_each ? ", a frame each" : ", in one frame"));
      App app(gpu);
      app.add_stroke();
      app.add_stroke();
      // Two strokes leave undo 2, redo 0, and each undo moves one entry across; undo_before 1
      // means one undo, giving 1 and 1.
      for (std::size_t i = 2; i > c.undo_before; --i) app.state().sculpt.undo();
      // One GUI frame before the checks, so the presses meet a UI that has already run.
      app.gui_only();
      ASSERT_EQ(app.state().sculpt.undo_stack.size(), c.undo_before);
      ASSERT_EQ(app.state().sculpt.redo_stack.size(), c.redo_before);

      // E.g. "Ctrl+Y with nothing to redo": from 2 and 0, Y changes nothing, then Z gives 1 and 1.
      press_keys(app, c.presses, frame_each);
      EXPECT_EQ(app.state().sculpt.undo_stack.size(), c.undo_after);
      EXPECT_EQ(app.state().sculpt.redo_stack.size(), c.redo_after);
    }
  }
}

// After the undo the positions must be back and the BVH already refit within that same GUI frame,
// not left for a later one.
TEST(Shortcuts, UndoRestoresPositionsAndRefitsInTheSameFrame) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  const std::vector<glm::vec3> start = app.state().sculpt.mesh.positions;
  app.add_stroke();
  app.gui_only();
  ASSERT_NE(app.state().sculpt.mesh.positions, start);
  // The clay dab at z 1 lifts the surface, so the root box's top after the stroke is above that of
  // the plain sphere.
  const float raised_top = app.state().sculpt.bvh.nodes[0].max.z;

  app.modifiers(CTRL);
  app.key(Key::Z, true);
  app.gui_only();
  const sculpt::SculptState& s = app.state().sculpt;
  EXPECT_EQ(s.mesh.positions, start);
  EXPECT_FALSE(s.needs_refit);
  // A copy refit from scratch; an equal root top shows the stored tree was refit against the
  // restored positions.
  sculpt::Bvh fresh = s.bvh;
  fresh.refit(s.mesh);
  EXPECT_EQ(s.bvh.nodes[0].max.z, fresh.nodes[0].max.z);
  EXPECT_LT(s.bvh.nodes[0].max.z, raised_top);
}

// Sizes step by a factor of 1.2 and clamp to 4..400: 48 × 1.2 = 57.6, 48 / 1.2 = 40, 48 × 1.2³ =
// 82.944; at 400, ] clamps to 400 and [ then gives 333.33.
TEST(Shortcuts, BrushSizeKeys) {
  REQUIRE_GPU(gpu);
  struct Case {
    std::string name;
    float before;
    std::vector<Press> presses;
    float after;
  };
  const std::vector<Case> cases = {
      {"] grows by 1.2", 48, {{Key::CloseBracket, NONE}}, 57.6f},
      {"[ shrinks by 1.2", 48, {{Key::OpenBracket, NONE}}, 40.0f},
      {"three ] are three steps, repeats too",
       48,
       {{Key::CloseBracket, NONE}, {Key::CloseBracket, NONE, true}, {Key::CloseBracket, NONE, true}},
       82.944f},
      {"], Shift+], ] are three steps",
       48,
       {{Key::CloseBracket, NONE}, {Key::CloseBracket, SHIFT}, {Key::CloseBracket, NONE}},
       82.944f},
      {"[ then ] at 4", 4, {{Key::OpenBracket, NONE}, {Key::CloseBracket, NONE}}, 4.8f},
      {"[ then ] at 400", 400, {{Key::OpenBracket, NONE}, {Key::CloseBracket, NONE}}, 400.0f},
      {"] then [ at 400", 400, {{Key::CloseBracket, NONE}, {Key::OpenBracket, NONE}}, 333.33334f},
      {"[ stops at 4", 4.5f, {{Key::OpenBracket, NONE}}, 4.0f},
      {"] stops at 400", 390, {{Key::CloseBracket, NONE}}, 400.0f},
      {"[ with Ctrl does nothing", 48, {{Key::OpenBracket, CTRL}}, 48.0f},
      {"] with Ctrl does nothing", 48, {{Key::CloseBracket, CTRL}}, 48.0f},
      {"[ with Shift shrinks", 48, {{Key::OpenBracket, SHIFT}}, 40.0f},
      {"] with Alt grows", 48, {{Key::CloseBracket, ALT}}, 57.6f},
  };
  // One App serves every case, since each case sets brush_size itself and the keys touch nothing
  // else checked here.
  App app(gpu);
  for (const Case& c : cases) {
    for (const bool frame_each : {false, true}) {
      SCOPED_TRACE(c.name + (frame_each ? ", a frame each" : ", in one frame"));
      app.state().brush_size = c.before;
      press_keys(app, c.presses, frame_each);
      EXPECT_FLOAT_EQ(app.state().brush_size, c.after);
    }
  }
}

}  // namespace
}  // namespace app::ui_testing
