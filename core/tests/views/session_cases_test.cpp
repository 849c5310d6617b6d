// Short scripts whose batching once went wrong, each sent with a frame per event and as its
// script batches it: both end the same, and the frame-per-event run does what the row says.
//
// A script lists events with ',' between them and '|' where its batching ends a frame:
//   move X Y          the mouse moves there (pressure 1 while the primary button is held)
//   down B / up B     B (primary, secondary, middle) goes down or up where the pointer is
//   pen move X Y P    the pen moves there with pressure P
//   pen down P        the pen touches down where the pointer is, with pressure P
//   pen up            the pen lifts
//   mods K...         the modifiers held from then on (alt, ctrl, shift, or none)
//   wheel L           a wheel turn of L lines
//   idle              a frame without input, in every batching
// Positions are in points on the 1000 x 700 surface.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "session_support.h"

namespace app {
namespace {

using namespace session_testing;

[[noreturn]] void bad_script(const std::string& word, const std::string& script) {
  std::fprintf(stderr, "bad script word \"%s\" in \"%s\"\n", word.c_str(), script.c_str());
  std::abort();
}

std::uint8_t button_named(const std::string& name, const std::string& script) {
  if (name == "primary") return PRIMARY;
  if (name == "secondary") return SECONDARY;
  if (name == "middle") return MIDDLE;
  bad_script(name, script);
}

std::vector<Step> parse_script(const std::string& script) {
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
      } else if (w == "idle") {
        steps.emplace_back(Idle{});
      } else {
        bad_script(w, script);
      }
    }
  }
  return steps;
}

