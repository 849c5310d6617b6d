// The event loop's waits, frame decisions and deadlines.
#include "native/src/pacing.h"

#include "core/src/frame.h"

#include <cmath>

namespace host {

std::optional<int32_t> wait_timeout_ms(std::optional<Clock::time_point> frame_deadline, Clock::time_point now,
                                       bool redraw_requested) {
  if (!frame_deadline) {
    if (redraw_requested) return std::nullopt;
    return IDLE_WAIT_MS;
  }
  // With a deadline the redraw request does not shorten the wait: after a failed texture the
  // request stays set, and the retry is to wait for its deadline.
  if (*frame_deadline <= now) return std::nullopt;
  const auto remaining = std::chrono::duration_cast<std::chrono::nanoseconds>(*frame_deadline - now);
  const int64_t ms = remaining.count() / 1'000'000;  // truncated: below 1 ms waits 0
  return static_cast<int32_t>(ms < MAX_WAIT_MS ? ms : MAX_WAIT_MS);
}

bool frame_due(std::optional<Clock::time_point> frame_deadline, Clock::time_point now, bool redraw_requested) {
  if (redraw_requested) return true;
  return frame_deadline && now >= *frame_deadline;
}

AcquireAction acquire_action(WGPUSurfaceGetCurrentTextureStatus status) {
  switch (status) {
    case WGPUSurfaceGetCurrentTextureStatus_SuccessOptimal:
    case WGPUSurfaceGetCurrentTextureStatus_SuccessSuboptimal: return AcquireAction::Draw;
    case WGPUSurfaceGetCurrentTextureStatus_Outdated:
    case WGPUSurfaceGetCurrentTextureStatus_Lost: return AcquireAction::Reconfigure;
    default: return AcquireAction::Retry;
  }
}

std::optional<Clock::time_point> next_deadline(Clock::time_point now, std::optional<double> redraw_after_s) {
  // The core keeps its delays within [0, MAX_REDRAW_DELAY_S); anything beyond (or not a number)
  // would overflow the clock, so it counts as no delay, as the core itself reads such values.
  if (!redraw_after_s || !(*redraw_after_s < app::MAX_REDRAW_DELAY_S)) return std::nullopt;
  const double seconds = *redraw_after_s > 0.0 ? *redraw_after_s : 0.0;
  const auto delay = std::chrono::nanoseconds(static_cast<int64_t>(std::llround(seconds * 1e9)));
  return now + std::chrono::duration_cast<Clock::duration>(delay);
}

Clock::time_point retry_deadline(Clock::time_point now) { return now + std::chrono::milliseconds(RETRY_DELAY_MS); }

double seconds_since(Clock::time_point loop_start, Clock::time_point now) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - loop_start).count();
  const int64_t whole = elapsed / 1'000'000'000;
  const int64_t nanos = elapsed % 1'000'000'000;
  return static_cast<double>(whole) + static_cast<double>(nanos) / 1e9;
}

}  // namespace host
