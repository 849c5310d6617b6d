// Short scripts whose batching once went wrong, each sent with a frame per event and as its
// script batches it: both end the same, and the frame-per-event run does what the row says.
// The script words are those of parse_script (session_support.h).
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

#include "core/tests/views/session_support.h"

namespace app {
namespace {

using namespace session_testing;

// One case: a script, the start it runs from, what its frame-per-event run must show, and optional
// scripts to compare that run with.
struct Row {
  // Also becomes the test's name through test_name, so two names that map to the same identifier
  // would clash when the suite is instantiated.
  std::string name;
  Start start;
  // Each '|' marks where the batched run ends a frame; the frame-per-event run ignores these cuts
  // and gives every event its own frame.
  std::string script;
  // What the frame-per-event run must show.
  std::function<void(const Outcome&)> check;
  // A script whose frame-per-event run must end alike, when the row has one.
  std::string same_as = {};
  // Scripts whose frame-per-event runs must not: what the row turns on does something.
  std::vector<std::string> unlike = {};
};

// Lets gtest print a row by its name when it reports a parameter, instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Only the preset differs from Start's defaults: Clay tool, no symmetry, brush size 48.
Start preset(NavPreset p) {
  Start s;
  s.preset = p;
  return s;
}

// Built once on first call; ValuesIn copies the rows when the suite is instantiated.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {.name = "a middle turn then a stroke with Blender's preset",
       .start = preset(NavPreset::Blender),
       .script = "move 290 362, down middle | move 250 380 | up middle, move 318 345, down primary | move 330 350 | "
                 "up primary",
       .check =
           [](const Outcome& o) {
             // Both yaw expectations fit a yaw change of -0.008 per point moved right: the
             // 40-point move left, from x = 290 to 250, gives +0.32 here.
             EXPECT_NEAR(o.cameras[0].yaw, 0.32f, 1e-4f);
             EXPECT_NEAR(o.cameras[0].pitch, 0.264f, 1e-4f);
             // The primary press that follows the middle release in the same batch still makes one
             // stroke.
             EXPECT_EQ(o.undo.size(), 1u) << "the stroke";
           }},
      {.name = "a release in view 1 and a press in view 0 in one frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 700 300, down secondary | move 730 320 | up secondary, move 330 380, down primary | "
                 "move 345 385 | up primary",
       .check =
           [](const Outcome& o) {
             // The 30-point drag right, from x = 700 to 730, gives -0.24 yaw on camera 1.
             EXPECT_NEAR(o.cameras[1].yaw, -0.24f, 1e-4f);
             EXPECT_NEAR(o.cameras[1].pitch, 0.28f, 1e-4f);
             // The press in view 0, in the same frame as view 1's release, must not turn camera 0.
             expect_default(o.cameras[0], "camera 0");
             EXPECT_EQ(o.undo.size(), 1u) << "view 0's stroke";
           }},
      {.name = "a press in view 1 that moves out of it in the same frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 747 87 | down primary, move 722 37 | up primary",
       .check =
           [](const Outcome& o) {
             // The press stays with view 1 although it moves to y = 37, above the view's top at
             // 46; the 25 points left give 0.2 yaw.
             EXPECT_NEAR(o.cameras[1].yaw, 0.200f, 1e-4f);
             EXPECT_NEAR(o.cameras[1].pitch, -0.280f, 1e-4f);
             expect_default(o.cameras[0], "camera 0");
           }},
      {.name = "a press on the divider's handle that moves into view 1 in the same frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 502 301 | down primary, move 508 323 | up primary",
       .check =
           [](const Outcome& o) {
             // The handle spans x = 496 to 504, so the press at 502 grabs the divider and follows
             // the pointer to 508: (508 - 196) / 608 ≈ 0.513.
             EXPECT_NEAR(o.split_ratio, (508.0f - CENTRAL_X0) / CENTRAL_WIDTH, 1e-4f);
             // Camera 1 stays put even though the pointer ends inside view 1.
             expect_default(o.cameras[1], "camera 1");
           }},
      {.name = "a divider drag whose last move comes with its release",
       .start = preset(NavPreset::ZBrush),
       .script = "move 502 600, down primary | move 490 500, up primary",
       .check =
           [](const Outcome& o) {
             // The move that arrives with the release still counts: (490 - 196) / 608 ≈ 0.484.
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
             // The secondary drag is open when primary goes down, so the 30 points right only turn
             // camera 0.
             EXPECT_NEAR(o.cameras[0].yaw, -0.24f, 1e-4f) << "the secondary button's turn";
             EXPECT_TRUE(o.undo.empty()) << "no stroke";
           }},
      {.name = "secondary then primary pressed in one frame in view 1 with Ctrl",
       .start = preset(NavPreset::ZBrush),
       .script = "mods ctrl, move 650 300 | down secondary, down primary | move 650 340 | up primary | "
                 "up secondary, mods none",
       .check =
           [](const Outcome& o) {
             // Ctrl turns the secondary drag into a zoom: 40 points down from y = 300 gives 5.4 ·
             // e^0.2 ≈ 6.596.
             EXPECT_NEAR(o.cameras[1].distance, 5.4f * std::exp(0.005f * 40.0f), 1e-4f) << "the secondary zoom";
             // The primary press in the same frame starts no turn of its own.
             EXPECT_EQ(o.cameras[1].pitch, DEFAULT_CAMERA.pitch) << "no primary turn";
           }},
      {.name = "a wheel notch over view 0 right after a click in view 1",
       .start = preset(NavPreset::ZBrush),
       .script = "move 650 300 | down primary, up primary, move 350 380, wheel -1 | idle, idle, idle",
       .check =
           [](const Outcome& o) {
             // The whole notch: 40 points at the wheel's zoom rate.
             EXPECT_NEAR(o.cameras[0].distance, 5.4f * std::exp(0.0015f * 40.0f), 1e-4f);
             // The click in view 1 just before, in the same batch, leaves camera 1 alone.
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
             // Alt is released in the same batch as the press, yet the drag keeps the pan chosen
             // at the press.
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
      {.name = "three taps of ] in one frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 600 300 | key ], key ], key ]",
       .check = [](const Outcome& o) { EXPECT_NEAR(o.brush_size, 48.0f * 1.2f * 1.2f * 1.2f, 1e-3f); }},
      {.name = "taps of ] with Shift pressed and let go between them in one frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 600 300 | key ], mods shift, key ], mods none, key ]",
       .check = [](const Outcome& o) { EXPECT_NEAR(o.brush_size, 48.0f * 1.2f * 1.2f * 1.2f, 1e-3f); }},
      {.name = "Ctrl held with Z and its auto repeat in one frame after two strokes",
       .start = preset(NavPreset::ZBrush),
       .script = "move 330 360 | down primary | move 350 360 | up primary | move 330 420 | down primary | "
                 "move 350 420 | up primary | mods ctrl, press Z, repeat Z, release Z, mods none",
       .check =
           [](const Outcome& o) {
             // The press and its auto-repeat each undo one stroke; the release undoes nothing, so
             // both strokes move to redo.
             EXPECT_TRUE(o.undo.empty()) << "two undos";
             EXPECT_EQ(o.redo.size(), 2u);
           }},
      {.name = "Ctrl Z Ctrl Y Ctrl Z in one frame after a stroke",
       .start = preset(NavPreset::ZBrush),
       .script = "move 330 360 | down primary | move 350 360 | up primary | mods ctrl, key Z, key Y, key Z, mods none",
       .check =
           [](const Outcome& o) {
             // Undo, redo, then undo again leaves the single stroke on the redo stack.
             EXPECT_TRUE(o.undo.empty()) << "undone, redone, undone";
             EXPECT_EQ(o.redo.size(), 1u);
           }},
      {.name = "a tap of ] in a stroke's batch after its third move",
       .start = preset(NavPreset::ZBrush),
       .script = "move 300 370 | down primary | move 310 370, move 320 370, move 330 370, key ], move 340 370, "
                 "move 350 370 | up primary",
       .check =
           [](const Outcome& o) {
             // The key tap inside the drag does not split the stroke into two entries.
             EXPECT_EQ(o.undo.size(), 1u);
             // One tap of ]: 48 · 1.2 = 57.6.
             EXPECT_NEAR(o.brush_size, 48.0f * 1.2f, 1e-4f);
           },
       // The dabs after the tap are larger, those before it are not.
       .unlike = {"key ], move 300 370 | down primary | move 310 370, move 320 370, move 330 370, move 340 370, "
                  "move 350 370 | up primary",
                  "move 300 370 | down primary | move 310 370, move 320 370, move 330 370, move 340 370, "
                  "move 350 370 | up primary, key ]"}},
      {.name = "a turn past the pitch limit and back within one frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 650 100, down secondary | move 650 400 | move 650 420, move 650 400 | up secondary",
       .check =
           [](const Outcome& o) {
             // Held at 1.55 from (650,400) on, then 20 points back.
             EXPECT_NEAR(o.cameras[1].pitch, 1.55f - 0.008f * 20.0f, 1e-4f);
             // Every move is vertical, so yaw never leaves its default.
             EXPECT_EQ(o.cameras[1].yaw, DEFAULT_CAMERA.yaw);
           }},
      {.name = "a zoom past the largest distance and back within one frame",
       .start = preset(NavPreset::ZBrush),
       .script = "mods ctrl, move 650 60, down secondary | move 650 690 | up secondary | move 650 100, "
                 "down secondary | move 650 600 | move 650 690, move 650 600 | up secondary, mods none",
       .check =
           [](const Outcome& o) { EXPECT_NEAR(o.cameras[1].distance, 500.0f * std::exp(-0.005f * 90.0f), 1e-2f); }},
      {.name = "a zoom past the smallest distance and back within one frame",
       .start = preset(NavPreset::ZBrush),
       .script = "mods ctrl, move 650 690, down secondary | move 650 50 | up secondary | move 650 600, "
                 "down secondary | move 650 200 | move 650 110, move 650 200 | up secondary, mods none",
       .check = [](const Outcome& o) { EXPECT_NEAR(o.cameras[1].distance, 0.05f * std::exp(0.005f * 90.0f), 1e-5f); }},
      {.name = "a side button pressed further on in the frame of a stroke's release",
       .start = preset(NavPreset::ZBrush),
       .script = "move 330 360 | down primary | move 340 360 | move 350 360, move 360 360, up primary, "
                 "side down 450 360 | side up",
       .check = [](const Outcome& o) { EXPECT_EQ(o.undo.size(), 1u); },
       // The side button does nothing at all.
       .same_as = "move 330 360 | down primary | move 340 360 | move 350 360, move 360 360, up primary"},
      {.name = "undo clicked in one frame after a stroke then Tab and Space",
       .start = preset(NavPreset::ZBrush),
       .script = "move 330 360 | down primary | move 360 360 | up primary | move 40 340, down primary, up primary, "
                 "move 150 470 | key Tab, key Space",
       .check =
           [](const Outcome& o) {
             // The undo button at (40,340) sits outside both views, so the click reaches it in the
             // same frame as the press and release.
             EXPECT_TRUE(o.undo.empty()) << "the click undid the stroke";
             // Undo lost its focus when it disabled itself; Tab starts afresh at the first
             // focusable widget, the theme button.
             EXPECT_EQ(o.redo.size(), 1u) << "the mesh was not replaced";
             // Tab and Space come in a frame after the click.
             EXPECT_FALSE(o.dark_theme) << "Space went to the theme button";
           }},
      {.name = "undo clicked after a stroke then Tab and Space all in one frame",
       .start = preset(NavPreset::ZBrush),
       .script = "move 330 360 | down primary | move 360 360 | up primary | move 40 340, down primary, up primary, "
                 "move 150 470, key Tab, key Space",
       .check =
           [](const Outcome& o) {
             // The same as the row above, but Tab and Space land in the click's own frame.
             EXPECT_TRUE(o.undo.empty()) << "the click undid the stroke";
             EXPECT_EQ(o.redo.size(), 1u) << "the mesh was not replaced";
             EXPECT_FALSE(o.dark_theme) << "Space went to the theme button";
           }},
  };
  // Each row's expected values are written for the ZBrush or Blender preset it names.
  return table;
}

// run() comes from SessionDeviceTest on the GPU test's device; GetParam() from the parameter
// interface.
class SessionCaseTest : public SessionDeviceTest, public testing::WithParamInterface<Row> {};

// Runs the script a frame per event, holds that run to the row, then holds each comparison script
// and the script's own batching against it.
TEST_P(SessionCaseTest, BatchedAsScriptedEndsAsAFramePerEvent) {
  const Row& row = GetParam();
  // Parsed once; the same steps feed both batchings and match_for.
  const std::vector<Step> steps = parse_script(row.script);
  // Every event becomes its own frame; idle steps stay empty frames and cuts are ignored.
  const Outcome want = run(row.start, frame_per_event(steps));
  {
    SCOPED_TRACE("a frame per event");
    // Only the frame-per-event run is checked against the row; the batched run is held to it
    // through differences.
    row.check(want);
    // Every script releases what it presses, so no view may be left with a drag open.
    EXPECT_EQ(want.modes[0], DragMode::Idle);
    EXPECT_EQ(want.modes[1], DragMode::Idle);
  }
  // Each unlike script must end differently beyond the default Near tolerance; ending the same
  // would mean the event the row turns on had no effect.
  for (const std::string& other : row.unlike) {
    EXPECT_FALSE(differences(want, run(row.start, frame_per_event(parse_script(other)))).empty())
        << "ends as \"" << other << "\" does";
  }
  if (!row.same_as.empty()) {
    // Uses the default Match::Near, so float noise within TOLERANCE is allowed.
    const std::vector<std::string> diffs =
        differences(want, run(row.start, frame_per_event(parse_script(row.same_as))));
    EXPECT_TRUE(diffs.empty()) << "unlike \"" << row.same_as << "\":" << joined(diffs);
  }
  // match_for asks for bit-for-bit equality unless the script holds a wheel turn; the wheel row is
  // compared within tolerance instead.
  const std::vector<std::string> diffs = differences(want, run(row.start, scripted_frames(steps)), match_for(steps));
  EXPECT_TRUE(diffs.empty()) << "batched as \"" << row.script << "\":" << joined(diffs);
}

// Names become identifiers: "three taps of ] in one frame" becomes "three_taps_of___in_one_frame".
INSTANTIATE_TEST_SUITE_P(Rows, SessionCaseTest, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) { return test_name(info.param.name); });

}  // namespace
}  // namespace app
