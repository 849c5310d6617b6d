// The state right after set-up, and what each input record leaves in it and in the GUI queue.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/app_state.h"
#include "core/src/theme.h"
#include "core/tests/app/support.h"

namespace app {
namespace {

using app_testing::DeviceTest;

void expect_default_camera(const Camera& c) {
  const Camera d;
  EXPECT_EQ(c.target, glm::vec3(0.0f));
  EXPECT_EQ(c.yaw, 0.0f);
  EXPECT_EQ(c.pitch, 0.12f);
  EXPECT_EQ(c.distance, 5.4f);
  EXPECT_EQ(c.fov, d.fov);
}

using StateTest = DeviceTest;

TEST_F(StateTest, FreshStateIsIdleEmptyAndFullyDirty) {
  auto state = make_state(Language::French);
  const AppState& s = *state;

  EXPECT_TRUE(s.redraw_requested);
  EXPECT_EQ(s.language, Language::French);
  for (const ViewDrag& d : s.view_drags) EXPECT_EQ(d.mode, DragMode::Idle);
  EXPECT_FALSE(s.last_sample.has_value());
  EXPECT_TRUE(s.frame_samples.empty());
  EXPECT_TRUE(s.gui_events.empty());
  for (const gui::Rect& r : s.view_rects) {
    EXPECT_EQ(r, gui::Rect::nothing());
    EXPECT_FALSE(r.is_positive());
  }
  for (const Camera& c : s.cameras) expect_default_camera(c);
  EXPECT_TRUE(s.sculpt.undo_stack.empty());
  EXPECT_TRUE(s.sculpt.redo_stack.empty());
  ASSERT_FALSE(s.sculpt.dirty_chunks.empty());
  for (std::uint8_t flag : s.sculpt.dirty_chunks) ASSERT_NE(flag, 0);
  EXPECT_FALSE(s.pointer_overlay);
  EXPECT_TRUE(s.window_focused);
  EXPECT_EQ(s.modifiers, KeyModifiers{});
}

TEST_F(StateTest, StartsDarkWhateverTheSystemTheme) {
  auto state = make_state();
  EXPECT_TRUE(state->dark_theme);
  // An explicit preference, so the system's theme cannot switch the look.
  EXPECT_EQ(state->gui->theme_preference(), gui::ThemePreference::Dark);
  // The style must equal the one build_style(true) makes, not only carry the dark flag.
  EXPECT_EQ(state->gui->style(), build_style(true));
}

// The targets start at 1x1. Each one's GUI texture id is set, with view 0's id lower than view
// 1's, and the renderer resolves each id to that target's own resolve view.
TEST_F(StateTest, BothViewImagesAreRegisteredViewZeroFirst) {
  auto state = make_state();
  const auto& t = state->view_targets;
  ASSERT_TRUE(t[0].gui_texture.has_value());
  ASSERT_TRUE(t[1].gui_texture.has_value());
  EXPECT_LT(t[0].gui_texture->value, t[1].gui_texture->value);
  for (const ViewTarget& target : t) {
    EXPECT_EQ(target.width, 1u);
    EXPECT_EQ(target.height, 1u);
    const gpu::TextureView* shown = state->gui_renderer.texture_view(*target.gui_texture);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, target.resolve_view);
  }
}

// The index count is three per triangle and the vertex buffer holds 24 bytes per mesh position, so
// both buffers cover the whole mesh.
TEST_F(StateTest, BuffersHoldTheSculptedMesh) {
  auto state = make_state();
  EXPECT_EQ(state->sculpt.mesh.positions.size(), 163842u);
  EXPECT_EQ(state->clay_buffers.index_count, 3u * state->sculpt.mesh.triangles.size());
  EXPECT_EQ(wgpuBufferGetSize(state->clay_buffers.vertex_buffer.get()), 24u * state->sculpt.mesh.positions.size());
}

// ---- input bridge ----

PointerSample sample(PointerPhase phase, std::uint8_t button, glm::vec2 pos = {100.0f, 50.0f}) {
  // Pressure is 0 for a Move and 1 for every other phase. Pointer id 0 and a mouse device are
  // fixed, so only phase, button and position vary between samples.
  PointerSample s;
  s.pointer_id = 0;
  s.pos = pos;
  s.pressure = phase == PointerPhase::Move ? 0.0f : 1.0f;
  s.phase = phase;
  s.button = button;
  s.device = PointerDevice::Mouse;
  return s;
}

// Wraps a sample or a key in the InputEvent variant; key() casts the toolkit key to the byte the
// host record carries.
InputEvent pointer(const PointerSample& s) { return InputEvent{InputEvent::Pointer{s}}; }
InputEvent key(gui::Key k, bool pressed, bool repeat = false) {
  return InputEvent{InputEvent::Key{static_cast<std::uint8_t>(k), pressed, repeat}};
}

// The kind of each queued GUI event, by its index in gui::Event.
std::vector<std::size_t> kinds(const std::vector<gui::Event>& events) {
  // The variant index is what the constants below compare against, so those constants follow the
  // order of gui::Event's alternatives.
  std::vector<std::size_t> out;
  for (const gui::Event& e : events) out.push_back(e.index());
  return out;
}

// Names for the gui::Event indices that kinds() returns; for example, {MOVED, BUTTON} is the queue
// that one button press leaves.
constexpr std::size_t MOVED = 0, BUTTON = 1, GONE = 2, WHEEL = 3, KEY = 4, TEXT = 5, MODS = 6, FOCUS = 7;

// Input tests share one state: each starts from empty queues.
class InputTest : public DeviceTest {
 protected:
  // Runs before each test. The device fixture comes first, the state is built on the suite's first
  // test and kept for the rest, and every queue and flag the tests check is put back to its start
  // value.
  void SetUp() override {
    DeviceTest::SetUp();
    // With the device set-up failed there is no device to build a state on.
    if (HasFatalFailure()) return;
    if (!state_) state_ = make_state();
    state_->gui_events.clear();
    state_->frame_samples.clear();
    state_->last_sample.reset();
    state_->modifiers = {};
    state_->pointer_overlay = false;
    state_->window_focused = true;
    state_->redraw_requested = false;
  }
  // Drops the shared state once the suite's last test has run.
  static void TearDownTestSuite() { state_.reset(); }
  AppState& s() { return *state_; }
  static std::unique_ptr<AppState> state_;
};
std::unique_ptr<AppState> InputTest::state_;

TEST_F(InputTest, PointerSamplesByPhaseAndButton) {
  struct Case {
    PointerPhase phase;
    std::uint8_t button;
    std::vector<std::size_t> events;
    bool pressed;  // of the button event, when there is one
    gui::PointerButton gui_button;
  };
  // Down and Up with button codes 0, 1 and 2 add a button event (Primary, Secondary, Middle) after
  // the move; every other case leaves exactly one event.
  const Case cases[] = {
      {PointerPhase::Down, 0, {MOVED, BUTTON}, true, gui::PointerButton::Primary},
      {PointerPhase::Up, 0, {MOVED, BUTTON}, false, gui::PointerButton::Primary},
      {PointerPhase::Down, 1, {MOVED, BUTTON}, true, gui::PointerButton::Secondary},
      {PointerPhase::Up, 2, {MOVED, BUTTON}, false, gui::PointerButton::Middle},
      {PointerPhase::Down, NO_BUTTON, {MOVED}, false, {}},
      {PointerPhase::Up, NO_BUTTON, {MOVED}, false, {}},
      {PointerPhase::Move, NO_BUTTON, {MOVED}, false, {}},
      // A motion sample never presses, whatever its button says.
      {PointerPhase::Move, 0, {MOVED}, false, {}},
      // Cancel: the pointer is gone, and no release is made up for it.
      {PointerPhase::Cancel, 0, {GONE}, false, {}},
      // A button code the toolkit has no button for only moves the pointer.
      {PointerPhase::Down, 7, {MOVED}, false, {}},
  };
  // Each case clears the queues itself, because the fixture's reset runs only once per test, not
  // once per case.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << phase_name(c.phase) << " button " << int(c.button));
    s().gui_events.clear();
    s().frame_samples.clear();
    s().redraw_requested = false;
    const PointerSample in = sample(c.phase, c.button, {123.5f, 77.25f});
    s().push_input_event(pointer(in));

    // Every sample is kept whole in frame_samples and as last_sample, whatever GUI events it
    // makes.
    ASSERT_EQ(s().frame_samples.size(), 1u);
    EXPECT_EQ(s().frame_samples[0], in);
    ASSERT_TRUE(s().last_sample.has_value());
    EXPECT_EQ(*s().last_sample, in);
    EXPECT_TRUE(s().redraw_requested);
    ASSERT_EQ(kinds(s().gui_events), c.events);
    // Every case lists at least one event, so index 0 exists; the move carries the sample's
    // position unchanged.
    if (c.events[0] == MOVED) {
      EXPECT_EQ(std::get<gui::event::PointerMoved>(s().gui_events[0]).pos, (gui::Vec2{123.5f, 77.25f}));
    }
    // The button event comes second, at the same position as the move before it.
    if (c.events.size() == 2) {
      const auto& b = std::get<gui::event::PointerButton>(s().gui_events[1]);
      EXPECT_EQ(b.pos, (gui::Vec2{123.5f, 77.25f}));
      EXPECT_EQ(b.button, c.gui_button);
      EXPECT_EQ(b.pressed, c.pressed);
    }
  }
}

