// The core tests' one headless device (lavapipe start-up is slow, so a test process brings it up
// once): a macro that binds it in a test body and a fixture that holds it. Both fail without an
// adapter, since these tests are meant for a real device; the fixture also fails a test during
// which the device reported an error.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/webgpu/headless.h"

namespace app::gpu_testing {

class GpuTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    gpu_ = gpu::shared_headless_gpu(error);
    ASSERT_NE(gpu_, nullptr) << "no GPU adapter: " << error;
    errors_before_ = gpu::error_count();
  }
  void TearDown() override {
    if (gpu_ != nullptr) {
      EXPECT_EQ(gpu::error_count(), errors_before_) << "GPU errors during the test";
    }
  }

  const gpu::HeadlessGpu* gpu_ = nullptr;
  std::uint64_t errors_before_ = 0;
};

}  // namespace app::gpu_testing

// Binds `name` to the shared device, or fails the test.
#define REQUIRE_GPU(name)                                                      \
  std::string name##_error;                                                    \
  const gpu::HeadlessGpu* name##_ptr = gpu::shared_headless_gpu(name##_error); \
  ASSERT_NE(name##_ptr, nullptr) << "no GPU adapter: " << name##_error;        \
  const gpu::HeadlessGpu& name = *name##_ptr
