#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace sculpt {

// The hierarchy's layout (which triangles share a leaf, and their order in it) is
// whatever the median selection leaves behind, and query results, dab sums and
// ray-cast ties follow that order. The layout must stay the same from release to
// release, so the selection is one fixed algorithm rather than whatever the
// standard library's nth_element happens to be: the introselect of libstdc++
// (median of three, unguarded Hoare partition, heap select past a depth limit,
// insertion sort of the last three), step for step, so its arrangement matches
// the one earlier versions of the program produced with std::nth_element.
//
// Written out here it can also be specialised: the callers compare precomputed
// integer keys at a fixed offset, which is far cheaper than the generic form.
// First position at or after lo whose element is not less than the pivot, and last
// position at or before hi whose element the pivot is not less than. The partition
// guarantees both stops exist within the range.
struct ScalarScan {
  template <typename T, typename Less>
  static T* up(T* lo, const T& pivot, Less& less) {
    while (less(*lo, pivot)) {
      ++lo;
    }
    return lo;
  }
  template <typename T, typename Less>
  static T* down(T* hi, const T& pivot, Less& less) {
    while (less(pivot, *hi)) {
      --hi;
    }
    return hi;
  }
};

template <typename T, typename Less, typename Scan = ScalarScan>
void fixed_nth_element(T* first, T* nth, T* last, Less less, Scan = {}) {
  if (first == last || nth == last) {
    return;
  }
  std::ptrdiff_t depth_limit = 2 * (std::bit_width(static_cast<std::size_t>(last - first)) - 1);
  while (last - first > 3) {
    if (depth_limit == 0) {
      // Heap select over [first, nth], then the largest of those to nth.
      T* const middle = nth + 1;
      std::make_heap(first, middle, less);
      for (T* i = middle; i < last; ++i) {
        if (less(*i, *first)) {
          // Replace the heap's top by *i and sift it down, the top going to i:
          // pop_heap over one more element does that through *middle.
          std::iter_swap(i, middle);
          std::pop_heap(first, middle + 1, less);
          std::iter_swap(i, middle);
        }
      }
      std::iter_swap(first, nth);
      return;
    }
    --depth_limit;
    // Median of first + 1, the middle and the last element moves to first as the pivot.
    T* const mid = first + (last - first) / 2;
    T* const a = first + 1;
    T* const c = last - 1;
    if (less(*a, *mid)) {
      if (less(*mid, *c)) {
        std::iter_swap(first, mid);
      } else if (less(*a, *c)) {
        std::iter_swap(first, c);
      } else {
        std::iter_swap(first, a);
      }
    } else if (less(*a, *c)) {
      std::iter_swap(first, a);
    } else if (less(*mid, *c)) {
      std::iter_swap(first, c);
    } else {
      std::iter_swap(first, mid);
    }
    // Unguarded partition of [first + 1, last) around *first.
    T* lo = first + 1;
    T* hi = last;
    const T& pivot = *first;
    while (true) {
      lo = Scan::up(lo, pivot, less);
      hi = Scan::down(hi - 1, pivot, less);
      if (!(lo < hi)) {
        break;
      }
      std::iter_swap(lo, hi);
      ++lo;
    }
    if (lo <= nth) {
      first = lo;
    } else {
      last = lo;
    }
  }
  // Insertion sort of the last few.
  if (first == last) {
    return;
  }
  for (T* i = first + 1; i != last; ++i) {
    T value = std::move(*i);
    if (less(value, *first)) {
      std::move_backward(first, i, i + 1);
      *first = std::move(value);
    } else {
      T* hole = i;
      T* next = i - 1;
      while (less(value, *next)) {
        *hole = std::move(*next);
        hole = next;
        --next;
      }
      *hole = std::move(value);
    }
  }
}

// A triangle's centroid as IEEE 754 total-order keys (signed-integer order equals
// the total order of the floats), computed once so the selections compare integers.
struct KeyedTriangle {
  int32_t key[3];
  uint32_t triangle;
};
static_assert(sizeof(KeyedTriangle) == 16);

// Readable records the key selection may look at beyond either end of its range.
inline constexpr std::size_t KEY_SELECT_PADDING = 3;

// fixed_nth_element by key[axis], identical in every swap, with the partition's scans
// four records at a time: the stops are as unpredictable as the keys, and a branch per
// record mispredicts about every other time. Needs KEY_SELECT_PADDING readable records
// before first and after last.
void select_by_key(KeyedTriangle* first, KeyedTriangle* nth, KeyedTriangle* last, int axis);

// Per-axis largest minus smallest centroid component over [first, last), NaN
// components ignored as std::min and std::max ignore them. Only the sign of a zero
// extent may depend on the order the records are taken in.
void centroid_extents(const KeyedTriangle* first, const KeyedTriangle* last, float extents[3]);

}  // namespace sculpt
