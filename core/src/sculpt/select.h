// Our own nth-element selection, so that the hierarchy's layout does not depend on the
// standard library; and the keyed triangle form the hierarchy build selects on.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sculpt {

// The hierarchy's layout (which triangles share a leaf, and their order in it) is
// whatever the median selection leaves behind, and query results, dab sums and
// ray-cast ties follow that order. So that the layout does not change with the
// standard library the program is built against, the selection is one fixed
// algorithm of our own: an introselect (median of three, unguarded Hoare
// partition, heap select past a depth limit, insertion sort of the last three)
// that makes the same moves as libstdc++'s nth_element, which the tests use as
// the reference.
//
// Written out here it can also be specialised: the callers compare precomputed
// integer keys at a fixed offset, which is far cheaper than the generic form.
// Hoare partition of [first + 1, last) around the pivot at *first, unguarded (the
// median of three leaves an element on either side that stops each scan). Returns
// the cut: every element before it is not greater than the pivot, none after it less.
struct ScalarPartition {
  template <typename T, typename Less>
  T* operator()(T* first, T* last, Less& less) const {
    T* lo = first + 1;
    T* hi = last;
    const T& pivot = *first;
    while (true) {
      while (less(*lo, pivot)) {
        ++lo;
      }
      --hi;
      while (less(pivot, *hi)) {
        --hi;
      }
      if (!(lo < hi)) {
        return lo;
      }
      std::iter_swap(lo, hi);
      ++lo;
    }
  }
};

template <typename T, typename Less, typename Partition = ScalarPartition>
void fixed_nth_element(T* first, T* nth, T* last, Less less, Partition partition = {}) {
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
    T* const lo = partition(first, last, less);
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

// fixed_nth_element by key[axis], identical in every swap. Each partition first
// compares the whole range with the pivot into two bit lists (less than it, greater
// than it), then runs the same scans over the bits: a stop is found with one
// count-zeros instead of a branch per record that mispredicts every other time.
// A swap makes the two swapped records stop the scans, which is all the bits need
// to stay true for every record a scan can still reach. `scratch` is reused.
void select_by_key(KeyedTriangle* first, KeyedTriangle* nth, KeyedTriangle* last, int axis,
                   std::vector<uint64_t>& scratch);

// Per-axis largest minus smallest centroid component over [first, last), NaN
// components ignored as std::min and std::max ignore them. Only the sign of a zero
// extent may depend on the order the records are taken in.
void centroid_extents(const KeyedTriangle* first, const KeyedTriangle* last, float extents[3]);

}  // namespace sculpt
