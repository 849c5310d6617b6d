// Whole sessions of input sent through the real frame function on the headless device, in
// whatever frames a batching puts them, and what they leave behind: the cameras, the mesh, the
// history and the layout, to hold a batched run against a frame per event.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/app_state.h"
#include "core/tests/gpu_testing.h"
#include "platform/webgpu/headless.h"

namespace app::session_testing {

// A 1000 x 700 point surface at one pixel per point: view 0 spans (196,46)-(500,700), view 1
// (501,46)-(804,700), and the divider's handle lies 4 points either side of x = 500.
inline constexpr std::uint32_t SURFACE_W = 1000;
inline constexpr std::uint32_t SURFACE_H = 700;
inline const gui::Rect VIEW0_AT_START{{196.0f, 46.0f}, {500.0f, 700.0f}};
inline const gui::Rect VIEW1_AT_START{{501.0f, 46.0f}, {804.0f, 700.0f}};
// Width of the central area the split ratio divides.
inline constexpr float CENTRAL_X0 = 196.0f;
inline constexpr float CENTRAL_WIDTH = 608.0f;

// Every frame moves the clock on by the same step, whatever the batching, so the wheel's
// smoothing (which follows wall time) hands out shares alike; a run may take another step.
inline constexpr double FRAME_STEP_S = 0.1;

// Buttons in the GUI's codes.
inline constexpr std::uint8_t PRIMARY = 0;
inline constexpr std::uint8_t SECONDARY = 1;
inline constexpr std::uint8_t MIDDLE = 2;
// Pens report 2^32 + their own id.
inline constexpr std::uint64_t PEN_ID = (std::uint64_t{1} << 32) + 3;

// A pointer report as the host makes it: a mouse has pressure 1 while its primary button is
// held, a pen the pressure it is given.
inline InputEvent pointer_event(glm::vec2 pos, PointerPhase phase, std::uint8_t button, bool pen, float pen_pressure,
                                bool primary_held) {
  PointerSample s;
  s.pointer_id = pen ? PEN_ID : 0;
  s.device = pen ? PointerDevice::Pen : PointerDevice::Mouse;
  s.pos = pos;
  s.phase = phase;
  s.button = button;
  s.pressure = pen ? pen_pressure : (primary_held ? 1.0f : 0.0f);
  return InputEvent{InputEvent::Pointer{s}};
}

// A key report as the host makes it: the modifiers go separately, ahead of the key.
inline InputEvent key_event(gui::Key key, bool pressed, bool repeat = false) {
  return InputEvent{InputEvent::Key{static_cast<std::uint8_t>(key), pressed, repeat}};
}

// A side button (SDL's buttons 4 and 5) as the host reports it: a mouse sample without a button,
// with the pressure the host gives every press.
inline InputEvent side_button_event(glm::vec2 pos, bool pressed) {
  PointerSample s;
  s.pos = pos;
  s.phase = pressed ? PointerPhase::Down : PointerPhase::Up;
  s.button = NO_BUTTON;
  s.pressure = pressed ? 1.0f : 0.0f;
  return InputEvent{InputEvent::Pointer{s}};
}

// How closely a run must end as the frame-per-event run: bit for bit; the cameras within the
// tolerance and the rest bit for bit (the wheel's smoothing follows wall time, whose shares no
// batching keeps exactly); everything within the tolerance; or, where a stroke goes on in a view
// whose wheel zoom is still being handed out, so that its dabs take the camera of whatever
// moment the frames fall on, only the cameras within the tolerance (and the rest that no camera
// decides: settings, drag modes, how many history entries).
enum class Match { Exact, CamerasNear, Near, CamerasOnly };

// A frame without input of its own, which every batching keeps.
struct Idle {};
// Where a scripted batching ends a frame; a frame per event passes over it.
struct Cut {};
using Step = std::variant<InputEvent, Idle, Cut>;

// What a session starts with, besides the fresh sphere and default cameras.
struct Start {
  NavPreset preset = NavPreset::ZBrush;
  sculpt::Tool tool = sculpt::Tool::Clay;
  bool symmetry = false;
  float brush_size = 48.0f;
};

// The events pushed before each render_frame, one list per frame.
using Frames = std::vector<std::vector<InputEvent>>;

// Frames ending after each event whose `cut_after` entry is set (one per event, in order), at
// every idle step, and at the end.
inline Frames cut_frames(const std::vector<Step>& steps, const std::vector<bool>& cut_after) {
  Frames frames;
  std::vector<InputEvent> pending;
  std::size_t event = 0;
  const auto flush = [&] {
    if (!pending.empty()) frames.push_back(std::exchange(pending, {}));
  };
  for (const Step& step : steps) {
    if (std::holds_alternative<Idle>(step)) {
      flush();
      frames.emplace_back();
    } else if (const auto* e = std::get_if<InputEvent>(&step)) {
      pending.push_back(*e);
      if (cut_after.at(event++)) flush();
    }
  }
  flush();
  return frames;
}

inline std::size_t event_count(const std::vector<Step>& steps) {
  return static_cast<std::size_t>(
      std::count_if(steps.begin(), steps.end(), [](const Step& s) { return std::holds_alternative<InputEvent>(s); }));
}

// Sessions without wheel turns end bit for bit as a frame per event; the wheel's smoothing
// follows wall time and keeps only to the tolerance.
inline Match match_for(const std::vector<Step>& steps) {
  const bool wheel = std::any_of(steps.begin(), steps.end(), [](const Step& s) {
    const auto* e = std::get_if<InputEvent>(&s);
    return e && std::holds_alternative<InputEvent::Wheel>(e->value);
  });
  return wheel ? Match::Near : Match::Exact;
}

inline Frames frame_per_event(const std::vector<Step>& steps) {
  return cut_frames(steps, std::vector<bool>(event_count(steps), true));
}

// Frames as the script's own cuts (and idle steps) say.
inline Frames scripted_frames(const std::vector<Step>& steps) {
  std::vector<bool> cut_after;
  for (const Step& step : steps) {
    if (std::holds_alternative<InputEvent>(step)) {
      cut_after.push_back(false);
    } else if (std::holds_alternative<Cut>(step) && !cut_after.empty()) {
      cut_after.back() = true;
    }
  }
  return cut_frames(steps, cut_after);
}

inline const PointerSample* sample_of(const InputEvent& e) {
  const auto* p = std::get_if<InputEvent::Pointer>(&e.value);
  return p ? &p->sample : nullptr;
}
inline bool is_press(const InputEvent& e) {
  const PointerSample* s = sample_of(e);
  return s && s->phase == PointerPhase::Down;
}
inline bool is_release(const InputEvent& e) {
  const PointerSample* s = sample_of(e);
  return s && s->phase == PointerPhase::Up;
}

// One event in a few characters, for failure messages: "D1 (300,200)" presses the secondary
// button there, "~0.40" a pen's pressure, "A+C+S" the modifiers held from then on.
inline std::string describe(const InputEvent& e) {
  std::ostringstream out;
  std::visit(
      [&](const auto& v) {
        using E = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<E, InputEvent::Pointer>) {
          const PointerSample& s = v.sample;
          const char* phase = s.phase == PointerPhase::Down ? "D" : s.phase == PointerPhase::Up ? "U" : "M";
          out << phase;
          if (s.phase != PointerPhase::Move) out << static_cast<int>(s.button);
          out << " (" << s.pos.x << "," << s.pos.y << ")";
          if (s.device == PointerDevice::Pen) out << "~" << s.pressure;
        } else if constexpr (std::is_same_v<E, InputEvent::PointerLeft>) {
          out << "left";
        } else if constexpr (std::is_same_v<E, InputEvent::Wheel>) {
          out << "wheel " << v.delta.y;
        } else if constexpr (std::is_same_v<E, InputEvent::Key>) {
          const std::string_view name = v.key < static_cast<std::uint8_t>(gui::Key::Count_)
                                            ? gui::key_name(static_cast<gui::Key>(v.key))
                                            : std::string_view("?");
          out << "key " << name << (v.repeat ? " repeat" : v.pressed ? " down" : " up");
        } else if constexpr (std::is_same_v<E, InputEvent::Modifiers>) {
          const KeyModifiers& m = v.modifiers;
          std::string keys;
          if (m.alt) keys += "A+";
          if (m.ctrl) keys += "C+";
          if (m.shift) keys += "S+";
          out << "mods " << (keys.empty() ? "none" : keys.substr(0, keys.size() - 1));
        } else {
          out << "event " << static_cast<int>(e.tag());
        }
      },
      e.value);
  return out.str();
}