struct Row {
  std::string name;
  Start start;
  std::string script;
  // What the frame-per-event run must show.
  std::function<void(const Outcome&)> check;
  // A script whose frame-per-event run must end alike, when the row has one.
  std::string same_as = {};
  // Scripts whose frame-per-event runs must not: what the row turns on does something.
  std::vector<std::string> unlike = {};
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const Camera DEFAULT_CAMERA{};

void expect_default(const Camera& c, const char* which) {
  EXPECT_EQ(c.yaw, DEFAULT_CAMERA.yaw) << which;
  EXPECT_EQ(c.pitch, DEFAULT_CAMERA.pitch) << which;
  EXPECT_EQ(c.distance, DEFAULT_CAMERA.distance) << which;
  EXPECT_EQ(c.target, DEFAULT_CAMERA.target) << which;
}

Start preset(NavPreset p) {
  Start s;
  s.preset = p;
  return s;
}

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {.name = "a middle turn then a stroke with Blender's preset",
       .start = preset(NavPreset::Blender),
       .script = "move 290 362, down middle | move 250 380 | up middle, move 318 345, down primary | move 330 350 | "
                 "up primary",
       .check =
           [](const Outcome& o) {
             EXPECT_NEAR(o.cameras[0].yaw, 0.32f, 1e-4f);
             EXPECT_NEAR(o.cameras[0].pitch, 0.264f, 1e-4f);
             EXPECT_EQ(o.undo.size(), 1u) << "the stroke";
           }},
      {.name = "a release in view 1 and a press in view 0 in one frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 700 300, down secondary | move 730 320 | up secondary, move 330 380, down primary | "
                 "move 345 385 | up primary",
       .check =
           [](const Outcome& o) {
             EXPECT_NEAR(o.cameras[1].yaw, -0.24f, 1e-4f);
             EXPECT_NEAR(o.cameras[1].pitch, 0.28f, 1e-4f);
             expect_default(o.cameras[0], "camera 0");
             EXPECT_EQ(o.undo.size(), 1u) << "view 0's stroke";
           }},
      {.name = "a press in view 1 that moves out of it in the same frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 747 87 | down primary, move 722 37 | up primary",
       .check =
           [](const Outcome& o) {
             EXPECT_NEAR(o.cameras[1].yaw, 0.200f, 1e-4f);
             EXPECT_NEAR(o.cameras[1].pitch, -0.280f, 1e-4f);
             expect_default(o.cameras[0], "camera 0");
           }},
      {.name = "a press on the divider's handle that moves into view 1 in the same frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 502 301 | down primary, move 508 323 | up primary",
       .check =
           [](const Outcome& o) {
             EXPECT_NEAR(o.split_ratio, (508.0f - CENTRAL_X0) / CENTRAL_WIDTH, 1e-4f);
             expect_default(o.cameras[1], "camera 1");
           }},
      {.name = "a divider drag whose last move comes with its release",
       .start = preset(NavPreset::ZBrush),
       .script = "move 502 600, down primary | move 490 500, up primary",
       .check =
           [](const Outcome& o) {
             EXPECT_NEAR(o.split_ratio, (490.0f - CENTRAL_X0) / CENTRAL_WIDTH, 1e-4f);
             expect_default(o.cameras[0], "camera 0");
             expect_default(o.cameras[1], "camera 1");
           }},
      {.name = "a size slider drag whose last moves come with its release off the slider",
       .start = preset(NavPreset::ZBrush),
       .script = "move 70 192, down primary | move 90 195, move 100 230, up primary",
       .check =
           [](const Outcome& o) {
             // The slider runs from x = 20 to 180 over sizes 4 to 400 and follows the pointer
             // for as long as it is held, wherever it goes.
             EXPECT_NEAR(o.brush_size, 4.0f + 396.0f * (100.0f - 20.0f) / 160.0f, 1e-3f);
           }},
      {.name = "secondary then primary pressed in one frame on the mesh in view 0",
       .start = preset(NavPreset::ZBrush),
       .script = "move 340 380 | down secondary, down primary | move 370 380 | up primary | up secondary",
       .check =
           [](const Outcome& o) {
             EXPECT_NEAR(o.cameras[0].yaw, -0.24f, 1e-4f) << "the secondary button's turn";
             EXPECT_TRUE(o.undo.empty()) << "no stroke";
           }},
      {.name = "secondary then primary pressed in one frame in view 1 with Ctrl",
       .start = preset(NavPreset::ZBrush),
       .script = "mods ctrl, move 650 300 | down secondary, down primary | move 650 340 | up primary | "
                 "up secondary, mods none",
       .check =
           [](const Outcome& o) {
             EXPECT_NEAR(o.cameras[1].distance, 5.4f * std::exp(0.005f * 40.0f), 1e-4f) << "the secondary zoom";
             EXPECT_EQ(o.cameras[1].pitch, DEFAULT_CAMERA.pitch) << "no primary turn";
           }},
      {.name = "a wheel notch over view 0 right after a click in view 1",
       .start = preset(NavPreset::ZBrush),
       .script = "move 650 300 | down primary, up primary, move 350 380, wheel -1 | idle, idle, idle",
       .check =
           [](const Outcome& o) {
             // The whole notch: 40 points at the wheel's zoom rate.
             EXPECT_NEAR(o.cameras[0].distance, 5.4f * std::exp(0.0015f * 40.0f), 1e-4f);
             expect_default(o.cameras[1], "camera 1");
           }},
      {.name = "Shift pressed in the middle of a clay stroke's batch",
       .start = preset(NavPreset::ZBrush),
       .script = "move 300 350 | down primary | move 310 350, move 320 350, mods shift, move 330 350, "
                 "move 340 350 | up primary, mods none",
       .check = [](const Outcome& o) { EXPECT_EQ(o.undo.size(), 1u); },
       // The dabs after Shift smooth, those before it do not.
       .unlike = {"move 300 350 | down primary | move 310 350, move 320 350, move 330 350, move 340 350 | up primary",
                  "mods shift, move 300 350 | down primary | move 310 350, move 320 350, move 330 350, "
                  "move 340 350 | up primary, mods none"}},
      {.name = "Alt let go in the batch of a secondary press",
       .start = preset(NavPreset::ZBrush),
       .script = "mods alt, move 650 300 | down secondary, mods none, move 670 320 | move 690 330 | up secondary",
       .check =
           [](const Outcome& o) {
             EXPECT_GT(glm::length(o.cameras[1].target), 0.01f) << "Alt was held at the press: a pan";
             EXPECT_EQ(o.cameras[1].yaw, DEFAULT_CAMERA.yaw) << "no turn";
           }},
      {.name = "a pen press without pressure and its pressured sample in one frame",
       .start = preset(NavPreset::ZBrush),
       .script = "pen move 330 360 0 | pen down 0, pen move 336 362 0.6 | pen move 342 364 0.7 | pen up",
       .check = [](const Outcome& o) { EXPECT_EQ(o.undo.size(), 1u); },
       // The first dab takes the pressure of the touch's first sample that has one, in
       // whichever frame that comes.
       .same_as = "pen move 330 360 0 | pen down 0.6, pen move 336 362 0.6 | pen move 342 364 0.7 | pen up"},
  };
  return table;
}

class SessionCaseTest : public SessionDeviceTest, public testing::WithParamInterface<Row> {};

TEST_P(SessionCaseTest, BatchedAsScriptedEndsAsAFramePerEvent) {
  const Row& row = GetParam();
  const std::vector<Step> steps = parse_script(row.script);
  const Outcome want = run(row.start, frame_per_event(steps));
  {
    SCOPED_TRACE("a frame per event");
    row.check(want);
    EXPECT_EQ(want.modes[0], DragMode::Idle);
    EXPECT_EQ(want.modes[1], DragMode::Idle);
  }
  for (const std::string& other : row.unlike) {
    EXPECT_FALSE(differences(want, run(row.start, frame_per_event(parse_script(other)))).empty())
        << "ends as \"" << other << "\" does";
  }
  if (!row.same_as.empty()) {
    const std::vector<std::string> diffs = differences(want, run(row.start, frame_per_event(parse_script(row.same_as))));
    EXPECT_TRUE(diffs.empty()) << "unlike \"" << row.same_as << "\":" << joined(diffs);
  }
  const std::vector<std::string> diffs = differences(want, run(row.start, scripted_frames(steps)));
  EXPECT_TRUE(diffs.empty()) << "batched as \"" << row.script << "\":" << joined(diffs);
}

INSTANTIATE_TEST_SUITE_P(Rows, SessionCaseTest, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                           std::string name;
                           for (const char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace app
