// The headless device comes up on a real adapter with the program's limits.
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
