// The program: start-up, the event loop with the frame step, and the report of a failed start.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

struct SDL_Window;

namespace app {
struct AppState;
struct FrameOutput;
}  // namespace app

namespace host {

struct SurfaceConfiguration;

// What a test sees after each presented frame.
struct PresentedFrame {
  app::AppState& state;
  SDL_Window* window;
  const SurfaceConfiguration& surface;
  const app::FrameOutput& output;
};

// Seams for tests that run the program in-process; the program itself passes none.
struct RunHooks {
  // After every presented frame; a test pushes its SDL events (a quit, say) from here.
  std::function<void(const PresentedFrame&)> after_frame;
};

// Brings everything up, runs the event loop until SDL reports a quit and releases everything
// again. Nothing on a normal end; the first failing step's message otherwise, returned after
// everything made so far (SDL included) has been released.
std::optional<std::string> run(std::span<const char* const> args, const RunHooks& hooks = {});

// The exit status for run's result: 0, or 1 after the failure has been logged and shown.
int finish(const std::optional<std::string>& error, void (*show)(const std::string&));

}  // namespace host
