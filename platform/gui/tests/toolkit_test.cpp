// Toolkit mechanics: the pieces of a frame's input, clicks, keys, scroll, layout, panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/context.h"
#include "platform/gui/font_atlas.h"
#include "platform/gui/tests/test_fonts.h"

namespace gui {
namespace {

// A fresh context per test with the test font set, driven at a steady 60 fps: each frame stamps
// the current clock and then moves it on by 1/60 s, so scroll settling and repaint timing always
// see the same time step. The screen is fixed at 400 by 300 points.
struct Harness {
  ContextHandle ctx = Context::create();
  double time = 0;
  Harness() {
    // The font bytes are read from a file once for the whole test binary. An empty vector means
    // the file could not be read, and every text size measured later would be meaningless, so this
    // is checked before the fonts are set.
    EXPECT_FALSE(test::barlow_bytes().empty());
    ctx->set_fonts(test::barlow_definitions());
  }
  // Builds one frame's raw input from the given events and the harness clock, then hands it to the
  // context with the ui. As the input tests below show, the context may call the ui several times
  // within one frame, once per piece of that frame's input.
  FullOutput frame(std::vector<Event> events, const std::function<void(Context&)>& ui) {
    RawInput in;
    in.screen_rect = {{0, 0}, {400, 300}};
    in.time = time;
    // The clock is stamped before it advances, so a harness's first frame runs at time 0 and its
    // n-th frame at (n-1)/60 s.
    time += 1.0 / 60.0;
    in.events = std::move(events);
    return ctx->run(std::move(in), ui);
  }
};

// Every event is built with its final member value-initialised. Tests that need a button other
// than the primary pass it explicitly.
event::PointerButton button_event(Vec2 pos, bool pressed, PointerButton b = PointerButton::Primary) {
  return {pos, b, pressed, {}};
}

// A single clickable 80 x 20 rectangle at the central area's top-left corner.
struct ButtonUi {
  // Overwritten on every run of the ui, so after a frame it holds what the frame's last run saw.
  Response last;
  // Counted across every run and every frame, which is how two clicks in one frame's input can add
  // up to two.
  int clicks = 0;
  void operator()(Context& ctx) {
    ctx.central_panel(Frame::none(), [&](Region& r) {
      // The fixed id lets hover and press state carry from one frame to the next even though the
      // response is rebuilt on each run.
      last = r.allocate_exact_size({80, 20}, Sense::click_only(), Id::of("button"));
      last.on_hover_cursor(r.ctx(), CursorIcon::PointingHand);
      if (last.clicked) ++clicks;
    });
  }
};

TEST(Clicks, PressAndReleaseInOneFrameStillClick) {
  Harness h;
  ButtonUi ui;
  auto run = [&](std::vector<Event> e) { return h.frame(std::move(e), std::ref(ui)); };
  run({});  // fonts arrive
  Vec2 inside{10, 8};
  // The move gets a frame of its own, so the button is already known to be hovered before any
  // press reaches it.
  FullOutput hover = run({event::PointerMoved{inside}});
  ASSERT_TRUE(ui.last.hovered);
  EXPECT_EQ(hover.cursor_icon, CursorIcon::PointingHand);
  EXPECT_EQ(static_cast<int>(hover.cursor_icon), 4);

  // The press and the release both sit in one frame's event list. A click still comes out because
  // the release is handled in a run after the run that saw the press.
  FullOutput click = run({button_event(inside, true), button_event(inside, false)});
  EXPECT_EQ(ui.clicks, 1) << "the release has a run of its own in the same frame";
  EXPECT_EQ(click.repaint_delay, 0.0) << "a frame with input is followed by one more";
  EXPECT_TRUE(std::isinf(run({}).repaint_delay)) << "and then nothing is wanted";
  // Two clicks in one frame's events come out as two clicks.
  run({button_event(inside, true), button_event(inside, false), button_event(inside, true),
       button_event(inside, false)});
  // One click from the earlier frame plus the two in this frame gives three.
  EXPECT_EQ(ui.clicks, 3);
}

// Each run of a frame sees its piece of the input: a press ends its piece and starts it with the
// move to where it went down, a release ends its piece, a change of Alt, Ctrl or Shift starts
// one, so does a key press, a wheel turn ends one (notches in a row together), and nothing
// waits for a later frame.
TEST(Input, AFrameRunsItsInputOnePieceAtATime) {
  // What a single call of the ui saw. It records how many events were applied since the previous
  // call, the pointer's latest place and its delta, whether the primary button was down, the
  // modifiers, and whether any wheel scroll arrived.
  struct Run {
    std::uint64_t events;
    std::optional<Vec2> pos;
    Vec2 delta;
    bool primary;
    Modifiers mods;
    bool scrolled;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<Run> runs;
  };
  const auto moved = [](float x, float y) { return event::PointerMoved{{x, y}}; };
  const auto press = [](float x, float y, PointerButton b = PointerButton::Primary) {
    return button_event({x, y}, true, b);
  };
  const auto release = [](float x, float y, PointerButton b = PointerButton::Primary) {
    return button_event({x, y}, false, b);
  };
  const Modifiers none{}, shift = Modifiers::shift_only();
  // One line down the wheel. The two cases with wheels use it to show that a turn closes the piece
  // it falls in.
  const event::MouseWheel wheel{MouseWheelUnit::Line, {0, 1}, TouchPhase::Move, {}};
  // A fresh key press. The next two differ from it only in their pressed and repeat flags, giving
  // a repeat and a release.
  const event::Key key{Key::A, std::nullopt, true, false, {}};
  const event::Key repeat{Key::A, std::nullopt, true, true, {}};
  const event::Key key_up{Key::A, std::nullopt, false, false, {}};
  // Each case starts from a pointer already at (10, 10). For "hover, then a press": the first run
  // applies only the move to (20, 10), which is 1 event with delta (10, 0). The second run applies
  // the move to (30, 15) and the press, which is 2 events with delta (10, 5) and the button down.
  const std::vector<Case> cases = {
      {"moves only", {moved(20, 10), moved(30, 15)}, {{2, Vec2{30, 15}, {20, 5}, false, none, false}}},
      {"hover, then a press",
       {moved(20, 10), moved(30, 15), press(30, 15)},
       {{1, Vec2{20, 10}, {10, 0}, false, none, false}, {2, Vec2{30, 15}, {10, 5}, true, none, false}}},
      {"press, drag, release, press",
       {moved(10, 10), press(10, 10), moved(20, 10), moved(30, 10), release(30, 10), moved(40, 10), press(40, 10)},
       {{2, Vec2{10, 10}, {0, 0}, true, none, false},
        {3, Vec2{30, 10}, {20, 0}, false, none, false},
        {2, Vec2{40, 10}, {10, 0}, true, none, false}}},
      {"a second button pressed mid-drag",
       {moved(10, 10), press(10, 10, PointerButton::Secondary), moved(20, 10), moved(20, 10), press(20, 10),
        moved(30, 10)},
       {{2, Vec2{10, 10}, {0, 0}, false, none, false},
        {1, Vec2{20, 10}, {10, 0}, false, none, false},
        {2, Vec2{20, 10}, {0, 0}, true, none, false},
        {1, Vec2{30, 10}, {10, 0}, true, none, false}}},
      {"a press without its move", {moved(20, 10), press(25, 10)}, {{2, Vec2{25, 10}, {15, 0}, true, none, false}}},
      {"a change of Shift starts a piece",
       {moved(20, 10), event::ModifiersChanged{shift}, moved(30, 10)},
       {{1, Vec2{20, 10}, {10, 0}, false, none, false}, {2, Vec2{30, 10}, {10, 0}, false, shift, false}}},
      {"modifiers that change none of Alt, Ctrl and Shift",
       {moved(20, 10), event::ModifiersChanged{none}, moved(30, 10)},
       {{3, Vec2{30, 10}, {20, 0}, false, none, false}}},
      {"losing the focus lets go of Shift",
       {event::ModifiersChanged{shift}, moved(20, 10), event::WindowFocused{false}, moved(30, 10)},
       {{2, Vec2{20, 10}, {10, 0}, false, shift, false}, {2, Vec2{30, 10}, {10, 0}, false, none, false}}},
      {"a wheel turn ends its piece, a key press starts one",
       {moved(20, 10), wheel, key},
       {{2, Vec2{20, 10}, {10, 0}, false, none, true}, {1, Vec2{20, 10}, {0, 0}, false, none, false}}},
      {"notches in a row end one piece",
       {moved(20, 10), wheel, wheel, moved(30, 10), wheel},
       {{3, Vec2{20, 10}, {10, 0}, false, none, true}, {2, Vec2{30, 10}, {10, 0}, false, none, true}}},
      {"every key press starts a piece, repeats too; releases and text do not",
       {key, moved(20, 10), key_up, event::Text{"a"}, moved(25, 10), repeat, repeat, moved(30, 10)},
       {{5, Vec2{25, 10}, {15, 0}, false, none, false},
        {1, Vec2{25, 10}, {0, 0}, false, none, false},
        {2, Vec2{30, 10}, {5, 0}, false, none, false}}},
      {"a turn's piece ends where the pointer was when it turned",
       {moved(20, 10), wheel, moved(30, 10), press(30, 10), release(30, 10), moved(35, 10)},
       {{2, Vec2{20, 10}, {10, 0}, false, none, true},
        {2, Vec2{30, 10}, {10, 0}, true, none, false},
        {1, Vec2{30, 10}, {0, 0}, false, none, false},
        {1, Vec2{35, 10}, {5, 0}, false, none, false}}},
  };
  // Each case gets a harness of its own, so no pointer, modifier or focus state leaks from one
  // case into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    std::uint64_t applied = 0;
    std::vector<Run> runs;
    // The difference from the running count gives the events this call alone applied. The count is
    // updated afterwards so that the next call in the frame measures only its own events.
    const auto record = [&](Context& ctx) {
      const InputState& in = ctx.input();
      runs.push_back({in.applied_event_count() - applied, in.latest_pos(), in.pointer_delta(),
                      in.button_down(PointerButton::Primary), in.modifiers(), in.raw_scroll_delta().y != 0});
      applied = in.applied_event_count();
    };
    // A priming frame puts the pointer at (10, 10), so the first case's deltas are measured from
    // there. Its recorded runs are thrown away.
    h.frame({moved(10, 10)}, record);
    runs.clear();
    h.frame(c.events, record);
    // Stops the case when the number of runs differs, because comparing run i with run i would
    // then pair unrelated pieces.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(i);
      const Run& got = runs[i];
      const Run& want = c.runs[i];
      EXPECT_EQ(got.events, want.events);
      EXPECT_EQ(got.pos, want.pos);
      EXPECT_EQ(got.delta, want.delta);
      EXPECT_EQ(got.primary, want.primary);
      EXPECT_EQ(got.mods, want.mods);
      EXPECT_EQ(got.scrolled, want.scrolled);
    }
  }
}

