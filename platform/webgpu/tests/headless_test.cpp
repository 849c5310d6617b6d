// The headless device: a real adapter with the program's limits, and the one the tests run on.
#include "platform/webgpu/headless.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessGpu, ComesUpOnARealAdapterWithTheProgramsLimits) {
  std::string error;
  auto gpu = gpu::HeadlessGpu::create(error);
  ASSERT_TRUE(gpu.has_value()) << "no real GPU adapter: " << error;
  ASSERT_TRUE(gpu->device);
  ASSERT_TRUE(gpu->queue);
  EXPECT_NE(gpu::describe(gpu->adapter).backend, WGPUBackendType_Null);

  const WGPULimits adapter = gpu::adapter_limits(gpu->adapter);
  const WGPULimits device = gpu::device_limits(gpu->device);
  EXPECT_EQ(device.maxTextureDimension1D, adapter.maxTextureDimension1D);
  EXPECT_EQ(device.maxTextureDimension2D, adapter.maxTextureDimension2D);
  EXPECT_EQ(device.maxTextureDimension3D, adapter.maxTextureDimension3D);
  // Everything else stays at the WebGPU defaults, even where the adapter offers more.
  EXPECT_EQ(device.maxBindGroups, 4u);
  EXPECT_EQ(device.maxUniformBufferBindingSize, 65536u);
  EXPECT_EQ(device.maxStorageBufferBindingSize, 134217728u);
  EXPECT_EQ(device.maxVertexBuffers, 8u);
  EXPECT_EQ(device.maxBufferSize, 268435456u);
}

}  // namespace

// The tests' GPU is lavapipe whatever else the machine has: CTest hands every test the loader's
// driver list, so a machine with a real GPU (or other drivers listed first) draws the same.
TEST(HeadlessGpu, TheTestsDeviceIsLavapipe) {
  std::string error;
  const gpu::HeadlessGpu* gpu = gpu::shared_headless_gpu(error);
  ASSERT_NE(gpu, nullptr) << "no GPU adapter: " << error;
  const gpu::AdapterDescription adapter = gpu::describe(gpu->adapter);
  EXPECT_EQ(adapter.backend, WGPUBackendType_Vulkan);
  EXPECT_EQ(adapter.type, WGPUAdapterType_CPU);
  EXPECT_NE((adapter.device + " " + adapter.description).find("llvmpipe"), std::string::npos)
      << adapter.vendor << " / " << adapter.device << " / " << adapter.description;
}
