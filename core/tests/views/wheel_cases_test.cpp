// Wheel turns followed at once by other input, sent through the real frame function in several
// batchings at 60 frames a second and at slow, 300 ms frames: a turn zooms the view it was
// turned over, all of it, whatever the pointer does next, and a turn over no view zooms
// nothing. Each run is held against the same input with the pointer waiting for the smoothing
// to end (the script's "wait"), or, where nothing may zoom, against the input without the turns.
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/views/session_support.h"

namespace app {
namespace {

using namespace session_testing;

// The distance after `points` of scroll from the default camera.
float zoomed(float points) { return DEFAULT_CAMERA.distance * std::exp(-WHEEL_ZOOM_RATE * points); }

void expect_distance(const Camera& c, float want, const char* which) {
  EXPECT_NEAR(c.distance, want, TOLERANCE * want) << which;
}

struct Row {
  std::string name;
  // Script words of parse_script, and "wait" where the reference lets the smoothing end.
  std::string script;
  // Against what: the script with its waits, or, where no view may zoom, without its turns.
  bool against_no_wheel;
  // How the batched runs must match the reference: the cameras within the tolerance and the rest
  // bit for bit, or only the cameras where a stroke's dabs meet the zoom in flight.
  Match match;
  // What the reference shows.
  std::function<void(const Outcome&)> check;
};

// Sculpt view 0 spans (196,46)-(500,700), view 1 (501,46)-(804,700); the divider's handle lies
// 4 points either side of x = 500; (100,600) is on the tools panel, (40,277) its symmetry button.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"five notches over view 0, then at once onto the tools panel",
       "move 348 373, wheel 1, wheel 1, wheel 1, wheel 1, wheel 1, wait, move 100 600", false, Match::CamerasNear,
       [](const Outcome& o) {
         expect_distance(o.cameras[0], zoomed(200), "camera 0");
         expect_default(o.cameras[1], "camera 1");
       }},
      {"five notches over the tools panel, then at once into view 0",
       "move 100 600, wheel 1, wheel 1, wheel 1, wheel 1, wheel 1, move 348 373", true, Match::Exact,
       [](const Outcome& o) {
         expect_default(o.cameras[0], "camera 0");
         expect_default(o.cameras[1], "camera 1");
       }},
      {"three notches over view 1, then at once a stroke in view 0",
       "move 650 400, wheel -1, wheel -1, wheel -1, wait, move 348 373, down primary, move 356 378, move 364 383, "
       "move 372 388, move 380 393, up primary",
       false, Match::CamerasNear,
       [](const Outcome& o) {
         expect_distance(o.cameras[1], zoomed(-120), "camera 1");
         expect_default(o.cameras[0], "camera 0");
         EXPECT_EQ(o.undo.size(), 1u) << "the stroke";
       }},
      {"two notches over view 0, then at once two over view 1",
       "move 348 373, wheel 1, wheel 1, wait, move 650 400, wheel 1, wheel 1", false, Match::CamerasNear,
       [](const Outcome& o) {
         expect_distance(o.cameras[0], zoomed(80), "camera 0");
         expect_distance(o.cameras[1], zoomed(80), "camera 1");
       }},
      {"two notches inside a stroke in view 0",
       "move 348 373, down primary, move 356 378, move 364 383, wheel 1, wheel 1, wait, move 372 388, move 380 393, "
       "up primary",
       false, Match::CamerasOnly,
       [](const Outcome& o) {
         expect_distance(o.cameras[0], zoomed(80), "camera 0");
         expect_default(o.cameras[1], "camera 1");
         EXPECT_EQ(o.undo.size(), 1u) << "the stroke";
       }},
      {"two notches over view 0, then at once out of the window", "move 348 373, wheel 1, wheel 1, wait, left", false,
       Match::CamerasNear,
       [](const Outcome& o) {
         expect_distance(o.cameras[0], zoomed(80), "camera 0");
         expect_default(o.cameras[1], "camera 1");
       }},
      {"two notches over view 1, then at once a click on symmetry",
       "move 650 400, wheel 1, wheel 1, wait, move 40 277, down primary, up primary", false, Match::CamerasNear,
       [](const Outcome& o) {
         expect_distance(o.cameras[1], zoomed(80), "camera 1");
         expect_default(o.cameras[0], "camera 0");
         EXPECT_TRUE(o.symmetry);
       }},
      {"two notches over the divider, then at once into view 0", "move 500 300, wheel 1, wheel 1, move 348 373", true,
       Match::Exact,
       [](const Outcome& o) {
         expect_default(o.cameras[0], "camera 0");
         expect_default(o.cameras[1], "camera 1");
       }},
      // Nothing is hovered while another widget holds the pointer.
      {"two notches over view 0 while view 1 holds a turn",
       "move 650 400, down secondary, move 600 390, move 348 373, wheel 1, wheel 1, move 360 380, up secondary", true,
       Match::Exact,
       [](const Outcome& o) {
         expect_default(o.cameras[0], "camera 0");
         EXPECT_NE(o.cameras[1].yaw, DEFAULT_CAMERA.yaw) << "the turn";
       }},
  };
  return table;
}