// The frames in order, '|' between them and "idle" for a frame without events.
inline std::string describe(const Frames& frames) {
  std::string out;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    if (f > 0) out += " | ";
    if (frames[f].empty()) out += "idle";
    for (std::size_t i = 0; i < frames[f].size(); ++i) {
      if (i > 0) out += ", ";
      out += describe(frames[f][i]);
    }
  }
  return out;
}

// Scripts: events with ',' between them and '|' where the script's batching ends a frame.
//   move X Y          the mouse moves there (pressure 1 while the primary button is held)
//   down B / up B     B (primary, secondary, middle) goes down or up where the pointer is
//   side down/up      a side button, which the GUI has no code for, goes down or up where the
//                     pointer is, or at X Y when they follow
//   pen move X Y P    the pen moves there with pressure P
//   pen down P        the pen touches down where the pointer is, with pressure P
//   pen up            the pen lifts
//   mods K...         the modifiers held from then on (alt, ctrl, shift, or none); the host
//                     sends a change of them ahead of the key that comes with it
//   key K             K ("]", "z", "Tab", "Space", ...) pressed and let go
//   press K / repeat K / release K
//                     K pressed, auto-repeated while held, let go
//   wheel L           a wheel turn of L lines
//   left              the pointer leaves the window
//   idle              a frame without input, in every batching
// Positions are in points on the 1000 x 700 surface.
[[noreturn]] inline void bad_script(const std::string& word, const std::string& script) {
  std::fprintf(stderr, "bad script word \"%s\" in \"%s\"\n", word.c_str(), script.c_str());
  std::abort();
}

