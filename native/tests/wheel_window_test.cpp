// The wheel's zoom on a real window (under Xvfb, the whole program in-process): a turn belongs
// to the view the pointer was over when it arrived, and that view gets all of it, whatever the
// pointer does next; a turn over no view zooms nothing. On the software GPU a frame takes long
// enough to carry a turn and the pointer's next move together, so each case pushes them in one
// go and must end with the views and cameras of a run where the move came long after the turn.
#include "core/src/app_state.h"
#include "native/src/run.h"
#include "native/src/sdl_events.h"
#include "native/src/translate.h"
#include "native/tests/run_within.h"
#include "platform/gui/input.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>  // ahead of Xlib, whose macros (None, Bool) clash with its names

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "native/tests/x_resources.h"

namespace {

constexpr int NOTCHES = 5;
// A program that never settles fails its run instead of hanging it: a frame takes up to 0.4 s on
// the software GPU, and a run needs a few dozen.
constexpr int MAX_FRAMES = 300;
constexpr Uint32 RUN_LIMIT_MS = 240'000;
// The X server gets the presented image from the driver's own connection, a little after the
// present: once the frames have stopped, an exposure draws the same picture twice more, and the
// views are read after that until two reads 0.1 s apart agree.
constexpr int READ_BACK_TRIES = 30;
constexpr Uint32 READ_BACK_PAUSE_MS = 100;

// Rounding allowance between two runs that end at the same camera: the wheel's zoom comes in
// shares that follow the frames' timing, so distances agree only to float rounding (a few parts
// in 10^7), which may move a shade or an edge pixel by a level: two such runs differ in a pixel
// or none. A zoom off by one point of scroll (a fortieth of a notch, 0.15 % of the distance)
// already changes some 1500 pixels by more than that, and a whole turn most of the view.
constexpr int CHANNEL_SLACK = 2;
constexpr int PIXEL_SLACK = 50;
constexpr float DISTANCE_SLACK = 1e-4f;  // relative

enum class Place : uint8_t { SculptView, ToolsPanel };

const char* place_name(Place place) { return place == Place::SculptView ? "the sculpt view" : "the tools panel"; }

// A point of the place, in GUI points, from the views' rectangles of the last frame: the tools
// panel runs from the window's left edge to the sculpt view.
gui::Vec2 place_points(const app::AppState& state, Place place) {
  const gui::Rect& sculpt = state.view_rects[0];
  const gui::Vec2 centre = sculpt.center();
  return place == Place::SculptView ? centre : gui::Vec2{sculpt.min.x * 0.5f, centre.y};
}

// What a run pushes once the program has gone idle and wait_s more have passed: the wheel's
// notches, then the pointer's move, all from one hook so that one frame gets them all.
struct Step {
  double wait_s = 0.0;
  int notches = 0;
  std::optional<Place> move_to;
};

struct ViewImage {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row

  friend bool operator==(const ViewImage&, const ViewImage&) = default;
};

struct Outcome {
  std::optional<std::string> error;  // the program's own
  std::string trouble;               // the script's: it ran out of frames or time, or read nothing back
  std::array<float, 2> distances{};
  std::array<ViewImage, 2> views;
  int frames = 0;
};

int mask_shift(unsigned long mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

// The rectangle (in points) of the window as the X server holds it.
std::optional<ViewImage> read_back(SDL_Window* window, const gui::Rect& points, float pixels_per_point) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  const int x0 = static_cast<int>(std::lround(points.min.x * pixels_per_point));
  const int y0 = static_cast<int>(std::lround(points.min.y * pixels_per_point));
  const int x1 = static_cast<int>(std::lround(points.max.x * pixels_per_point));
  const int y1 = static_cast<int>(std::lround(points.max.y * pixels_per_point));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  Display* display = info.info.x11.display;
  XSync(display, False);
  XImage* image = XGetImage(display, info.info.x11.window, x0, y0, static_cast<unsigned>(x1 - x0),
                            static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  ViewImage out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.rgb.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  const int r = mask_shift(image->red_mask), g = mask_shift(image->green_mask), b = mask_shift(image->blue_mask);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      out.rgb.push_back(static_cast<uint32_t>((((p & image->red_mask) >> r) & 0xFF) << 16 |
                                              (((p & image->green_mask) >> g) & 0xFF) << 8 |
                                              (((p & image->blue_mask) >> b) & 0xFF)));
    }
  }
  XDestroyImage(image);
  return out;
}

