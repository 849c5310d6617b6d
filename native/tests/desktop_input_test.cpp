// The mouse under a real window manager (openbox, click to focus; the whole program in-process,
// driven by real input through the X server): a button released over another application's
// window, which the program never sees, still ends the drag it started (a stroke, a move drag, a
// camera turn, a zoom) once the pointer comes back or the focus does, so that hovering changes
// nothing, the stroke is one undo entry of its own and undoing everything gives the starting
// sphere; a button still held when the focus comes back keeps its drag going; and the click that
// gives the window the focus acts as any other click does.
#include "core/src/app_state.h"
#include "core/src/view_input.h"
#include "native/tests/run_within.h"

#include <gtest/gtest.h>  // ahead of Xlib, whose macros (None, Bool) clash with its names

#include "core/tests/views/session_support.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include "native/tests/desktop_support.h"
#include "native/tests/x_resources.h"

namespace {

using app::session_testing::Outcome;
using desktop_testing::Step;
using desktop_testing::WindowPoint;

// The other application's window, right of the program's (which spans x 240 .. 1681 at 96 dpi on
// the 1920 x 1080 screen these tests run on).
const host::WindowRect OTHER_PLACE{1720, 200, 160, 160};

// SDL2 drops a press that comes within 10 ms of the focus coming in (unless told to let the
// click through): a press meant for a window that has long had the focus comes later than that.
constexpr std::chrono::milliseconds SETTLED_FOCUS{50};

// Each move of a drag, in points along both axes: a turn and a zoom both follow it.
constexpr float DRAG_STEP = 8.0f;
constexpr int DRAG_MOVES = 3;

// X's buttons.
constexpr unsigned LEFT = 1;
constexpr unsigned RIGHT = 3;

enum class Spot : uint8_t { OnTheMesh, OffTheMesh };

struct Drag {
  const char* name;
  sculpt::Tool tool;
  size_t view;
  Spot spot;        // where the press goes: the view's centre, on the sphere, or near its corner
  unsigned button;  // X's
  bool ctrl;        // held at the press
  app::DragMode mode;
  app::NavAction action;  // for camera drags
};

bool edits(const Drag& d) { return d.mode != app::DragMode::Navigate; }

void PrintTo(const Drag& d, std::ostream* out) { *out << d.name; }

// The ZBrush preset, the program's first: the left button sculpts on the mesh and turns off it,
// the right button turns, and with Ctrl zooms.
const Drag DRAGS[] = {
    {"ClayStroke", sculpt::Tool::Clay, 0, Spot::OnTheMesh, LEFT, false, app::DragMode::Stroke, app::NavAction::Turn},
    {"MoveDrag", sculpt::Tool::Move, 0, Spot::OnTheMesh, LEFT, false, app::DragMode::MoveDrag, app::NavAction::Turn},
    {"CameraTurnOffTheMesh", sculpt::Tool::Clay, 0, Spot::OffTheMesh, LEFT, false, app::DragMode::Navigate,
     app::NavAction::Turn},
    {"CameraTurnInTheReferenceView", sculpt::Tool::Clay, 1, Spot::OnTheMesh, RIGHT, false, app::DragMode::Navigate,
     app::NavAction::Turn},
    {"ZoomDrag", sculpt::Tool::Clay, 0, Spot::OnTheMesh, RIGHT, true, app::DragMode::Navigate, app::NavAction::Zoom},
};

gui::Vec2 press_point(const app::AppState& state, const Drag& d) {
  const gui::Rect& view = state.view_rects[d.view];
  return d.spot == Spot::OnTheMesh ? view.center() : gui::Vec2{view.min.x + 40.0f, view.min.y + 40.0f};
}

gui::Vec2 drag_point(const app::AppState& state, const Drag& d, int move) {
  const gui::Vec2 p = press_point(state, d);
  return {p.x + DRAG_STEP * static_cast<float>(move), p.y + DRAG_STEP * static_cast<float>(move)};
}

// Hovering over both views with no button held: over the sphere in the sculpt view, then the
// reference view.
constexpr size_t HOVER_MOVES = 5;
std::vector<gui::Vec2> hover_points(const app::AppState& state) {
  const gui::Vec2 a = state.view_rects[0].center();
  const gui::Vec2 b = state.view_rects[1].center();
  return {{a.x - 30.0f, a.y + 20.0f},
          {a.x - 10.0f, a.y - 30.0f},
          {a.x + 25.0f, a.y + 5.0f},
          {b.x, b.y - 20.0f},
          {b.x + 15.0f, b.y + 15.0f}};
}

const char* mode_name(app::DragMode mode) {
  switch (mode) {
    case app::DragMode::Stroke: return "stroke";
    case app::DragMode::MoveDrag: return "move drag";
    case app::DragMode::Navigate: return "camera drag";
    case app::DragMode::Idle: return "none";
  }
  return "?";
}

std::string modes(const Outcome& o) {
  return std::string("view 0: ") + mode_name(o.modes[0]) + ", view 1: " + mode_name(o.modes[1]);
}

// Vertices whose positions differ in their bits.
size_t vertices_off(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t off = 0;
  for (size_t i = 0; i < a.size(); ++i) off += app::session_testing::same_bits(a[i], b[i]) ? 0 : 1;
  return off;
}

bool same_camera(const app::Camera& a, const app::Camera& b) {
  using app::session_testing::same_bits;
  return same_bits(a.yaw, b.yaw) && same_bits(a.pitch, b.pitch) && same_bits(a.distance, b.distance) &&
         same_bits(a.fov, b.fov) && same_bits(a.target, b.target);
}

std::string camera_text(const app::Camera& c) {
  return "yaw " + std::to_string(c.yaw) + ", pitch " + std::to_string(c.pitch) + ", distance " +
         std::to_string(c.distance);
}

// What hovering may not change: the mesh and the cameras, bit for bit (the history and the drag
// modes are checked on their own).
std::vector<std::string> moved(Outcome before, const Outcome& after) {
  before.undo = after.undo;
  before.redo = after.redo;
  before.modes = after.modes;
  std::vector<std::string> out;
  for (const std::string& line : app::session_testing::differences(before, after, app::session_testing::Match::Exact)) {
    if (line.rfind("drag left open", 0) != 0) out.push_back(line);
  }
  return out;
}

// A run of the program on the desktop: the panel at the top, the other application's window
// beside the program's, real input, and the steps that drive it.
class Desk {
 public:
  Desk() : resources_("Xft.dpi:\t96\n"), other_(OTHER_PLACE) {}