inline std::uint8_t button_named(const std::string& name, const std::string& script) {
  if (name == "primary") return PRIMARY;
  if (name == "secondary") return SECONDARY;
  if (name == "middle") return MIDDLE;
  bad_script(name, script);
}

inline std::vector<Step> parse_script(const std::string& script) {
  std::vector<Step> steps;
  glm::vec2 pos{0.0f, 0.0f};
  bool primary_held = false;
  const auto pointer = [&](PointerPhase phase, std::uint8_t button, bool pen, float pressure) {
    steps.emplace_back(pointer_event(pos, phase, button, pen, pressure, primary_held));
  };
  std::string text = script;
  for (char& c : text) {
    if (c == ',') c = ';';
  }
  std::istringstream frames(text);
  std::string frame;
  bool first_frame = true;
  while (std::getline(frames, frame, '|')) {
    if (!first_frame) steps.emplace_back(Cut{});
    first_frame = false;
    std::istringstream events(frame);
    std::string event;
    while (std::getline(events, event, ';')) {
      std::istringstream words(event);
      std::string w;
      if (!(words >> w)) continue;
      const bool pen = w == "pen";
      if (pen && !(words >> w)) bad_script(event, script);
      if (w == "move") {
        float p = 0.0f;
        if (!(words >> pos.x >> pos.y)) bad_script(event, script);
        if (pen && !(words >> p)) bad_script(event, script);
        pointer(PointerPhase::Move, NO_BUTTON, pen, p);
      } else if (w == "down" || w == "up") {
        const bool down = w == "down";
        float p = 0.0f;
        std::uint8_t button = PRIMARY;
        if (pen) {
          if (down && !(words >> p)) bad_script(event, script);
        } else {
          std::string name;
          words >> name;
          button = button_named(name, script);
        }
        if (button == PRIMARY) primary_held = down;
        pointer(down ? PointerPhase::Down : PointerPhase::Up, button, pen, p);
      } else if (w == "mods") {
        KeyModifiers m;
        for (std::string k; words >> k;) {
          if (k == "alt") {
            m.alt = true;
          } else if (k == "ctrl") {
            m.ctrl = m.command = true;
          } else if (k == "shift") {
            m.shift = true;
          } else if (k != "none") {
            bad_script(k, script);
          }
        }
        steps.emplace_back(InputEvent{InputEvent::Modifiers{m}});
      } else if (w == "wheel") {
        InputEvent::Wheel wheel;
        wheel.unit = 1;
        if (!(words >> wheel.delta.y)) bad_script(event, script);
        steps.emplace_back(InputEvent{wheel});
      } else if (w == "key" || w == "press" || w == "repeat" || w == "release") {
        std::string name;
        if (!(words >> name)) bad_script(event, script);
        const std::optional<gui::Key> key = gui::key_from_name(name);
        if (!key) bad_script(name, script);
        if (w == "key" || w == "press") steps.emplace_back(key_event(*key, true));
        if (w == "repeat") steps.emplace_back(key_event(*key, true, true));
        if (w == "key" || w == "release") steps.emplace_back(key_event(*key, false));
      } else if (w == "side") {
        std::string phase;
        if (!(words >> phase) || (phase != "down" && phase != "up")) bad_script(event, script);
        // It may come with a place of its own.
        glm::vec2 at;
        if (words >> at.x >> at.y) pos = at;
        steps.emplace_back(side_button_event(pos, phase == "down"));
      } else if (w == "left") {
        steps.emplace_back(InputEvent{InputEvent::PointerLeft{}});
      } else if (w == "idle") {
        steps.emplace_back(Idle{});
      } else {
        bad_script(w, script);
      }
    }
  }
  return steps;
}