struct Difference {
  int pixels = 0;       // with some channel off by more than CHANNEL_SLACK
  int any = 0;          // with some channel off at all
  int max_channel = 0;  // the largest difference of any channel
};

Difference compare(const ViewImage& a, const ViewImage& b) {
  Difference d;
  for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) {
    int worst = 0;
    for (const int shift : {16, 8, 0}) {
      const int ca = static_cast<int>((a.rgb[i] >> shift) & 0xFF);
      const int cb = static_cast<int>((b.rgb[i] >> shift) & 0xFF);
      worst = std::max(worst, std::abs(ca - cb));
    }
    d.max_channel = std::max(d.max_channel, worst);
    if (worst > 0) ++d.any;
    if (worst > CHANNEL_SLACK) ++d.pixels;
  }
  return d;
}

void push_quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

Uint32 give_up(Uint32 /*interval*/, void* fired) {
  static_cast<std::atomic<bool>*>(fired)->store(true);
  push_quit();
  return 0;
}

// The program from start to quit: each step once the frames have stopped, and at the end, once
// they have stopped again, the cameras and the two views as the X server shows them.
Outcome run_steps(const std::vector<Step>& steps) {
  Outcome out;
  size_t next = 0;
  bool exposed = false;
  bool done = false;
  std::atomic<bool> timed_out{false};
  SDL_TimerID watchdog = 0;
  std::optional<gui::Vec2> pointer;  // in points, where the script last moved it
  const auto finish = [&](std::string trouble) {
    out.trouble = std::move(trouble);
    if (watchdog != 0) SDL_RemoveTimer(watchdog);
    done = true;
    push_quit();
  };

  const std::vector<const char*> args = {"maquettery"};
  host::RunHooks hooks;
  hooks.after_frame = [&](const host::PresentedFrame& frame) {
    if (done) return;
    ++out.frames;
    if (out.frames == 1) watchdog = SDL_AddTimer(RUN_LIMIT_MS, give_up, &timed_out);
    if (out.frames >= MAX_FRAMES) {
      finish("the program still drew after " + std::to_string(MAX_FRAMES) + " frames");
      return;
    }
    // No deadline and no request: nothing draws again until an event comes.
    if (frame.output.redraw_after || frame.state.redraw_requested) return;

    SDL_Window* window = frame.window;
    const float pixels_per_point = host::window_display_scale(window);
    // Points to SDL's window units, as the host turns them back.
    const float k = host::position_factor(host::window_pixel_density(window), pixels_per_point);
    const auto units = [k](float points) { return static_cast<int>(std::lround(points / k)); };
    // The X server's own pointer stays put, but its crossing into the window at the start is
    // an event too: the script's moves must be the last word.
    if (pointer) {
      const std::optional<app::PointerSample>& last = frame.state.last_sample;
      if (!last || last->pos.x != pointer->x || last->pos.y != pointer->y) {
        finish("the pointer is not where the script put it");
        return;
      }
    }

    if (next < steps.size()) {
      const Step& step = steps[next++];
      if (step.wait_s > 0.0) SDL_Delay(static_cast<Uint32>(std::lround(step.wait_s * 1000.0)));
      for (int i = 0; i < step.notches; ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(window);
        e.wheel.y = 1;  // away from the user
        e.wheel.preciseY = 1.0f;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = pointer ? units(pointer->x) : 0;
        e.wheel.mouseY = pointer ? units(pointer->y) : 0;
        SDL_PushEvent(&e);
      }
      if (step.move_to) {
        const gui::Vec2 to = place_points(frame.state, *step.move_to);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = units(to.x);
        e.motion.y = units(to.y);
        SDL_PushEvent(&e);
        pointer = gui::Vec2{static_cast<float>(e.motion.x) * k, static_cast<float>(e.motion.y) * k};
      }
      return;
    }
    if (!exposed) {
      exposed = true;
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = SDL_GetWindowID(window);
      e.window.event = SDL_WINDOWEVENT_EXPOSED;
      SDL_PushEvent(&e);
      return;
    }

    for (size_t v = 0; v < 2; ++v) out.distances[v] = frame.state.cameras[v].distance;
    for (size_t v = 0; v < 2; ++v) {
      std::optional<ViewImage> last = read_back(window, frame.state.view_rects[v], pixels_per_point);
      bool agreed = false;
      for (int i = 0; last && !agreed && i < READ_BACK_TRIES; ++i) {
        SDL_Delay(READ_BACK_PAUSE_MS);
        std::optional<ViewImage> again = read_back(window, frame.state.view_rects[v], pixels_per_point);
        agreed = again && *again == *last;
        last = std::move(again);
      }
      if (!agreed) {
        finish("view " + std::to_string(v) + " could not be read back steadily from the X server");
        return;
      }
      out.views[v] = std::move(*last);
    }
    finish("");
  };
  out.error = host_testing::run_within(args, hooks);
  if (timed_out.load()) out.trouble = "the program did not settle within " + std::to_string(RUN_LIMIT_MS) + " ms";
  if (!out.error && out.trouble.empty() && !done) out.trouble = "the program ended before the script did";
  return out;
}

