// The whole program in-process on a real window and device (under Xvfb): start-up, frames, a
// resize followed by the surface, and the end on a quit request.
#include "native/src/run.h"
#include "native/tests/run_within.h"

#include "core/src/app_state.h"
#include "native/src/gpu_setup.h"
#include "native/src/startup.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

void push(uint32_t type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

void push_motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

TEST(Run, DrawsFollowsAResizeAndEndsOnQuit) {
  setenv("SDL_PREFERRED_LOCALES", "fr_FR,en_US", 1);
  const std::vector<const char*> args = {"maquettery", "--debug"};

  int frames = 0;
  bool resized = false;
  const int MAX_FRAMES = 300;  // a resize that never arrives fails the test instead of hanging it
  host::RunHooks hooks;
  hooks.after_frame = [&](const host::PresentedFrame& frame) {
    ++frames;
    if (frames == 1) {
      EXPECT_TRUE(frame.state.pointer_overlay);
      EXPECT_EQ(frame.state.language, app::Language::French);
      EXPECT_FALSE(SDL_IsTextInputActive()) << "text input must stay off";
      int w = 0, h = 0;
      SDL_GetWindowSizeInPixels(frame.window, &w, &h);
      EXPECT_EQ(frame.surface.width, static_cast<uint32_t>(w));
      EXPECT_EQ(frame.surface.height, static_cast<uint32_t>(h));
      EXPECT_EQ(std::string(SDL_GetWindowTitle(frame.window)), "maquettery");
      EXPECT_STREQ(SDL_GetHint("SDL_PEN_MOUSE_EVENTS"), "0");
      EXPECT_STREQ(SDL_GetHint("SDL_PEN_TOUCH_EVENTS"), "0");
      EXPECT_STREQ(SDL_GetHint("SDL_MOUSE_FOCUS_CLICKTHROUGH"), "1");
      SDL_SetWindowSize(frame.window, 800, 500);
    }
    if (frame.surface.width == 800 && frame.surface.height == 500) resized = true;
    if (resized || frames >= MAX_FRAMES) {
      // The events before the quit are handled; the one after it never is.
      push_motion(10, 10);
      push(SDL_QUIT);
      push_motion(20, 20);
    } else {
      push_motion(100 + frames, 100);  // input keeps the frames coming
    }
  };

  const std::optional<std::string> error = host_testing::run_within(args, hooks);
  unsetenv("SDL_PREFERRED_LOCALES");
  EXPECT_FALSE(error.has_value()) << *error;
  EXPECT_TRUE(resized) << "the surface never followed the window's new size";
  EXPECT_GE(frames, 2);
  EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL is shut down when run returns";
  EXPECT_EQ(host::finish(error, [](const std::string&) { ADD_FAILURE() << "no box on success"; }), 0);
}

// Also: an environment variable named like a hint wins over the program's value.
TEST(Run, WithoutDebugTheOverlayStaysOffAndTheEnvironmentOverridesHints) {
  setenv("SDL_PEN_MOUSE_EVENTS", "1", 1);
  setenv("SDL_MOUSE_FOCUS_CLICKTHROUGH", "0", 1);
  const std::vector<const char*> args = {"maquettery", "--DEBUG", "-debug", "--debug=1"};
  bool overlay = true;
  std::string pen_mouse, pen_touch, clickthrough;
  host::RunHooks hooks;
  hooks.after_frame = [&](const host::PresentedFrame& frame) {
    overlay = frame.state.pointer_overlay;
    pen_mouse = SDL_GetHint("SDL_PEN_MOUSE_EVENTS");
    pen_touch = SDL_GetHint("SDL_PEN_TOUCH_EVENTS");
    clickthrough = SDL_GetHint("SDL_MOUSE_FOCUS_CLICKTHROUGH");
    push(SDL_QUIT);
  };
  const std::optional<std::string> error = host_testing::run_within(args, hooks);
  EXPECT_FALSE(error.has_value()) << *error;
  unsetenv("SDL_PEN_MOUSE_EVENTS");
  unsetenv("SDL_MOUSE_FOCUS_CLICKTHROUGH");
  EXPECT_FALSE(overlay);
  EXPECT_EQ(pen_mouse, "1");
  EXPECT_EQ(pen_touch, "0");
  EXPECT_EQ(clickthrough, "0");
}

// A dropped file does nothing, but SDL2 hands its name (and a dropped text) to us to free: the loop
// gives it back like every other event it has handled.
struct FreeWatch {
  static inline SDL_free_func original = nullptr;
  static inline std::vector<void*> freed;
  static void free(void* p) {
    if (p != nullptr) freed.push_back(p);
    original(p);
  }
};

TEST(Run, DroppedFilesAndTextAreReleased) {
  SDL_malloc_func malloc_fn = nullptr;
  SDL_calloc_func calloc_fn = nullptr;
  SDL_realloc_func realloc_fn = nullptr;
  SDL_GetMemoryFunctions(&malloc_fn, &calloc_fn, &realloc_fn, &FreeWatch::original);
  // The same allocator underneath, so memory from before the swap is freed correctly.
  SDL_SetMemoryFunctions(malloc_fn, calloc_fn, realloc_fn, FreeWatch::free);

  const std::vector<const char*> args = {"maquettery"};
  std::vector<void*> dropped;
  int frames = 0;
  host::RunHooks hooks;
  hooks.after_frame = [&](const host::PresentedFrame&) {
    if (++frames > 1) return;
    for (const uint32_t type : {SDL_DROPFILE, SDL_DROPTEXT}) {
      SDL_Event e{};
      e.type = type;
      e.drop.file = SDL_strdup(type == SDL_DROPFILE ? "/tmp/model.obj" : "some text");
      dropped.push_back(e.drop.file);
      EXPECT_EQ(SDL_PushEvent(&e), 1);
    }
    push(SDL_QUIT);
  };
  const std::optional<std::string> error = host_testing::run_within(args, hooks);
  SDL_SetMemoryFunctions(malloc_fn, calloc_fn, realloc_fn, FreeWatch::original);
  EXPECT_FALSE(error.has_value()) << *error;
  ASSERT_EQ(dropped.size(), 2u);
  for (void* p : dropped) {
    EXPECT_NE(std::find(FreeWatch::freed.begin(), FreeWatch::freed.end(), p), FreeWatch::freed.end())
        << "a dropped name was never freed";
  }
}

}  // namespace
