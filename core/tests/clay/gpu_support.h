// The shared headless device (REQUIRE_GPU) and small helpers to record and submit work on it.
#pragma once

#include "core/tests/gpu_testing.h"
#include "platform/webgpu/headless.h"

namespace app::clay_testing {

inline gpu::CommandEncoder new_encoder(const gpu::HeadlessGpu& g) {
  return gpu::CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(g.device.get(), nullptr));
}

inline void submit(const gpu::HeadlessGpu& g, const gpu::CommandEncoder& encoder) {
  const gpu::CommandBuffer commands = gpu::CommandBuffer::adopt(wgpuCommandEncoderFinish(encoder.get(), nullptr));
  const WGPUCommandBuffer raw = commands.get();
  wgpuQueueSubmit(g.queue.get(), 1, &raw);
}

}  // namespace app::clay_testing