// What a run leaves behind.
struct Outcome {
  std::array<Camera, 2> cameras;
  std::vector<glm::vec3> positions;
  std::vector<sculpt::HistoryEntry> undo;
  std::vector<sculpt::HistoryEntry> redo;
  float split_ratio = 0.0f;
  std::array<DragMode, 2> modes{};
  sculpt::Tool tool = sculpt::Tool::Clay;
  bool symmetry = false;
  NavPreset preset = NavPreset::ZBrush;
  float brush_size = 0.0f;
  std::array<float, 3> strengths{};
  bool dark_theme = true;
  Language language = Language::English;
  // The mesh once every entry left on the undo stack is undone (the last outcome of a run only).
  std::vector<glm::vec3> all_undone;
};

inline Outcome outcome_of(const AppState& state) {
  Outcome o;
  o.cameras = state.cameras;
  o.positions = state.sculpt.mesh.positions;
  o.undo = state.sculpt.undo_stack;
  o.redo = state.sculpt.redo_stack;
  o.split_ratio = state.split_ratio;
  o.modes = {state.view_drags[0].mode, state.view_drags[1].mode};
  o.tool = state.tool;
  o.symmetry = state.symmetry;
  o.preset = state.nav_preset;
  o.brush_size = state.brush_size;
  o.strengths = state.strengths;
  o.dark_theme = state.dark_theme;
  o.language = state.language;
  return o;
}

// Sends `frames` to a fresh state made as `start` says, a render_frame per frame after one that
// lays the views out, and takes what it leaves after the frame counts in `marks` (ascending;
// 0 is the state before the first of `frames`) and at the end. A fresh state per run keeps every
// batching on the same start, the GUI toolkit's own memory (hover, held widgets, carried events,
// smoothing) included.
inline std::vector<Outcome> run_frames_marked(const gpu::HeadlessGpu& g, const Start& start, const Frames& frames,
                                              const std::vector<std::size_t>& marks, double frame_step = FRAME_STEP_S) {
  auto state = std::make_unique<AppState>(g.device, g.queue, WGPUTextureFormat_RGBA8Unorm, Language::English);
  state->nav_preset = start.preset;
  state->tool = start.tool;
  state->symmetry = start.symmetry;
  state->brush_size = start.brush_size;
  const gpu::TestTexture surface = gpu::create_test_texture(g.device, SURFACE_W, SURFACE_H);
  double time = 0.0;
  const auto render = [&] {
    time += frame_step;
    state->render_frame(time, surface.view, SURFACE_W, SURFACE_H, 1.0f);
  };
  render();
  // Places in the sessions are chosen for this layout.
  const auto same_rect = [](const gui::Rect& a, const gui::Rect& b) { return a.min == b.min && a.max == b.max; };
  EXPECT_TRUE(same_rect(state->view_rects[0], VIEW0_AT_START) && same_rect(state->view_rects[1], VIEW1_AT_START))
      << "view 0 at (" << state->view_rects[0].min.x << "," << state->view_rects[0].min.y << ")-("
      << state->view_rects[0].max.x << "," << state->view_rects[0].max.y << ")";
  std::vector<Outcome> out;
  std::size_t next_mark = 0;
  const auto take_marks = [&](std::size_t done) {
    while (next_mark < marks.size() && marks[next_mark] == done) {
      out.push_back(outcome_of(*state));
      ++next_mark;
    }
  };
  take_marks(0);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    for (const InputEvent& e : frames[f]) state->push_input_event(e);
    render();
    take_marks(f + 1);
  }
  if (next_mark != marks.size()) {
    std::fprintf(stderr, "a mark beyond the %zu frames of the run\n", frames.size());
    std::abort();
  }
  out.push_back(outcome_of(*state));
  while (!state->sculpt.undo_stack.empty()) state->sculpt.undo();
  out.back().all_undone = state->sculpt.mesh.positions;
  return out;
}

