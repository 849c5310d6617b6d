// WGSL modules made through the one helper: a good one comes back without a GPU error, a broken
// one ends the process with its label and the library's own message.
#include "platform/webgpu/headless.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(WgslModule, ACompilingModuleComesBackWithoutAnError) {
  std::string error;
  const gpu::HeadlessGpu* gpu = gpu::shared_headless_gpu(error);
  ASSERT_NE(gpu, nullptr) << "no real GPU adapter: " << error;
  const uint64_t errors_before = gpu::error_count();
  const gpu::ShaderModule module =
      gpu::create_wgsl_module(gpu->device, "good.wgsl", "@compute @workgroup_size(1) fn main() {}");
  EXPECT_TRUE(module);
  EXPECT_EQ(gpu::error_count(), errors_before);
}

TEST(WgslModule, LeavesNoErrorScopeBehind) {
  std::string error;
  const gpu::HeadlessGpu* gpu = gpu::shared_headless_gpu(error);
  ASSERT_NE(gpu, nullptr) << "no real GPU adapter: " << error;
  gpu::create_wgsl_module(gpu->device, "good.wgsl", "@compute @workgroup_size(1) fn main() {}");
  // Map-read goes with copy-destination only: a validation error, which must reach the device.
  const uint64_t errors_before = gpu::error_count();
  WGPUBufferDescriptor desc{};
  desc.label = gpu::sv("invalid on purpose");
  desc.usage = WGPUBufferUsage_MapRead | WGPUBufferUsage_Uniform;
  desc.size = 16;
  const gpu::Buffer buffer = gpu::Buffer::adopt(wgpuDeviceCreateBuffer(gpu->device.get(), &desc));
  gpu::wait_for_queue(gpu->instance, gpu->queue);
  EXPECT_EQ(gpu::error_count(), errors_before + 1) << "the error went into a scope nobody pops";
}

struct BrokenModule {
  const char* label;
  const char* code;
  const char* library_says;  // a piece of the compiler's message
};

void PrintTo(const BrokenModule& row, std::ostream* out) { *out << row.label; }

class BrokenWgslModule : public testing::TestWithParam<BrokenModule> {};

TEST_P(BrokenWgslModule, EndsTheProcessWithItsLabelAndTheLibrarysMessage) {
  // The child starts afresh instead of forking a process that runs the device's threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BrokenModule& row = GetParam();
  std::string error;
  const gpu::HeadlessGpu* gpu = gpu::shared_headless_gpu(error);
  ASSERT_NE(gpu, nullptr) << "no real GPU adapter: " << error;
  const std::string expected =
      std::string("shader module \"") + row.label + "\" does not compile: .*" + row.library_says;
  EXPECT_DEATH(gpu::create_wgsl_module(gpu->device, row.label, row.code), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWgslModule,
    testing::Values(BrokenModule{"syntax.wgsl", "fn main( {}", "expected"},
                    BrokenModule{"types.wgsl", "fn f() -> f32 { return 1u; }", "return statement type"},
                    BrokenModule{"unknown.wgsl", "fn f() { let x = nowhere; }", "unresolved value"}),
    [](const testing::TestParamInfo<BrokenModule>& info) {
      const std::string label = info.param.label;
      return label.substr(0, label.find('.'));
    });

}  // namespace