  // Whether the desktop is ready for the program: what failed otherwise.
  std::string ready() {
    if (!resources_) return "no X display";
    if (!input_) return "no XTest on the X server";
    if (!panel_.published()) {
      const std::optional<host::WindowRect> area = panel_.work_area();
      return "the window manager published the work area " +
             (area ? desktop_testing::describe(*area) : std::string("(none)")) + ", not " +
             desktop_testing::describe(panel_.wanted_work_area());
    }
    if (!other_.managed()) return "the window manager did not show the other window";
    return "";
  }

  // Runs the program through the steps; the script's trouble, or the program's error.
  std::string run(std::vector<Step> steps) {
    script_ = std::make_unique<desktop_testing::Script>(std::move(steps));
    const std::vector<const char*> args = {"maquettery"};
    host::RunHooks hooks;
    hooks.after_frame = [this](const host::PresentedFrame& frame) { script_->after_frame(frame); };
    const std::optional<std::string> error = host_testing::run_within(args, hooks);
    std::cout << "frames: " << script_->frames() << "\n";
    if (error) return "the program failed: " + *error;
    if (!script_->trouble().empty()) return script_->trouble();
    if (!script_->finished()) return "the program ended before the script did";
    return "";
  }

  // The first step of every script: the tool, the focus on the program's window, and the other
  // window clear of it.
  Step start(sculpt::Tool tool) {
    Step s = focus_program();
    s.what = "the program starts with the focus";
    const auto act = s.act;
    s.act = [this, tool, act](const host::PresentedFrame& f) {
      f.state.tool = tool;
      const host::WindowRect program =
          desktop_testing::root_geometry(input_.display(), desktop_testing::x11_window(f.window));
      if (desktop_testing::overlap(program, other_.place())) {
        script_->fail("the other window (" + desktop_testing::describe(other_.place()) + ") lies over the program's (" +
                      desktop_testing::describe(program) + ")");
      }
      act(f);
    };
    return s;
  }

