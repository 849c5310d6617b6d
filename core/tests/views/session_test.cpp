// Made-up sessions of drags, clicks, key presses and wheel turns sent through the real frame
// function: however the events are batched into frames, the session ends as it does with a frame
// per event, bit for bit unless the wheel turned, and in its cameras alone where a stroke in view
// 0 came while a turn over it was still being handed out.
//
// MAQUETTERY_SESSIONS sets how many sessions run (six by default), MAQUETTERY_FIRST_SESSION the
// seed of the first, under CTest as well as when run directly; a failure names its seed, so that
// one session can be run again alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/src/sculpt/sphere.h"
#include "core/tests/views/session_support.h"

namespace app {
namespace {

using namespace session_testing;

constexpr std::uint64_t DEFAULT_SESSIONS = 6;

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text, &end, 10);
  return end != nullptr && *end == '\0' ? n : fallback;
}

struct Session {
  Start start;
  std::vector<Step> steps;
  // A stroke in view 0 right after a turn over it: its dabs take camera 0 as far as the zoom
  // has been handed out when each frame falls, which only a frame per event keeps.
  bool stroke_meets_zoom = false;
};

// Makes the session of a seed: 1 to 4 drags with mouse or pen, of any button, pressed on the
// mesh, the background, either view, on or near the divider or on the panels, some with
// modifiers held or changed, some leaving the window and coming back or pressing a second
// button on the way, some turning past the pitch limit or zooming past the distance limits and
// back; key taps and held, repeating keys of the shortcuts between the drags and inside them;
// between them pauses and wheel turns, some followed at once by moves into the other view or
// off the views, a click on a panel or a stroke in view 0.
class SessionMaker {
 public:
  explicit SessionMaker(std::uint64_t seed) : rng_(seed) {}

  Session make() {
    Session s;
    s.start.preset = pick<NavPreset>({NavPreset::ZBrush, NavPreset::Blender, NavPreset::Maya});
    s.start.tool = pick<sculpt::Tool>({sculpt::Tool::Clay, sculpt::Tool::Smooth, sculpt::Tool::Move});
    s.start.symmetry = chance(0.5);
    s.start.brush_size = uniform(24.0f, 80.0f);
    preset_ = s.start.preset;
    pos_ = {uniform(210.0f, 790.0f), uniform(60.0f, 690.0f)};
    move(pos_);
    idle();
    const int drags = whole(1, 4);
    for (int d = 0; d < drags; ++d) {
      if (chance(0.3)) keys();
      if (chance(0.2)) {
        far_drag();
      } else {
        drag();
      }
      if (chance(0.35)) keys();
      if (chance(0.4)) idle(whole(1, 2));
      if (chance(0.4)) wheel_turn();
    }
    // Room for anything a frame held back to come through, the same in every batching.
    idle(4);
    s.steps = std::move(steps_);
    s.stroke_meets_zoom = stroke_meets_zoom_;
    return s;
  }

 private:
  enum class Place { Mesh, Background, View1, OnDivider, NearDivider, Panel };

  std::mt19937_64 rng_;
  std::vector<Step> steps_;
  glm::vec2 pos_{0.0f, 0.0f};
  bool pen_ = false;
  bool primary_held_ = false;
  NavPreset preset_ = NavPreset::ZBrush;
  // The modifiers held now, as the last change of them said.
  KeyModifiers held_{};
  // Where the divider is thought to be: moved by drags that start on its handle.
  float split_x_ = 500.0f;
  bool stroke_meets_zoom_ = false;

  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  int whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  template <typename T>
  T pick(std::initializer_list<T> list) {
    return *(list.begin() + whole(0, static_cast<int>(list.size()) - 1));
  }