TEST(Clicks, ElsewhereGivesDefaultCursorAndNoClick) {
  Harness h;
  ButtonUi ui;
  h.frame({}, std::ref(ui));
  // A point well beyond the 80 x 20 button at the top-left corner of the central area.
  Vec2 outside{300, 200};
  FullOutput out = h.frame({event::PointerMoved{outside}}, std::ref(ui));
  EXPECT_FALSE(ui.last.hovered);
  EXPECT_EQ(out.cursor_icon, CursorIcon::Default);
  h.frame({button_event(outside, true), button_event(outside, false)}, std::ref(ui));
  // An extra empty frame, so that a click reported a frame late would still be counted.
  h.frame({}, std::ref(ui));
  EXPECT_EQ(ui.clicks, 0);
}

TEST(Clicks, KeyboardActivationOfTheFocusedWidgetClicks) {
  Harness h;
  ButtonUi ui;
  h.frame({}, std::ref(ui));
  // Tab moves keyboard focus onto the only button; Space activates it.
  auto key = [](Key k, bool pressed) { return event::Key{k, std::nullopt, pressed, false, {}}; };
  // The Tab press and its release go in separate frames, as they would from a real key.
  h.frame({key(Key::Tab, true)}, std::ref(ui));
  h.frame({key(Key::Tab, false)}, std::ref(ui));
  int before = ui.clicks;
  // Up to three Space taps, stopping as soon as one click appears. Expecting exactly one more
  // click shows that an activation clicks once and does not repeat.
  for (int i = 0; i < 3 && ui.clicks == before; ++i) {
    h.frame({key(Key::Space, true)}, std::ref(ui));
    h.frame({key(Key::Space, false)}, std::ref(ui));
  }
  EXPECT_EQ(ui.clicks, before + 1);
}

// Three focusable areas and a disabled one: Tab and Shift+Tab visit the
// enabled ones in registration order and wrap; Space and Enter click the
// focused one without a pointer position; focus is never hover.
TEST(Focus, TabStepsInOrderAndActivationHasNoPointerPosition) {
  Harness h;
  // Responses of the three focusable widgets. The disabled widget's response is not kept, because
  // it must never take the focus.
  Response r[3];
  auto ui = [&](Context& ctx) {
    ctx.central_panel(Frame::none(), [&](Region& reg) {
      r[0] = reg.allocate_exact_size({80, 20}, Sense::click_only(), Id::of("first"));
      reg.disabled([&](Region& d) { d.allocate_exact_size({80, 20}, Sense::click_only(), Id::of("disabled")); });
      r[1] = reg.allocate_exact_size({80, 20}, Sense::click_and_drag(), Id::of("second"));
      // A drag-only area with no layout slot still joins the focus order after the two laid-out
      // widgets.
      r[2] = reg.interact(Rect{{200, 100}, {300, 200}}, reg.id().with("area"), Sense::drag_only());
    });
  };
  auto key = [](Key k, bool pressed, Modifiers m = {}) { return event::Key{k, std::nullopt, pressed, false, m}; };
  // Returns the index of the focused widget, the highest one if several claim the focus, or -1
  // when none has it.
  auto focused = [&]() {
    int f = -1;
    for (int i = 0; i < 3; ++i)
      if (r[i].has_focus) f = i;
    return f;
  };
  // The pointer rests far from every widget, so no hover can be mistaken for focus.
  h.frame({event::PointerMoved{{350, 280}}}, ui);
  h.frame({}, ui);
  EXPECT_EQ(focused(), -1);
  // Starting from nothing: Tab reaches 0, then 1 (skipping the disabled widget), then 2, and then
  // wraps back to 0.
  for (int expected : {0, 1, 2, 0}) {
    h.frame({key(Key::Tab, true), key(Key::Tab, false)}, ui);
    EXPECT_EQ(focused(), expected);
    for (const Response& each : r) EXPECT_FALSE(each.hovered) << "focus is not hover";
  }
  const Modifiers shift = Modifiers::shift_only();
  // From 0 with Shift held the steps go 2, 1, 0 and then wrap back to 2.
  for (int expected : {2, 1, 0, 2}) {
    h.frame({key(Key::Tab, true, shift), key(Key::Tab, false, shift)}, ui);
    EXPECT_EQ(focused(), expected);
  }
  h.frame({key(Key::Tab, true, Modifiers::ctrl_only())}, ui);
  EXPECT_EQ(focused(), 2) << "Ctrl+Tab is not a focus step";
  h.frame({key(Key::Tab, false)}, ui);
  // After the Tab release, focus is on 2. Two Tab taps in this frame step to 0 and then to 1.
  h.frame({key(Key::Tab, true), key(Key::Tab, false), key(Key::Tab, true), key(Key::Tab, false)}, ui);
  EXPECT_EQ(focused(), 1) << "two steps in one frame";
  // With the focus on the second widget, each key's press frame reports a click with no press or
  // drag. Its release frame reports none.
  for (Key k : {Key::Space, Key::Enter}) {
    h.frame({key(k, true)}, ui);
    EXPECT_TRUE(r[1].clicked);
    EXPECT_FALSE(r[1].pressed);
    EXPECT_FALSE(r[1].dragged);
    EXPECT_FALSE(r[1].interact_pointer_pos.has_value()) << "a keyboard click has no place";
    h.frame({key(k, false)}, ui);
    EXPECT_FALSE(r[1].clicked);
  }
  // A press by the pointer takes the focus.
  const Vec2 on0 = r[0].rect.center();
  h.frame({event::PointerMoved{on0}, button_event(on0, true)}, ui);
  h.frame({button_event(on0, false)}, ui);
  EXPECT_EQ(focused(), 0);
}

