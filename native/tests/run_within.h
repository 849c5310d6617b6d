// The whole program in-process for a test, bounded in time: a run that has not ended by itself
// within the limit is asked to quit (an SDL quit event, pushed again until it ends), and the test
// fails saying so, where it would otherwise wait for input for ever.
#pragma once

#include "native/src/run.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace host_testing {

// Far above what any test's run takes on a slow software GPU; only a run that waits for ever meets it.
inline constexpr std::chrono::seconds RUN_LIMIT{300};

inline std::optional<std::string> run_within(std::span<const char* const> args, const host::RunHooks& hooks = {},
                                             std::chrono::seconds limit = RUN_LIMIT) {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  bool timed_out = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (ended.wait_for(lock, limit, [&] { return done; })) return;
    timed_out = true;
    while (!done) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);  // refused while SDL's events are down: tried again
      ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; });
    }
  });
  std::optional<std::string> error = host::run(args, hooks);
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  ended.notify_all();
  watchdog.join();
  if (timed_out) ADD_FAILURE() << "the program did not end by itself within " << limit.count() << " s";
  return error;
}

}  // namespace host_testing
