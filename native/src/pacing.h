// When the event loop waits and when it draws: pure rules over the monotonic clock.
#pragma once

#include "platform/webgpu/gpu.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace host {

using Clock = std::chrono::steady_clock;

// Longest wait for an event when no frame is wanted and no deadline is set.
inline constexpr int32_t IDLE_WAIT_MS = 500;
// SDL's wait takes a signed 32-bit timeout; longer waits are cut to it.
inline constexpr int32_t MAX_WAIT_MS = 2'147'483'647;
// Delay of the next attempt after the surface texture timed out or failed otherwise.
inline constexpr int32_t RETRY_DELAY_MS = 16;

// How the loop fetches the first event of a cycle: none means poll, a value is the wait's
// timeout in milliseconds.
std::optional<int32_t> wait_timeout_ms(std::optional<Clock::time_point> frame_deadline, Clock::time_point now,
                                       bool redraw_requested);

// Whether a frame is drawn once the queue is empty.
bool frame_due(std::optional<Clock::time_point> frame_deadline, Clock::time_point now, bool redraw_requested);

// What the frame step does with the outcome of taking the surface's next texture.
enum class AcquireAction : uint8_t { Draw, Reconfigure, Retry };
AcquireAction acquire_action(WGPUSurfaceGetCurrentTextureStatus status);

// The deadline after a drawn frame: now + the core's delay (at the nearest nanosecond), or none.
std::optional<Clock::time_point> next_deadline(Clock::time_point now, std::optional<double> redraw_after_s);

// The deadline after a texture that timed out or failed: a retry shortly.
Clock::time_point retry_deadline(Clock::time_point now);

// Seconds from the loop's start, as the frames are timed.
double seconds_since(Clock::time_point loop_start, Clock::time_point now);

}  // namespace host
