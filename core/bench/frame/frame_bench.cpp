// The GUI's share of a frame at 1440 x 900: one run of the real panels and views without input,
// a whole frame without input, and frames whose input is cut into pieces by 20 button or
// modifier changes or by 20 key presses. CPU time is the figure to read; the device's work is
// waited for outside the measured time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/src/app_state.h"
#include "core/src/ui_frame.h"
#include "platform/webgpu/headless.h"

namespace {

constexpr std::uint32_t W = 1440, H = 900;
constexpr double FRAME_S = 1.0 / 60.0;

const gpu::HeadlessGpu& bench_gpu() {
  std::string error;
  const gpu::HeadlessGpu* gpu = gpu::shared_headless_gpu(error);
  if (gpu == nullptr) {
    std::fprintf(stderr, "no GPU adapter: %s\n", error.c_str());
    std::exit(1);
  }
  return *gpu;
}

// A state whose fonts are built and views laid out, and the surface its frames draw into.
struct Scene {
  std::unique_ptr<app::AppState> state;
  gpu::TestTexture surface;
  double time = 0.0;

  Scene()
      : state(std::make_unique<app::AppState>(bench_gpu().device, bench_gpu().queue, WGPUTextureFormat_RGBA8Unorm,
                                              app::Language::English)),
        surface(gpu::create_test_texture(bench_gpu().device, W, H)) {
    for (int i = 0; i < 3; ++i) frame();
    settle();
  }

  void frame() {
    time += FRAME_S;
    state->render_frame(time, surface.view, W, H, 1.0f);
  }
  // The device catches up.
  void settle() { gpu::wait_for_queue(bench_gpu().instance, bench_gpu().queue); }
  void sample(glm::vec2 pos, app::PointerPhase phase, std::uint8_t button) {
    app::PointerSample s;
    s.pos = pos;
    s.phase = phase;
    s.button = button;
    state->push_input_event(app::InputEvent{app::InputEvent::Pointer{s}});
  }
};

void push_alt_changes(Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    app::KeyModifiers m;
    m.alt = i % 2 == 0;
    scene.state->push_input_event(app::InputEvent{app::InputEvent::Modifiers{m}});
  }
}

// The GUI runs of one frame without drawing: one run without input, or 21 when 20 changes of
// Alt cut the input.
void gui_runs(benchmark::State& bench, int cuts) {
  Scene scene;
  for (auto _ : bench) {
    if (cuts > 0) {
      bench.PauseTiming();
      push_alt_changes(scene, cuts);
      bench.ResumeTiming();
    }
    gui::RawInput input;
    input.screen_rect = {{0.0f, 0.0f}, {static_cast<float>(W), static_cast<float>(H)}};
    scene.time += FRAME_S;
    input.time = scene.time;
    input.native_pixels_per_point = 1.0f;
    app::AppState& s = *scene.state;
    gui::FullOutput out = s.run_gui(std::move(input), [&s](gui::Context& ctx) { app::ui_frame(s, ctx); });
    benchmark::DoNotOptimize(out);
  }
}
void BM_GuiRunWithoutInput(benchmark::State& bench) { gui_runs(bench, 0); }
void BM_GuiRunsOfTwentyAltChanges(benchmark::State& bench) { gui_runs(bench, 20); }
BENCHMARK(BM_GuiRunWithoutInput)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiRunsOfTwentyAltChanges)->Unit(benchmark::kMicrosecond);

// One frame after `push` queued its input, and the device's work outside the measured time,
// which takes far longer than the frame itself, hence the fixed count.
template <typename Push>
void frame_after(benchmark::State& bench, Push push) {
  Scene scene;
  for (auto _ : bench) {
    bench.PauseTiming();
    push(scene);
    bench.ResumeTiming();
    scene.frame();
    bench.PauseTiming();
    scene.settle();
    bench.ResumeTiming();
  }
}

void BM_FrameWithoutInput(benchmark::State& bench) {
  frame_after(bench, [](Scene&) {});
}
BENCHMARK(BM_FrameWithoutInput)->Unit(benchmark::kMicrosecond)->Iterations(40);

// Ten middle clicks over the tools panel, where they change nothing.
void BM_FrameWithTenMiddleClicks(benchmark::State& bench) {
  frame_after(bench, [](Scene& scene) {
    const glm::vec2 on_panel{150.0f, 470.0f};
    scene.sample(on_panel, app::PointerPhase::Move, app::NO_BUTTON);
    for (int i = 0; i < 10; ++i) {
      scene.sample(on_panel, app::PointerPhase::Down, 2);
      scene.sample(on_panel, app::PointerPhase::Up, 2);
    }
  });
}
BENCHMARK(BM_FrameWithTenMiddleClicks)->Unit(benchmark::kMicrosecond)->Iterations(40);

// Alt down and up ten times.
void BM_FrameWithTwentyAltChanges(benchmark::State& bench) {
  frame_after(bench, [](Scene& scene) { push_alt_changes(scene, 20); });
}
BENCHMARK(BM_FrameWithTwentyAltChanges)->Unit(benchmark::kMicrosecond)->Iterations(40);

// Twenty presses of a key that nothing answers (F5), each let go before the next, each press
// starting a run of its own.
void BM_FrameWithTwentyKeyPresses(benchmark::State& bench) {
  frame_after(bench, [](Scene& scene) {
    for (int i = 0; i < 20; ++i) {
      for (const bool pressed : {true, false}) {
        scene.state->push_input_event(
            app::InputEvent{app::InputEvent::Key{static_cast<std::uint8_t>(gui::Key::F5), pressed, false}});
      }
    }
  });
}
BENCHMARK(BM_FrameWithTwentyKeyPresses)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