inline Outcome run_frames(const gpu::HeadlessGpu& g, const Start& start, const Frames& frames,
                          double frame_step = FRAME_STEP_S) {
  return run_frames_marked(g, start, frames, {}, frame_step).back();
}

inline constexpr float TOLERANCE = 1e-4f;

inline float largest_component(glm::vec3 d) { return std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}); }

// Whether undoing `b` puts back what undoing `a` does: the same before and after positions, vertex
// by vertex, within the tolerance; empty when it does. The order of first touch is not compared,
// and a vertex that only one entry holds must have barely moved: which dab first reaches a vertex
// at a brush's rim, or whether one reaches it at all, turns on float noise such as a camera a few
// ulps apart after a turn or a wheel notch handed out over other frames.
inline std::string entry_difference(const sculpt::HistoryEntry& a, const sculpt::HistoryEntry& b) {
  std::unordered_map<std::uint32_t, std::size_t> in_b;
  for (std::size_t i = 0; i < b.vertices.size(); ++i) in_b.emplace(b.vertices[i], i);
  std::size_t unlike = 0, only_a = 0, only_b = 0;
  float worst = 0.0f;
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    const auto j = in_b.find(a.vertices[i]);
    if (j == in_b.end()) {
      const float moved = largest_component(a.after[i] - a.before[i]);
      if (!(moved <= TOLERANCE)) ++only_a;
      worst = std::max(worst, moved);
      continue;
    }
    const float d = std::max(largest_component(a.before[i] - b.before[j->second]),
                             largest_component(a.after[i] - b.after[j->second]));
    if (!(d <= TOLERANCE)) ++unlike;
    worst = std::max(worst, d);
    in_b.erase(j);
  }
  for (const auto& [v, i] : in_b) {
    const float moved = largest_component(b.after[i] - b.before[i]);
    if (!(moved <= TOLERANCE)) ++only_b;
    worst = std::max(worst, moved);
  }
  if (unlike + only_a + only_b == 0) return {};
  return std::to_string(unlike) + " vertices put back elsewhere, " + std::to_string(only_a) +
         " moved only with a frame per event, " + std::to_string(only_b) + " only here (" +
         std::to_string(a.vertices.size()) + " and " + std::to_string(b.vertices.size()) + " vertices, off by up to " +
         std::to_string(worst) + ")";
}

inline bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
inline bool same_bits(glm::vec3 a, glm::vec3 b) {
  return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z);
}

// Whether two entries are the same bit for bit: the same vertices in the same order, and the same
// before and after positions; empty when they are.
inline std::string exact_entry_difference(const sculpt::HistoryEntry& a, const sculpt::HistoryEntry& b) {
  if (a.vertices.size() != b.vertices.size()) {
    return std::to_string(b.vertices.size()) + " vertices instead of " + std::to_string(a.vertices.size());
  }
  std::size_t order = 0, positions = 0, first = a.vertices.size();
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    const bool same_vertex = a.vertices[i] == b.vertices[i];
    const bool same_place = same_bits(a.before[i], b.before[i]) && same_bits(a.after[i], b.after[i]);
    if (!same_vertex) ++order;
    if (!same_place) ++positions;
    if ((!same_vertex || !same_place) && first == a.vertices.size()) first = i;
  }
  if (order + positions == 0) return {};
  return std::to_string(order) + " places hold another vertex, " + std::to_string(positions) +
         " hold other positions (first at place " + std::to_string(first) + " of " + std::to_string(a.vertices.size()) +
         ")";
}

