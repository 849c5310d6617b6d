// One headless device per test executable (lavapipe start-up is slow) and small helpers.
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/webgpu/headless.h"

namespace app::clay_testing {

inline const gpu::HeadlessGpu* shared_gpu(std::string& error) { return gpu::shared_headless_gpu(error); }

inline gpu::CommandEncoder new_encoder(const gpu::HeadlessGpu& g) {
  return gpu::CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(g.device.get(), nullptr));
}

inline void submit(const gpu::HeadlessGpu& g, const gpu::CommandEncoder& encoder) {
  const gpu::CommandBuffer commands = gpu::CommandBuffer::adopt(wgpuCommandEncoderFinish(encoder.get(), nullptr));
  const WGPUCommandBuffer raw = commands.get();
  wgpuQueueSubmit(g.queue.get(), 1, &raw);
}

}  // namespace app::clay_testing

// A missing adapter fails the test: these tests are meant to run on a real device.
#define REQUIRE_GPU(name)                                                                     \
  std::string name##_error;                                                                   \
  const gpu::HeadlessGpu* name##_ptr = ::app::clay_testing::shared_gpu(name##_error);              \
  ASSERT_NE(name##_ptr, nullptr) << "no GPU adapter: " << name##_error;                       \
  const gpu::HeadlessGpu& name = *name##_ptr