  static glm::vec2 inside_window(glm::vec2 p) { return glm::clamp(p, glm::vec2(1.0f), glm::vec2(999.0f, 699.0f)); }
  // Presses never land on "new sphere" (which would drop the history) or on the languages
  // (which would move the panels' buttons about).
  static bool forbidden(glm::vec2 p) {
    const bool new_sphere = p.x < 130.0f && p.y > 374.0f && p.y < 410.0f;
    const bool languages = p.y < 46.0f && p.x > 780.0f && p.x < 950.0f;
    return new_sphere || languages;
  }

  void push(InputEvent e) { steps_.emplace_back(std::move(e)); }
  void idle(int n = 1) {
    for (int i = 0; i < n; ++i) steps_.emplace_back(Idle{});
  }
  void sample(PointerPhase phase, std::uint8_t button, float pen_pressure) {
    push(pointer_event(pos_, phase, button, pen_, pen_pressure, primary_held_));
  }
  void move(glm::vec2 p, float pen_pressure = 0.0f) {
    pos_ = inside_window(p);
    sample(PointerPhase::Move, NO_BUTTON, pen_pressure);
  }
  void press(std::uint8_t button, float pen_pressure = 0.0f) {
    if (button == PRIMARY) primary_held_ = true;
    sample(PointerPhase::Down, button, pen_pressure);
  }
  void release(std::uint8_t button) {
    if (button == PRIMARY) primary_held_ = false;
    sample(PointerPhase::Up, button, 0.0f);
  }
  void modifiers(bool alt, bool ctrl, bool shift) {
    KeyModifiers m;
    m.alt = alt;
    m.ctrl = ctrl;
    m.shift = shift;
    m.command = ctrl;
    held_ = m;
    push(InputEvent{InputEvent::Modifiers{m}});
  }
  void modifiers(const KeyModifiers& m) { modifiers(m.alt, m.ctrl, m.shift); }

  // One shortcut key as the host sends it: Ctrl or Shift pressed ahead of the key (on top of
  // whatever is held), the key, its auto-repeats while held, its release, then the modifiers let
  // go again. Some come with Ctrl, which the bracket keys must not answer.
  void key(float pen_pressure = 0.0f) {
    struct Tap {
      gui::Key key;
      bool ctrl, shift;
    };
    static constexpr std::array<Tap, 9> taps = {{{gui::Key::CloseBracket, false, false},
                                                 {gui::Key::OpenBracket, false, false},
                                                 {gui::Key::CloseBracket, false, true},
                                                 {gui::Key::OpenBracket, false, true},
                                                 {gui::Key::CloseBracket, true, false},
                                                 {gui::Key::OpenBracket, true, false},
                                                 {gui::Key::Z, true, false},
                                                 {gui::Key::Y, true, false},
                                                 {gui::Key::Z, true, true}}};
    const Tap tap = taps[static_cast<std::size_t>(whole(0, static_cast<int>(taps.size()) - 1))];
    const KeyModifiers before = held_;
    KeyModifiers with = before;
    with.ctrl = with.ctrl || tap.ctrl;
    with.shift = with.shift || tap.shift;
    if (with != before) modifiers(with.alt, with.ctrl, with.shift);
    push(key_event(tap.key, true));
    // Held a while: auto-repeats, sometimes with the pointer moving in between.
    const int repeats = chance(0.3) ? whole(1, 3) : 0;
    for (int i = 0; i < repeats; ++i) {
      if (chance(0.4)) pointer_step(pen_pressure);
      push(key_event(tap.key, true, true));
    }
    push(key_event(tap.key, false));
    if (with != before) modifiers(before);
  }
  void keys() {
    const int n = whole(1, 3);
    for (int i = 0; i < n; ++i) key();
  }
  // A little move with whatever is held: inside a drag it goes on with it.
  void pointer_step(float pen_pressure) {
    move(pos_ + glm::vec2(uniform(-8.0f, 8.0f), uniform(-8.0f, 8.0f)), pen_pressure);
  }