// Everything in which `got` is not what `want` (the frame-per-event run) is, one line each.
inline std::vector<std::string> differences(const Outcome& want, const Outcome& got, Match match = Match::Near) {
  std::vector<std::string> out;
  const bool exact = match == Match::Exact || match == Match::CamerasNear;
  const bool exact_cameras = match == Match::Exact;
  const bool geometry = match != Match::CamerasOnly;
  const auto note = [&](const std::string& what, double a, double b) {
    std::ostringstream s;
    s.precision(exact ? 9 : 7);
    s << what << ": " << b << " instead of " << a;
    out.push_back(s.str());
  };
  const auto near = [exact](float a, float b) { return exact ? same_bits(a, b) : std::fabs(a - b) <= TOLERANCE; };
  // Relative for the cameras, whose distance runs up to 500 and scales the target's moves.
  const auto near_camera = [exact_cameras](float a, float b) {
    return exact_cameras ? same_bits(a, b) : std::fabs(a - b) <= TOLERANCE * std::max(1.0f, std::fabs(a));
  };
  for (std::size_t v = 0; v < 2; ++v) {
    const Camera& a = want.cameras[v];
    const Camera& b = got.cameras[v];
    const std::string cam = "camera " + std::to_string(v) + " ";
    if (!near_camera(a.yaw, b.yaw)) note(cam + "yaw", a.yaw, b.yaw);
    if (!near_camera(a.pitch, b.pitch)) note(cam + "pitch", a.pitch, b.pitch);
    if (!near_camera(a.distance, b.distance)) note(cam + "distance", a.distance, b.distance);
    if (!near_camera(a.fov, b.fov)) note(cam + "field of view", a.fov, b.fov);
    for (int k = 0; k < 3; ++k) {
      if (!near_camera(a.target[k], b.target[k])) note(cam + "target " + "xyz"[k], a.target[k], b.target[k]);
    }
  }
  if (!geometry) {
    // How many entries, not what they hold.
  } else if (want.positions.size() != got.positions.size()) {
    note("vertex count", static_cast<double>(want.positions.size()), static_cast<double>(got.positions.size()));
  } else {
    std::size_t off = 0, worst = 0;
    float most = 0.0f;
    for (std::size_t i = 0; i < want.positions.size(); ++i) {
      const float m = largest_component(want.positions[i] - got.positions[i]);
      if (exact ? !same_bits(want.positions[i], got.positions[i]) : !(m <= TOLERANCE)) {
        ++off;
        if (!(m <= most)) {
          most = m;
          worst = i;
        }
      }
    }
    if (off > 0) {
      std::ostringstream s;
      s << off << " vertices off, vertex " << worst << " by " << most;
      out.push_back(s.str());
    }
  }
  const auto history = [&](const char* name, const auto& a, const auto& b) {
    if (a.size() != b.size()) {
      note(std::string(name) + " entries", static_cast<double>(a.size()), static_cast<double>(b.size()));
      return;
    }
    if (!geometry) return;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::string d = exact ? exact_entry_difference(a[i], b[i]) : entry_difference(a[i], b[i]);
      if (!d.empty()) out.push_back(std::string(name) + " entry " + std::to_string(i) + ": " + d);
    }
  };
  history("undo", want.undo, got.undo);
  history("redo", want.redo, got.redo);
  if (!near(want.split_ratio, got.split_ratio)) note("split ratio", want.split_ratio, got.split_ratio);
  for (std::size_t v = 0; v < 2; ++v) {
    if (got.modes[v] != DragMode::Idle)
      note("drag left open in view " + std::to_string(v) + ", mode", static_cast<double>(DragMode::Idle),
           static_cast<double>(got.modes[v]));
  }
  if (want.tool != got.tool) note("tool", static_cast<double>(want.tool), static_cast<double>(got.tool));
  if (want.symmetry != got.symmetry) note("symmetry", want.symmetry, got.symmetry);
  if (want.preset != got.preset) note("preset", static_cast<double>(want.preset), static_cast<double>(got.preset));
  if (!near(want.brush_size, got.brush_size)) note("brush size", want.brush_size, got.brush_size);
  for (std::size_t t = 0; t < 3; ++t) {
    if (!near(want.strengths[t], got.strengths[t]))
      note("strength " + std::to_string(t), want.strengths[t], got.strengths[t]);
  }
  if (want.dark_theme != got.dark_theme) note("dark theme", want.dark_theme, got.dark_theme);
  if (want.language != got.language) {
    note("language", static_cast<double>(want.language), static_cast<double>(got.language));
  }
  return out;
}

// A test's name made of a case's words: everything but letters and digits becomes '_'.
inline std::string test_name(std::string text) {
  for (char& c : text) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return text;
}

inline const Camera DEFAULT_CAMERA{};

inline void expect_default(const Camera& c, const char* which) {
  EXPECT_EQ(c.yaw, DEFAULT_CAMERA.yaw) << which;
  EXPECT_EQ(c.pitch, DEFAULT_CAMERA.pitch) << which;
  EXPECT_EQ(c.distance, DEFAULT_CAMERA.distance) << which;
  EXPECT_EQ(c.target, DEFAULT_CAMERA.target) << which;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n    " + l;
  return out;
}

class SessionDeviceTest : public gpu_testing::GpuTest {
 protected:
  Outcome run(const Start& start, const Frames& frames, double frame_step = FRAME_STEP_S) const {
    return run_frames(*gpu_, start, frames, frame_step);
  }
};

}  // namespace app::session_testing
