// A GPU device without a window, for tests and benchmarks, brought up exactly like the
// program's own device (only without a surface), with read-back of textures and buffers.
#pragma once

#include "platform/webgpu/gpu.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gpu {

struct HeadlessGpu {
  Instance instance;
  Adapter adapter;
  Device device;
  Queue queue;

  // High-performance adapter, no forced fallback, no surface; a Null-backend adapter counts
  // as none. On failure: nothing, and `error` says why.
  static std::optional<HeadlessGpu> create(std::string& error);
};

// One headless device for the whole process (bringing lavapipe up is slow), made on first
// use; nothing when there is none, with `error` saying why (the same text on every call).
const HeadlessGpu* shared_headless_gpu(std::string& error);

// A single-sample 2D texture of one mip level and its default view: a target that tests
// render into and read back.
using TestTexture = Texture2D;
TestTexture create_test_texture(const Device& device, uint32_t width, uint32_t height,
                                WGPUTextureUsage usage = WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc,
                                WGPUTextureFormat format = WGPUTextureFormat_RGBA8Unorm,
                                const char* label = "test target");

// The texels of mip level 0 of a 2D texture (which needs CopySrc usage), rows tightly packed
// top to bottom. Waits for all work submitted before.
std::vector<uint8_t> read_texture(const HeadlessGpu& gpu, WGPUTexture texture, uint32_t width, uint32_t height,
                                  uint32_t bytes_per_pixel = 4);

// `size` bytes of a buffer (which needs CopySrc usage) from `offset`; both multiples of 4.
// Waits for all work submitted before.
std::vector<uint8_t> read_buffer(const HeadlessGpu& gpu, WGPUBuffer buffer, uint64_t offset, uint64_t size);

}  // namespace gpu
