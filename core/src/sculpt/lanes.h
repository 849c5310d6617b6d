// Four-lane helpers for the hot loops. Each lane does exactly the scalar operation
// (no fused multiply-add, no reordering), so results are bit for bit the scalar ones.
#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

#if defined(__SSE2__)
#include <xmmintrin.h>

namespace sculpt {

// A position as (x, y, z, 0), read as eight bytes and four: a sixteen-byte read
// would run past the list at its last vertex.
inline __m128 load_position(const glm::vec3* positions, uint32_t v) {
  const float* p = &positions[v].x;
  const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
  return _mm_movelh_ps(xy, _mm_load_ss(p + 2));
}

// cross(p1 - p0, p2 - p0) in lanes x, y, z, as face_term computes it.
inline __m128 face_term_lanes(__m128 p0, __m128 p1, __m128 p2) {
  const __m128 e1 = _mm_sub_ps(p1, p0);
  const __m128 e2 = _mm_sub_ps(p2, p0);
  const __m128 e1_yzx = _mm_shuffle_ps(e1, e1, _MM_SHUFFLE(3, 0, 2, 1));
  const __m128 e1_zxy = _mm_shuffle_ps(e1, e1, _MM_SHUFFLE(3, 1, 0, 2));
  const __m128 e2_yzx = _mm_shuffle_ps(e2, e2, _MM_SHUFFLE(3, 0, 2, 1));
  const __m128 e2_zxy = _mm_shuffle_ps(e2, e2, _MM_SHUFFLE(3, 1, 0, 2));
  return _mm_sub_ps(_mm_mul_ps(e1_yzx, e2_zxy), _mm_mul_ps(e1_zxy, e2_yzx));
}

inline glm::vec3 lanes_xyz(__m128 v) {
  alignas(16) float f[4];
  _mm_store_ps(f, v);
  return glm::vec3(f[0], f[1], f[2]);
}

}  // namespace sculpt
#endif
