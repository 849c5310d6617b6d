// A fixture on the shared headless device that makes application states, and offscreen
// "surfaces".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/app_state.h"
#include "core/tests/gpu_testing.h"
#include "platform/webgpu/headless.h"

namespace app::app_testing {

// Tests that run on the shared headless device; gpu_ comes from the base fixture.
class DeviceTest : public gpu_testing::GpuTest {
 protected:
  const gpu::HeadlessGpu& gpu() const { return *gpu_; }

  // Builds a full AppState on the shared device and queue, in English and RGBA8Unorm unless a test
  // asks for something else.
  std::unique_ptr<AppState> make_state(Language language = Language::English,
                                       WGPUTextureFormat format = WGPUTextureFormat_RGBA8Unorm) const {
    return std::make_unique<AppState>(gpu_->device, gpu_->queue, format, language);
  }
};

// A texture standing in for the window's surface texture, readable afterwards.
struct OffscreenSurface {
  gpu::Texture texture;
  gpu::TextureView view;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  OffscreenSurface(const gpu::Device& device, std::uint32_t w, std::uint32_t h,
                   WGPUTextureFormat format = WGPUTextureFormat_RGBA8Unorm)
      : width(w), height(h) {
    // RenderAttachment lets a frame draw into the texture and CopySrc lets read_back copy it out;
    // the texture and view are moved into the members.
    gpu::TestTexture t = gpu::create_test_texture(
        device, w, h, WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc, format, "test surface");
    texture = std::move(t.texture);
    view = std::move(t.view);
  }
};

using Rgba = std::array<std::uint8_t, 4>;

struct Image {
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  Rgba at(std::uint32_t x, std::uint32_t y) const {
    // The pixels are rows of width texels at four bytes each, so in a 4-wide image (1, 2) starts
    // at (2 * 4 + 1) * 4 = 36. vector::at throws for a point outside the data.
    const std::size_t i = (std::size_t{y} * width + x) * 4;
    return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2), pixels.at(i + 3)};
  }
};

inline Image read_back(const gpu::HeadlessGpu& g, const OffscreenSurface& s) {
  // Pairs the bytes read back with the surface width so that Image::at can index them.
  return Image{gpu::read_texture(g, s.texture.get(), s.width, s.height), s.width};
}

}  // namespace app::app_testing
