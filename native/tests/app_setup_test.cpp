// Set-up of the application state on the real headless device: a GPU error while it creates its
// objects ends the process like a broken invariant; one after set-up is only logged and counted.
#include "core/src/app_state.h"
#include "native/src/startup.h"
#include "platform/webgpu/headless.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const gpu::HeadlessGpu& device_or_skip() {
  std::string error;
  const gpu::HeadlessGpu* gpu = gpu::shared_headless_gpu(error);
  if (gpu == nullptr) {
    ADD_FAILURE() << "no GPU device: " << error;
    std::abort();
  }
  return *gpu;
}

// A depth format cannot be the GUI renderer's colour target: its pipeline is refused.
TEST(AppSetupDeathTest, AGpuErrorWhileBuildingEndsTheProcessWithItsText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        host::install_logger();  // error records on standard error, where the check looks
        const gpu::HeadlessGpu& gpu = device_or_skip();
        app::AppState state(gpu.device, gpu.queue, WGPUTextureFormat_Depth32Float, app::Language::English);
      },
      "\\[error\\] GPU validation error: .*[Pp]ipeline");
}

TEST(AppSetup, AGpuErrorAfterSetUpIsCountedAndTheProgramGoesOn) {
  const gpu::HeadlessGpu& gpu = device_or_skip();
  const uint64_t before = gpu::error_count();
  app::AppState state(gpu.device, gpu.queue, WGPUTextureFormat_BGRA8Unorm, app::Language::English);
  EXPECT_EQ(gpu::error_count(), before) << "a valid set-up reports no GPU error";

  // Mapping for reading and use as a uniform buffer exclude each other.
  WGPUBufferDescriptor desc{};
  desc.label = gpu::sv("invalid on purpose");
  desc.usage = WGPUBufferUsage_MapRead | WGPUBufferUsage_Uniform;
  desc.size = 256;
  const gpu::Buffer buffer = gpu::Buffer::adopt(wgpuDeviceCreateBuffer(state.device.get(), &desc));
  gpu::wait_for_queue(gpu.instance, gpu.queue);
  EXPECT_EQ(gpu::error_count(), before + 1);
}

}  // namespace
