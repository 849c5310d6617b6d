// The keyboard through the real frame: Tab and Shift+Tab step through every
// focusable widget in layout order, Space and Enter activate text buttons and
// change nothing on sliders, focus is never drawn as hover, and no key or
// modifier combination draws anything the frame does not draw anyway.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/src/sculpt/sculpt_state.h"
#include "core/tests/ui/ui_support.h"

namespace app::ui_testing {
namespace {

using gui::CursorIcon;
using gui::Key;

KeyModifiers shift_mods() { return {false, false, true, false}; }

// The choices a Space or Enter could change, and the state they start from.
struct Choices {
  bool dark = true;
  Language language = Language::English;
  sculpt::Tool tool = sculpt::Tool::Clay;
  NavPreset preset = NavPreset::ZBrush;
};

void set_choices(App& app, const Choices& c) {
  AppState& s = app.state();
  s.set_dark_theme(c.dark);
  s.language = c.language;
  s.tool = c.tool;
  s.nav_preset = c.preset;
  s.symmetry = true;
  s.brush_size = 48;
  s.strengths = {0.5f, 0.5f, 1.0f};
}

const char* language_name(Language l) {
  switch (l) {
    case Language::English: return "English";
    case Language::French: return "French";
    case Language::Japanese: return "Japanese";
  }
  return "?";
}
const char* tool_name(sculpt::Tool t) {
  switch (t) {
    case sculpt::Tool::Clay: return "Clay";
    case sculpt::Tool::Smooth: return "Smooth";
    case sculpt::Tool::Move: return "Move";
  }
  return "?";
}
const char* preset_name(NavPreset p) {
  switch (p) {
    case NavPreset::ZBrush: return "ZBrush";
    case NavPreset::Blender: return "Blender";
    case NavPreset::Maya: return "Maya";
  }
  return "?";
}

// Presses and releases key (one run each) from the given choices and names
// what changed.
std::set<std::string> activate(App& app, Key key, const Choices& from, std::vector<CursorIcon>& cursors) {
  set_choices(app, from);
  const AppState& s = app.state();
  const glm::vec3* mesh = s.sculpt.mesh.positions.data();
  const float split = s.split_ratio;
  app.key(key, true);
  cursors.push_back(app.gui_only());
  app.key(key, false);
  cursors.push_back(app.gui_only());
  std::set<std::string> changed;
  if (s.dark_theme != from.dark) changed.insert("theme");
  if (s.language != from.language) changed.insert(std::string("language=") + language_name(s.language));
  if (s.tool != from.tool) changed.insert(std::string("tool=") + tool_name(s.tool));
  if (s.nav_preset != from.preset) changed.insert(std::string("preset=") + preset_name(s.nav_preset));
  if (!s.symmetry) changed.insert("symmetry");
  if (s.sculpt.mesh.positions.data() != mesh) changed.insert("new sphere");
  if (s.brush_size != 48) changed.insert("size");
  if (s.strengths[0] != 0.5f || s.strengths[1] != 0.5f || s.strengths[2] != 1.0f) changed.insert("strength");
  if (s.split_ratio != split) changed.insert("divider");
  return changed;
}

// What Space (from one set of choices) and Enter (from another) on the
// focused widget change together: every text button changes something in at
// least one of them, so the union names the widget.
std::string activation_of_focus(App& app, std::vector<CursorIcon>& cursors) {
  const Choices a{true, Language::English, sculpt::Tool::Clay, NavPreset::ZBrush};
  const Choices b{true, Language::Japanese, sculpt::Tool::Smooth, NavPreset::Maya};
  std::set<std::string> all = activate(app, Key::Space, a, cursors);
  for (const std::string& c : activate(app, Key::Enter, b, cursors)) all.insert(c);
  set_choices(app, Choices{});
  std::string joined;
  for (const std::string& c : all) joined += (joined.empty() ? "" : " ") + c;
  return joined;
}

void tab(App& app, bool back, std::vector<CursorIcon>& cursors) {
  if (back) app.modifiers(shift_mods());
  app.key(Key::Tab, true);
  cursors.push_back(app.gui_only());
  app.key(Key::Tab, false);
  if (back) app.modifiers({});
  cursors.push_back(app.gui_only());
}

// Settled on the default choices, the pointer resting over the reference
// view, where no widget asks for a cursor.
void start_with_pointer_over_reference_view(App& app) {
  set_choices(app, Choices{});
  app.settle();
  const gui::Rect view1 = app.state().view_rects[1];
  app.move(view1.center().x, view1.center().y);
  app.gui_only();
  app.gui_only();
}

// Layout order with empty history (undo and redo disabled, so not focusable).
const std::vector<std::string> FORWARD = {
    "theme",          "language=French", "language=English", "language=Japanese", "tool=Clay",     "tool=Smooth",
    "tool=Move",      "" /* size */,     "" /* strength */,  "symmetry",          "new sphere",    "preset=Maya",
    "preset=Blender", "preset=ZBrush",   "" /* divider */,   "" /* view 0 */,     "" /* view 1 */,
};

TEST(Keyboard, TabAndShiftTabVisitEveryWidgetInLayoutOrder) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  start_with_pointer_over_reference_view(app);
  const std::vector<gui::Mesh> idle = app.gui_meshes();