  glm::vec2 place(Place where) {
    const float centre0 = (CENTRAL_X0 + split_x_) / 2.0f;
    switch (where) {
      case Place::Mesh:
        return {uniform(std::max(204.0f, centre0 - 130.0f), std::min(split_x_ - 8.0f, centre0 + 130.0f)),
                uniform(220.0f, 525.0f)};
      case Place::Background:
        return {uniform(204.0f, split_x_ - 8.0f), chance(0.5) ? uniform(52.0f, 150.0f) : uniform(600.0f, 694.0f)};
      case Place::View1: return {uniform(split_x_ + 8.0f, 798.0f), uniform(52.0f, 694.0f)};
      case Place::OnDivider: return {split_x_ + uniform(-3.5f, 3.5f), uniform(52.0f, 694.0f)};
      case Place::NearDivider: return {split_x_ + uniform(-12.0f, 12.0f), uniform(52.0f, 694.0f)};
      case Place::Panel: {
        // The tools' buttons, both sliders, symmetry, undo, redo, the presets, the theme, and
        // places on the panels where nothing is.
        static constexpr std::array<glm::vec2, 14> spots = {{{40, 95},
                                                             {40, 121},
                                                             {40, 148},
                                                             {70, 192},
                                                             {120, 234},
                                                             {40, 277},
                                                             {40, 340},
                                                             {40, 366},
                                                             {40, 565},
                                                             {40, 592},
                                                             {40, 619},
                                                             {968, 23},
                                                             {150, 470},
                                                             {900, 300}}};
        const glm::vec2 spot = spots[static_cast<std::size_t>(whole(0, static_cast<int>(spots.size()) - 1))];
        return spot + glm::vec2(uniform(-3.0f, 3.0f), uniform(-2.0f, 2.0f));
      }
    }
    return {500.0f, 350.0f};
  }

  Place random_place() {
    const int w = whole(0, 99);
    if (w < 32) return Place::Mesh;
    if (w < 42) return Place::Background;
    if (w < 62) return Place::View1;
    if (w < 74) return Place::OnDivider;
    if (w < 84) return Place::NearDivider;
    return Place::Panel;
  }

