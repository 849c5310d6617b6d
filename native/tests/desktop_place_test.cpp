// The main window's place under a real window manager (openbox with its stock theme, a 32-pixel
// panel at the top of the screen; one screen size per test program, MAQ_TEST_SCREEN_WIDTH x
// MAQ_TEST_SCREEN_HEIGHT; the whole program in-process at the desktop scale the X server
// publishes): the window with the frame the window manager adds lies wholly in the work area,
// placed by the rule: the frame's size is the window's wanted size (1440 x 900 points at the
// desktop's pixels per point) plus the frame's edges, each side cut to the work area's where it is
// longer, centred in the work area (the odd pixel to the right and below), the window inside at
// the frame's edges. The first frame is drawn at the window's final size.
#include "native/src/run.h"
#include "native/src/sdl_events.h"
#include "native/src/startup.h"
#include "native/tests/log_capture.h"
#include "native/tests/run_within.h"

#include <SDL.h>
#include <gtest/gtest.h>  // ahead of Xlib, whose macros (None, Bool) clash with its names
#include <spdlog/fmt/fmt.h>

#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "native/tests/desktop_support.h"
#include "native/tests/x_resources.h"

namespace {

using desktop_testing::describe;
using desktop_testing::Extents;

// What openbox's default theme (Clearlooks) puts around a window: the expected places hold for it.
const Extents EXTENTS{1, 1, 20, 5};

struct Place {
  int screen_width, screen_height;
  const char* dpi;
  float scale;
  host::WindowRect frame;   // the window with its frame, in root pixels
  host::WindowRect inside;  // the window itself
};

void PrintTo(const Place& p, std::ostream* out) {
  *out << p.screen_width << " x " << p.screen_height << " at Xft.dpi " << p.dpi;
}

// The work area is the screen below the panel: x 0, y 32, the screen's width, its height less 32.
// A framed window at scale 1 is 1442 x 925 pixels; at 1.25 1802 x 1150; at 1.5 2162 x 1375; at 2
// 2882 x 1825.
const Place PLACES[] = {
    // 1920 x 1048 work area.
    {1920, 1080, "96", 1.0f, {239, 93, 1442, 925}, {240, 113, 1440, 900}},   // fits: centred
    {1920, 1080, "120", 1.25f, {59, 32, 1802, 1048}, {60, 52, 1800, 1023}},  // too tall only
    {1920, 1080, "144", 1.5f, {0, 32, 1920, 1048}, {1, 52, 1918, 1023}},     // both sides cut
    {1920, 1080, "192", 2.0f, {0, 32, 1920, 1048}, {1, 52, 1918, 1023}},     // both sides cut
    // 1366 x 736 work area: a common laptop screen at 100 %.
    {1366, 768, "96", 1.0f, {0, 32, 1366, 736}, {1, 52, 1364, 711}},
    // The screens of the window-place cases on a bare server, now with the panel.
    {1280, 800, "96", 1.0f, {0, 32, 1280, 768}, {1, 52, 1278, 743}},          // 1280 x 768
    {2560, 1200, "144", 1.5f, {199, 32, 2162, 1168}, {200, 52, 2160, 1143}},  // 2560 x 1168: too tall only
};

std::vector<Place> places_on_this_screen() {
  std::vector<Place> out;
  for (const Place& p : PLACES) {
    if (p.screen_width == MAQ_TEST_SCREEN_WIDTH && p.screen_height == MAQ_TEST_SCREEN_HEIGHT) out.push_back(p);
  }
  return out;
}

class DesktopPlace : public ::testing::TestWithParam<Place> {};

TEST_P(DesktopPlace, TheFramedWindowFillsItsShareOfTheWorkArea) {
  const Place c = GetParam();
  const PublishedResources resources(std::string("Xft.dpi:\t") + c.dpi + "\n");
  ASSERT_TRUE(resources) << "no X display";
  ASSERT_EQ(DisplayWidth(resources.display(), DefaultScreen(resources.display())), c.screen_width);
  ASSERT_EQ(DisplayHeight(resources.display(), DefaultScreen(resources.display())), c.screen_height);
  const desktop_testing::Panel panel;
  ASSERT_TRUE(panel.published()) << "the work area the window manager publishes: "
                                 << (panel.work_area() ? describe(*panel.work_area()) : std::string("none"));
  const host::WindowRect work = panel.wanted_work_area();
  const desktop_testing::Connection looker;
  ASSERT_TRUE(looker);

  int first_w = 0, first_h = 0;
  float pixels_per_point = 0.0f;
  host::WindowRect inside;
  std::optional<Extents> extents;
  // The window manager answers a move or a resize a little after the program asks: the place
  // counts once it has answered everything asked before two looks in a row, a frame apart,
  // and they agree.
  desktop_testing::WindowManagerEcho echo;
  bool looked = false;
  const LogCapture log;
  spdlog::default_logger()->set_level(spdlog::level::info);  // the first frame's line is info

  desktop_testing::Script script({
      {"the first frame",
       [&](const host::PresentedFrame& f) {
         SDL_GetWindowSizeInPixels(f.window, &first_w, &first_h);
         pixels_per_point = host::window_display_scale(f.window);
       },
       nullptr},
      {"the window manager is done with the window", nullptr,
       [&](const host::PresentedFrame& f) {
         XSync(desktop_testing::x11_display(f.window), False);  // the program's requests are in
         if (!echo.wait()) return false;
         const ::Window window = desktop_testing::x11_window(f.window);
         const host::WindowRect now = desktop_testing::root_geometry(looker.display(), window);
         const std::optional<Extents> edges = desktop_testing::frame_extents(looker.display(), window);
         const bool agreed = looked && now == inside && edges == extents;
         looked = true;
         inside = now;
         extents = edges;
         return agreed;
       },
       [&](const host::PresentedFrame&) {
         return "the window is " + describe(inside) + ", its frame " + (extents ? describe(*extents) : "untold");
       }},
  });
  host::RunHooks hooks;
  hooks.after_frame = [&](const host::PresentedFrame& f) { script.after_frame(f); };
  const std::vector<const char*> args = {"maquettery"};
  const std::optional<std::string> error = host_testing::run_within(args, hooks);
  ASSERT_FALSE(error.has_value()) << *error;
  ASSERT_EQ(script.trouble(), "");

  ASSERT_TRUE(extents.has_value()) << "the window manager did not say what its frame adds";
  ASSERT_EQ(*extents, EXTENTS) << "the frame adds " << describe(*extents) << "; the expected places are for "
                               << describe(EXTENTS);
  const host::WindowRect frame = desktop_testing::framed(inside, *extents);
  std::cout << "work area " << describe(work) << "; window " << describe(inside) << ", with its frame "
            << describe(frame) << "\n";
  EXPECT_TRUE(desktop_testing::contains(work, frame))
      << "the framed window spans x " << frame.x << " .. " << frame.x + frame.width << ", y " << frame.y << " .. "
      << frame.y + frame.height << ", out of the work area's x " << work.x << " .. " << work.x + work.width << ", y "
      << work.y << " .. " << work.y + work.height;
  EXPECT_EQ(frame, c.frame) << "the framed window is " << describe(frame) << ", not " << describe(c.frame);
  EXPECT_EQ(inside, c.inside) << "the window is " << describe(inside) << ", not " << describe(c.inside);
  EXPECT_EQ(first_w, c.inside.width) << "the first frame's width in pixels";
  EXPECT_EQ(first_h, c.inside.height) << "the first frame's height in pixels";
  EXPECT_EQ(pixels_per_point, c.scale);
  const std::string line = fmt::format("first frame presented: {} x {} pixels at {} pixels per point", c.inside.width,
                                       c.inside.height, c.scale);
  EXPECT_EQ(log.count(line), 1u) << log.joined();
}

INSTANTIATE_TEST_SUITE_P(Screen, DesktopPlace, ::testing::ValuesIn(places_on_this_screen()),
                         [](const ::testing::TestParamInfo<Place>& info) {
                           return fmt::format("{}x{}_dpi{}", info.param.screen_width, info.param.screen_height,
                                              info.param.dpi);
                         });

}  // namespace
