// Our selection against the standard library's nth_element, and the centroid extents.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/sculpt/select.h"

namespace sculpt {
namespace {

// Key plus the element's starting position as id. The comparators look only at key, so comparing
// ids afterwards checks where each tied element ended up, not just the order of the keys.
struct Pair {
  int key;
  int id;
};

// Compares both fields of every element. The four-iterator std::equal also returns false when the
// sizes differ.
bool same(const std::vector<Pair>& a, const std::vector<Pair>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Pair& x, const Pair& y) { return x.key == y.key && x.id == y.id; });
}

// Input shapes that steer the partition differently: random with many ties, runs,
// reversed, organ pipe, sawtooth, all equal.
std::vector<int> shaped_keys(int shape, std::size_t n, std::mt19937& rng) {
  std::vector<int> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int k = static_cast<int>(i);
    // Shape 0 draws keys from three values, so ties dominate; 1 draws from 1000 values; 2 ascends
    // 0..n-1; 3 descends n..1; 4 rises then falls (n = 6 gives 0 1 2 3 2 1); 5 repeats 0..6; any
    // other shape, here 6, makes every key 5.
    switch (shape) {
      case 0: keys[i] = static_cast<int>(rng() % 3); break;
      case 1: keys[i] = static_cast<int>(rng() % 1000); break;
      case 2: keys[i] = k; break;
      case 3: keys[i] = static_cast<int>(n) - k; break;
      case 4: keys[i] = std::min(k, static_cast<int>(n) - k); break;
      case 5: keys[i] = k % 7; break;
      default: keys[i] = 5; break;
    }
  }
  return keys;
}

// The written-out selection leaves every element exactly where std::nth_element
// (the introselect this library ships) leaves it, ties included.
TEST(Selection, MatchesTheStandardLibrarysArrangement) {
  // Fixed seed, so each run draws the same inputs and a failure repeats.
  std::mt19937 rng(11);
  const auto less = [](const Pair& a, const Pair& b) { return a.key < b.key; };
  for (int shape = 0; shape < 7; ++shape) {
    for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 13u, 16u, 31u, 64u, 100u, 1000u, 4099u}) {
      const std::vector<int> keys = shaped_keys(shape, n, rng);
      // nth runs up to n inclusive, so an nth equal to the end is covered. Above 64 elements the
      // stride is n/7 + 1: n = 100 steps by 15 and tries 0, 15, ..., 90.
      for (std::size_t nth = 0; nth <= n; nth += (n > 64 ? n / 7 + 1 : 1)) {
        // Rebuilt for each nth, because both selections rearrange in place and must start from the
        // same order.
        std::vector<Pair> expected(n);
        for (std::size_t i = 0; i < n; ++i) {
          expected[i] = Pair{keys[i], static_cast<int>(i)};
        }
        std::vector<Pair> actual = expected;
        std::nth_element(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(nth), expected.end(), less);
        // Raw pointers with the same comparator, so any difference in arrangement comes from the
        // selection itself.
        fixed_nth_element(actual.data(), actual.data() + nth, actual.data() + n, less);
        ASSERT_TRUE(same(actual, expected)) << "shape " << shape << " n " << n << " nth " << nth;
      }
    }
  }
}

// Short ranges over two or three values drive some partitions to the depth limit,
// where both fall back to the heap select.
TEST(Selection, MatchesOnManyShortRangesWithTies) {
  std::mt19937 rng(12);
  const auto less = [](const Pair& a, const Pair& b) { return a.key < b.key; };
  for (int trial = 0; trial < 20000; ++trial) {
    // Between 4 and 43 elements over 2 to 4 distinct keys, with nth drawn from [0, n).
    const std::size_t n = 4 + rng() % 40;
    const int values = 2 + static_cast<int>(rng() % 3);
    std::vector<Pair> expected(n);
    for (std::size_t i = 0; i < n; ++i) {
      expected[i] = Pair{static_cast<int>(rng() % static_cast<unsigned>(values)), static_cast<int>(i)};
    }
    std::vector<Pair> actual = expected;
    const std::size_t nth = rng() % n;
    std::nth_element(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(nth), expected.end(), less);
    fixed_nth_element(actual.data(), actual.data() + nth, actual.data() + n, less);
    ASSERT_TRUE(same(actual, expected)) << "trial " << trial;
  }
}

