// One headless device per test executable (lavapipe start-up is slow), a fixture that fails
// without an adapter and checks that no GPU error was reported, and offscreen "surfaces".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/app_state.h"
#include "platform/webgpu/headless.h"

namespace app::app_testing {

inline const gpu::HeadlessGpu* shared_gpu(std::string& error) { return gpu::shared_headless_gpu(error); }

class DeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    gpu_ = shared_gpu(error);
    // These tests are meant for a real device: a missing adapter is a failure, not a skip.
    ASSERT_NE(gpu_, nullptr) << "no GPU adapter: " << error;
    errors_before_ = gpu::error_count();
  }
  void TearDown() override {
    if (gpu_ != nullptr) {
      EXPECT_EQ(gpu::error_count(), errors_before_) << "GPU errors during the test";
    }
  }

  const gpu::HeadlessGpu& gpu() const { return *gpu_; }

  std::unique_ptr<AppState> make_state(Language language = Language::English,
                                       WGPUTextureFormat format = WGPUTextureFormat_RGBA8Unorm) const {
    return std::make_unique<AppState>(gpu_->device, gpu_->queue, format, language);
  }

 private:
  const gpu::HeadlessGpu* gpu_ = nullptr;
  std::uint64_t errors_before_ = 0;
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
    const std::size_t i = (std::size_t{y} * width + x) * 4;
    return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2), pixels.at(i + 3)};
  }
};

inline Image read_back(const gpu::HeadlessGpu& g, const OffscreenSurface& s) {
  return Image{gpu::read_texture(g, s.texture.get(), s.width, s.height), s.width};
}

}  // namespace app::app_testing