// The script with every word for which `drop` holds taken out.
std::string without(const std::string& script, const std::function<bool(const std::string&)>& drop) {
  std::istringstream in(script);
  std::string out, word;
  while (std::getline(in, word, ',')) {
    const std::size_t first = word.find_first_not_of(' ');
    const std::string trimmed = first == std::string::npos ? "" : word.substr(first);
    if (drop(trimmed)) continue;
    out += (out.empty() ? "" : ", ") + trimmed;
  }
  return out;
}

// Enough frames without input for any turn to be handed out whole at this frame step.
std::string idle_for_smoothing(double frame_step) {
  const int frames = static_cast<int>(std::ceil(0.2 / frame_step)) + 2;
  std::string out;
  for (int i = 0; i < frames; ++i) out += ", idle";
  return out;
}

const double FRAME_STEPS[] = {1.0 / 60.0, 0.3};
constexpr int RANDOM_CUTS = 3;

class WheelCaseTest : public SessionDeviceTest,
                      public testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

TEST_P(WheelCaseTest, ZoomsTheViewItWasTurnedOverInEveryBatching) {
  const std::size_t index = std::get<0>(GetParam());
  const Row& row = rows()[index];
  const double step = FRAME_STEPS[std::get<1>(GetParam())];
  const std::string settle = idle_for_smoothing(step);

  const auto is_wait = [](const std::string& w) { return w == "wait"; };
  std::string reference = row.script;
  for (std::size_t at; (at = reference.find("wait")) != std::string::npos;) {
    reference.replace(at, 4, settle.substr(2));
  }
  if (row.against_no_wheel) {
    reference = without(row.script, [&](const std::string& w) { return is_wait(w) || w.rfind("wheel", 0) == 0; });
  }
  const Outcome want = run(Start{}, frame_per_event(parse_script(reference + settle)), step);
  {
    SCOPED_TRACE("the reference: " + reference);
    row.check(want);
  }

  const std::vector<Step> steps = parse_script(without(row.script, is_wait) + settle);
  const std::size_t n = event_count(steps);
  struct Batching {
    std::string name;
    Frames frames;
  };
  std::vector<Batching> batchings = {{"a frame per event", frame_per_event(steps)},
                                     {"all in one frame", cut_frames(steps, std::vector<bool>(n, false))}};
  for (int k = 0; k < RANDOM_CUTS; ++k) {
    const std::uint64_t seed = index * 100 + std::get<1>(GetParam()) * 10 + static_cast<std::uint64_t>(k) + 1;
    std::mt19937_64 rng(seed);
    std::bernoulli_distribution cut_here(0.4);
    std::vector<bool> cut(n);
    for (std::size_t i = 0; i < n; ++i) cut[i] = cut_here(rng);
    batchings.push_back({"random cuts, seed " + std::to_string(seed), cut_frames(steps, cut)});
  }
  for (const Batching& b : batchings) {
    const Outcome got = run(Start{}, b.frames, step);
    SCOPED_TRACE(b.name + ": " + describe(b.frames));
    row.check(got);
    const std::vector<std::string> diffs = differences(want, got, row.match);
    EXPECT_TRUE(diffs.empty()) << "unlike the reference \"" << reference << "\":" << joined(diffs);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, WheelCaseTest,
                         testing::Combine(testing::Range<std::size_t>(0, rows().size()),
                                          testing::Range<std::size_t>(0, 2)),
                         [](const testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                           return test_name(rows()[std::get<0>(info.param)].name +
                                            (std::get<1>(info.param) == 0 ? " at 60 fps" : " at 300 ms frames"));
                         });

}  // namespace
}  // namespace app
