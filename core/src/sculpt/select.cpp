// The keyed selection of the hierarchy build and the centroid extents, in four lanes where
// SSE2 is there.
#include "core/src/sculpt/select.h"

#include <algorithm>
#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sculpt {
namespace {

template <int Axis>
struct KeyLess {
  bool operator()(const KeyedTriangle& a, const KeyedTriangle& b) const { return a.key[Axis] < b.key[Axis]; }
};

#if defined(__SSE2__)
// key[Axis] of four consecutive records, in record order.
template <int Axis>
__m128i keys_of_four(const KeyedTriangle* p) {
  const __m128 r0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  const __m128 r1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1)));
  const __m128 r2 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2)));
  const __m128 r3 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3)));
  const __m128 a01 = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(Axis, Axis, Axis, Axis));
  const __m128 a23 = _mm_shuffle_ps(r2, r3, _MM_SHUFFLE(Axis, Axis, Axis, Axis));
  return _mm_castps_si128(_mm_shuffle_ps(a01, a23, _MM_SHUFFLE(2, 0, 2, 0)));
}
#endif

// Bit i of less_bits: record i is less than the pivot; of greater_bits: greater.
// Position 0 holds the pivot itself, which is neither.
template <int Axis>
class BitPartition {
 public:
  explicit BitPartition(std::vector<uint64_t>& scratch) : scratch_(&scratch) {}

  KeyedTriangle* operator()(KeyedTriangle* first, KeyedTriangle* last, KeyLess<Axis>&) const {
    const std::size_t n = static_cast<std::size_t>(last - first);
    const std::size_t words = n / 64 + 1;
    if (scratch_->size() < 2 * words) {
      scratch_->resize(2 * words);
    }
    uint64_t* const less_bits = scratch_->data();
    uint64_t* const greater_bits = less_bits + words;
    const int32_t pivot = first->key[Axis];
    for (std::size_t w = 0; w < words; ++w) {
      const std::size_t base = w * 64;
      const std::size_t count = std::min<std::size_t>(64, n - base);
      const KeyedTriangle* const run = first + base;
      uint64_t less = 0, greater = 0;
      std::size_t b = 0;
#if defined(__SSE2__)
      const __m128i p = _mm_set1_epi32(pivot);
      for (; b + 4 <= count; b += 4) {
        const __m128i keys = keys_of_four<Axis>(run + b);
        const auto l = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(keys, p))));
        const auto g = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(keys, p))));
        less |= uint64_t{l} << b;
        greater |= uint64_t{g} << b;
      }
#endif
      for (; b < count; ++b) {
        const int32_t key = run[b].key[Axis];
        less |= uint64_t{key < pivot} << b;
        greater |= uint64_t{pivot < key} << b;
      }
      // Past the range nothing is less: a scan would stop there, but never gets there.
      less_bits[w] = less;
      greater_bits[w] = greater;
    }
    std::size_t lo = 1;
    std::size_t hi = n;
    while (true) {
      lo = next_not_set(less_bits, lo);
      hi = previous_not_set(greater_bits, hi - 1);
      if (!(lo < hi)) {
        return first + lo;
      }
      std::swap(first[lo], first[hi]);
      // The record now at hi is not less than the pivot, the one at lo not greater.
      less_bits[hi >> 6] &= ~(uint64_t{1} << (hi & 63));
      greater_bits[lo >> 6] &= ~(uint64_t{1} << (lo & 63));
      ++lo;
    }
  }

 private:
  // First position at or after i whose bit is clear.
  static std::size_t next_not_set(const uint64_t* bits, std::size_t i) {
    std::size_t w = i >> 6;
    uint64_t clear = ~bits[w] & (~uint64_t{0} << (i & 63));
    while (clear == 0) {
      clear = ~bits[++w];
    }
    return (w << 6) + static_cast<std::size_t>(std::countr_zero(clear));
  }
  // Last position at or before i whose bit is clear.
  static std::size_t previous_not_set(const uint64_t* bits, std::size_t i) {
    std::size_t w = i >> 6;
    uint64_t clear = ~bits[w] & (~uint64_t{0} >> (63 - (i & 63)));
    while (clear == 0) {
      clear = ~bits[--w];
    }
    return (w << 6) + 63 - static_cast<std::size_t>(std::countl_zero(clear));
  }

  std::vector<uint64_t>* scratch_;
};

template <int Axis>
void select_on(KeyedTriangle* first, KeyedTriangle* nth, KeyedTriangle* last, std::vector<uint64_t>& scratch) {
  fixed_nth_element(first, nth, last, KeyLess<Axis>{}, BitPartition<Axis>(scratch));
}

// Float back from its total-order key (the mapping is its own inverse).
float from_key(int32_t key) {
  return std::bit_cast<float>(key ^ static_cast<int32_t>(static_cast<uint32_t>(key >> 31) >> 1));
}

}  // namespace

void centroid_extents(const KeyedTriangle* first, const KeyedTriangle* last, float extents[3]) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  float lo[3] = {INF, INF, INF};
  float hi[3] = {-INF, -INF, -INF};
  const KeyedTriangle* p = first;
#if defined(__SSE2__)
  // Four independent running bounds; min(c, lo) keeps lo when c is NaN, like std::min(lo, c).
  const auto decode = [](const KeyedTriangle* r) {
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
    return _mm_castsi128_ps(_mm_xor_si128(k, _mm_srli_epi32(_mm_srai_epi32(k, 31), 1)));
  };
  __m128 lo0 = _mm_set1_ps(INF), lo1 = lo0, lo2 = lo0, lo3 = lo0;
  __m128 hi0 = _mm_set1_ps(-INF), hi1 = hi0, hi2 = hi0, hi3 = hi0;
  for (; last - p >= 4; p += 4) {
    const __m128 c0 = decode(p), c1 = decode(p + 1), c2 = decode(p + 2), c3 = decode(p + 3);
    lo0 = _mm_min_ps(c0, lo0);
    lo1 = _mm_min_ps(c1, lo1);
    lo2 = _mm_min_ps(c2, lo2);
    lo3 = _mm_min_ps(c3, lo3);
    hi0 = _mm_max_ps(c0, hi0);
    hi1 = _mm_max_ps(c1, hi1);
    hi2 = _mm_max_ps(c2, hi2);
    hi3 = _mm_max_ps(c3, hi3);
  }
  alignas(16) float l[4], h[4];
  _mm_store_ps(l, _mm_min_ps(_mm_min_ps(lo0, lo1), _mm_min_ps(lo2, lo3)));
  _mm_store_ps(h, _mm_max_ps(_mm_max_ps(hi0, hi1), _mm_max_ps(hi2, hi3)));
  for (int a = 0; a < 3; ++a) {
    lo[a] = l[a];
    hi[a] = h[a];
  }
#endif
  for (; p < last; ++p) {
    for (int a = 0; a < 3; ++a) {
      const float c = from_key(p->key[a]);
      lo[a] = std::min(lo[a], c);
      hi[a] = std::max(hi[a], c);
    }
  }
  for (int a = 0; a < 3; ++a) {
    extents[a] = hi[a] - lo[a];
  }
}

void select_by_key(KeyedTriangle* first, KeyedTriangle* nth, KeyedTriangle* last, int axis,
                   std::vector<uint64_t>& scratch) {
  if (axis == 0) {
    select_on<0>(first, nth, last, scratch);
  } else if (axis == 1) {
    select_on<1>(first, nth, last, scratch);
  } else {
    select_on<2>(first, nth, last, scratch);
  }
}

}  // namespace sculpt