// A focused widget that misses one frame, disabled or not laid out, loses the
// focus for good: it comes back unfocused, Space no longer clicks it, and the
// next Tab starts from the first widget, Shift+Tab from the last.
TEST(Focus, AWidgetMissingFromAFrameLosesTheFocus) {
  // How the middle widget misses a frame: either it is left out of the layout or it is laid out
  // inside a disabled region.
  enum class Gone { NotLaidOut, Disabled };
  struct Case {
    const char* name;
    Gone gone;
    // Whether the step afterwards is Shift+Tab (true) or Tab (false).
    bool back;
    // The index that should hold the focus after that step.
    int expected;
  };
  const Case cases[] = {
      {"not laid out, then Tab", Gone::NotLaidOut, false, 0},
      {"not laid out, then Shift+Tab", Gone::NotLaidOut, true, 2},
      {"disabled, then Tab", Gone::Disabled, false, 0},
      {"disabled, then Shift+Tab", Gone::Disabled, true, 2},
  };
  auto key = [](Key k, bool pressed, Modifiers m = {}) { return event::Key{k, std::nullopt, pressed, false, m}; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    bool middle_there = true;
    Response r[3];
    int middle_clicks = 0;
    // Fixed identities: the widgets after a missing one must not take over its id.
    auto ui = [&](Context& ctx) {
      ctx.central_panel(Frame::none(), [&](Region& reg) {
        // Each button's id comes from the panel's id and a fixed index, never from its place in
        // the layout, so a missing middle widget cannot hand its id to the third.
        auto button = [&](Region& in, uint64_t i) {
          return in.interact(in.allocate_space({80, 20}), reg.id().with(i), Sense::click_only());
        };
        r[0] = button(reg, 0);
        if (middle_there) {
          r[1] = button(reg, 1);
        } else if (c.gone == Gone::Disabled) {
          reg.disabled([&](Region& d) { r[1] = button(d, 1); });
        } else {
          // A cleared response, so the missing widget reports no focus.
          r[1] = Response{};
          // Holds its place, so the third widget stays where it was.
          reg.add_space(20);
        }
        r[2] = button(reg, 2);
        if (r[1].clicked) ++middle_clicks;
      });
    };
    auto focused = [&]() {
      int f = -1;
      for (int i = 0; i < 3; ++i)
        if (r[i].has_focus) f = i;
      return f;
    };
    h.frame({}, ui);
    // Two Tab taps move the focus to 0 and then to the middle widget.
    h.frame({key(Key::Tab, true), key(Key::Tab, false), key(Key::Tab, true), key(Key::Tab, false)}, ui);
    ASSERT_EQ(focused(), 1);

    middle_there = false;
    // Exactly one frame without the middle widget as an enabled, focusable widget.
    h.frame({}, ui);
    EXPECT_EQ(focused(), -1);
    middle_there = true;
    h.frame({}, ui);
    EXPECT_EQ(focused(), -1) << "the focus stays gone when the widget is back";
    h.frame({key(Key::Space, true)}, ui);
    h.frame({key(Key::Space, false)}, ui);
    EXPECT_EQ(middle_clicks, 0) << "Space acts on a focus nothing shows";

    // Shift is held only for the backward step.
    const Modifiers mods = c.back ? Modifiers::shift_only() : Modifiers{};
    h.frame({key(Key::Tab, true, mods), key(Key::Tab, false, mods)}, ui);
    EXPECT_EQ(focused(), c.expected);
  }
}

TEST(Input, ModifiersHoldUntilChangedAndFocusLossClearsThem) {
  Harness h;
  auto none = [](Context&) {};
  Modifiers ctrl = Modifiers::ctrl_only();
  // Ctrl goes down first, then Z is pressed with Ctrl among the event's modifiers.
  h.frame({event::ModifiersChanged{ctrl}, event::Key{Key::Z, std::nullopt, true, false, ctrl}}, none);
  EXPECT_EQ(h.ctx->input().modifiers(), ctrl);
  EXPECT_TRUE(h.ctx->input().key_down(Key::Z));
  h.frame({}, none);
  EXPECT_EQ(h.ctx->input().modifiers(), ctrl) << "modifiers hold across frames";
  EXPECT_TRUE(h.ctx->input().key_down(Key::Z));
  // Focus loss alone, with no key release, is what should clear both the held modifier and the
  // held key.
  h.frame({event::WindowFocused{false}}, none);
  EXPECT_EQ(h.ctx->input().modifiers(), Modifiers{});
  EXPECT_FALSE(h.ctx->input().key_down(Key::Z));
}

TEST(Input, PointerGoneLeavesNoLatestPosition) {
  Harness h;
  auto none = [](Context&) {};
  h.frame({event::PointerMoved{{10, 10}}}, none);
  h.frame({event::PointerMoved{{15, 12}}}, none);
  EXPECT_EQ(h.ctx->input().latest_pos(), (Vec2{15, 12}));
  // The move from (10, 10) to (15, 12) gives a delta of (5, 2).
  EXPECT_EQ(h.ctx->input().pointer_delta(), (Vec2{5, 2}));
  h.frame({event::PointerGone{}}, none);
  EXPECT_FALSE(h.ctx->input().latest_pos().has_value());
  EXPECT_FALSE(h.ctx->input().interact_pos().has_value());
  EXPECT_EQ(h.ctx->input().pointer_delta(), (Vec2{0, 0}));
}

// The pointer's movement of a batch is the sum of what the same events give a frame apiece,
// also where the pointer leaves and comes back in between; its steps are exactly the movements
// of the frames apiece that moved, bit for bit, in order.
TEST(Input, ABatchMovesThePointerAsFarAsAFrameApiece) {
  // Each case is a list of events played two ways: one event per frame on one harness, and all of
  // them in a single frame on another.
  const std::vector<std::vector<Event>> cases = {
      {event::PointerMoved{{20, 10}}, event::PointerMoved{{35, 40}}},
      {event::PointerMoved{{20, 10}}, event::PointerGone{}, event::PointerMoved{{80, 90}},
       event::PointerMoved{{70, 95}}},
      {event::PointerMoved{{20, 10}}, event::PointerGone{}},
      {event::PointerGone{}, event::PointerMoved{{80, 90}}},
      // Positions whose differences round: a sum of steps is not the difference of the ends.
      {event::PointerMoved{{10.1f, 10.3f}}, event::PointerMoved{{33.7f, 7.9f}}, event::PointerMoved{{33.7f, 7.9f}},
       event::PointerMoved{{-0.3f, 611.13f}}, event::PointerMoved{{0.7f, 600.01f}}},
      // A button's own place moves the pointer too.
      {event::PointerMoved{{20.5f, 10.25f}}, button_event({21.3f, 11.9f}, true, PointerButton::Secondary),
       event::PointerMoved{{30.1f, 12.2f}}, button_event({31.7f, 12.2f}, false, PointerButton::Secondary)},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    auto none = [](Context&) {};
    Harness apiece, batched;
    // Both harnesses first put the pointer at (10, 10), so every movement is measured from the
    // same place.
    apiece.frame({event::PointerMoved{{10, 10}}}, none);
    batched.frame({event::PointerMoved{{10, 10}}}, none);
    Vec2 sum{0, 0};
    std::vector<Vec2> steps;
    // Each event gets a frame of its own. Nonzero deltas are kept as the expected steps, and all
    // deltas are summed for the whole-number cases.
    for (const Event& e : cases[c]) {
      apiece.frame({e}, none);
      const Vec2 d = apiece.ctx->input().pointer_delta();
      sum = sum + d;
      if (d.x != 0 || d.y != 0) steps.push_back(d);
      // A frame of one event should list exactly its own movement as a step when it moved, and no
      // step when it did not.
      EXPECT_EQ(apiece.ctx->input().pointer_steps(),
                std::vector<Vec2>(steps.end() - (d.x != 0 || d.y != 0), steps.end()));
    }
    std::vector<Vec2> batched_steps;
    // In the batched frame the ui may run once per piece, so the steps of every run are
    // concatenated in order.
    batched.frame(cases[c], [&](Context& ctx) {
      const std::vector<Vec2>& s = ctx.input().pointer_steps();
      batched_steps.insert(batched_steps.end(), s.begin(), s.end());
    });
    EXPECT_EQ(batched_steps, steps);
    // The first four cases use whole-number positions, whose differences are exact, so a batch's
    // total delta must equal the sum exactly. The fractional cases compare only the steps.
    if (c < 4) {
      EXPECT_EQ(batched.ctx->input().pointer_delta(), sum) << "whole numbers add up exactly";
    }
    EXPECT_EQ(batched.ctx->input().latest_pos(), apiece.ctx->input().latest_pos());
  }
}

