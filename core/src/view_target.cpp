#include "view_target.h"

#include <cmath>

namespace app {

std::uint32_t view_pixel_size(float points, float pixels_per_point) {
  const float rounded = std::round(pixels_per_point * points);
  if (!(rounded > 0.0f)) return 0;  // negative, zero or NaN
  if (rounded >= 4294967296.0f) return UINT32_MAX;
  return static_cast<std::uint32_t>(rounded);
}

}  // namespace app
