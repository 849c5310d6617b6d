// The program's run: start-up, the event loop and its frames, and the end of a failed start.
#include "native/src/run.h"

#include "core/src/app_state.h"
#include "native/src/cursor.h"
#include "native/src/gpu_setup.h"
#include "native/src/held_buttons.h"
#include "native/src/pacing.h"
#include "native/src/sdl_events.h"
#include "native/src/startup.h"
#include "native/src/translate.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace host {

namespace {

// Each owner gives back what it made when run returns, in reverse order of creation.
struct SdlCore {
  bool up = false;
  ~SdlCore() {
    if (up) SDL_Quit();
  }
};
struct SdlSubsystem {
  uint32_t flags = 0;
  ~SdlSubsystem() {
    if (flags != 0) SDL_QuitSubSystem(flags);
  }
};
struct MainWindow {
  SDL_Window* window = nullptr;
  ~MainWindow() {
    if (window != nullptr) SDL_DestroyWindow(window);
  }
};

struct LoopState {
  PenStates pens;
  HeldButtons buttons;
  CursorCache cursors;
  app::KeyModifiers last_modifiers;
  std::optional<Clock::time_point> frame_deadline;
  Clock::time_point loop_start;
};

class EventLoop {
 public:
  EventLoop(SDL_Window* window, SurfaceState& surface, app::AppState& state, LoopState& loop, const RunHooks& hooks)
      : window_(window), surface_(surface), state_(state), loop_(loop), hooks_(hooks) {}

  void run() {
    for (;;) {
      SDL_Event event;
      const std::optional<int32_t> timeout =
          wait_timeout_ms(loop_.frame_deadline, Clock::now(), state_.redraw_requested);
      bool have = timeout ? SDL_WaitEventTimeout(&event, *timeout) == 1 : SDL_PollEvent(&event) == 1;
      while (have) {
        const bool go_on = handle(from_sdl2_event(event));
        release_sdl2_event(event);
        if (!go_on) return;  // quit: what is still queued is dropped
        have = SDL_PollEvent(&event) == 1;
      }
      frame_step();
    }
  }

 private:
  // False on quit.
  bool handle(const SdlEvent& event) {
    switch (event.type) {
      case SdlEventType::Quit: return false;
      case SdlEventType::WindowPixelSizeChanged: {
        // The event's own numbers are window units in SDL2; the surface wants pixels.
        int width = 0, height = 0;
        SDL_GetWindowSizeInPixels(window_, &width, &height);
        surface_.resize(static_cast<uint32_t>(std::max(width, 0)), static_cast<uint32_t>(std::max(height, 0)));
        state_.push_input_event(app::InputEvent{app::InputEvent::Focus{true}});
        return true;
      }
      default: {
        // The pointer's real buttons, asked of the X server: SDL2's own state keeps a
        // button released over another window as held.
        HeldButtons::Passed passed =
            loop_.buttons.pass(event, [] { return SDL_GetGlobalMouseState(nullptr, nullptr); });
        if (passed.released != 0 && !passed.events.empty()) {
          const SdlMouseButtonEvent& at = passed.events.front().button;
          if (tell_sdl2_released(window_, passed.released, at.x, at.y)) {
            loop_.buttons.expect_release_echo(passed.released);
          }
        }
        for (const SdlEvent& e : passed.events) {
          for (app::InputEvent& input : translate_sdl_event(e, window_, loop_.pens, loop_.last_modifiers)) {
            state_.push_input_event(std::move(input));
          }
        }
        return true;
      }
    }
  }

  void frame_step() {
    if (!frame_due(loop_.frame_deadline, Clock::now(), state_.redraw_requested)) return;

    WGPUSurfaceTexture acquired{};
    wgpuSurfaceGetCurrentTexture(surface_.surface.get(), &acquired);
    gpu::Texture texture = gpu::Texture::adopt(acquired.texture);
    AcquireAction action = acquire_action(acquired.status);
    if (action == AcquireAction::Draw && !texture) action = AcquireAction::Retry;
    switch (action) {
      case AcquireAction::Reconfigure: surface_.reconfigure(); return;
      case AcquireAction::Retry: loop_.frame_deadline = retry_deadline(Clock::now()); return;
      case AcquireAction::Draw: break;
    }

    gpu::TextureView view = gpu::TextureView::adopt(wgpuTextureCreateView(texture.get(), nullptr));
    const float pixels_per_point = window_display_scale(window_);
    const double time = seconds_since(loop_.loop_start, Clock::now());
    const SurfaceConfiguration& config = surface_.configuration;
    const app::FrameOutput output = state_.render_frame(time, view, config.width, config.height, pixels_per_point);
    wgpuSurfacePresent(surface_.surface.get());
    loop_.frame_deadline = next_deadline(Clock::now(), output.redraw_after);
    apply_cursor_icon(loop_.cursors, static_cast<uint8_t>(output.cursor_icon));
    view.reset();

    if (frames_++ == 0) {
      spdlog::info("first frame presented: {} x {} pixels at {} pixels per point", config.width, config.height,
                   pixels_per_point);
    }
    if (hooks_.after_frame) hooks_.after_frame(PresentedFrame{state_, window_, config, output});
  }

  SDL_Window* window_;
  SurfaceState& surface_;
  app::AppState& state_;
  LoopState& loop_;
  const RunHooks& hooks_;
  uint64_t frames_ = 0;
};

}  // namespace

std::optional<std::string> run(std::span<const char* const> args, const RunHooks& hooks) {
  // A pen is to reach us as pen events only. An environment variable of the same name wins.
  SDL_SetHint("SDL_PEN_MOUSE_EVENTS", "0");
  SDL_SetHint("SDL_PEN_TOUCH_EVENTS", "0");
  // The click that gives the window the focus acts like any other (SDL2 on X11 would drop a
  // press that comes right after the focus); the environment wins here too.
  SDL_SetHint("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1");

  SdlCore core;
  if (SDL_Init(0) != 0) return std::string(SDL_GetError());
  core.up = true;

  const VideoDriverChoice drivers = choose_video_drivers();
  if (drivers.error) return *drivers.error;
  if (drivers.hint) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.hint->c_str());
  SdlSubsystem video;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string(SDL_GetError());
  video.flags = SDL_INIT_VIDEO;
  // SDL2 starts text input with the video subsystem; we never want it.
  SDL_StopTextInput();

  MainWindow window;
  window.window = create_main_window();
  if (window.window == nullptr) return "SDL error: " + std::string(SDL_GetError());

  std::string error;
  std::optional<GpuContext> gpu = bring_up_gpu(window.window, error);
  if (!gpu) return error;

  std::optional<app::AppState> state;
  state.emplace(gpu->device, gpu->queue, gpu->surface_format, language_from_locale());
  state->pointer_overlay = debug_flag_from_args(args);
  state->redraw_requested = true;

  SdlSubsystem events;
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return std::string(SDL_GetError());
  events.flags = SDL_INIT_EVENTS;

  LoopState loop;
  loop.loop_start = Clock::now();
  EventLoop(window.window, gpu->surface_state, *state, loop, hooks).run();
  return std::nullopt;
}

int finish(const std::optional<std::string>& error, void (*show)(const std::string&)) {
  if (!error) return 0;
  log_startup_failure(*error);
  show(*error);
  return 1;
}

}  // namespace host