  void drag() {
    pen_ = chance(0.2);
    const std::uint8_t button = pen_ ? PRIMARY : pick<std::uint8_t>({PRIMARY, PRIMARY, SECONDARY, MIDDLE});
    glm::vec2 at = place(random_place());
    while (forbidden(at)) at = place(random_place());

    // Hover there, or let the press's own sample carry the pointer the last stretch.
    const int hops = whole(0, 2);
    for (int i = 1; i <= hops; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(hops + 1);
      move(pos_ + t * (at - pos_) + glm::vec2(uniform(-6.0f, 6.0f), uniform(-6.0f, 6.0f)));
    }
    if (chance(0.5)) move(at);
    pos_ = at;

    // Modifiers: none, held over the whole drag, let go right after the press, or pressed on the way.
    const int plan = chance(0.45) ? whole(1, 3) : 0;
    bool alt = false, ctrl = false, shift = false;
    while (plan != 0 && !alt && !ctrl && !shift) {
      alt = chance(0.5);
      ctrl = chance(0.4);
      shift = chance(0.4);
    }
    if (plan == 1 || plan == 2) modifiers(alt, ctrl, shift);

    // A pen may touch down before it reports pressure; its next samples then bring it.
    const bool late_pressure = pen_ && chance(0.35);
    int pressureless = late_pressure ? whole(0, 2) : 0;
    float pressure = late_pressure ? 0.0f : uniform(0.2f, 1.0f);
    press(button, pressure);
    const bool split_drag = std::fabs(at.x - split_x_) <= 4.0f;
    if (plan == 2) modifiers(false, false, false);

    const int moves = whole(2, 10);
    const int leave_at = chance(0.15) ? whole(0, moves - 1) : -1;
    const int second_at = !pen_ && chance(0.15) ? whole(0, moves - 1) : -1;
    const int second_for = whole(0, 3);
    const std::uint8_t second = button == PRIMARY
                                    ? pick<std::uint8_t>({SECONDARY, MIDDLE})
                                    : pick<std::uint8_t>({PRIMARY, button == MIDDLE ? SECONDARY : MIDDLE});
    const int mods_at = plan == 3 ? whole(0, moves - 1) : -1;
    const int key_at = chance(0.35) ? whole(0, moves - 1) : -1;
    bool second_held = false;
    int second_up_at = -1;
    float heading = uniform(0.0f, 6.2831853f);
    const float speed = uniform(3.0f, 22.0f);
    glm::vec2 before_release = pos_;
    for (int i = 0; i < moves; ++i) {
      if (i == leave_at) {
        push(InputEvent{InputEvent::PointerLeft{}});
        // It comes back somewhere near with the next move.
        pos_ = inside_window(pos_ + glm::vec2(uniform(-60.0f, 60.0f), uniform(-60.0f, 60.0f)));
      }
      if (i == mods_at) modifiers(alt, ctrl, shift);
      if (i == key_at) key(pressure);
      if (i == second_at && !forbidden(pos_)) {
        press(second);
        second_held = true;
        second_up_at = i + second_for;
      }
      heading += uniform(-0.6f, 0.6f);
      if (pen_) pressure = pressureless-- > 0 ? 0.0f : std::clamp(pressure + uniform(-0.2f, 0.2f), 0.1f, 1.0f);
      move(pos_ + speed * glm::vec2(std::cos(heading), std::sin(heading)), pressure);
      before_release = pos_;
      if (second_held && i == second_up_at) {
        release(second);
        second_held = false;
      }
    }
    if (second_held) release(second);
    // Sometimes the release reports a place of its own, a little further on.
    if (chance(0.3)) pos_ = inside_window(pos_ + glm::vec2(uniform(-8.0f, 8.0f), uniform(-8.0f, 8.0f)));
    release(button);
    if (split_drag) {
      const float ratio = std::clamp((before_release.x - CENTRAL_X0) / CENTRAL_WIDTH, 0.2f, 0.8f);
      split_x_ = CENTRAL_X0 + std::round(ratio * CENTRAL_WIDTH);
    }
    const bool mods_up_now = chance(0.5);
    if (plan != 0 && plan != 2 && mods_up_now) modifiers(false, false, false);
    const int after = whole(0, 2);
    for (int i = 0; i < after; ++i) move(pos_ + glm::vec2(uniform(-15.0f, 15.0f), uniform(-15.0f, 15.0f)));
    if (plan != 0 && plan != 2 && !mods_up_now) modifiers(false, false, false);
  }