TEST(Input, PressesByButtonAndHeldButtons) {
  Harness h;
  auto none = [](Context&) {};
  // The middle press and then the secondary press arrive in one frame, after a move to the same
  // place.
  h.frame({event::PointerMoved{{5, 5}}, button_event({5, 5}, true, PointerButton::Middle),
           button_event({5, 5}, true, PointerButton::Secondary)},
          none);
  // Each press had a run of its own; the last one saw the secondary press with both held.
  const InputState& in = h.ctx->input();
  // State is read after the frame, so it shows the last run: only the secondary button counts as
  // pressed, while both count as down.
  EXPECT_FALSE(in.button_pressed(PointerButton::Middle));
  EXPECT_TRUE(in.button_pressed(PointerButton::Secondary));
  EXPECT_FALSE(in.button_pressed(PointerButton::Primary));
  EXPECT_TRUE(in.button_down(PointerButton::Middle));
  EXPECT_TRUE(in.button_down(PointerButton::Secondary));
  h.frame({}, none);
  EXPECT_FALSE(h.ctx->input().button_pressed(PointerButton::Middle)) << "a press belongs to one frame";
  EXPECT_TRUE(h.ctx->input().button_down(PointerButton::Middle));
}

// Two areas side by side that take the wheel's scroll, as the sculpting views do: A over
// x 0..150, B over x 200..350 (the gap between them takes none), both 300 high. Each adds up
// the scroll handed to it; with `b_shown` false B is laid out no more.
struct ScrollUi {
  // Both totals build up over every run and every frame. A test reads them as the whole scroll
  // each area received.
  Vec2 got_a, got_b;
  bool b_shown = true;
  void operator()(Context& ctx) {
    ctx.central_panel(Frame::none(), [&](Region& r) {
      const Response a = r.interact({{0, 0}, {150, 300}}, Id::of("a"), Sense::click_and_drag());
      // Adds whatever share of smoothed scroll the context hands to A for this run.
      got_a = got_a + r.ctx().input().smooth_scroll_for(a);
      // Returning here leaves B's response out of the frame entirely, as if the area were gone.
      if (!b_shown) return;
      const Response b = r.interact({{200, 0}, {350, 300}}, Id::of("b"), Sense::click_and_drag());
      got_b = got_b + r.ctx().input().smooth_scroll_for(b);
    });
  }
};

// Frames without input until the toolkit wants none; how many it took.
int frames_until_idle(Harness& h, ScrollUi& ui) {
  // Runs empty frames while the output asks for an immediate repaint, with a cap of 1000 so that a
  // toolkit which never goes idle fails the test instead of hanging. The returned count leaves out
  // the final idle frame.
  int frames = 0;
  FullOutput out;
  while (frames < 1000 && (out = h.frame({}, std::ref(ui))).repaint_delay == 0.0) ++frames;
  EXPECT_TRUE(std::isinf(out.repaint_delay)) << "idle once the scroll is spent";
  return frames;
}

TEST(Scroll, LinesSpreadOverFollowingFramesAsFortyPointsEach) {
  struct Case {
    MouseWheelUnit unit;
    float delta;
    float total;
  };
  // Worked values: 1 line gives 40 points, -3 lines give -120, and 25 points pass through
  // unchanged as 25.
  for (Case c :
       {Case{MouseWheelUnit::Line, 1, 40}, Case{MouseWheelUnit::Line, -3, -120}, Case{MouseWheelUnit::Point, 25, 25}}) {
    Harness h;
    ScrollUi ui;
    h.frame({}, std::ref(ui));
    // The pointer rests over A at (50, 50), so the turn belongs to A.
    h.frame({event::PointerMoved{{50, 50}}}, std::ref(ui));
    FullOutput first = h.frame({event::MouseWheel{c.unit, {0, c.delta}, TouchPhase::Move, {}}}, std::ref(ui));
    // The raw delta holds the whole turn in its own frame, while the smoothed share given to A is
    // only part of it.
    EXPECT_EQ(h.ctx->input().raw_scroll_delta().y, c.total);
    EXPECT_LT(std::fabs(ui.got_a.y), std::fabs(c.total)) << "not all in the first frame";
    EXPECT_EQ(first.repaint_delay, 0.0);
    const int frames = frames_until_idle(h, ui);
    EXPECT_GT(frames, 2);
    EXPECT_LT(frames, 200);
    EXPECT_NEAR(ui.got_a.y, c.total, 1e-3);
    EXPECT_EQ(ui.got_b.y, 0.0f);
  }
}

// A 3-line turn at several frame rates: the smoothed scroll is used up after
// about the same wall time, 0.1 to 0.2 s from the frame that saw the turn,
// and an idle gap before the turn does not hand it out at once.
TEST(Scroll, AWheelTurnSettlesInTheSameWallTimeAtAnyFrameRate) {
  struct Case {
    double fps;
    double idle_before;  // seconds without frames before the turn
    int frames;          // frames that hand out scroll, the turn's own included
  };
  // At 60 fps the turn's frame and 8 more hand out scroll, the last 8/60 ≈ 0.133 s after the turn.
  // At 10 fps shares go out at 0, 0.1 and 0.2 s (3 frames). At 5 fps they go out at 0 and 0.2 s (2
  // frames). A 10 s idle gap before the turn leaves these counts unchanged.
  for (Case c : {Case{60, 0, 9}, Case{10, 0, 3}, Case{5, 0, 2}, Case{60, 10, 9}, Case{5, 10, 2}}) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, idle " << c.idle_before << " s");
    // A bare context whose clock is stepped by hand at the case's frame rate. No fonts are needed,
    // because nothing draws text.
    ContextHandle ctx = Context::create();
    ScrollUi ui;
    RawInput in;
    in.screen_rect = {{0, 0}, {400, 300}};
    const double dt = 1.0 / c.fps;
    in.time = 1.0;
    ctx->run(in, std::ref(ui));
    in.time += dt;
    in.events = {event::PointerMoved{{50, 50}}};
    ctx->run(in, std::ref(ui));
    // The idle gap is added to the time step of the turn's own frame, so that frame is the first
    // one after the gap.
    in.time += c.idle_before + dt;
    in.events = {event::MouseWheel{MouseWheelUnit::Line, {0, 3}, TouchPhase::Move, {}}};
    const double turn_time = in.time;
    FullOutput out = ctx->run(in, std::ref(ui));
    float sum = ui.got_a.y;
    EXPECT_GT(sum, 0.0f);
    // A fifth of the turn's 120 points, which is 24.
    EXPECT_LT(sum, 120.0f * 0.2f) << "the turn's own frame hands out only a small part";
    int frames = 1;
    double last_time = turn_time;
    // At most 100 frames. Only frames in which A's total changed are counted, and the time of the
    // last such frame is kept.
    for (int i = 0; i < 100 && out.repaint_delay == 0.0; ++i) {
      in.events.clear();
      in.time += dt;
      const float before = ui.got_a.y;
      out = ctx->run(in, std::ref(ui));
      if (ui.got_a.y != before) {
        ++frames;
        last_time = in.time;
      }
    }
    EXPECT_FLOAT_EQ(ui.got_a.y, 120.0f);
    EXPECT_EQ(frames, c.frames);
    EXPECT_GE(last_time - turn_time, 0.1 - 1e-9);
    EXPECT_LE(last_time - turn_time, 0.2 + 1e-9);
    EXPECT_TRUE(std::isinf(out.repaint_delay)) << "idle once the scroll is spent";
  }
}