TEST_F(InputTest, SamplesAddUpAndPointerLeftKeepsTheLastOne) {
  const PointerSample a = sample(PointerPhase::Down, 0, {10, 10});
  const PointerSample b = sample(PointerPhase::Move, NO_BUTTON, {20, 10});
  s().push_input_event(pointer(a));
  s().push_input_event(pointer(b));
  // Cleared after the samples, so the check below shows whether PointerLeft itself asked for a
  // frame.
  s().redraw_requested = false;
  s().push_input_event(InputEvent{InputEvent::PointerLeft{}});

  // PointerLeft adds no sample and keeps last_sample; it only queues GONE after a's MOVED, BUTTON
  // and b's MOVED.
  EXPECT_EQ(s().frame_samples, (std::vector<PointerSample>{a, b}));
  ASSERT_TRUE(s().last_sample.has_value());
  EXPECT_EQ(*s().last_sample, b);
  EXPECT_EQ(kinds(s().gui_events), (std::vector<std::size_t>{MOVED, BUTTON, MOVED, GONE}));
  EXPECT_TRUE(s().redraw_requested);
}

// Each press or repeat of F2 toggles pointer_overlay (on, off, on, off), while releases and other
// F keys leave it as it is.
TEST_F(InputTest, F2FlipsTheOverlayOnEveryPressAndRepeat) {
  struct Step {
    InputEvent event;
    bool overlay_after;
  };
  std::vector<Step> steps;
  steps.push_back({key(gui::Key::F2, true), true});
  steps.push_back({key(gui::Key::F2, true, true), false});
  steps.push_back({key(gui::Key::F2, true, true), true});
  steps.push_back({key(gui::Key::F2, true, true), false});  // press + three repeats: back off
  steps.push_back({key(gui::Key::F2, false), false});       // a release changes nothing
  steps.push_back({key(gui::Key::F1, true), false});        // neighbours of F2 do nothing
  steps.push_back({key(gui::Key::F3, true), false});
  steps.push_back({key(gui::Key::F2, true), true});
  steps.push_back({key(gui::Key::F2, false), true});
  // gui_events is never cleared in this loop, so a size of i + 1 after step i means each key event
  // queued exactly one GUI event.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    // Taken before the push, so the queued GUI key can be compared field by field with the record
    // that was sent.
    const auto expected = std::get<InputEvent::Key>(steps[i].event.value);
    s().redraw_requested = false;
    s().push_input_event(steps[i].event);
    EXPECT_EQ(s().pointer_overlay, steps[i].overlay_after);
    EXPECT_TRUE(s().redraw_requested);
    // Every key, F2 included, also reaches the GUI.
    ASSERT_EQ(s().gui_events.size(), i + 1);
    const auto& k = std::get<gui::event::Key>(s().gui_events.back());
    EXPECT_EQ(static_cast<std::uint8_t>(k.key), expected.key);
    EXPECT_EQ(k.pressed, expected.pressed);
    EXPECT_EQ(k.repeat, expected.repeat);
    EXPECT_FALSE(k.physical_key.has_value());
  }
}

