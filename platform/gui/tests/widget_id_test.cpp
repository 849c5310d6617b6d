// Widget identities: a widget that comes or goes between two runs of the ui
// leaves the others' press, drag, click and keyboard focus where they were.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/gui/context.h"

namespace gui {
namespace {

// Three 80 x 20 widgets one below the other, A, B and C; A may be left out,
// which moves B and C up by one place.
struct Column {
  bool a_there = true;
  std::array<Response, 3> r;  // a widget left out answers nothing

  void operator()(Context& ctx) {
    ctx.central_panel(Frame::none(), [&](Region& reg) {
      r = {};
      const std::array<const char*, 3> names = {"a", "b", "c"};
      for (std::size_t i = a_there ? 0 : 1; i < names.size(); ++i) {
        r[i] = reg.allocate_exact_size({80, 20}, Sense::click_and_drag(), Id::of(names[i]));
      }
    });
  }
};

// What a widget got in a run, in words, so a failure says which widget took what.
std::string taken(const Response& r) {
  std::string s;
  auto add = [&](bool on, const char* word) {
    if (on) s += s.empty() ? word : std::string(" ") + word;
  };
  add(r.pressed, "pressed");
  add(r.clicked, "clicked");
  add(r.drag_started, "drag_started");
  add(r.dragged, "dragged");
  add(r.drag_stopped, "drag_stopped");
  add(r.has_focus, "focus");
  return s;
}

event::Key key(Key k, bool pressed) { return event::Key{k, std::nullopt, pressed, false, {}}; }
event::PointerButton primary(Vec2 pos, bool pressed) { return {pos, PointerButton::Primary, pressed, {}}; }

TEST(WidgetIds, AWidgetComingOrGoingLeavesTheOthersHoldAndFocusAlone) {
  enum class Hold { Pointer, Keyboard };
  struct Case {
    const char* name;
    bool a_before, a_after;
    Hold hold;
  };
  const Case cases[] = {
      {"press, A goes", true, false, Hold::Pointer},
      {"press, A comes", false, true, Hold::Pointer},
      {"focus, A goes", true, false, Hold::Keyboard},
      {"focus, A comes", false, true, Hold::Keyboard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContextHandle ctx = Context::create();
    Column ui;
    ui.a_there = c.a_before;
    double time = 0;
    // Each step: the run's events and what B is to have got; A and C get nothing, ever.
    auto step = [&](std::vector<Event> events, const char* b_gets) {
      RawInput in;
      in.screen_rect = {{0, 0}, {400, 300}};
      in.time = time;
      time += 1.0 / 60.0;
      in.events = std::move(events);
      ctx->run(std::move(in), std::ref(ui));
      EXPECT_EQ(taken(ui.r[0]), "");
      EXPECT_EQ(taken(ui.r[1]), b_gets);
      EXPECT_EQ(taken(ui.r[2]), "");
    };

    step({}, "");
    const Vec2 on_b = ui.r[1].rect.center();
    if (c.hold == Hold::Pointer) {
      step({event::PointerMoved{on_b}, primary(on_b, true)}, "pressed drag_started dragged focus");
    } else {
      std::vector<Event> tabs;
      for (int i = 0; i < (c.a_before ? 2 : 1); ++i) {
        tabs.push_back(key(Key::Tab, true));
        tabs.push_back(key(Key::Tab, false));
      }
      step(tabs, "focus");
    }

    // The pointer stays put while B moves away from under it: it is now over A or C.
    ui.a_there = c.a_after;
    const char* held = c.hold == Hold::Pointer ? "pressed dragged focus" : "focus";
    step({}, held);
    const Vec2 b_now = ui.r[1].rect.center();
    ASSERT_NE(b_now.y, on_b.y);

    if (c.hold == Hold::Pointer) {
      step({event::PointerMoved{b_now}, primary(b_now, false)}, "clicked drag_stopped focus");
    } else {
      step({key(Key::Space, true)}, "clicked focus");
    }
  }
}

}  // namespace
}  // namespace gui
