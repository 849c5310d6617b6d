// Whole sessions of input sent through the real frame function on the headless device, in
// whatever frames a batching puts them, and what they leave behind: the cameras, the mesh, the
// history and the layout, to hold a batched run against a frame per event.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app_state.h"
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
// smoothing (which follows wall time) hands out the same shares.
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
};

// Sends `frames` to a fresh state made as `setup` says, a render_frame per frame after one that
// lays the views out. A fresh state per run keeps every batching on the same start, the GUI
// toolkit's own memory (hover, held widgets, carried events, smoothing) included.
inline Outcome run_frames(const gpu::HeadlessGpu& g, const Start& start, const Frames& frames) {
  auto state = std::make_unique<AppState>(g.device, g.queue, WGPUTextureFormat_RGBA8Unorm, Language::English);
  state->nav_preset = start.preset;
  state->tool = start.tool;
  state->symmetry = start.symmetry;
  state->brush_size = start.brush_size;
  const gpu::TestTexture surface = gpu::create_test_texture(g.device, SURFACE_W, SURFACE_H);
  double time = 0.0;
  const auto render = [&] {
    time += FRAME_STEP_S;
    state->render_frame(time, surface.view, SURFACE_W, SURFACE_H, 1.0f);
  };
  render();
  // Places in the sessions are chosen for this layout.
  const auto same_rect = [](const gui::Rect& a, const gui::Rect& b) { return a.min == b.min && a.max == b.max; };
  EXPECT_TRUE(same_rect(state->view_rects[0], VIEW0_AT_START) && same_rect(state->view_rects[1], VIEW1_AT_START))
      << "view 0 at (" << state->view_rects[0].min.x << "," << state->view_rects[0].min.y << ")-("
      << state->view_rects[0].max.x << "," << state->view_rects[0].max.y << ")";
  for (const std::vector<InputEvent>& frame : frames) {
    for (const InputEvent& e : frame) state->push_input_event(e);
    render();
  }
  Outcome o;
  o.cameras = state->cameras;
  o.positions = state->sculpt.mesh.positions;
  o.undo = state->sculpt.undo_stack;
  o.redo = state->sculpt.redo_stack;
  o.split_ratio = state->split_ratio;
  o.modes = {state->view_drags[0].mode, state->view_drags[1].mode};
  o.tool = state->tool;
  o.symmetry = state->symmetry;
  o.preset = state->nav_preset;
  o.brush_size = state->brush_size;
  o.strengths = state->strengths;
  o.dark_theme = state->dark_theme;
  return o;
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
  return std::to_string(unlike) + " vertices put back elsewhere, " + std::to_string(only_a) + " moved only with a frame per event, " +
         std::to_string(only_b) + " only here (" + std::to_string(a.vertices.size()) + " and " +
         std::to_string(b.vertices.size()) + " vertices, off by up to " + std::to_string(worst) + ")";
}

// Everything in which `got` is not what `want` (the frame-per-event run) is, one line each.
inline std::vector<std::string> differences(const Outcome& want, const Outcome& got) {
  std::vector<std::string> out;
  const auto note = [&](const std::string& what, double a, double b) {
    std::ostringstream s;
    s.precision(7);
    s << what << ": " << b << " instead of " << a;
    out.push_back(s.str());
  };
  const auto near = [](double a, double b) { return std::fabs(a - b) <= TOLERANCE; };
  for (std::size_t v = 0; v < 2; ++v) {
    const Camera& a = want.cameras[v];
    const Camera& b = got.cameras[v];
    const std::string cam = "camera " + std::to_string(v) + " ";
    if (!near(a.yaw, b.yaw)) note(cam + "yaw", a.yaw, b.yaw);
    if (!near(a.pitch, b.pitch)) note(cam + "pitch", a.pitch, b.pitch);
    if (!near(a.distance, b.distance)) note(cam + "distance", a.distance, b.distance);
    for (int k = 0; k < 3; ++k) {
      if (!near(a.target[k], b.target[k])) note(cam + "target " + "xyz"[k], a.target[k], b.target[k]);
    }
  }
  if (want.positions.size() != got.positions.size()) {
    note("vertex count", static_cast<double>(want.positions.size()), static_cast<double>(got.positions.size()));
  } else {
    std::size_t off = 0, worst = 0;
    float most = 0.0f;
    for (std::size_t i = 0; i < want.positions.size(); ++i) {
      const float m = largest_component(want.positions[i] - got.positions[i]);
      if (!(m <= TOLERANCE)) {
        ++off;
        if (!(m <= most)) {
          most = m;
          worst = i;
        }
      }
    }
    if (off > 0) {
      out.push_back(std::to_string(off) + " vertices off, vertex " + std::to_string(worst) + " by " +
                    std::to_string(most));
    }
  }
  const auto history = [&](const char* name, const auto& a, const auto& b) {
    if (a.size() != b.size()) {
      note(std::string(name) + " entries", static_cast<double>(a.size()), static_cast<double>(b.size()));
      return;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::string d = entry_difference(a[i], b[i]);
      if (!d.empty()) out.push_back(std::string(name) + " entry " + std::to_string(i) + ": " + d);
    }
  };
  history("undo", want.undo, got.undo);
  history("redo", want.redo, got.redo);
  if (!near(want.split_ratio, got.split_ratio)) note("split ratio", want.split_ratio, got.split_ratio);
  for (std::size_t v = 0; v < 2; ++v) {
    if (got.modes[v] != DragMode::Idle) note("drag left open in view " + std::to_string(v) + ", mode",
                                             static_cast<double>(DragMode::Idle), static_cast<double>(got.modes[v]));
  }
  if (want.tool != got.tool) note("tool", static_cast<double>(want.tool), static_cast<double>(got.tool));
  if (want.symmetry != got.symmetry) note("symmetry", want.symmetry, got.symmetry);
  if (want.preset != got.preset) note("preset", static_cast<double>(want.preset), static_cast<double>(got.preset));
  if (!near(want.brush_size, got.brush_size)) note("brush size", want.brush_size, got.brush_size);
  for (std::size_t t = 0; t < 3; ++t) {
    if (!near(want.strengths[t], got.strengths[t])) note("strength " + std::to_string(t), want.strengths[t], got.strengths[t]);
  }
  if (want.dark_theme != got.dark_theme) note("dark theme", want.dark_theme, got.dark_theme);
  return out;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n    " + l;
  return out;
}

// Fails without an adapter (these tests are meant for a real device) and when the device
// reported an error during the test.
class SessionDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    gpu_ = gpu::shared_headless_gpu(error);
    ASSERT_NE(gpu_, nullptr) << "no GPU adapter: " << error;
    errors_before_ = gpu::error_count();
  }
  void TearDown() override {
    if (gpu_ != nullptr) {
      EXPECT_EQ(gpu::error_count(), errors_before_) << "GPU errors during the test";
    }
  }
  Outcome run(const Start& start, const Frames& frames) const { return run_frames(*gpu_, start, frames); }

  const gpu::HeadlessGpu* gpu_ = nullptr;
  std::uint64_t errors_before_ = 0;
};

}  // namespace app::session_testing