  // A turn past the pitch limit or a zoom past a distance limit, then part of the way back, with
  // the preset's turning or zooming button, in view 1 or on view 0's background. Zooming that far
  // takes more than the window's height: the pointer leaves at the edge and comes back at the other.
  void far_drag() {
    pen_ = false;
    const bool zoom = chance(0.5);
    const bool downwards = chance(0.5);
    glm::vec2 at = place(chance(0.6) ? Place::View1 : Place::Background);
    at.y = downwards ? uniform(52.0f, 120.0f) : uniform(620.0f, 694.0f);
    std::uint8_t button = SECONDARY;
    bool alt = false, ctrl = false;
    switch (preset_) {
      case NavPreset::ZBrush: ctrl = zoom; break;
      case NavPreset::Blender:
        button = MIDDLE;
        ctrl = zoom;
        break;
      case NavPreset::Maya:
        button = zoom ? SECONDARY : PRIMARY;
        alt = true;
        break;
    }
    move(at);
    if (alt || ctrl) modifiers(alt, ctrl, false);
    press(button);
    const float sign = downwards ? 1.0f : -1.0f;
    const int sweeps = zoom ? 2 : 1;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
      if (sweep > 0) {
        push(InputEvent{InputEvent::PointerLeft{}});
        pos_.y = downwards ? uniform(2.0f, 30.0f) : uniform(670.0f, 698.0f);
      }
      const int steps = whole(3, 8);
      const float span = uniform(500.0f, 620.0f);
      for (int i = 0; i < steps; ++i)
        move(pos_ + glm::vec2(uniform(-5.0f, 5.0f), sign * span / static_cast<float>(steps)));
      if (chance(0.3)) key();
    }
    const int back = whole(1, 5);
    const float span_back = uniform(40.0f, 300.0f);
    for (int i = 0; i < back; ++i)
      move(pos_ - glm::vec2(uniform(-5.0f, 5.0f), sign * span_back / static_cast<float>(back)));
    release(button);
    if (alt || ctrl) modifiers(false, false, false);
  }

  // One or two notches (or half notches) over a view, the divider or a panel, then either
  // frames for the smoothing to hand the turn out (it takes 0.15 s), or at once, while it is
  // still being handed out, the pointer into the other view or off the views, a click on a
  // panel, or a stroke in view 0; then those frames.
  void wheel_turn() {
    pen_ = false;
    const Place where =
        pick<Place>({Place::Mesh, Place::Background, Place::View1, Place::View1, Place::OnDivider, Place::Panel});
    move(place(where));
    const int notches = whole(1, 2);
    for (int i = 0; i < notches; ++i) {
      InputEvent::Wheel w;
      w.unit = 1;
      w.delta = {0.0f, pick<float>({1.0f, -1.0f, 0.5f, -2.0f})};
      push(InputEvent{w});
    }
    if (chance(0.5)) {
      const bool over_view0 = where == Place::Mesh || where == Place::Background;
      switch (whole(0, 3)) {
        case 0:
          move(place(where == Place::View1 ? pick<Place>({Place::Mesh, Place::Background}) : Place::View1));
          break;
        case 1:
          switch (whole(0, 2)) {
            case 0: move(place(Place::Panel)); break;
            case 1: move({uniform(300.0f, 700.0f), uniform(5.0f, 40.0f)}); break;  // the top bar
            default: push(InputEvent{InputEvent::PointerLeft{}}); break;
          }
          break;
        case 2: {
          glm::vec2 at = place(Place::Panel);
          while (forbidden(at)) at = place(Place::Panel);
          move(at);
          press(PRIMARY);
          release(PRIMARY);
          break;
        }
        default:
          stroke_in_view0();
          stroke_meets_zoom_ = stroke_meets_zoom_ || over_view0;
          break;
      }
    }
    idle(3);
  }

  // A short mouse drag with the primary button from a place on the mesh in view 0, no modifiers.
  void stroke_in_view0() {
    move(place(Place::Mesh));
    press(PRIMARY);
    float heading = uniform(0.0f, 6.2831853f);
    const int moves = whole(2, 6);
    for (int i = 0; i < moves; ++i) {
      heading += uniform(-0.6f, 0.6f);
      move(pos_ + uniform(4.0f, 14.0f) * glm::vec2(std::cos(heading), std::sin(heading)));
    }
    release(PRIMARY);
  }
};

struct Batching {
  std::string name;
  Frames frames;
};

// Other ways of putting the session's events into frames: all between two idle frames at once,
// each press alone, each release alone, three events a frame, and cuts at random at several rates.
std::vector<Batching> batchings_of(const std::vector<Step>& steps, std::uint64_t seed) {
  std::vector<const InputEvent*> events;
  for (const Step& s : steps) {
    if (const auto* e = std::get_if<InputEvent>(&s)) events.push_back(e);
  }
  const std::size_t n = events.size();
  const auto alone = [&](bool (*which)(const InputEvent&)) {
    std::vector<bool> cut(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      if (!which(*events[i])) continue;
      if (i > 0) cut[i - 1] = true;
      cut[i] = true;
    }
    return cut;
  };
  std::vector<Batching> out;
  out.push_back({"all at once", cut_frames(steps, std::vector<bool>(n, false))});
  out.push_back({"each press alone", cut_frames(steps, alone(is_press))});
  out.push_back({"each release alone", cut_frames(steps, alone(is_release))});
  std::vector<bool> thirds(n, false);
  for (std::size_t i = 2; i < n; i += 3) thirds[i] = true;
  out.push_back({"three a frame", cut_frames(steps, thirds)});
  std::mt19937_64 rng(seed * 7919u + 17u);
  for (const double rate : {0.15, 0.3, 0.5, 0.7, 0.85}) {
    std::bernoulli_distribution cut_here(rate);
    std::vector<bool> cut(n);
    for (std::size_t i = 0; i < n; ++i) cut[i] = cut_here(rng);
    out.push_back({"random cuts at rate " + std::to_string(rate).substr(0, 4), cut_frames(steps, cut)});
  }
  return out;
}