  Step focus_program() {
    auto seen = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    return {"the focus goes to the program",
            [this, seen](const host::PresentedFrame& f) {
              seen->reset();
              input_.activate(desktop_testing::x11_window(f.window));
            },
            [seen](const host::PresentedFrame& f) {
              if (SDL_GetKeyboardFocus() != f.window) return false;
              const auto now = std::chrono::steady_clock::now();
              if (!*seen) *seen = now;
              return now - **seen >= SETTLED_FOCUS;
            }};
  }

  Step focus_other() {
    return {"the focus goes to the other window", [this](const host::PresentedFrame&) { input_.activate(other_.id()); },
            [this](const host::PresentedFrame& f) {
              return SDL_GetKeyboardFocus() != f.window && input_.focus() == other_.id();
            }};
  }

  // The pointer moves to a point of the program's window; over when the program has the sample.
  // It gets there from a pixel to the left, as a mouse gets anywhere in more than one event: SDL2
  // hands on no motion to the place where the pointer came into the window.
  Step move(std::string what, std::function<gui::Vec2(const app::AppState&)> where) {
    auto seen = std::make_shared<gui::Vec2>();
    return {std::move(what),
            [this, where, seen](const host::PresentedFrame& f) {
              const WindowPoint p = desktop_testing::window_point(input_.display(), f.window, where(f.state));
              *seen = p.seen;
              input_.move(p.root_x - 1, p.root_y);
              input_.move(p.root_x, p.root_y);
            },
            [seen](const host::PresentedFrame& f) {
              const std::optional<app::PointerSample>& last = f.state.last_sample;
              return last && last->pos.x == seen->x && last->pos.y == seen->y;
            },
            [seen](const host::PresentedFrame& f) {
              const std::optional<app::PointerSample>& last = f.state.last_sample;
              return "the program's last pointer sample is " +
                     (last ? "at (" + std::to_string(last->pos.x) + ", " + std::to_string(last->pos.y) + ")"
                           : std::string("none")) +
                     ", not at (" + std::to_string(seen->x) + ", " + std::to_string(seen->y) + ")";
            }};
  }

  // Moves to each point of a path, numbered in their names.
  void moves(std::vector<Step>& steps, const std::string& what,
             std::function<std::vector<gui::Vec2>(const app::AppState&)> path, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      steps.push_back(
          move(what + " " + std::to_string(i + 1), [path, i](const app::AppState& s) { return path(s)[i]; }));
    }
  }

  // The drag's next DRAG_MOVES moves along its line, after the first `done`.
  void drag_moves(std::vector<Step>& steps, const std::string& what, const Drag& d, int done) {
    moves(
        steps, what,
        [d, done](const app::AppState& st) {
          std::vector<gui::Vec2> path;
          for (int i = 1; i <= DRAG_MOVES; ++i) path.push_back(drag_point(st, d, done + i));
          return path;
        },
        DRAG_MOVES);
  }

  // The pointer moves over the other window; over once the program has seen it leave.
  Step move_over_other() {
    return {"the pointer moves over the other window",
            [this](const host::PresentedFrame&) {
              const host::WindowRect r = other_.place();
              input_.move(r.x + r.width / 2, r.y + r.height / 2);
            },
            [](const host::PresentedFrame& f) { return SDL_GetMouseFocus() != f.window; }};
  }