// For each pattern a modifiers record goes first, and the button, key and wheel events pushed
// after it must each carry the same flags.
TEST_F(InputTest, ModifiersAreCopiedIntoButtonKeyAndWheelEvents) {
  // Distinct patterns, so a swapped field shows.
  const KeyModifiers patterns[] = {
      {false, true, false, true},  // ctrl + command, as the host sends Ctrl
      {true, false, false, false}, {false, false, true, false},  {false, false, false, true},
      {true, true, true, true},    {false, false, false, false},
  };
  for (const KeyModifiers& m : patterns) {
    SCOPED_TRACE(testing::Message() << m.alt << m.ctrl << m.shift << m.command);
    s().gui_events.clear();
    s().push_input_event(InputEvent{InputEvent::Modifiers{m}});
    EXPECT_EQ(s().modifiers, m);
    s().push_input_event(pointer(sample(PointerPhase::Down, 0)));
    s().push_input_event(key(gui::Key::Z, true));
    s().push_input_event(InputEvent{InputEvent::Wheel{1, {0.0f, 1.0f}}});
    ASSERT_EQ(kinds(s().gui_events), (std::vector<std::size_t>{MODS, MOVED, BUTTON, KEY, WHEEL}));

    // The toolkit's modifiers have a fourth field that the host record has no value for; it stays
    // false, and command goes in the fifth.
    const gui::Modifiers expected{m.alt, m.ctrl, m.shift, false, m.command};
    EXPECT_EQ(std::get<gui::event::ModifiersChanged>(s().gui_events[0]).modifiers, expected);
    // Index 1 is the move made by the pointer sample, which is not checked here.
    EXPECT_EQ(std::get<gui::event::PointerButton>(s().gui_events[2]).modifiers, expected);
    EXPECT_EQ(std::get<gui::event::Key>(s().gui_events[3]).modifiers, expected);
    EXPECT_EQ(std::get<gui::event::MouseWheel>(s().gui_events[4]).modifiers, expected);
  }
}

