// The main window, its metrics, positions read through it and the OS cursor, on a real SDL
// window (run under Xvfb).
#include "native/src/cursor.h"
#include "native/src/sdl_events.h"
#include "native/src/startup.h"
#include "native/src/translate.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(Desktop, MainWindowTitleSizeAndFlags) {
  SDL_Window* window = host::create_main_window();
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "maquettery");
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, host::WINDOW_WIDTH);
  EXPECT_EQ(h, host::WINDOW_HEIGHT);
  EXPECT_EQ(host::WINDOW_WIDTH, 1440);
  EXPECT_EQ(host::WINDOW_HEIGHT, 900);
  const uint32_t flags = SDL_GetWindowFlags(window);
  EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_NE(flags & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
  EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
  EXPECT_EQ(flags & SDL_WINDOW_HIDDEN, 0u);
  // Centred on the 1920 x 1080 screen.
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  EXPECT_EQ(x, (1920 - 1440) / 2);
  EXPECT_EQ(y, (1080 - 900) / 2);
  SDL_DestroyWindow(window);
}

// X11 through SDL2 does no scaling of its own (density 1), and with no Xft.dpi published the
// display scale is 1 too: window coordinates are GUI points.
TEST_F(Desktop, MetricsAndPositionsOnX11) {
  SDL_Window* window = host::create_main_window();
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_EQ(host::window_pixel_density(window), 1.0f);
  EXPECT_EQ(host::window_display_scale(window), 1.0f);

  SDL_Event raw{};
  raw.type = SDL_MOUSEMOTION;
  raw.motion.x = 321;
  raw.motion.y = 123;
  host::PenStates pens;
  app::KeyModifiers last;
  const auto events = host::translate_sdl_event(host::from_sdl2_event(raw), window, pens, last);
  ASSERT_EQ(events.size(), 1u);
  const auto& sample = std::get<app::InputEvent::Pointer>(events[0].value).sample;
  EXPECT_EQ(sample.pos.x, 321.0f);
  EXPECT_EQ(sample.pos.y, 123.0f);
  SDL_DestroyWindow(window);
}

TEST_F(Desktop, CachedSystemCursorsBecomeCurrent) {
  SDL_Window* window = host::create_main_window();
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    host::CursorCache cache;
    host::apply_cursor_icon(cache, 19);
    ASSERT_EQ(cache.cursors.count(host::CURSOR_EW_RESIZE), 1u);
    EXPECT_EQ(SDL_GetCursor(), cache.cursors.at(host::CURSOR_EW_RESIZE));
    host::apply_cursor_icon(cache, 4);
    EXPECT_EQ(SDL_GetCursor(), cache.cursors.at(host::CURSOR_POINTER));
    host::apply_cursor_icon(cache, 31);
    EXPECT_EQ(SDL_GetCursor(), cache.cursors.at(host::CURSOR_EW_RESIZE));
    EXPECT_EQ(cache.cursors.size(), 2u);
    host::apply_cursor_icon(cache, 0);  // the arrow is a system cursor of its own
    EXPECT_EQ(SDL_GetCursor(), cache.cursors.at(host::CURSOR_DEFAULT));
  }
  SDL_DestroyWindow(window);
}

}  // namespace