  std::vector<CursorIcon> cursors;
  std::vector<std::string> forward, backward;
  for (std::size_t i = 0; i <= FORWARD.size(); ++i) {
    tab(app, false, cursors);
    // Focus is not drawn: the frame is the idle frame.
    app.gui_only();
    EXPECT_TRUE(same_meshes(app.gui_meshes(), idle)) << "focus on stop " << i << " shows";
    forward.push_back(activation_of_focus(app, cursors));
  }
  for (std::size_t i = 0; i < FORWARD.size(); ++i) {
    tab(app, true, cursors);
    backward.push_back(activation_of_focus(app, cursors));
  }

  std::vector<std::string> expected_forward = FORWARD;
  expected_forward.push_back(FORWARD.front());  // wraps round
  EXPECT_EQ(forward, expected_forward);
  // From the first stop back: the last stop, and on down to the first again.
  std::vector<std::string> expected_backward(FORWARD.rbegin(), FORWARD.rend() - 1);
  expected_backward.push_back(FORWARD.front());
  EXPECT_EQ(backward, expected_backward);
  for (CursorIcon c : cursors) EXPECT_EQ(c, CursorIcon::Default) << "a cursor for a widget the pointer is not over";
}

// Space on the focused "undo" undoes the only stroke and so disables the
// button, which takes the focus away: once Ctrl+Y has enabled it again, Space
// does nothing, Tab starts from the first widget and Shift+Tab from the last.
TEST(Keyboard, AButtonDisabledUnderTheFocusLosesIt) {
  REQUIRE_GPU(gpu);
  struct Case {
    const char* then;
    bool back;                       // Shift+Tab, else Tab (unless no stops)
    std::vector<std::string> stops;  // what the focus visits; none: press Space instead
  };
  const std::vector<Case> cases = {
      {"Space", false, {}},
      {"Tab", false, {FORWARD[0], FORWARD[1], FORWARD[2]}},
      {"Shift+Tab", true, {"" /* view 1 */, "" /* view 0 */, "" /* divider */, "preset=ZBrush"}},
  };
  // With one stroke to undo, "undo" is focusable and comes after "symmetry".
  const auto symmetry = std::find(FORWARD.begin(), FORWARD.end(), "symmetry");
  ASSERT_NE(symmetry, FORWARD.end());
  const std::size_t undo_stop = static_cast<std::size_t>(symmetry - FORWARD.begin()) + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.then);
    App app(gpu);
    app.add_stroke();
    start_with_pointer_over_reference_view(app);
    const sculpt::SculptState& s = app.state().sculpt;
    std::vector<CursorIcon> cursors;
    for (std::size_t i = 0; i <= undo_stop; ++i) tab(app, false, cursors);
    auto space = [&] {
      app.key(Key::Space, true);
      app.gui_only();
      app.key(Key::Space, false);
      app.gui_only();
    };
    space();
    ASSERT_EQ(s.undo_stack.size(), 0u) << "Space on the focused undo undoes";
    ASSERT_EQ(s.redo_stack.size(), 1u);

    app.modifiers({false, true, false, true});
    app.key(Key::Y, true);
    app.gui_only();
    app.key(Key::Y, false);
    app.modifiers({});
    app.gui_only();
    ASSERT_EQ(s.undo_stack.size(), 1u) << "Ctrl+Y redoes";
    ASSERT_EQ(s.redo_stack.size(), 0u);