  Step button(std::string what, unsigned b, bool down, std::function<bool(const app::AppState&)> done) {
    return {std::move(what), [this, b, down](const host::PresentedFrame&) { input_.button(b, down); },
            [done](const host::PresentedFrame& f) { return done(f.state); }};
  }

  Step release_over_other(unsigned b) {
    return {"the button is released over the other window",
            [this, b](const host::PresentedFrame&) { input_.button(b, false); },
            [this, b](const host::PresentedFrame&) { return other_.released(b); }};
  }

  Step key(std::string what, KeySym k, bool down, std::function<bool(const app::AppState&)> done) {
    return {std::move(what), [this, k, down](const host::PresentedFrame&) { input_.key(k, down); },
            [done](const host::PresentedFrame& f) { return done(f.state); }};
  }

  // A click or a press on the program's window while the other one has the focus: the window
  // manager focuses the program and passes the press on. The program gets on with it only once
  // both have reached its connection, as on a busy machine, whatever the window manager's pace.
  Step press_to_focus(std::string what, unsigned b, bool click) {
    return {std::move(what),
            [this, b, click](const host::PresentedFrame& f) {
              const ::Window window = desktop_testing::x11_window(f.window);
              input_.button(b, true);
              if (!desktop_testing::wait_until([&] { return input_.focus() == window; })) {
                script_->fail("the window manager did not focus the program on the press");
                return;
              }
              if (click) input_.button(b, false);
              if (!desktop_testing::wait_until([&] { return queued(f.window, click ? ButtonRelease : ButtonPress); })) {
                script_->fail("the press never reached the program's connection");
              }
            },
            [](const host::PresentedFrame& f) { return SDL_GetKeyboardFocus() == f.window; }};
  }

  // A check made at that point of the script: a problem ends it, with the problem as its trouble.
  Step expect(std::string what, std::function<std::string(const host::PresentedFrame&)> problem) {
    return {std::move(what),
            [this, problem](const host::PresentedFrame& f) {
              const std::string p = problem(f);
              if (!p.empty()) script_->fail(p);
            },
            nullptr};
  }

  static Step snapshot(std::string what, Outcome& out) {
    return {std::move(what), [&out](const host::PresentedFrame& f) { out = app::session_testing::outcome_of(f.state); },
            nullptr};
  }

  // Undoes every history entry, as the user would one by one, and keeps the mesh that is left;
  // nothing when a sculpt drag is still open (undo is refused then).
  static Step undo_everything(std::optional<std::vector<glm::vec3>>& out) {
    return {"everything is undone",
            [&out](const host::PresentedFrame& f) {
              if (app::sculpt_drag_open(f.state)) return;
              while (!f.state.sculpt.undo_stack.empty()) f.state.sculpt.undo();
              out = f.state.sculpt.mesh.positions;
            },
            nullptr};
  }

 private:
  // Whether an event of this type waits in the program's own connection, looked at without
  // taking it: SDL reads them all at its next pump.
  static bool queued(SDL_Window* window, int type) {
    Display* d = desktop_testing::x11_display(window);
    XSync(d, False);
    struct Probe {
      int type;
      bool found;
    } probe{type, false};
    XEvent e;
    XCheckIfEvent(
        d, &e,
        [](Display*, XEvent* event, XPointer arg) -> Bool {
          Probe* p = reinterpret_cast<Probe*>(arg);
          if (event->type == p->type) p->found = true;
          return False;
        },
        reinterpret_cast<XPointer>(&probe));
    return probe.found;
  }

  PublishedResources resources_;
  desktop_testing::Panel panel_;
  desktop_testing::OtherWindow other_;
  desktop_testing::Input input_;
  std::unique_ptr<desktop_testing::Script> script_;
};

// How a drag meets the other window, one script each.
enum class Ending : uint8_t {
  ReleasedThenFocusedAgain,     // released over it, then the focus comes back: hovering follows
  ReleasedAndHoveredUnfocused,  // released over it, then hovering while it keeps the focus
  HeldWhenTheFocusComesBack,    // the button still held when the focus comes back: moves follow
};