// A turn of the wheel belongs to the widget the pointer was over when it turned, and all of it
// reaches that widget, whatever the pointer does next in the same frame or later; a turn over
// no such widget reaches none, then or later.
TEST(Scroll, ATurnBelongsToTheWidgetItWasTurnedOver) {
  const auto moved = [](float x, float y) -> Event { return event::PointerMoved{{x, y}}; };
  const auto notch = [](float lines) -> Event {
    return event::MouseWheel{MouseWheelUnit::Line, {0, lines}, TouchPhase::Move, {}};
  };
  struct Case {
    const char* name;
    // Frames of events played after the pointer has settled over A.
    std::vector<std::vector<Event>> frames;  // after the pointer was brought to (50, 50), over A
    float a, b;
    // Hides B from the second frame on. The ui's flag is set after the first frame runs.
    bool b_gone_after_first = false;
  };
  // The press lands inside B. The release is at A's point but leaves the button up wherever it
  // lands.
  const Event press_b = button_event({250, 50}, true), release = button_event({50, 50}, false);
  const std::vector<Case> cases = {
      {"turned over A, then at once over B", {{notch(2), moved(250, 50)}}, 80, 0},
      {"turned over A, then at once out of the window", {{notch(2), event::PointerGone{}}}, 80, 0},
      {"turned over A, then B pressed", {{notch(1), moved(250, 50), press_b, moved(260, 60)}}, 40, 0},
      {"turned over A, then the next frame over B", {{notch(1)}, {moved(250, 50)}}, 40, 0},
      {"turned over the gap, then at once over A", {{moved(175, 50), notch(3), moved(50, 50)}}, 0, 0},
      {"turned outside the window, then back over B", {{event::PointerGone{}, notch(3), moved(250, 50)}}, 0, 0},
      {"over A, then over B, in one frame", {{notch(1), moved(250, 50), notch(-2), moved(175, 50)}}, 40, -80},
      {"over A, then over B, a frame apart", {{notch(1)}, {moved(250, 50), notch(-2)}}, 40, -80},
      {"over A while B holds the button", {{moved(250, 50), press_b, moved(50, 50), notch(2), release}}, 0, 0},
      // B gets its turn's first share (1/60 s of 0.15 s) and then nothing.
      {"over B, and B is laid out no more", {{moved(250, 50), notch(2)}}, 0, 80.0f / 9.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    ScrollUi ui;
    h.frame({}, std::ref(ui));
    h.frame({moved(50, 50)}, std::ref(ui));
    // Waits out anything still settling, so each case's totals come from its own frames only.
    frames_until_idle(h, ui);
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      h.frame(c.frames[f], std::ref(ui));
      // Set after the first frame, so B is laid out only in the frame with the turn.
      if (c.b_gone_after_first) ui.b_shown = false;
    }
    const int frames = frames_until_idle(h, ui);
    EXPECT_LT(frames, 30) << "frames stop once every turn is handed out or dropped";
    EXPECT_NEAR(ui.got_a.y, c.a, 1e-3);
    EXPECT_NEAR(ui.got_b.y, c.b, 1e-3);
  }
}

