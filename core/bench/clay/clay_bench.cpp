// Per-frame costs of drawing the clay: the vertex upload, recording and submitting the view
// passes, and a whole view frame on the device (lavapipe when there is no GPU).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "core/src/camera.h"
#include "core/src/clay.h"
#include "core/src/sculpt/sculpt_state.h"
#include "core/src/sculpt/sphere.h"
#include "core/src/view_target.h"
#include "platform/webgpu/headless.h"

namespace {

const gpu::HeadlessGpu& bench_gpu() {
  static const std::optional<gpu::HeadlessGpu> gpu = [] {
    std::string error;
    auto g = gpu::HeadlessGpu::create(error);
    if (!g) {
      std::fprintf(stderr, "no GPU adapter: %s\n", error.c_str());
      std::exit(1);
    }
    return g;
  }();
  return *gpu;
}

sculpt::SculptState& bench_state() {
  static sculpt::SculptState state(sculpt::build_sphere_mesh());
  return state;
}

void submit(const gpu::HeadlessGpu& g, const gpu::CommandEncoder& encoder) {
  const gpu::CommandBuffer commands = gpu::CommandBuffer::adopt(wgpuCommandEncoderFinish(encoder.get(), nullptr));
  const WGPUCommandBuffer raw = commands.get();
  wgpuQueueSubmit(g.queue.get(), 1, &raw);
}

// Hands the queued writes to the device and waits, outside the measured time.
void flush(const gpu::HeadlessGpu& g) {
  wgpuQueueSubmit(g.queue.get(), 0, nullptr);
  gpu::wait_for_queue(g.instance, g.queue);
}

void upload(benchmark::State& bench, bool all) {
  const gpu::HeadlessGpu& g = bench_gpu();
  sculpt::SculptState& state = bench_state();
  const app::ClayBuffers buffers(g.device, state.mesh);
  for (auto _ : bench) {
    if (all) {
      std::fill(state.dirty_chunks.begin(), state.dirty_chunks.end(), 1);
    } else {
      state.dirty_chunks[17] = 1;
    }
    app::upload_dirty_chunks(g.queue, state, buffers);
    bench.PauseTiming();
    flush(g);
    bench.ResumeTiming();
  }
  const std::size_t bytes = all ? state.mesh.vertex_count() * sizeof(sculpt::GpuVertex)
                                : sculpt::CHUNK_VERTICES * sizeof(sculpt::GpuVertex);
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * bytes));
}

void BM_UploadDirtyChunksAll(benchmark::State& bench) { upload(bench, true); }
void BM_UploadDirtyChunksOne(benchmark::State& bench) { upload(bench, false); }
BENCHMARK(BM_UploadDirtyChunksAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UploadDirtyChunksOne)->Unit(benchmark::kMicrosecond);

struct ViewScene {
  app::ClayPipeline pipeline;
  app::ClayBuffers buffers;
  app::ViewTarget target0;
  app::ViewTarget target1;
  app::Camera camera;

  ViewScene(const gpu::HeadlessGpu& g, std::uint32_t width0, std::uint32_t height0, std::uint32_t width1,
            std::uint32_t height1)
      : pipeline(g.device),
        buffers(g.device, bench_state().mesh),
        target0(g.device, width0, height0),
        target1(g.device, width1, height1) {}

  void record_and_submit(const gpu::HeadlessGpu& g) const {
    const gpu::CommandEncoder encoder =
        gpu::CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(g.device.get(), nullptr));
    app::write_clay_uniforms(g.queue, pipeline, camera, target0);
    app::encode_view_passes(encoder, target0, target1, pipeline, buffers);
    submit(g, encoder);
  }
};

// CPU side only: uniforms, both passes, finishing and submitting; the device work is waited
// for outside the measured time.
void BM_EncodeViewPassesAndSubmit(benchmark::State& bench) {
  const gpu::HeadlessGpu& g = bench_gpu();
  const ViewScene scene(g, 720, 900, 720, 900);
  scene.record_and_submit(g);
  flush(g);
  for (auto _ : bench) {
    scene.record_and_submit(g);
    bench.PauseTiming();
    flush(g);
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_EncodeViewPassesAndSubmit)->Unit(benchmark::kMicrosecond);

// Both view passes until the device has finished them: the sphere into view 0's target and the
// clear of view 1's, at sizes (width 0, height 0, width 1, height 1).
void BM_ViewFrameOnDevice(benchmark::State& bench) {
  const gpu::HeadlessGpu& g = bench_gpu();
  const auto arg = [&](int i) { return static_cast<std::uint32_t>(bench.range(i)); };
  const ViewScene scene(g, arg(0), arg(1), arg(2), arg(3));
  scene.record_and_submit(g);
  flush(g);
  for (auto _ : bench) {
    scene.record_and_submit(g);
    gpu::wait_for_queue(g.instance, g.queue);
  }
}
// The sculpt view filling a 1440 × 900 window, and the two views side by side in it.
BENCHMARK(BM_ViewFrameOnDevice)
    ->Args({1440, 900, 1, 1})
    ->Args({720, 900, 720, 900})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