// The sessions are shared out over a fixed set of cases, so that their names (which CTest
// learns once) stay the same whatever the environment asks for, and CTest can run them side by side.
constexpr std::uint64_t SHARDS = 6;

class SessionTest : public SessionDeviceTest, public testing::WithParamInterface<std::uint64_t> {
 protected:
  void check_session(std::uint64_t seed) {
    const Session session = SessionMaker(seed).make();
    const Frames one_each = frame_per_event(session.steps);
    const Match match = session.stroke_meets_zoom ? Match::CamerasOnly : match_for(session.steps);
    const Outcome want = run(session.start, one_each);
    const std::string replay = "seed " + std::to_string(seed) + " (MAQUETTERY_FIRST_SESSION=" + std::to_string(seed) +
                               " MAQUETTERY_SESSIONS=1)";
    const std::string story = "\n  preset " + std::to_string(static_cast<int>(session.start.preset)) + ", tool " +
                              std::to_string(static_cast<int>(session.start.tool)) + ", symmetry " +
                              std::to_string(session.start.symmetry) + ", brush " +
                              std::to_string(session.start.brush_size) + "\n  " + describe(one_each);
    if (want.modes[0] != DragMode::Idle || want.modes[1] != DragMode::Idle) {
      ADD_FAILURE() << replay << ": a frame per event leaves a drag open" << story;
      return;
    }
    // Whatever the session did, undoing all of it gets the starting sphere back, bit for bit.
    static const std::vector<glm::vec3> sphere = sculpt::build_sphere_mesh().positions;
    std::size_t off = 0;
    for (std::size_t i = 0; i < sphere.size() && i < want.all_undone.size(); ++i)
      off += !same_bits(sphere[i], want.all_undone[i]);
    if (off != 0 || want.all_undone.size() != sphere.size()) {
      ADD_FAILURE() << replay << ": after undoing everything " << off << " vertices are off the starting sphere"
                    << story;
    }
    bool told = false;
    for (const Batching& b : batchings_of(session.steps, seed)) {
      const std::vector<std::string> diffs = differences(want, run(session.start, b.frames), match);
      if (diffs.empty()) continue;
      ADD_FAILURE() << replay << ", batching \"" << b.name << "\""
                    << (match == Match::Exact         ? " (bit for bit)"
                        : match == Match::CamerasOnly ? " (the cameras only: a stroke met the zoom)"
                                                      : "")
                    << ":" << joined(diffs) << (told ? "" : "\n  the session, a frame per event:" + story)
                    << "\n  batched as: " << describe(b.frames);
      told = true;
    }
  }
};

TEST_P(SessionTest, EveryBatchingEndsAsAFramePerEvent) {
  const std::uint64_t first = env_number("MAQUETTERY_FIRST_SESSION", 1);
  const std::uint64_t count = env_number("MAQUETTERY_SESSIONS", DEFAULT_SESSIONS);
  for (std::uint64_t i = GetParam(); i < count; i += SHARDS) check_session(first + i);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionTest, testing::Range<std::uint64_t>(0, SHARDS),
                         [](const testing::TestParamInfo<std::uint64_t>& info) {
                           return "share_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace app