// What a run records on its way.
struct Record {
  Outcome start;         // before the press
  Outcome dragged;       // after the drag's moves, before the focus goes
  Outcome before_hover;  // once the focus or the pointer came back (the drag ends there)
  Outcome hovered;       // after hovering, or after the moves that follow a held button's return
  Outcome end;           // after the release in the program (a held button only)
  std::optional<std::vector<glm::vec3>> all_undone;
};

std::string changed_nothing(const Drag& d, const Outcome& before, const Outcome& after) {
  if (edits(d)) {
    if (vertices_off(before.positions, after.positions) == 0) return "the mesh did not change";
  } else if (same_camera(before.cameras[d.view], after.cameras[d.view])) {
    return "camera " + std::to_string(d.view) + " did not move";
  }
  return "";
}

std::vector<Step> drag_script(Desk& desk, const Drag& d, Ending ending, Record& r) {
  std::vector<Step> s;
  s.push_back(desk.start(d.tool));
  s.push_back(Desk::snapshot("the start is kept", r.start));
  s.push_back(
      desk.move("the pointer moves to the press's place", [d](const app::AppState& st) { return press_point(st, d); }));
  if (d.ctrl) {
    s.push_back(
        desk.key("Ctrl goes down", XK_Control_L, true, [](const app::AppState& st) { return st.modifiers.ctrl; }));
  }
  s.push_back(desk.button("the button goes down in the program", d.button, true,
                          [d](const app::AppState& st) { return st.view_drags[d.view].mode != app::DragMode::Idle; }));
  s.push_back(desk.expect("the press starts the drag", [d](const host::PresentedFrame& f) -> std::string {
    const app::ViewDrag& drag = f.state.view_drags[d.view];
    if (drag.mode != d.mode || (d.mode == app::DragMode::Navigate && drag.action != d.action)) {
      return std::string("the press started a ") + mode_name(drag.mode) + " with action " +
             std::to_string(static_cast<int>(drag.action)) + " instead of a " + mode_name(d.mode);
    }
    return "";
  }));
  if (d.ctrl) {
    s.push_back(
        desk.key("Ctrl goes up", XK_Control_L, false, [](const app::AppState& st) { return !st.modifiers.ctrl; }));
  }
  desk.drag_moves(s, "the drag moves", d, 0);
  s.push_back(Desk::snapshot("the drag is kept", r.dragged));
  s.push_back(desk.expect("the drag did something", [&r, d](const host::PresentedFrame&) {
    const std::string problem = changed_nothing(d, r.start, r.dragged);
    return problem.empty() ? problem : "before the focus went: " + problem;
  }));
  s.push_back(desk.focus_other());
  s.push_back(desk.move_over_other());
  const auto hover = [&] { desk.moves(s, "the pointer hovers", hover_points, HOVER_MOVES); };
  switch (ending) {
    case Ending::ReleasedThenFocusedAgain:
      s.push_back(desk.release_over_other(d.button));
      s.push_back(desk.focus_program());
      s.push_back(Desk::snapshot("the return is kept", r.before_hover));
      hover();
      s.push_back(Desk::snapshot("the hover is kept", r.hovered));
      break;
    case Ending::ReleasedAndHoveredUnfocused:
      s.push_back(desk.release_over_other(d.button));
      // The pointer's return is what shows the release: the drag ends there, at the
      // pointer's last place in the window.
      s.push_back(desk.move("the pointer comes back over the sculpt view", [](const app::AppState& st) {
        const gui::Vec2 c = st.view_rects[0].center();
        return gui::Vec2{c.x, c.y + 40.0f};
      }));
      s.push_back(Desk::snapshot("the return is kept", r.before_hover));
      hover();
      s.push_back(desk.expect("the other window still has the focus", [](const host::PresentedFrame& f) {
        return SDL_GetKeyboardFocus() == f.window ? std::string("the program took the focus back") : std::string();
      }));
      s.push_back(Desk::snapshot("the hover is kept", r.hovered));
      break;
    case Ending::HeldWhenTheFocusComesBack:
      s.push_back(desk.focus_program());
      s.push_back(desk.move("the pointer comes back to where the drag left",
                            [d](const app::AppState& st) { return drag_point(st, d, DRAG_MOVES); }));
      s.push_back(Desk::snapshot("the return is kept", r.before_hover));
      desk.drag_moves(s, "the held drag moves on", d, DRAG_MOVES);
      s.push_back(Desk::snapshot("the moves after the return are kept", r.hovered));
      s.push_back(desk.button("the button is released in the program", d.button, false, [d](const app::AppState& st) {
        return st.view_drags[d.view].mode == app::DragMode::Idle;
      }));
      s.push_back(Desk::snapshot("the end is kept", r.end));
      break;
  }
  s.push_back(Desk::undo_everything(r.all_undone));
  return s;
}

