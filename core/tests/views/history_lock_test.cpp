// Undo, redo and "new sphere" asked for while view 0 has a stroke or a move drag open, by their
// shortcuts or by Space on their focused buttons: they do nothing, their presses are used up,
// and the history stays whole. Undoing everything gets the starting sphere back bit for bit,
// and redoing everything the mesh from before the undos.
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/views/session_support.h"

namespace app {
namespace {

using namespace session_testing;

// The place in a stroke's script where the request goes.
const std::string HERE = "HERE";

struct Drag {
  std::string name;
  sculpt::Tool tool;
  // The strokes before, ending with an undo so that both stacks hold an entry; their press
  // leaves the keyboard focus on view 0.
  std::string before;
  // The stroke with HERE inside it.
  std::string stroke;
};

const std::vector<Drag>& drags() {
  static const std::vector<Drag> table = {
      {"clay stroke", sculpt::Tool::Clay,
       "move 330 360 | down primary | move 350 360 | move 370 360 | up primary | move 330 300 | down primary | "
       "move 350 300 | move 370 300 | up primary | mods ctrl, key Z, mods none",
       "move 340 420 | down primary | move 350 410 | move 360 400 | HERE | move 370 390 | move 380 380 | up primary"},
      {"move drag", sculpt::Tool::Move,
       "move 330 360 | down primary | move 345 350 | move 360 340 | up primary | move 300 440 | down primary | "
       "move 290 450 | move 280 460 | up primary | mods ctrl, key Z, mods none",
       "move 360 420 | down primary | move 370 425 | move 380 430 | HERE | move 390 435 | move 400 440 | up primary"},
      {"pen stroke whose first dab waits for pressure", sculpt::Tool::Clay,
       "pen move 330 360 0 | pen down 0.7 | pen move 350 360 0.7 | pen move 370 360 0.8 | pen up | "
       "pen move 330 300 0 | pen down 0.6 | pen move 350 300 0.6 | pen up | mods ctrl, key Z, mods none",
       "pen move 340 420 0 | pen down 0 | HERE | pen move 346 418 0 | pen move 352 414 0.5 | pen move 362 406 0.7 | "
       "pen move 372 398 0.8 | pen up"},
  };
  return table;
}

// Tab presses, each alone, and Space.
std::string tabs_then_space(int tabs) {
  std::string out;
  for (int i = 0; i < tabs; ++i) out += "key Tab | ";
  return out + "key Space";
}

// After a press in view 0 the focus is on view 0, and Tab goes on to view 1 and then round to the
// first of the focusable widgets: the theme button and the three language buttons of the top bar
// (laid out from the right); clay, smooth, move, the two sliders and symmetry; then undo and redo
// (both enabled here) and "new sphere".
constexpr int UNDO_FROM_VIEW0 = 2 + 10;

struct Request {
  std::string name;
  std::string keys;
};

const std::vector<Request>& requests() {
  static const std::vector<Request> table = {
      {"Ctrl Z", "mods ctrl | key Z | mods none"},
      {"Ctrl Y", "mods ctrl | key Y | mods none"},
      {"Ctrl Shift Z", "mods ctrl shift | key Z | mods none"},
      {"Space on undo", tabs_then_space(UNDO_FROM_VIEW0)},
      {"Space on redo", tabs_then_space(UNDO_FROM_VIEW0 + 1)},
      {"Space on new sphere", tabs_then_space(UNDO_FROM_VIEW0 + 2)},
  };
  return table;
}

std::string with_request(const std::string& stroke, const std::string& keys) {
  std::string out = stroke;
  out.replace(out.find(HERE), HERE.size(), keys);
  return out;
}
std::string without_request(const std::string& stroke) {
  std::string out = stroke;
  out.replace(out.find(HERE + " | "), HERE.size() + 3, "");
  return out;
}

// More presses than there are entries: the extra ones find an empty stack.
const std::string UNDO_ALL = "mods ctrl | key Z | key Z | key Z | key Z | mods none";
const std::string REDO_ALL = "mods ctrl | key Y | key Y | key Y | key Y | mods none";

std::size_t frame_count(const std::string& script) { return frame_per_event(parse_script(script)).size(); }

void expect_same_mesh(const std::vector<glm::vec3>& want, const std::vector<glm::vec3>& got, const char* what) {
  ASSERT_EQ(want.size(), got.size()) << what;
  std::size_t off = 0, first = want.size();
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (!same_bits(want[i], got[i])) {
      if (off++ == 0) first = i;
    }
  }
  EXPECT_EQ(off, 0u) << what << ": " << off << " vertices differ, the first " << first;
}

class HistoryLockTest : public SessionDeviceTest {
 protected:
  // Runs `before`, then `during` a frame per event, then undoes everything and redoes everything,
  // and checks what each step leaves. `plain` is the same input without the request, `asked_before`
  // the request made before the stroke instead, where it must do something.
  void check(const Start& start, const std::string& before_and_during, const std::string& plain,
             const std::string& asked_before) {
    const std::vector<glm::vec3> sphere = run(start, {}).positions;
    const std::string whole = before_and_during + " | " + UNDO_ALL + " | " + REDO_ALL;
    const std::size_t during_ends = frame_count(before_and_during);
    const std::size_t undone_ends = frame_count(before_and_during + " | " + UNDO_ALL);
    const std::vector<Outcome> steps =
        run_frames_marked(*gpu_, start, frame_per_event(parse_script(whole)), {during_ends, undone_ends});
    const Outcome& asked = steps[0];
    const Outcome& undone = steps[1];
    const Outcome& redone = steps[2];

    // The request did nothing, then or later.
    const Outcome unasked = run(start, frame_per_event(parse_script(plain)));
    EXPECT_TRUE(differences(unasked, asked, Match::Exact).empty())
        << "unlike the same input without the request:" << joined(differences(unasked, asked, Match::Exact));
    EXPECT_EQ(asked.modes[0], DragMode::Idle);
    // The request reaches what it asks for when no stroke is open.
    EXPECT_FALSE(differences(unasked, run(start, frame_per_event(parse_script(asked_before))), Match::Exact).empty())
        << "the request made before the stroke does nothing either";

    expect_same_mesh(sphere, undone.positions, "after undoing everything, against the starting sphere");
    EXPECT_TRUE(undone.undo.empty());
    expect_same_mesh(asked.positions, redone.positions, "after redoing everything, against the mesh before the undos");
    EXPECT_EQ(redone.undo.size(), asked.undo.size());
    EXPECT_TRUE(redone.redo.empty());

    // Batched as the script says, the stroke ends the same.
    const std::vector<std::string> diffs =
        differences(asked, run(start, scripted_frames(parse_script(before_and_during))), Match::Exact);
    EXPECT_TRUE(diffs.empty()) << "batched as scripted:" << joined(diffs);
  }
};

class RequestInsideDragTest : public HistoryLockTest,
                              public testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

TEST_P(RequestInsideDragTest, DoesNothingAndTheHistoryStaysWhole) {
  const Drag& drag = drags()[std::get<0>(GetParam())];
  const Request& request = requests()[std::get<1>(GetParam())];
  Start start;
  start.tool = drag.tool;
  check(start, drag.before + " | " + with_request(drag.stroke, request.keys),
        drag.before + " | " + without_request(drag.stroke),
        drag.before + " | " + request.keys + " | " + without_request(drag.stroke));
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestInsideDragTest,
                         testing::Combine(testing::Range<std::size_t>(0, 3), testing::Range<std::size_t>(0, 6)),
                         [](const testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                           return test_name(drags()[std::get<0>(info.param)].name + " " +
                                            requests()[std::get<1>(info.param)].name);
                         });

// Camera drags record nothing, so undo and redo asked for during one act at once, as between
// drags: in view 0 off the mesh and on it, and in view 1.
struct CameraDrag {
  std::string name;
  std::string drag;  // with HERE inside it
};

const std::vector<CameraDrag>& camera_drags() {
  static const std::vector<CameraDrag> table = {
      {"turn in view 0 off the mesh",
       "move 230 640 | down primary | move 240 630 | move 250 620 | HERE | "
       "move 260 610 | up primary"},
      {"secondary turn in view 0 on the mesh",
       "move 348 373 | down secondary | move 358 378 | HERE | "
       "move 368 383 | up secondary"},
      {"turn in view 1",
       "move 650 400 | down primary | move 660 410 | move 670 420 | HERE | move 680 430 | "
       "up primary"},
      {"zoom in view 1",
       "mods ctrl, move 650 400 | down secondary | move 650 420 | HERE | move 650 440 | "
       "up secondary, mods none"},
  };
  return table;
}

class RequestInsideCameraDragTest : public HistoryLockTest,
                                    public testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

TEST_P(RequestInsideCameraDragTest, ActsAsBeforeTheDrag) {
  const CameraDrag& drag = camera_drags()[std::get<0>(GetParam())];
  const Request& request = requests()[std::get<1>(GetParam())];
  const std::string before = drags()[0].before;
  const std::string during = before + " | " + with_request(drag.drag, request.keys);
  const std::string asked_before = before + " | " + request.keys + " | " + without_request(drag.drag);
  const Outcome want = run(Start{}, frame_per_event(parse_script(asked_before)));
  const Outcome plain = run(Start{}, frame_per_event(parse_script(before + " | " + without_request(drag.drag))));
  ASSERT_FALSE(differences(plain, want, Match::Exact).empty()) << "the request does nothing before the drag either";
  for (const auto& [name, frames] : {std::pair{"a frame per event", frame_per_event(parse_script(during))},
                                     std::pair{"batched as scripted", scripted_frames(parse_script(during))}}) {
    const std::vector<std::string> diffs = differences(want, run(Start{}, frames), Match::Exact);
    EXPECT_TRUE(diffs.empty()) << name << ", unlike the request made before the drag:" << joined(diffs);
  }
}

// The shortcuts; Space on a button needs the focus, which the drag's press moves.
INSTANTIATE_TEST_SUITE_P(Requests, RequestInsideCameraDragTest,
                         testing::Combine(testing::Range<std::size_t>(0, 4), testing::Range<std::size_t>(0, 3)),
                         [](const testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                           return test_name(camera_drags()[std::get<0>(info.param)].name + " " +
                                            requests()[std::get<1>(info.param)].name);
                         });

// Two strokes that cross, Ctrl+Z pressed inside the second after its fifth move, then Ctrl+Z four
// times: nothing of either stroke stays.
TEST_F(HistoryLockTest, UndoInsideACrossingStrokeThenUndoingEverything) {
  const std::string a =
      "move 330 360 | down primary | move 340 360 | move 350 360 | move 360 360 | move 370 360 | move 380 360 | "
      "move 390 360 | move 400 360 | move 410 360 | up primary";
  const std::string b_to_fifth =
      "move 370 320 | down primary | move 370 330 | move 370 340 | move 370 350 | move 370 360 | move 370 370";
  const std::string b_rest = "move 370 380 | move 370 390 | move 370 400 | up primary";
  const std::string undo = "mods ctrl | key Z | mods none";
  check(Start{}, a + " | " + b_to_fifth + " | " + undo + " | " + b_rest, a + " | " + b_to_fifth + " | " + b_rest,
        a + " | " + undo + " | " + b_to_fifth + " | " + b_rest);
}

}  // namespace
}  // namespace app