struct Case {
  const char* name;
  Place turned_over;  // where the pointer rests while the wheel turns
  Place moved_to;     // where it goes right after
  bool zooms;         // the turn is over a view: the reference turns the wheel too, and moves 1 s after
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << NOTCHES << " notches over " << place_name(c.turned_over) << ", then at once onto " << place_name(c.moved_to);
}

const Case CASES[] = {
    {"TurnedOverTheSculptViewThenLeftIt", Place::SculptView, Place::ToolsPanel, true},
    {"TurnedOverThePanelThenEnteredTheView", Place::ToolsPanel, Place::SculptView, false},
};

class WheelWindow : public ::testing::TestWithParam<Case> {};

TEST_P(WheelWindow, TheTurnZoomsTheViewUnderItAloneAndWhole) {
  const Case c = GetParam();
  const PublishedResources resources("Xft.dpi:\t96\n");
  ASSERT_TRUE(resources) << "no X display";

  const std::vector<Step> burst = {{0.0, 0, c.turned_over}, {0.0, NOTCHES, c.moved_to}};
  const std::vector<Step> reference =
      c.zooms ? std::vector<Step>{{0.0, 0, c.turned_over}, {0.0, NOTCHES, std::nullopt}, {1.0, 0, c.moved_to}}
              : std::vector<Step>{{0.0, 0, c.turned_over}, {0.0, 0, c.moved_to}};
  const Outcome got = run_steps(burst);
  ASSERT_FALSE(got.error.has_value()) << *got.error;
  ASSERT_EQ(got.trouble, "");
  const Outcome want = run_steps(reference);
  ASSERT_FALSE(want.error.has_value()) << *want.error;
  ASSERT_EQ(want.trouble, "");

  std::cout << std::setprecision(9) << "frames: " << got.frames << " in one go, " << want.frames
            << " in the reference\n";
  for (size_t v = 0; v < 2; ++v) {
    std::cout << "camera " << v << " distance: " << got.distances[v] << " in one go, " << want.distances[v]
              << " in the reference\n";
  }

  const app::Camera start;
  if (c.zooms) {
    // The reference itself: the whole turn, in the sculpt view only.
    const float whole = start.distance * std::exp(-app::WHEEL_ZOOM_RATE * NOTCHES * gui::SCROLL_POINTS_PER_LINE);
    EXPECT_NEAR(want.distances[0], whole, DISTANCE_SLACK * whole) << "the reference turn did not zoom fully";
    EXPECT_EQ(want.distances[1], start.distance);
    for (size_t v = 0; v < 2; ++v) {
      EXPECT_NEAR(got.distances[v], want.distances[v], DISTANCE_SLACK * want.distances[v])
          << "camera " << v << " after the turn and the move in one frame";
    }
  } else {
    for (size_t v = 0; v < 2; ++v) {
      EXPECT_EQ(got.distances[v], start.distance) << "camera " << v << " zoomed for a turn over no view";
    }
  }

  for (size_t v = 0; v < 2; ++v) {
    const ViewImage& a = got.views[v];
    const ViewImage& b = want.views[v];
    ASSERT_EQ(a.width, b.width) << "view " << v;
    ASSERT_EQ(a.height, b.height) << "view " << v;
    const Difference d = compare(a, b);
    std::cout << "view " << v << " (" << a.width << " x " << a.height << " pixels): " << d.any << " differ, "
              << d.pixels << " by more than " << CHANNEL_SLACK << ", largest channel difference " << d.max_channel
              << "\n";
    EXPECT_LE(d.pixels, PIXEL_SLACK) << "view " << v << " differs from the reference's in " << d.pixels
                                     << " pixels (largest channel difference " << d.max_channel << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Wheel, WheelWindow, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