// Keys chosen while std::nth_element runs (a lazily decided comparison, after
// McIlroy's adversary for quicksort) so that its partitions stay lopsided until the
// depth limit: the heap select fallback is reached, and must match too.
std::vector<int> adversarial_keys(std::size_t n, std::size_t nth) {
  // Undecided elements carry key n. Decided keys count up from 0, so an undecided element compares
  // as the largest and equal to every other undecided one.
  const int undecided = static_cast<int>(n);
  std::vector<int> key(n, undecided), ids(n);
  for (std::size_t i = 0; i < n; ++i) {
    ids[i] = static_cast<int>(i);
  }
  int decided = 0, candidate = 0;
  std::nth_element(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(nth), ids.end(), [&](int x, int y) {
    // When two undecided elements meet, one is frozen with the next smallest key. It is the last
    // undecided element seen (candidate) if that is x, otherwise y.
    if (key[x] == undecided && key[y] == undecided) {
      key[x == candidate ? x : y] = decided++;
    }
    // Records whichever side is still undecided, so the next meeting of two undecided elements
    // freezes it.
    if (key[x] == undecided) {
      candidate = x;
    } else if (key[y] == undecided) {
      candidate = y;
    }
    return key[x] < key[y];
  });
  // Elements never frozen keep key n and tie with each other. Both selections then run on these
  // keys from the untouched starting order.
  return key;
}

TEST(Selection, MatchesPastTheDepthLimit) {
  const auto less = [](const Pair& a, const Pair& b) { return a.key < b.key; };
  // For each size, nth at both ends and at two interior points.
  for (std::size_t n : {16u, 64u, 65u, 1000u, 4096u}) {
    for (std::size_t nth : {std::size_t{0}, n / 3, n / 2, n - 1}) {
      const std::vector<int> keys = adversarial_keys(n, nth);
      std::vector<Pair> expected(n);
      for (std::size_t i = 0; i < n; ++i) {
        expected[i] = Pair{keys[i], static_cast<int>(i)};
      }
      std::vector<Pair> actual = expected;
      std::nth_element(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(nth), expected.end(), less);
      fixed_nth_element(actual.data(), actual.data() + nth, actual.data() + n, less);
      ASSERT_TRUE(same(actual, expected)) << "n " << n << " nth " << nth;

      // The key selection, on the same keys.
      std::vector<KeyedTriangle> keyed(n);
      KeyedTriangle* const items = keyed.data();
      for (std::size_t i = 0; i < n; ++i) {
        // The same keys on axis 1, with the triangle field as the id; axes 0 and 2 stay 0.
        items[i] = KeyedTriangle{{0, keys[i], 0}, static_cast<uint32_t>(i)};
      }
      std::vector<uint64_t> scratch;
      // The axis argument is 1, matching where the keys were put; the scratch starts empty.
      select_by_key(items, items + nth, items + n, 1, scratch);
      for (std::size_t i = 0; i < n; ++i) {
        // Each triangle id must land where std::nth_element put the Pair with the same id.
        ASSERT_EQ(items[i].triangle, static_cast<uint32_t>(expected[i].id)) << "n " << n << " nth " << nth;
      }
    }
  }
}