    if (c.stops.empty()) {
      space();
      EXPECT_EQ(s.undo_stack.size(), 1u) << "Space undid again, through a focus the disabled button had lost";
      EXPECT_EQ(s.redo_stack.size(), 0u);
      continue;
    }
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < c.stops.size(); ++i) {
      tab(app, c.back, cursors);
      visited.push_back(activation_of_focus(app, cursors));
    }
    EXPECT_EQ(visited, c.stops);
  }
}

// Space and Enter on a focused slider change nothing, wherever the pointer is.
TEST(Keyboard, ActivatingAFocusedSliderChangesNothing) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  set_choices(app, Choices{});
  app.settle();
  struct Case {
    int stop;  // 7 size, 8 strength (0-based, layout order)
    Key key;
    const char* pointer;
  };
  std::vector<Case> cases;
  for (int stop : {7, 8})
    for (Key key : {Key::Space, Key::Enter})
      for (const char* pointer : {"reference view", "slider's right end", "gone"})
        cases.push_back({stop, key, pointer});
  int focus = -1;
  std::vector<CursorIcon> cursors;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stop " << c.stop << ", " << gui::key_name(c.key) << ", pointer " << c.pointer);
    const gui::Rect view1 = app.state().view_rects[1];
    if (std::string(c.pointer) == "reference view") {
      app.move(view1.center().x, view1.center().y);
    } else if (std::string(c.pointer) == "slider's right end") {
      const std::vector<Band> sliders =
          with_cursor(app.probe_vertical(24, app.state().view_rects[0].min.y, 400), CursorIcon::ResizeHorizontal);
      ASSERT_EQ(sliders.size(), 2u);
      app.move(179, sliders[static_cast<std::size_t>(c.stop - 7)].mid());
    } else {
      app.state().push_input_event(InputEvent{InputEvent::PointerLeft{}});
    }
    app.gui_only();
    while (focus != c.stop) {
      tab(app, false, cursors);
      focus = (focus + 1) % static_cast<int>(FORWARD.size());
    }
    const std::set<std::string> changed = activate(app, c.key, Choices{}, cursors);
    EXPECT_TRUE(changed.empty()) << *changed.begin();
  }
}

// Each modifier with Tab, the arrows, Escape, Enter, Space and F1 to F12,
// pressed and held: the frame draws what the idle frame draws, apart from the
// overlay that F2 switches.
TEST(Keyboard, NoKeyCombinationDrawsAnythingOfItsOwn) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  start_with_pointer_over_reference_view(app);
  std::vector<gui::Mesh> idle[2];
  for (bool overlay : {true, false}) {
    app.state().pointer_overlay = overlay;
    app.gui_only();
    idle[overlay] = app.gui_meshes();
  }
  EXPECT_FALSE(same_meshes(idle[0], idle[1]));

  std::vector<Key> keys = {Key::ArrowLeft, Key::ArrowRight, Key::ArrowUp, Key::ArrowDown,
                           Key::Escape,    Key::Enter,      Key::Space};
  for (int f = 0; f < 12; ++f) keys.push_back(static_cast<Key>(static_cast<int>(Key::F1) + f));
  keys.push_back(Key::Tab);  // last: a focused button would take a later Space or Enter
  const std::pair<const char*, KeyModifiers> modifiers[] = {
      {"none", {}},
      {"Shift", {false, false, true, false}},
      {"Ctrl", {false, true, false, true}},
      {"Alt", {true, false, false, false}},
  };
  for (Key key : keys) {
    for (const auto& [name, mods] : modifiers) {
      SCOPED_TRACE(testing::Message() << name << " + " << gui::key_name(key));
      auto expect_idle = [&](const char* phase) {
        const std::vector<gui::Mesh> drawn = app.gui_meshes();
        EXPECT_TRUE(same_meshes(drawn, idle[app.state().pointer_overlay])) << phase;
      };
      app.modifiers(mods);
      expect_idle("modifier down");
      app.key(key, true);
      expect_idle("pressed");
      for (int repeat = 0; repeat < 3; ++repeat) {
        app.key(key, true, true);
        expect_idle("held");
      }
      app.key(key, false);
      expect_idle("released");
      app.modifiers({});
      expect_idle("modifier up");
      expect_idle("idle");
      app.state().pointer_overlay = false;  // F2's own change, undone for the next case
      app.gui_only();
    }
  }
}

}  // namespace
}  // namespace app::ui_testing
