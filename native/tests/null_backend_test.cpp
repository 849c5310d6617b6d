// Run with the Vulkan loader pointed at a driver file that does not exist.
#include "native/src/gpu_setup.h"
#include "platform/webgpu/headless.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Bringing up a GPU on a window with no usable driver returns no context. The error starts with
// "no suitable GPU: " and carries some detail after it.
TEST(NullBackend, WindowBringUpReportsNoSuitableGpu) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("maquettery", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 200, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    std::string error;
    std::optional<host::GpuContext> gpu = host::bring_up_gpu(window, error);
    EXPECT_FALSE(gpu.has_value());
    // rfind from position 0 matches only at the start, so this checks a prefix.
    EXPECT_EQ(error.rfind("no suitable GPU: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("no suitable GPU: ").size()) << error;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}

// The windowless device fails in the same setting and leaves a non-empty error.
TEST(NullBackend, HeadlessDeviceIsRefusedToo) {
  std::string error;
  EXPECT_FALSE(gpu::HeadlessGpu::create(error).has_value());
  EXPECT_FALSE(error.empty());
}

}  // namespace