// The scans over comparison bits stop where the one-at-a-time comparison stops,
// with the scratch reused across calls of different sizes.
TEST(Selection, KeySelectionMatchesOnEveryAxis) {
  std::mt19937 rng(13);
  std::vector<uint64_t> scratch;
  for (int shape = 0; shape < 7; ++shape) {
    for (std::size_t n : {1u, 4u, 5u, 6u, 11u, 37u, 63u, 64u, 65u, 127u, 128u, 129u, 256u, 5000u, 20000u}) {
      for (int axis = 0; axis < 3; ++axis) {
        std::vector<KeyedTriangle> keyed(n);
        KeyedTriangle* const items = keyed.data();
        const std::vector<int> keys = shaped_keys(shape, n, rng);
        for (std::size_t i = 0; i < n; ++i) {
          // Negative keys too, and the other axes unrelated.
          items[i] = KeyedTriangle{{0, 0, 0}, static_cast<uint32_t>(i)};
          // Subtracting n/2 makes about half the keys negative: for n = 5 and ascending keys 0..4,
          // they become -2..2.
          items[i].key[axis] = keys[i] - static_cast<int>(n / 2);
          // Random keys on the other two axes make a selection that reads the wrong axis fail.
          items[i].key[(axis + 1) % 3] = static_cast<int32_t>(rng());
          items[i].key[(axis + 2) % 3] = static_cast<int32_t>(rng());
        }
        std::vector<KeyedTriangle> expected(items, items + n);
        // As shape goes 0..6, nth sweeps from 1/8 to 7/8 of the range: n = 64 with shape 3 gives
        // 32, and n = 1 always gives 0.
        const std::size_t nth = (n * static_cast<std::size_t>(shape + 1)) / 8;
        std::nth_element(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(nth), expected.end(),
                         [axis](const KeyedTriangle& a, const KeyedTriangle& b) { return a.key[axis] < b.key[axis]; });
        select_by_key(items, items + nth, items + n, axis, scratch);
        for (std::size_t i = 0; i < n; ++i) {
          ASSERT_EQ(items[i].triangle, expected[i].triangle) << "shape " << shape << " n " << n << " axis " << axis;
        }
      }
    }
  }
}

int32_t key_of(float f) {
  const auto bits = std::bit_cast<int32_t>(f);
  return bits ^ static_cast<int32_t>(static_cast<uint32_t>(bits >> 31) >> 1);
}

TEST(Selection, CentroidExtentsMatchPlainMinimumAndMaximum) {
  std::mt19937 rng(14);
  std::uniform_real_distribution<float> value(-3.0f, 3.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (std::size_t n : {0u, 1u, 3u, 4u, 5u, 9u, 100u, 1001u}) {
    std::vector<KeyedTriangle> items(n);
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      // Starts from +inf and -inf. For n = 0 the expected extent is -inf - (+inf) = -inf, and the
      // bitwise check holds centroid_extents to that.
      lo[a] = std::numeric_limits<float>::infinity();
      hi[a] = -std::numeric_limits<float>::infinity();
    }
    for (std::size_t i = 0; i < n; ++i) {
      for (int a = 0; a < 3; ++a) {
        // Every fifth item gets NaN on axis 1. std::min and std::max, given the running value
        // first, return it when the other is NaN, so the reference skips NaN and the extents must
        // too.
        const float f = (i % 5 == 3 && a == 1) ? nan : value(rng);
        items[i].key[a] = key_of(f);
        lo[a] = std::min(lo[a], f);
        hi[a] = std::max(hi[a], f);
      }
      items[i].triangle = static_cast<uint32_t>(i);
    }
    float extents[3];
    centroid_extents(items.data(), items.data() + n, extents);
    for (int a = 0; a < 3; ++a) {
      const float expected = hi[a] - lo[a];
      // Compared as bits, so infinities and the sign of zero must match exactly, with no
      // tolerance.
      EXPECT_EQ(std::bit_cast<uint32_t>(extents[a]), std::bit_cast<uint32_t>(expected)) << "n " << n << " axis " << a;
    }
  }
}

}  // namespace
}  // namespace sculpt
