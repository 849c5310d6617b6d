// The main window on a screen too small for it (under Xvfb, one screen size per test program,
// MAQ_TEST_SCREEN_WIDTH x MAQ_TEST_SCREEN_HEIGHT): the whole program runs in-process at the
// desktop scale the X server publishes, and the window the server holds lies wholly on the
// screen, each side cut to the screen's where it is longer, at the desktop's pixels per point.
// The first frame's log line names the size the window got.
#include "native/src/run.h"
#include "native/src/sdl_events.h"
#include "native/src/startup.h"
#include "native/tests/log_capture.h"
#include "native/tests/run_within.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>  // ahead of Xlib, whose macros (None, Bool) clash with its names
#include <spdlog/fmt/fmt.h>

#include <ostream>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "native/tests/x_resources.h"

namespace {

struct Fit {
  int screen_width, screen_height;
  const char* dpi;
  float scale;
  host::WindowRect placed;  // in pixels, as the X server has the window
};

void PrintTo(const Fit& fit, std::ostream* out) {
  *out << fit.screen_width << " x " << fit.screen_height << " at Xft.dpi " << fit.dpi;
}

// 1440 x 900 points is 2160 x 1350 pixels at 1.5.
const Fit FITS[] = {
    {1920, 1080, "144", 1.5f, {0, 0, 1920, 1080}},    // a common laptop at 150 %: both sides cut
    {1920, 1080, "96", 1.0f, {240, 90, 1440, 900}},   // fits: as it always was
    {1280, 800, "96", 1.0f, {0, 0, 1280, 800}},       // a small screen at 100 %
    {2560, 1200, "144", 1.5f, {200, 0, 2160, 1200}},  // only too tall
};

std::vector<Fit> fits_on_this_screen() {
  std::vector<Fit> fits;
  for (const Fit& fit : FITS) {
    if (fit.screen_width == MAQ_TEST_SCREEN_WIDTH && fit.screen_height == MAQ_TEST_SCREEN_HEIGHT) {
      fits.push_back(fit);
    }
  }
  return fits;
}

// The window's place and size as the X server has them, in root window pixels.
host::WindowRect server_geometry(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
  Display* display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return {};
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

class WindowFit : public ::testing::TestWithParam<Fit> {};

TEST_P(WindowFit, TheWindowLiesWithinTheScreen) {
  const Fit c = GetParam();
  const PublishedResources resources(std::string("Xft.dpi:\t") + c.dpi + "\n");
  ASSERT_TRUE(resources) << "no X display";
  const int screen = DefaultScreen(resources.display());
  ASSERT_EQ(DisplayWidth(resources.display(), screen), c.screen_width);
  ASSERT_EQ(DisplayHeight(resources.display(), screen), c.screen_height);

  host::WindowRect placed;
  int pixels_w = 0, pixels_h = 0;
  float pixels_per_point = 0.0f;
  const LogCapture log;
  spdlog::default_logger()->set_level(spdlog::level::info);  // the first frame's line is info
  const std::vector<const char*> args = {"maquettery"};
  host::RunHooks hooks;
  hooks.after_frame = [&](const host::PresentedFrame& frame) {
    placed = server_geometry(frame.window);
    SDL_GetWindowSizeInPixels(frame.window, &pixels_w, &pixels_h);
    pixels_per_point = host::window_display_scale(frame.window);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  const std::optional<std::string> error = host_testing::run_within(args, hooks);
  ASSERT_FALSE(error.has_value()) << *error;

  EXPECT_EQ(placed, c.placed) << "the window is at " << placed.x << ", " << placed.y << ", " << placed.width << " x "
                              << placed.height;
  EXPECT_GE(placed.x, 0);
  EXPECT_GE(placed.y, 0);
  EXPECT_LE(placed.x + placed.width, c.screen_width);
  EXPECT_LE(placed.y + placed.height, c.screen_height);
  EXPECT_EQ(pixels_w, c.placed.width);
  EXPECT_EQ(pixels_h, c.placed.height);
  EXPECT_EQ(pixels_per_point, c.scale);
  const std::string line = fmt::format("first frame presented: {} x {} pixels at {} pixels per point", c.placed.width,
                                       c.placed.height, c.scale);
  EXPECT_EQ(log.count(line), 1u) << log.joined();
}

INSTANTIATE_TEST_SUITE_P(Screen, WindowFit, ::testing::ValuesIn(fits_on_this_screen()),
                         [](const ::testing::TestParamInfo<Fit>& info) {
                           return fmt::format("{}x{}_dpi{}", info.param.screen_width, info.param.screen_height,
                                              info.param.dpi);
                         });

}  // namespace
