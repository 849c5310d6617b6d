// The wait policy, the frame decision, the grouping of texture results and the next deadline.
#include "native/src/pacing.h"

#include "core/src/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using host::Clock;
using namespace std::chrono_literals;

// A fixed instant, so no case depends on the real clock. Being 1000 hours past the epoch leaves
// room for deadlines in the past.
const Clock::time_point NOW = Clock::time_point{} + 1000h;

TEST(WaitPolicy, PollWaitOrIdle) {
  struct Case {
    const char* name;
    std::optional<Clock::duration> deadline_from_now;
    bool redraw;
    std::optional<int32_t> timeout;  // none: poll
  };
  // A future deadline gives a wait truncated to whole ms, even with redraw set: 30.9 ms waits 30,
  // and 0.4 ms waits 0 rather than polling. A deadline at or before now polls. Waits are cut at
  // MAX_WAIT_MS.
  const std::vector<Case> cases = {
      {"idle: 500 ms at a time", std::nullopt, false, host::IDLE_WAIT_MS},
      {"redraw wanted, no deadline: poll", std::nullopt, true, std::nullopt},
      {"deadline now: poll", 0ns, false, std::nullopt},
      {"deadline past: poll", -5ms, false, std::nullopt},
      {"deadline past with redraw: poll", -5ms, true, std::nullopt},
      {"0.4 ms ahead: a wait of 0", 400us, false, 0},
      {"1 ns ahead: a wait of 0", 1ns, false, 0},
      {"30 ms ahead, redraw still set: the deadline rules", 30ms, true, 30},
      {"30.9 ms ahead: truncated", 30900us, false, 30},
      {"exactly 1 ms", 1ms, false, 1},
      {"beyond the largest timeout: cut", 24h * 30, false, host::MAX_WAIT_MS},
      {"just below the largest timeout", std::chrono::milliseconds(host::MAX_WAIT_MS) - 1ms, false,
       host::MAX_WAIT_MS - 1},
  };
  for (const Case& c : cases) {
    std::optional<Clock::time_point> deadline;
    if (c.deadline_from_now) deadline = NOW + *c.deadline_from_now;
    EXPECT_EQ(host::wait_timeout_ms(deadline, NOW, c.redraw), c.timeout) << c.name;
  }
}

// A frame is due when a redraw is wanted or the deadline is at or before now. A deadline 1 ns
// ahead is not yet due.
TEST(FrameDecision, RedrawOrDeadlineReached) {
  struct Case {
    std::optional<Clock::duration> deadline_from_now;
    bool redraw;
    bool due;
  };
  const std::vector<Case> cases = {
      {std::nullopt, false, false}, {std::nullopt, true, true}, {1ms, false, false}, {1ms, true, true},
      {0ns, false, true},           {-1ms, false, true},        {1ns, false, false},
  };
  for (const Case& c : cases) {
    std::optional<Clock::time_point> deadline;
    if (c.deadline_from_now) deadline = NOW + *c.deadline_from_now;
    EXPECT_EQ(host::frame_due(deadline, NOW, c.redraw), c.due)
        << "deadline " << (c.deadline_from_now ? c.deadline_from_now->count() : -999) << " redraw " << c.redraw;
  }
}

// Success, even suboptimal, draws. Outdated or lost surfaces reconfigure. Timeout, error and any
// status outside the named ones retry.
TEST(AcquireAction, DrawReconfigureOrRetry) {
  using A = host::AcquireAction;
  struct Case {
    uint32_t status;
    A action;
  };
  const std::vector<Case> cases = {
      {WGPUSurfaceGetCurrentTextureStatus_SuccessOptimal, A::Draw},
      {WGPUSurfaceGetCurrentTextureStatus_SuccessSuboptimal, A::Draw},
      {WGPUSurfaceGetCurrentTextureStatus_Outdated, A::Reconfigure},
      {WGPUSurfaceGetCurrentTextureStatus_Lost, A::Reconfigure},
      {WGPUSurfaceGetCurrentTextureStatus_Timeout, A::Retry},
      {WGPUSurfaceGetCurrentTextureStatus_Error, A::Retry},
      {0, A::Retry},
      {0x7FFFFFFF, A::Retry},
  };
  for (const Case& c : cases) {
    // Statuses are held as uint32_t so that the unnamed values 0 and 0x7FFFFFFF can be cast in.
    EXPECT_EQ(host::acquire_action(static_cast<WGPUSurfaceGetCurrentTextureStatus>(c.status)), c.action)
        << "status " << c.status;
  }
}

// The delay in seconds is rounded to the nearest nanosecond: 1.4e-9 gives 1 ns and 1.6e-9 gives 2
// ns. A negative delay means at once. A delay at or above MAX_REDRAW_DELAY_S, infinity or NaN sets
// no deadline.
TEST(NextDeadline, FromTheFramesDelay) {
  struct Case {
    const char* name;
    std::optional<double> delay;
    std::optional<Clock::duration> expected_from_now;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"no delay: no deadline", std::nullopt, std::nullopt},
      {"0: at once", 0.0, 0ns},
      {"0.25 s", 0.25, 250ms},
      {"nearest nanosecond, down", 1.4e-9, 1ns},
      {"nearest nanosecond, up", 1.6e-9, 2ns},
      {"just under the bound", app::MAX_REDRAW_DELAY_S - 1.0,
       std::chrono::seconds(static_cast<int64_t>(app::MAX_REDRAW_DELAY_S) - 1)},
      {"the bound itself: none", app::MAX_REDRAW_DELAY_S, std::nullopt},
      {"infinity: none", std::numeric_limits<double>::infinity(), std::nullopt},
      {"not a number: none", nan, std::nullopt},
      {"negative: at once", -3.0, 0ns},
  };
  for (const Case& c : cases) {
    std::optional<Clock::time_point> expected;
    if (c.expected_from_now) expected = NOW + *c.expected_from_now;
    EXPECT_EQ(host::next_deadline(NOW, c.delay), expected) << c.name;
  }
  // After a retried acquire, the next attempt is 16 ms away.
  EXPECT_EQ(host::retry_deadline(NOW), NOW + 16ms);
}

TEST(FrameTime, SecondsSinceTheLoopStarted) {
  EXPECT_EQ(host::seconds_since(NOW, NOW), 0.0);
  // 1500 ms gives exactly 1.5, a value a double holds exactly.
  EXPECT_EQ(host::seconds_since(NOW, NOW + 1500ms), 1.5);
  EXPECT_EQ(host::seconds_since(NOW, NOW + 3s + 1ns), 3.000000001);
  // Whole seconds and nanoseconds apart keep a long run's time exact to the nanosecond part.
  EXPECT_EQ(host::seconds_since(NOW, NOW + 86400s + 250ms), 86400.25);
}

}  // namespace
