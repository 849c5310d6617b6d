// The desktop's scale on X11 (under Xvfb with a screen large enough for a 2x window): the X
// server publishes Xft.dpi, as xrdb does, and the whole program runs in-process. The window
// opens at 1440 x 900 points, the GUI draws at that many pixels per point, and a click at a
// button's point position reaches it through the host's event path. An Xft.dpi no desktop
// would set is warned of and the program runs at scale 1.
#include "core/src/app_state.h"
#include "native/src/gpu_setup.h"
#include "native/src/run.h"
#include "native/src/sdl_events.h"
#include "native/tests/log_capture.h"
#include "native/tests/run_within.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>  // ahead of Xlib, whose macros (None, Bool) clash with its names

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "native/tests/x_resources.h"

namespace {

// How far down the top bar reaches in column x, read back from the X server's copy of the
// window: from its fill through the separator line on its lower edge, to where the fill below
// it (of the side panel under the bar) begins.
int top_bar_rows(SDL_Window* window, int x) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return -1;
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window, &width, &height);
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, 0, 1, static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  const unsigned long fill = XGetPixel(image, 0, 0);
  int y = 0;
  while (y < height && XGetPixel(image, 0, y) == fill) ++y;
  while (y < height && XGetPixel(image, 0, y) != fill) ++y;
  XDestroyImage(image);
  return y < height ? y : -1;
}

void push_mouse(uint32_t type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

struct Scale {
  const char* dpi;
  float scale;
  bool ignored;  // not a desktop's scale: warned of once, and the program runs at scale 1
};

void PrintTo(const Scale& scale, std::ostream* out) { *out << "Xft.dpi " << scale.dpi; }

class DisplayScale : public ::testing::TestWithParam<Scale> {};

TEST_P(DisplayScale, WindowTopBarAndClicksFollowXftDpi) {
  const Scale c = GetParam();
  const PublishedResources resources(std::string("Xft.antialias:\t1\nXft.dpi:\t") + c.dpi + "\nXft.hinting:\t1\n");
  ASSERT_TRUE(resources) << "no X display";
  const auto px = [&](float points) { return static_cast<int>(std::lround(points * c.scale)); };

  // Column 188 points runs clear of the bar's title and buttons, and below the bar through the
  // tools panel's right margin. The theme button's right end is 20 points in from the
  // window's, and it reads "light" (at least 10 points wide) in the dark theme.
  const float TOP_BAR_POINTS = 46.0f;
  const float CLEAR_COLUMN_POINTS = 188.0f;
  const float THEME_BUTTON_POINTS[2] = {1440.0f - 20.0f - 6.0f, 23.0f};
  const int MEASURE_FRAME = 6;
  const int MAX_FRAMES = 60;  // a click that never lands fails the test instead of hanging it

  int frames = 0;
  int window_w = 0, window_h = 0;
  uint32_t surface_w = 0, surface_h = 0;
  float pixels_per_point = 0.0f;
  int bar_rows = -1;
  bool light_after_click = false;
  const LogCapture log;
  const std::vector<const char*> args = {"maquettery"};
  host::RunHooks hooks;
  hooks.after_frame = [&](const host::PresentedFrame& frame) {
    ++frames;
    if (frames == 1) {
      SDL_GetWindowSizeInPixels(frame.window, &window_w, &window_h);
      surface_w = frame.surface.width;
      surface_h = frame.surface.height;
      pixels_per_point = host::window_display_scale(frame.window);
    }
    // A user's click: the pointer arrives, then the press, then the release, a frame apart.
    const int x = px(THEME_BUTTON_POINTS[0]), y = px(THEME_BUTTON_POINTS[1]);
    if (frames == MEASURE_FRAME) {
      // Earlier frames may still be on their way to the server; these all look alike.
      bar_rows = top_bar_rows(frame.window, px(CLEAR_COLUMN_POINTS));
      push_mouse(SDL_MOUSEMOTION, x, y);
      return;
    }
    if (frames == MEASURE_FRAME + 1) {
      push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
      return;
    }
    if (frames == MEASURE_FRAME + 2) {
      push_mouse(SDL_MOUSEBUTTONUP, x, y);
      return;
    }
    if (!frame.state.dark_theme) light_after_click = true;
    if (light_after_click || frames >= MAX_FRAMES) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    } else {
      push_mouse(SDL_MOUSEMOTION, x, y + frames % 2);  // keeps the frames coming
    }
  };
  const std::optional<std::string> error = host_testing::run_within(args, hooks);
  ASSERT_FALSE(error.has_value()) << *error;

  EXPECT_EQ(window_w, px(1440.0f));
  EXPECT_EQ(window_h, px(900.0f));
  EXPECT_EQ(surface_w, static_cast<uint32_t>(px(1440.0f)));
  EXPECT_EQ(surface_h, static_cast<uint32_t>(px(900.0f)));
  EXPECT_EQ(pixels_per_point, c.scale);
  EXPECT_EQ(bar_rows, px(TOP_BAR_POINTS)) << "the top bar is " << TOP_BAR_POINTS << " points high";
  EXPECT_TRUE(light_after_click) << "the click at the theme button's point position missed it";
  // Read before the window, through SDL's connection and on every frame and event: one line.
  EXPECT_EQ(log.count("Xft.dpi"), c.ignored ? 1u : 0u) << log.joined();
  EXPECT_EQ(log.count(std::string("Xft.dpi \"") + c.dpi + "\""), c.ignored ? 1u : 0u) << log.joined();
}

INSTANTIATE_TEST_SUITE_P(XftDpi, DisplayScale,
                         ::testing::Values(Scale{"192", 2.0f, false}, Scale{"144", 1.5f, false}, Scale{"1", 1.0f, true},
                                           Scale{"10000", 1.0f, true}),
                         [](const ::testing::TestParamInfo<Scale>& info) {
                           return std::string("dpi") + info.param.dpi;
                         });

}  // namespace