// How a widget's scroll goes out, frame by frame and run by run. It goes out in a frame's last
// run only, so that a pan later in the frame sees none of a zoom early; a second notch while
// the first is still going out pushes the deadline back, so the two settle together over the
// settling time from the second; a turn in a frame's later run has the whole frame's time step
// behind it, as in its first run.
TEST(Scroll, SharesGoOutEvenlyInEachFramesLastRun) {
  const auto moved = [](float x, float y) -> Event { return event::PointerMoved{{x, y}}; };
  const Event notch = event::MouseWheel{MouseWheelUnit::Line, {0, 1}, TouchPhase::Move, {}};
  const Event press = button_event({50, 50}, true), release = button_event({50, 50}, false);
  // A notch's 40 points a frame at 60 fps: 1/60 s of the 0.15 s they settle in.
  constexpr float NOTCH_SHARE = 40.0f / 9.0f;
  struct Case {
    const char* name;
    std::vector<std::vector<Event>> frames;     // after the pointer came to rest over A at (50, 50)
    // Run-length pairs, each giving A's expected share per frame and the number of frames that get
    // it.
    std::vector<std::pair<float, int>> shares;  // A's share a frame, and for how many frames
  };
  const std::vector<Case> cases = {
      // What the first had left (35.6 points) and the second go out over 0.15 s from the second.
      {"a second notch five frames after the first",
       {{notch}, {}, {}, {}, {}, {notch}},
       {{NOTCH_SHARE, 5}, {(80 - 5 * NOTCH_SHARE) / 9, 9}}},
      {"a notch after a click, in the frame's third run", {{press, release, notch}}, {{NOTCH_SHARE, 9}}},
      {"a notch and then a move in one frame, and a click in the next",
       {{notch, moved(60, 50)}, {moved(50, 50), press, release}},
       {{NOTCH_SHARE, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    ScrollUi ui;
    std::vector<float> runs;  // A's share in each run of the frame
    // Wraps the scroll ui, recording how much A gained in each separate run of a frame.
    const auto recording = [&](Context& ctx) {
      const float before = ui.got_a.y;
      ui(ctx);
      runs.push_back(ui.got_a.y - before);
    };
    h.frame({}, std::ref(ui));
    h.frame({moved(50, 50)}, std::ref(ui));
    frames_until_idle(h, ui);
    std::vector<float> got;  // A's share in each frame
    FullOutput out;
    // Plays the case's frames, then empty frames until the output stops asking for a repaint, with
    // at most 100 frames in all.
    for (std::size_t f = 0; f < 100 && (f < c.frames.size() || out.repaint_delay == 0.0); ++f) {
      runs.clear();
      out = h.frame(f < c.frames.size() ? c.frames[f] : std::vector<Event>{}, recording);
      // Every run except the last must receive nothing. That is the rule that scroll goes out only
      // in a frame's final run.
      for (std::size_t r = 0; r + 1 < runs.size(); ++r)
        EXPECT_EQ(runs[r], 0.0f) << "frame " << f << ": run " << r + 1 << " of " << runs.size() << " got a share";
      got.push_back(0.0f);
      for (float share : runs) got.back() += share;
    }
    EXPECT_TRUE(std::isinf(out.repaint_delay)) << "idle once the scroll is spent";
    while (!got.empty() && got.back() == 0.0f) got.pop_back();
    std::vector<float> want;
    // Expands the run-length pairs into one expected share per frame.
    for (const auto& [share, frames] : c.shares) want.insert(want.end(), frames, share);
    std::string shares;
    for (float g : got) shares += " " + std::to_string(g);
    SCOPED_TRACE("shares:" + shares);
    EXPECT_EQ(got.size(), want.size()) << "frames that got a share";
    for (std::size_t f = 0; f < std::min(got.size(), want.size()); ++f)
      EXPECT_NEAR(got[f], want[f], 1e-3) << "frame " << f;
  }
}

TEST(Keys, ConsumeKeyMatchesModifiersLogically) {
  struct Case {
    Modifiers pattern;
    Modifiers held;
    bool consumed;
  };
  const Modifiers ctrl = Modifiers::ctrl_only(), ctrl_shift = Modifiers::ctrl_shift(), none{};
  const Modifiers shift = Modifiers::shift_only();
  const Modifiers ctrl_alt{true, true, false, false, true}, ctrl_shift_alt{true, true, true, false, true};
  // Every modifier in the pattern must be held. Extra Alt or Shift is tolerated under a Ctrl
  // pattern, an empty pattern accepts Shift but not Ctrl, and a Shift pattern needs Shift.
  const Case cases[] = {
      {ctrl, ctrl, true},     {ctrl, none, false},       {ctrl, ctrl_shift, true},
      {ctrl, ctrl_alt, true}, {ctrl_shift, ctrl, false}, {ctrl_shift, ctrl_shift_alt, true},
      {none, none, true},     {none, shift, true},       {none, ctrl, false},
      {shift, none, false},
  };
  for (const Case& c : cases) {
    Harness h;
    bool result = false, again = true;
    h.frame(
        {event::Key{Key::Z, std::nullopt, true, false, c.held}, event::Key{Key::Z, std::nullopt, true, true, c.held}},
        [&](Context& ctx) {
          result = ctx.input().consume_key(c.pattern, Key::Z);
          again = ctx.input().consume_key(c.pattern, Key::Z);
        });
    EXPECT_EQ(result, c.consumed) << "held ctrl " << c.held.ctrl << " shift " << c.held.shift << " alt " << c.held.alt
                                  << " pattern ctrl " << c.pattern.ctrl << " shift " << c.pattern.shift;
    EXPECT_FALSE(again && c.consumed) << "a consumed press and its repeats are gone";
  }
}

TEST(Keys, ReleasesAndOtherKeysAreNotConsumed) {
  Harness h;
  h.frame({event::Key{Key::Y, std::nullopt, true, false, {}}, event::Key{Key::Z, std::nullopt, false, false, {}}},
          [&](Context& ctx) {
            EXPECT_FALSE(ctx.input().consume_key({}, Key::Z));
            EXPECT_TRUE(ctx.input().consume_key({}, Key::Y));
            // After Y is consumed, the Z release is the only event left.
            EXPECT_EQ(ctx.input().events().size(), 1u);
          });
}

TEST(Keys, EveryPressOfAShortcutKeyInOneFrameHasARunOfItsOwn) {
  // Shortcut keys are read from the event list, not from ImGui's key state; a run holds one
  // press, so three presses in one frame are consumed once each, as in a frame apiece.
  Harness h;
  std::vector<Event> presses;
  // Builds press, release, press, repeat press, release: three presses in all, and the second has
  // no release of its own.
  for (int i = 0; i < 3; ++i) {
    presses.push_back(event::Key{Key::CloseBracket, std::nullopt, true, i == 2, {}});
    if (i != 1) presses.push_back(event::Key{Key::CloseBracket, std::nullopt, false, false, {}});
  }
  int consumed = 0, again = 0;
  FullOutput out = h.frame(presses, [&](Context& ctx) {
    // Summed over the frame's runs, with at most one consumption each. A second call in the same
    // run must find nothing.
    consumed += ctx.input().consume_key({}, Key::CloseBracket);
    again += ctx.input().consume_key({}, Key::CloseBracket);
  });
  EXPECT_EQ(consumed, 3);
  EXPECT_EQ(again, 0);
  // A frame that had input asks for one more frame straight away.
  EXPECT_EQ(out.repaint_delay, 0.0);
  bool later = true;
  FullOutput next = h.frame({}, [&](Context& ctx) { later = ctx.input().consume_key({}, Key::CloseBracket); });
  EXPECT_FALSE(later) << "nothing was carried into the next frame";
  EXPECT_TRUE(std::isinf(next.repaint_delay));
}

TEST(Keys, NamesFindTheirKeys) {
  struct Case {
    const char* name;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {"F2", Key::F2},
      {"F1", Key::F1},
      {"F12", Key::F12},
      {"Z", Key::Z},
      {"Y", Key::Y},
      {"z", Key::Z},
      {"A", Key::A},
      {"0", Key::Num0},
      {"9", Key::Num9},
      {"[", Key::OpenBracket},
      {"]", Key::CloseBracket},
      {"ArrowUp", Key::ArrowUp},
      {"ArrowDown", Key::ArrowDown},
      {"ArrowLeft", Key::ArrowLeft},
      {"ArrowRight", Key::ArrowRight},
      {"Enter", Key::Enter},
      {"Escape", Key::Escape},
      {"Tab", Key::Tab},
      {"Space", Key::Space},
      {"Backspace", Key::Backspace},
      {"Delete", Key::Delete},
      {"Home", Key::Home},
      {"End", Key::End},
      {"PageUp", Key::PageUp},
      {"PageDown", Key::PageDown},
      {"Left Ctrl", std::nullopt},
      {"Left Shift", std::nullopt},
      {"", std::nullopt},
      {"F99", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
  // Every key below the count sentinel must survive the trip to its name and back.
  for (int k = 0; k < static_cast<int>(Key::Count_); ++k)
    EXPECT_EQ(key_from_name(key_name(static_cast<Key>(k))), static_cast<Key>(k));
}

TEST(Layout, DirectionsPlaceTheFirstItemWhereTheyStart) {
  Harness h;
  Rect top_down, bottom_up, rtl, row_item;
  Rect area;
  h.frame({}, [&](Context& ctx) {
    ctx.central_panel(Frame::none(), [&](Region& r) {
      area = r.max_rect();
      top_down = r.allocate_space({30, 10});
      r.horizontal_centered([&](Region& row) {
        row_item = row.allocate_space({20, 6});
        row.with_layout(Layout::right_to_left(Align::Center), [&](Region& right) {
          rtl = right.allocate_space({12, 8});
        });
      });
      r.with_layout(Layout::bottom_up(Align::Min), [&](Region& b) { bottom_up = b.allocate_space({40, 12}); });
    });
  });
  EXPECT_EQ(top_down.min, area.min);
  float spacing = Style().spacing.item_spacing.y;
  float row_h = Style().spacing.interact_size.y;
  // The row begins below the first item, which is 10 high, plus the default vertical item spacing.
  float row_top = area.min.y + 10 + spacing;
  EXPECT_FLOAT_EQ(row_item.min.x, area.min.x);
  // The row is interact_size.y high, so a centred item's middle lies half that height below the
  // row's top.
  EXPECT_FLOAT_EQ(row_item.center().y, row_top + row_h / 2) << "row items are vertically centred";
  EXPECT_FLOAT_EQ(rtl.max.x, area.max.x) << "right-to-left starts at the right end";
  EXPECT_FLOAT_EQ(rtl.center().y, row_top + row_h / 2);
  EXPECT_FLOAT_EQ(bottom_up.max.y, area.max.y) << "bottom-up starts at the bottom";
  EXPECT_FLOAT_EQ(bottom_up.min.x, area.min.x);
}

TEST(Layout, DisabledChildTakesNoInputAndFades) {
  Harness h;
  Response enabled_r, disabled_r;
  float opacity = 0;
  auto ui = [&](Context& ctx) {
    ctx.central_panel(Frame::none(), [&](Region& r) {
      r.add_enabled_ui(false, [&](Region& d) {
        disabled_r = d.allocate_exact_size({100, 20}, Sense::click_only(), Id::of("disabled"));
        // Read inside the disabled region, where drawing is done at the style's disabled alpha of
        // 0.5.
        opacity = d.painter().opacity();
      });
      enabled_r = r.allocate_exact_size({100, 20}, Sense::click_only(), Id::of("enabled"));
    });
  };
  h.frame({}, ui);
  Vec2 in_disabled = disabled_r.rect.center();
  h.frame({event::PointerMoved{in_disabled}}, ui);
  EXPECT_FALSE(disabled_r.hovered);
  EXPECT_FALSE(disabled_r.enabled);
  EXPECT_FLOAT_EQ(opacity, 0.5f);
  // The press and release arrive in separate frames over the disabled widget, and no click may
  // come of them.
  h.frame({button_event(in_disabled, true)}, ui);
  h.frame({button_event(in_disabled, false)}, ui);
  EXPECT_FALSE(disabled_r.clicked);
  Vec2 in_enabled = enabled_r.rect.center();
  h.frame({event::PointerMoved{in_enabled}}, ui);
  EXPECT_TRUE(enabled_r.hovered);
}

// Measuring lays content out only: the size comes back, nothing is drawn, hovered or recorded,
// and the regions after it get the ids they get without it.
TEST(Layout, MeasureLaysOutWithoutDrawingOrInteracting) {
  Harness h;
  Vec2 measured;
  Response inside;
  Id child_id;
  const auto block = [&](Region& b) {
    b.label("help", 14);
    b.add_space(4);
    inside = b.allocate_exact_size({60, 20}, Sense::click_only(), Id::of("measured"));
  };
  // Returns a ui that lays out a child with or without measuring the block first. Comparing the
  // child's id across both versions shows that measuring uses up no ids.
  auto ui = [&](bool measure) {
    return [&, measure](Context& ctx) {
      ctx.central_panel(Frame::none(), [&](Region& r) {
        if (measure) measured = r.measure(Layout::bottom_up(Align::Min), block);
        r.with_layout(Layout::top_down(Align::Min), [&](Region& c) { child_id = c.id(); });
      });
    };
  };
  // The child id seen when nothing is measured, which serves as the baseline.
  h.frame({}, ui(false));
  const Id unmeasured_child = child_id;
  h.frame({}, ui(true));
  // The pointer at (10, 290) is near the bottom of the 300-high screen, where the bottom-up block
  // would lie if it were really laid out.
  const FullOutput out = h.frame({event::PointerMoved{{10, 290}}}, ui(true));
  const float label_h = h.ctx->text_size("help", FontId::proportional(14)).y;
  EXPECT_FLOAT_EQ(measured.x, 60);
  // The height is the label, one item spacing, the added 4 and the 20-high widget stacked
  // together.
  EXPECT_FLOAT_EQ(measured.y, label_h + Style().spacing.item_spacing.y + 4 + 20);
  EXPECT_FALSE(inside.hovered) << "the bottom-up block would lie under the pointer";
  EXPECT_TRUE(h.ctx->last_run_widgets().empty());
  EXPECT_TRUE(out.shapes.empty());
  EXPECT_EQ(child_id, unmeasured_child);
}

// A child over a rectangle of its own may reach past its panel; the panel's clip cuts it off
// there for drawing and for the pointer alike: a widget's part outside is not hovered or clicked,
// and a widget wholly outside gets nothing.
TEST(Layout, AChildPastItsPanelIsCutOffByThePanelsClip) {
  Harness h;
  Response straddling, outside, beside;
  int beside_clicks = 0;
  auto ui = [&](Context& ctx) {
    PanelOptions side;
    // The left panel is exactly 100 wide. Its contents are given a rectangle reaching to x 300.
    side.exact_width = 100;
    side.frame = Frame::none();
    ctx.side_panel(PanelSide::Left, Id::of("left"), side, [&](Region& r) {
      r.with_layout_in(Rect{{70, 0}, {300, 100}}, Layout::left_to_right(Align::Min), [&](Region& c) {
        straddling = c.allocate_exact_size({50, 20}, Sense::click_only(), Id::of("straddling"));
        outside = c.allocate_exact_size({50, 20}, Sense::click_only(), Id::of("outside"));
      });
    });
    ctx.central_panel(Frame::none(), [&](Region& r) {
      beside = r.interact(Rect{{100, 0}, {300, 40}}, Id::of("beside"), Sense::click_only());
      beside_clicks += beside.clicked;
    });
  };
  h.frame({}, ui);
  // The first widget starts at x 70 and is 50 wide, so it ends at 120, past the panel's edge at
  // 100.
  ASSERT_EQ(straddling.rect, (Rect{{70, 0}, {120, 20}}));
  ASSERT_GT(outside.rect.min.x, 100);
  const std::vector<WidgetRecord>& widgets = h.ctx->last_run_widgets();
  // Three widgets are recorded: the straddling one, the one outside, and the central panel's area.
  ASSERT_EQ(widgets.size(), 3u);
  EXPECT_EQ(widgets[0].shown, (Rect{{70, 0}, {100, 20}})) << "the side panel ends at 100";
  EXPECT_FALSE(widgets[1].shown.is_positive());

  h.frame({event::PointerMoved{{90, 10}}}, ui);
  EXPECT_TRUE(straddling.hovered);
  // x 110 lies in the straddling widget's cut-off part, and the second point is the outside
  // widget's centre. Both points fall inside the central area.
  for (Vec2 p : {Vec2{110, 10}, Vec2{outside.rect.center().x, 10}}) {
    h.frame({event::PointerMoved{p}}, ui);
    EXPECT_FALSE(straddling.hovered) << p.x;
    EXPECT_FALSE(outside.hovered) << p.x;
    EXPECT_TRUE(beside.hovered) << p.x;
    h.frame({button_event(p, true), button_event(p, false)}, ui);
    EXPECT_FALSE(straddling.clicked || outside.clicked) << p.x;
  }
  // One click for each of the two points.
  EXPECT_EQ(beside_clicks, 2);
}

// A clipped child: its text is drawn only inside the clip, and a widget laid over the part cut
// off takes the pointer there.
TEST(Layout, AClippedChildIsNeitherDrawnNorHoveredOutsideItsClip) {
  Harness h;
  Response title, button;
  auto ui = [&](Context& ctx) {
    ctx.central_panel(Frame::none(), [&](Region& r) {
      r.horizontal_centered([&](Region& row) {
        Rect room = row.available_rect();
        // The clip ends at x 50, while the button sits from 60 to 90 on the same row.
        room.max.x = 50;
        row.clipped(room, [&](Region& c) { title = c.label("a title far wider than its room", 18); });
        button = row.interact(Rect{{60, 0}, {90, 20}}, Id::of("button"), Sense::click_only());
      });
    });
  };
  h.frame({}, ui);
  // The title must reach past the button's right edge so that the button lies over its cut-off
  // part.
  ASSERT_GT(title.rect.max.x, 90);
  // This frame's shapes are kept for tessellation below.
  FullOutput out = h.frame({event::PointerMoved{{70, 10}}}, ui);
  EXPECT_FALSE(title.hovered);
  EXPECT_TRUE(button.hovered);
  h.frame({event::PointerMoved{{30, 10}}}, ui);
  EXPECT_TRUE(title.hovered);
  EXPECT_EQ(h.ctx->last_run_widgets()[0].shown.max.x, 50);
  const std::vector<Mesh> meshes = h.ctx->tessellate(std::move(out.shapes), 1);
  int commands = 0;
  for (const Mesh& m : meshes)
    for (const DrawCommand& c : m.commands) {
      EXPECT_LE(c.clip_rect.max.x, 50);
      ++commands;
    }
  EXPECT_GT(commands, 0) << "the title is drawn";
}

TEST(Interaction, DragReportsPointerPositionUntilRelease) {
  Harness h;
  Response r;
  auto ui = [&](Context& ctx) {
    ctx.central_panel(Frame::none(), [&](Region& reg) {
      r = reg.interact(Rect{{50, 50}, {150, 150}}, reg.id().with("area"), Sense::click_and_drag());
    });
  };
  h.frame({}, ui);
  h.frame({event::PointerMoved{{60, 60}}}, ui);
  EXPECT_TRUE(r.hovered);
  h.frame({button_event({60, 60}, true)}, ui);
  EXPECT_TRUE(r.dragged);
  EXPECT_TRUE(r.drag_started);
  // x 300 is beyond the area's right edge at 150, yet the drag continues.
  h.frame({event::PointerMoved{{300, 70}}}, ui);  // outside: the drag goes on
  EXPECT_TRUE(r.dragged);
  ASSERT_TRUE(r.interact_pointer_pos.has_value());
  EXPECT_EQ(*r.interact_pointer_pos, (Vec2{300, 70}));
  // The pointer moved from (60, 60) to (300, 70).
  EXPECT_EQ(h.ctx->input().pointer_delta(), (Vec2{240, 10}));
  h.frame({button_event({300, 70}, false)}, ui);
  EXPECT_FALSE(r.dragged);
  EXPECT_TRUE(r.drag_stopped);
}

TEST(Panels, DockedPanelsTakeTheirSpaceAndLeaveTheRest) {
  struct Case {
    float window_width;
    float left_width, right_width, central_width;
  };
  // For an 800 window, both 196 sides fit and 408 is left for the centre. For 300, the left takes
  // 196, the right gets the remaining 104 and the centre nothing. For 150, the left gets all 150.
  for (Case c : {Case{800, 196, 196, 408}, Case{300, 196, 104, 0}, Case{150, 150, 0, 0}}) {
    Harness h;
    Rect top, left, right, central;
    auto ui = [&](Context& ctx) {
      PanelOptions top_opts;
      top_opts.frame = Frame{Margin{20, 20, 12, 12}, {}, 0, {}, Color32::rgb(17, 17, 17), {}};
      ctx.top_panel(Id::of("top"), top_opts, [&](Region& r) { r.allocate_space({10, 30}); });
      // The top panel's height is read as where the available area starts after the panel took its
      // space.
      top = Rect{{0, 0}, {c.window_width, ctx.available_rect().min.y}};
      PanelOptions side;
      side.exact_width = 196;
      ctx.side_panel(PanelSide::Left, Id::of("left"), side, [&](Region& r) { left = r.max_rect(); });
      ctx.side_panel(PanelSide::Right, Id::of("right"), side, [&](Region&) {});
      // The right panel's width runs from the available area's right edge to the window's edge.
      right = Rect{{ctx.available_rect().max.x, 0}, {c.window_width, 0}};
      ctx.central_panel(Frame::none(), [&](Region& r) { central = r.max_rect(); });
    };
    RawInput in;
    in.screen_rect = {{0, 0}, {c.window_width, 400}};
    // Runs the context directly, because the screen width differs by case. Without events, each
    // case's ui runs once.
    h.ctx->run(in, ui);
    EXPECT_FLOAT_EQ(top.height(), 54) << "30 of content plus 12 and 12 of margin";
    EXPECT_FLOAT_EQ(central.min.y, 54);
    EXPECT_FLOAT_EQ(central.min.x, c.left_width);
    EXPECT_FLOAT_EQ(right.width(), c.right_width);
    EXPECT_FLOAT_EQ(central.width(), c.central_width);
  }
}

TEST(Styles, SlotsAndPreference) {
  auto ctx = Context::create();
  EXPECT_EQ(ctx->style_of(Theme::Dark).visuals, Visuals::dark());
  EXPECT_EQ(ctx->style_of(Theme::Light).visuals, Visuals::light());
  EXPECT_FLOAT_EQ(Visuals::dark().disabled_alpha, 0.5f);
  Style special;
  special.visuals.panel_fill = Color32::rgb(1, 2, 3);
  ctx->set_style_of(Theme::Light, special);
  ctx->set_theme_preference(ThemePreference::Light);
  // With Light preferred, the custom light slot becomes the active style.
  EXPECT_EQ(ctx->style(), special);
  ctx->set_theme_preference(ThemePreference::System);
  EXPECT_EQ(ctx->style(), ctx->style_of(Theme::Dark)) << "the system theme counts as dark";
  EXPECT_NE(Style(), special);
}

TEST(Fonts, NewFontsAndScalesRebuildTheAtlasOnTheNextRun) {
  auto ctx = Context::create();
  auto none = [](Context&) {};
  RawInput in;
  // No fonts have been set, so the first run uploads a single built-in atlas and frees nothing.
  FullOutput first = ctx->run(in, none);
  ASSERT_EQ(first.textures_delta.set.size(), 1u);
  TextureId builtin = first.textures_delta.set[0].first;
  EXPECT_TRUE(first.textures_delta.free.empty());

  ctx->set_fonts(test::barlow_definitions());
  EXPECT_EQ(ctx->fonts(), test::barlow_definitions());
  FullOutput second = ctx->run(in, none);
  ASSERT_EQ(second.textures_delta.set.size(), 1u);
  EXPECT_NE(second.textures_delta.set[0].first, builtin);
  // The new atlas is set and the old one freed in the same delta.
  EXPECT_EQ(second.textures_delta.free, std::vector<TextureId>{builtin}) << "the old atlas goes after the new one";

  ctx->set_fonts(test::barlow_definitions());  // the same fonts again: nothing to do
  EXPECT_TRUE(ctx->run(in, none).textures_delta.empty());

  // Doubling the native pixels per point rebuilds the atlas with more pixels for each glyph.
  in.native_pixels_per_point = 2;
  FullOutput scaled = ctx->run(in, none);
  ASSERT_EQ(scaled.textures_delta.set.size(), 1u);
  const ImageDelta& atlas = scaled.textures_delta.set[0].second;
  EXPECT_GT(atlas.width * atlas.height,
            second.textures_delta.set[0].second.width * second.textures_delta.set[0].second.height)
      << "glyphs at twice the pixels";
}

TEST(Fonts, APainterSizeNotYetBuiltComesInTheNextFrame) {
  Harness h;
  auto ui = [](Context& ctx) {
    ctx.central_panel(Frame::none(), [](Region& r) {
      r.painter().text({10, 10}, Align2::left_top(), "abc", FontId::proportional(37), Color32::white());
    });
  };
  // A first frame without text, so that the fonts are built before the painter asks for size 37.
  h.frame({}, [](Context&) {});
  FullOutput out = h.frame({}, ui);
  EXPECT_EQ(out.repaint_delay, 0.0) << "a new size asks for another frame";
  FullOutput next = h.frame({}, ui);
  EXPECT_EQ(next.textures_delta.set.size(), 1u);
  // The frame after that has nothing new to build, so the toolkit goes idle.
  EXPECT_TRUE(std::isinf(h.frame({}, ui).repaint_delay));
}

TEST(Fonts, TextSizeFollowsTheFontSize) {
  Harness h;
  Vec2 small, big;
  auto ui = [&](Context& ctx) {
    small = ctx.text_size("maquettery", FontId::proportional(14));
    big = ctx.text_size("maquettery", FontId::proportional(28));
  };
  // Run twice, so that both sizes are built before they are read.
  h.frame({}, ui);
  h.frame({}, ui);
  EXPECT_GT(small.x, 30);
  // Twice the font size should give about twice the width, within 0.15.
  EXPECT_NEAR(big.x / small.x, 2.0, 0.15);
  // The line height equals the requested font size.
  EXPECT_FLOAT_EQ(small.y, 14);
}

TEST(Fonts, FaceInspectionReadsTheCharacterMap) {
  FontData data;
  data.bytes = test::barlow_bytes();
  detail::FaceInfo info = detail::inspect_face(data);
  EXPECT_EQ(info.font_no, 0);
  // The ranges come in inclusive pairs, ended by a single trailing zero, which the loop stops
  // short of.
  auto covers = [&](ImWchar c) {
    for (size_t i = 0; i + 1 < info.ranges.size(); i += 2)
      if (info.ranges[i] <= c && c <= info.ranges[i + 1]) return true;
    return false;
  };
  EXPECT_TRUE(covers('A'));
  EXPECT_TRUE(covers(0xE9));     // é
  EXPECT_FALSE(covers(0x5851));  // 塑: not in Barlow
  EXPECT_EQ(info.ranges.back(), 0);
}

}  // namespace
}  // namespace gui
