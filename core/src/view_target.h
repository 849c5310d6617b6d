#pragma once

#include <cstdint>

namespace app {

// Pixel length of a view side: `points` GUI points at `pixels_per_point`, rounded half away
// from zero and saturated to 0 .. 2^32 − 1 (negative and NaN give 0). Targets raise 0 to 1.
std::uint32_t view_pixel_size(float points, float pixels_per_point);

}  // namespace app