// What every drag must leave once it has ended: no drag open, a stroke as one undo entry (a
// camera drag as none), and the starting sphere once everything is undone.
void expect_ended(const Drag& d, const Record& r, const Outcome& last) {
  EXPECT_EQ(modes(last), "view 0: none, view 1: none") << "a drag is still open";
  EXPECT_EQ(last.undo.size(), edits(d) ? 1u : 0u) << "undo entries";
  EXPECT_EQ(last.redo.size(), 0u) << "redo entries";
  ASSERT_TRUE(r.all_undone.has_value()) << "nothing could be undone: a sculpt drag was still open (" << modes(last)
                                        << ")";
  EXPECT_EQ(vertices_off(r.start.positions, *r.all_undone), 0u)
      << "vertices off the starting sphere once everything is undone (of " << r.start.positions.size() << ")";
}

void run_drag(const Drag& d, Ending ending) {
  Desk desk;
  const std::string trouble = desk.ready();
  ASSERT_EQ(trouble, "");
  Record r;
  const std::string ran = desk.run(drag_script(desk, d, ending, r));
  ASSERT_EQ(ran, "");
  std::cout << "after the drag: " << vertices_off(r.start.positions, r.dragged.positions) << " vertices moved, camera "
            << d.view << " " << camera_text(r.dragged.cameras[d.view]) << "\n";

  if (ending == Ending::HeldWhenTheFocusComesBack) {
    EXPECT_EQ(mode_name(r.hovered.modes[d.view]), std::string(mode_name(d.mode)))
        << "the held drag's mode in view " << d.view << " after the moves that followed the focus's return";
    EXPECT_EQ(changed_nothing(d, r.before_hover, r.hovered), "")
        << "the moves after the return: " << vertices_off(r.before_hover.positions, r.hovered.positions)
        << " vertices moved, camera " << d.view << " from " << camera_text(r.before_hover.cameras[d.view]) << " to "
        << camera_text(r.hovered.cameras[d.view]);
    expect_ended(d, r, r.end);
    return;
  }
  const std::vector<std::string> hovering = moved(r.before_hover, r.hovered);
  EXPECT_TRUE(hovering.empty()) << "hovering with no button held changed" << app::session_testing::joined(hovering)
                                << "\n  (drags before hovering: " << modes(r.before_hover) << ")";
  expect_ended(d, r, r.hovered);
}

class ReleaseElsewhere : public ::testing::TestWithParam<Drag> {};

TEST_P(ReleaseElsewhere, EndsTheDragOnceTheFocusComesBack) { run_drag(GetParam(), Ending::ReleasedThenFocusedAgain); }

TEST_P(ReleaseElsewhere, EndsTheDragWhenThePointerComesBackWithoutTheFocus) {
  run_drag(GetParam(), Ending::ReleasedAndHoveredUnfocused);
}

