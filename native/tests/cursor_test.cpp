// The cursor table and the cache's SDL calls.
#include "native/src/cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(CursorTable, EveryCode) {
  // Every code that is not listed expects the default cursor. The loop checks all 256 values a
  // uint8_t can hold.
  std::vector<uint32_t> expected(256, host::CURSOR_DEFAULT);
  expected[4] = host::CURSOR_POINTER;
  expected[5] = host::CURSOR_PROGRESS;
  expected[6] = host::CURSOR_WAIT;
  expected[8] = host::CURSOR_CROSSHAIR;
  expected[9] = host::CURSOR_TEXT;
  for (int c : {13, 16, 17, 18}) expected[c] = host::CURSOR_MOVE;
  for (int c : {14, 15}) expected[c] = host::CURSOR_NOT_ALLOWED;
  for (int c : {19, 31}) expected[c] = host::CURSOR_EW_RESIZE;
  for (int c : {22, 32}) expected[c] = host::CURSOR_NS_RESIZE;
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(host::system_cursor_for_icon(static_cast<uint8_t>(code)), expected[code]) << "code " << code;
  }
  // SDL's own numbering, which both SDL versions share.
  EXPECT_EQ(host::CURSOR_POINTER, 11u);
  EXPECT_EQ(host::CURSOR_EW_RESIZE, 7u);
  EXPECT_EQ(host::CURSOR_NS_RESIZE, 8u);
}

// Records every call; creation fails for the kinds in `refused`.
struct Recorder {
  // These are static because CursorCalls takes the three functions directly, and those functions
  // can reach only static state.
  static inline std::vector<std::string> calls;
  static inline std::vector<uint32_t> refused;

  // The kind is encoded as an offset from 0x1000, and the pointer is never dereferenced. kind_of
  // undoes it: kind 7 becomes 0x1007 and back to 7.
  static SDL_Cursor* fake(uint32_t kind) { return reinterpret_cast<SDL_Cursor*>(uintptr_t{0x1000} + kind); }
  static uint32_t kind_of(SDL_Cursor* c) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c) - 0x1000); }

  // The create call is logged even when it is refused and returns nullptr.
  static SDL_Cursor* create(uint32_t kind) {
    calls.push_back("create " + std::to_string(kind));
    for (uint32_t r : refused)
      if (r == kind) return nullptr;
    return fake(kind);
  }
  static void set(SDL_Cursor* c) { calls.push_back("set " + std::to_string(kind_of(c))); }
  static void destroy(SDL_Cursor* c) { calls.push_back("destroy " + std::to_string(kind_of(c))); }
};
const host::CursorCalls RECORDED = {Recorder::create, Recorder::set, Recorder::destroy};

// The log is cleared first, so the result holds only the calls these codes cause.
std::vector<std::string> apply_all(host::CursorCache& cache, const std::vector<uint8_t>& codes) {
  Recorder::calls.clear();
  for (uint8_t code : codes) host::apply_cursor_icon(cache, code);
  return Recorder::calls;
}

TEST(CursorCache, OneCursorPerKindAndNoCallsWhileTheCodeStays) {
  // `refused` is static and shared across tests, so it is cleared to stop another test's refusals
  // leaking in.
  Recorder::refused.clear();
  {
    host::CursorCache cache(RECORDED);
    using V = std::vector<std::string>;
    EXPECT_EQ(apply_all(cache, {0}), (V{"create 0", "set 0"})) << "the first frame sets the arrow";
    // Code 19 maps to EW_RESIZE (7). Repeating the code makes no further calls.
    EXPECT_EQ(apply_all(cache, {19, 19, 19}), (V{"create 7", "set 7"}));
    // Returning to 19 reuses the cached cursor for 7, so there is a set but no create.
    EXPECT_EQ(apply_all(cache, {4, 19}), (V{"create 11", "set 11", "set 7"}));
    EXPECT_EQ(apply_all(cache, {31, 20, 33}), (V{"set 7", "set 0", "set 0"}))
        << "a new code sets its kind's cursor, made no second time: 31 shares 19's, 20 and 33 the arrow's";
    EXPECT_EQ(cache.last_icon, 33);
    // The cache holds kinds 0, 7 and 11.
    EXPECT_EQ(cache.cursors.size(), 3u);
    // The log is cleared so that, after the scope closes, it holds only the destructor's calls.
    Recorder::calls.clear();
  }
  // Gone with the cache, each once.
  std::vector<std::string> destroyed = Recorder::calls;
  // Sorting removes any dependence on destruction order. As strings, "destroy 11" sorts before
  // "destroy 7".
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed, (std::vector<std::string>{"destroy 0", "destroy 11", "destroy 7"}));
}

TEST(CursorCache, AKindThatCannotBeMadeIsTriedAgainOnlyAfterAnotherCode) {
  Recorder::refused = {host::CURSOR_POINTER};
  host::CursorCache cache(RECORDED);
  using V = std::vector<std::string>;
  EXPECT_EQ(apply_all(cache, {19}), (V{"create 7", "set 7"}));
  // A refused create leads to no set call.
  EXPECT_EQ(apply_all(cache, {4}), (V{"create 11"})) << "the cursor stays as it was";
  EXPECT_EQ(apply_all(cache, {4, 4}), V{}) << "same code: no call";
  // Switching to 19 changes the last code, so 4 counts as new and creation is attempted again.
  EXPECT_EQ(apply_all(cache, {19, 4}), (V{"set 7", "create 11"}));
  // A failed creation leaves no cache entry.
  EXPECT_EQ(cache.cursors.count(host::CURSOR_POINTER), 0u);
  Recorder::refused.clear();
}

}  // namespace
