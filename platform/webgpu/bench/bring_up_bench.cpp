// Time from nothing to a usable device: instance, adapter request and device request.
#include "platform/webgpu/headless.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

namespace {

void BM_InstanceAdapterDevice(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  for (auto _ : state) {
    std::string error;
    auto gpu = gpu::HeadlessGpu::create(error);
    if (!gpu) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(gpu->device.get());
  }
}
BENCHMARK(BM_InstanceAdapterDevice)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