TEST_F(InputTest, WheelPassesUnitAndDeltaUnscaled) {
  // Units 0 to 2 come through as the same byte, the delta is not scaled, and the phase is always
  // Move.
  for (std::uint8_t unit : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
    SCOPED_TRACE(int(unit));
    s().gui_events.clear();
    s().push_input_event(InputEvent{InputEvent::Wheel{unit, {-0.5f, 3.0f}}});
    ASSERT_EQ(s().gui_events.size(), 1u);
    const auto& w = std::get<gui::event::MouseWheel>(s().gui_events[0]);
    EXPECT_EQ(static_cast<std::uint8_t>(w.unit), unit);
    EXPECT_EQ(w.delta, (gui::Vec2{-0.5f, 3.0f}));
    EXPECT_EQ(w.phase, gui::TouchPhase::Move);
  }
}

TEST_F(InputTest, FocusTextAndOutOfRangeKeys) {
  s().push_input_event(InputEvent{InputEvent::Focus{false}});
  EXPECT_FALSE(s().window_focused);
  // The text is queued as given, non-ASCII characters included.
  s().push_input_event(InputEvent{InputEvent::Text{"ça"}});
  // A code beyond the toolkit's keys asks for a frame but is not queued.
  s().push_input_event(InputEvent{InputEvent::Key{255, true, false}});
  s().push_input_event(InputEvent{InputEvent::Focus{true}});
  EXPECT_TRUE(s().window_focused);

  // The 255 key is absent, leaving only the two focus changes and the text.
  ASSERT_EQ(kinds(s().gui_events), (std::vector<std::size_t>{FOCUS, TEXT, FOCUS}));
  EXPECT_FALSE(std::get<gui::event::WindowFocused>(s().gui_events[0]).focused);
  EXPECT_EQ(std::get<gui::event::Text>(s().gui_events[1]).text, "ça");
  EXPECT_TRUE(std::get<gui::event::WindowFocused>(s().gui_events[2]).focused);
}

// Each of the ten records must set redraw_requested, and the GUI queue must keep the order the
// records were pushed in.
TEST_F(InputTest, EveryVariantAsksForARedrawAndEventsKeepCallOrder) {
  std::vector<InputEvent> events;
  events.push_back(pointer(sample(PointerPhase::Move, NO_BUTTON)));
  events.push_back(pointer(sample(PointerPhase::Down, 0)));
  events.push_back(InputEvent{InputEvent::PointerLeft{}});
  events.push_back(InputEvent{InputEvent::Wheel{1, {0.0f, 1.0f}}});
  events.push_back(key(gui::Key::A, true));
  events.push_back(InputEvent{InputEvent::Text{"a"}});
  events.push_back(InputEvent{InputEvent::Modifiers{{false, false, true, false}}});
  events.push_back(InputEvent{InputEvent::Focus{false}});
  events.push_back(key(gui::Key::A, false));
  events.push_back(pointer(sample(PointerPhase::Up, 0)));
  ASSERT_EQ(events.size(), 10u);

  std::vector<std::uint8_t> tags;
  for (InputEvent& e : events) {
    // The tag is read before the event is moved into push_input_event.
    tags.push_back(e.tag());
    s().redraw_requested = false;
    s().push_input_event(std::move(e));
    EXPECT_TRUE(s().redraw_requested) << "tag " << int(tags.back());
  }
  // Tags by variant: Pointer 0, PointerLeft 1, Wheel 2, Key 3, Text 4, Modifiers 5, Focus 6.
  EXPECT_EQ(tags, (std::vector<std::uint8_t>{0, 0, 1, 2, 3, 4, 5, 6, 3, 0}));
  // Ten records make twelve events, because the Down and Up samples each add a BUTTON after their
  // MOVED.
  EXPECT_EQ(kinds(s().gui_events),
            (std::vector<std::size_t>{MOVED, MOVED, BUTTON, GONE, WHEEL, KEY, TEXT, MODS, FOCUS, KEY, MOVED, BUTTON}));
}

// These are the names the SCOPED_TRACE messages above print.
TEST(PhaseName, DisplayNames) {
  EXPECT_EQ(phase_name(PointerPhase::Down), "Down");
  EXPECT_EQ(phase_name(PointerPhase::Move), "Move");
  EXPECT_EQ(phase_name(PointerPhase::Up), "Up");
  EXPECT_EQ(phase_name(PointerPhase::Cancel), "Cancel");
}

}  // namespace
}  // namespace app
