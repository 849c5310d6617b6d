// Start-up failures in-process (run with the Vulkan loader pointed at no driver, under Xvfb):
// each step's message, SDL shut down before the box, exit status 1.
#include "native/src/run.h"
#include "native/src/startup.h"
#include "native/tests/run_within.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Records what host::finish hands to its show callback, and whether any SDL subsystem was still
// initialised at that moment; the members are static so that record can be passed as a plain
// function with no object.
struct Shown {
  static inline std::vector<std::string> messages;
  static inline bool sdl_was_up = false;
  static void record(const std::string& message) {
    messages.push_back(message);
    sdl_was_up = SDL_WasInit(0) != 0;
  }
};

TEST(StartupFailure, EachStepsMessageIsShownAfterSdlIsDown) {
  struct Case {
    const char* name;
    const char* video_driver;  // null: the display's own
    std::string expected_prefix;
  };
  // Each case stops start-up at a different step: an unknown driver name fails in SDL itself,
  // SDL's dummy driver gives a window with no native handle, and the display's own driver gets as
  // far as asking for an adapter.
  const std::vector<Case> cases = {
      {"no video driver by that name: SDL's text", "no_such_driver", "no_such_driver"},
      {"a window with no native handle: the surface's text", "dummy", "the window has no native handle: "},
      {"no adapter", nullptr, "no suitable GPU: "},
  };
  const std::vector<const char*> args = {"maquettery"};
  for (const Case& c : cases) {
    if (c.video_driver) setenv("SDL_VIDEODRIVER", c.video_driver, 1);
    else unsetenv("SDL_VIDEODRIVER");
    const std::optional<std::string> error = host_testing::run_within(args);
    ASSERT_TRUE(error.has_value()) << c.name;
    // rfind from position 0 can only match at the start, so this is a starts-with check; the next
    // check asks for detail after the prefix.
    EXPECT_EQ(error->rfind(c.expected_prefix, 0), 0u) << c.name << ": " << *error;
    EXPECT_GT(error->size(), c.expected_prefix.size()) << c.name << ": " << *error;
    EXPECT_EQ(SDL_WasInit(0), 0u) << c.name;

    Shown::messages.clear();
    // Starts true so that the check below fails unless record actually ran and saw SDL down.
    Shown::sdl_was_up = true;
    EXPECT_EQ(host::finish(error, Shown::record), 1) << c.name;
    EXPECT_EQ(Shown::messages, std::vector<std::string>{*error}) << c.name;
    EXPECT_FALSE(Shown::sdl_was_up) << c.name;
  }
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