TEST_P(ReleaseElsewhere, LeavesAButtonStillHeldToItsDragWhenTheFocusComesBack) {
  run_drag(GetParam(), Ending::HeldWhenTheFocusComesBack);
}

INSTANTIATE_TEST_SUITE_P(Drags, ReleaseElsewhere, ::testing::ValuesIn(DRAGS),
                         [](const ::testing::TestParamInfo<Drag>& info) { return std::string(info.param.name); });

// The "smooth" button of the tools panel, in points, from the last GUI run.
std::optional<gui::Rect> smooth_button(const app::AppState& state) {
  const gui::Id id = gui::Id::of("tool").with(static_cast<std::uint64_t>(sculpt::Tool::Smooth));
  for (const gui::WidgetRecord& w : state.gui->last_run_widgets()) {
    if (w.id == id) return w.rect;
  }
  return std::nullopt;
}

TEST(FirstClick, OnSmoothWhileAnotherWindowHasTheFocusSelectsIt) {
  Desk desk;
  const std::string trouble = desk.ready();
  ASSERT_EQ(trouble, "");
  Outcome end;
  std::vector<Step> s;
  s.push_back(desk.start(sculpt::Tool::Clay));
  s.push_back(desk.expect("the tools panel shows smooth", [](const host::PresentedFrame& f) {
    return smooth_button(f.state) ? std::string() : std::string("no smooth button in the tools panel");
  }));
  s.push_back(desk.focus_other());
  s.push_back(desk.move_over_other());
  s.push_back(
      desk.move("the pointer moves onto smooth", [](const app::AppState& st) { return smooth_button(st)->center(); }));
  s.push_back(desk.press_to_focus("a click on smooth", LEFT, true));
  s.push_back(desk.move("the pointer moves on over smooth", [](const app::AppState& st) {
    const gui::Vec2 c = smooth_button(st)->center();
    return gui::Vec2{c.x + 2.0f, c.y};
  }));
  s.push_back(Desk::snapshot("the end is kept", end));
  ASSERT_EQ(desk.run(std::move(s)), "");
  EXPECT_EQ(end.tool, sculpt::Tool::Smooth) << "the tool (0 clay, 1 smooth, 2 move) after the click that gave "
                                               "the window the focus";
}

TEST(FirstClick, StrokeWhileAnotherWindowHasTheFocusSculptsAtOnce) {
  const Drag& stroke = DRAGS[0];
  Desk desk;
  const std::string trouble = desk.ready();
  ASSERT_EQ(trouble, "");
  Record r;
  std::vector<Step> s;
  s.push_back(desk.start(sculpt::Tool::Clay));
  s.push_back(Desk::snapshot("the start is kept", r.start));
  s.push_back(desk.focus_other());
  s.push_back(desk.move_over_other());
  s.push_back(
      desk.move("the pointer moves onto the sphere", [&](const app::AppState& st) { return press_point(st, stroke); }));
  s.push_back(desk.press_to_focus("the button goes down on the sphere", LEFT, false));
  desk.drag_moves(s, "the stroke moves", stroke, 0);
  s.push_back(Desk::snapshot("the stroke is kept", r.dragged));
  s.push_back(desk.button("the button is released", LEFT, false,
                          [](const app::AppState& st) { return st.view_drags[0].mode == app::DragMode::Idle; }));
  s.push_back(desk.move("the pointer moves on", [&](const app::AppState& st) {
    const gui::Vec2 p = drag_point(st, stroke, DRAG_MOVES);
    return gui::Vec2{p.x + 1.0f, p.y};
  }));
  s.push_back(Desk::snapshot("the end is kept", r.end));
  s.push_back(Desk::undo_everything(r.all_undone));
  ASSERT_EQ(desk.run(std::move(s)), "");
  EXPECT_GT(vertices_off(r.start.positions, r.dragged.positions), 0u)
      << "the stroke that gave the window the focus sculpted nothing (drags: " << modes(r.dragged) << ")";
  expect_ended(stroke, r, r.end);
}

}  // namespace
