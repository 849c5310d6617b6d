// Shared handles keep their object alive exactly as long as some owner holds them; buffers with
// initial contents, read-back and the error count behave as their users rely on.
#include "platform/webgpu/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Gives each test its own device rather than the shared one; a test without a device cannot run,
// so after recording the failure the process stops.
gpu::HeadlessGpu make_gpu() {
  std::string error;
  auto gpu = gpu::HeadlessGpu::create(error);
  if (!gpu) {
    ADD_FAILURE() << "no real GPU adapter: " << error;
    std::abort();
  }
  return std::move(*gpu);
}

// MapRead with CopyDst is the combination that allows mapping for reading; the tests only map it,
// so its contents do not matter.
gpu::Buffer make_mappable(const gpu::HeadlessGpu& gpu) {
  WGPUBufferDescriptor desc{};
  desc.label = gpu::sv("mappable");
  desc.usage = WGPUBufferUsage_MapRead | WGPUBufferUsage_CopyDst;
  desc.size = 16;
  return gpu::Buffer::adopt(wgpuDeviceCreateBuffer(gpu.device.get(), &desc));
}

// Starts mapping the buffer; the outcome is written to *status when it is delivered.
WGPUFuture start_map(WGPUBuffer buffer, WGPUMapAsyncStatus* status) {
  WGPUBufferMapCallbackInfo callback{};
  // AllowProcessEvents lets the callback be delivered either by a wait on the future or by
  // wgpuInstanceProcessEvents, and the tests use both.
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = [](WGPUMapAsyncStatus s, WGPUStringView, void* userdata, void*) {
    *static_cast<WGPUMapAsyncStatus*>(userdata) = s;
  };
  callback.userdata1 = status;
  return wgpuBufferMapAsync(buffer, WGPUMapMode_Read, 0, 16, callback);
}

TEST(Handles, ACopyKeepsTheObjectAliveAfterTheOriginalIsDropped) {
  auto gpu = make_gpu();
  gpu::Buffer original = make_mappable(gpu);
  // Two references now; the move below hands one over unchanged, and the reset gives it back,
  // leaving only the copy's.
  gpu::Buffer copy = original;
  gpu::Buffer moved_into = std::move(original);
  // A moved-from handle is empty.
  EXPECT_FALSE(original);
  moved_into.reset();

  WGPUMapAsyncStatus status = WGPUMapAsyncStatus_Error;
  // Mapping only succeeds if the copy's reference still keeps the buffer alive.
  ASSERT_TRUE(gpu::block_on(gpu.instance, start_map(copy.get(), &status)));
  EXPECT_EQ(status, WGPUMapAsyncStatus_Success);
}

TEST(Handles, DroppingTheLastHandleDestroysTheObject) {
  auto gpu = make_gpu();
  // Starts as Success so the check below passes only if the callback overwrote it with a failure.
  WGPUMapAsyncStatus status = WGPUMapAsyncStatus_Success;
  {
    gpu::Buffer buffer = make_mappable(gpu);
    gpu::Buffer second;
    second = buffer;         // copy assignment adds a reference ...
    second = gpu::Buffer();  // ... and replacing it gives that one back
    // Mapping begins while the buffer is alive; leaving the block drops its last reference with
    // the map still pending.
    start_map(buffer.get(), &status);
  }
  // The pending mapping of a destroyed buffer ends unsuccessfully; a live one could only succeed.
  wgpuInstanceProcessEvents(gpu.instance.get());
  EXPECT_NE(status, WGPUMapAsyncStatus_Success);
}

TEST(BufferInit, ContentsArePaddedToFourBytesWithZeros) {
  auto gpu = make_gpu();
  const uint64_t errors_before = gpu::error_count();
  // Six bytes, not a multiple of 4, so create_buffer_init pads the buffer to 8.
  const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  gpu::Buffer buffer = gpu::create_buffer_init(gpu.device, "init", bytes, sizeof(bytes),
                                               WGPUBufferUsage_CopySrc | WGPUBufferUsage_Vertex);
  EXPECT_EQ(wgpuBufferGetSize(buffer.get()), 8u);
  EXPECT_EQ(wgpuBufferGetUsage(buffer.get()), WGPUBufferUsage_CopySrc | WGPUBufferUsage_Vertex);
  EXPECT_EQ(gpu::read_buffer(gpu, buffer.get(), 0, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));
  // Reading from offset 4 returns the last two data bytes followed by the two zero padding bytes.
  EXPECT_EQ(gpu::read_buffer(gpu, buffer.get(), 4, 4), (std::vector<uint8_t>{5, 6, 0, 0}));
  EXPECT_EQ(gpu::error_count(), errors_before);
}

TEST(ReadTexture, RowsNarrowerThanTheCopyAlignmentComeBackTightlyPacked) {
  auto gpu = make_gpu();
  const uint64_t errors_before = gpu::error_count();
  // Rows are 3 × 4 = 12 bytes, far below the 256-byte row alignment of texture-to-buffer copies,
  // so read_texture must strip padding.
  constexpr uint32_t width = 3, height = 5;
  gpu::Texture texture = gpu::create_test_texture(gpu.device, width, height,
                                                  WGPUTextureUsage_CopySrc | WGPUTextureUsage_CopyDst,
                                                  WGPUTextureFormat_RGBA8Unorm, "pattern")
                             .texture;
  EXPECT_EQ(wgpuTextureGetWidth(texture.get()), width);
  EXPECT_EQ(wgpuTextureGetHeight(texture.get()), height);
  EXPECT_EQ(wgpuTextureGetFormat(texture.get()), WGPUTextureFormat_RGBA8Unorm);

  std::vector<uint8_t> pattern(width * height * 4);
  // Neighbouring bytes differ (1, 8, 15, …), so a row or offset put in the wrong place would
  // change the result.
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 7 + 1);
  WGPUTexelCopyTextureInfo destination{};
  destination.texture = texture.get();
  destination.aspect = WGPUTextureAspect_All;
  // Offset 0, 12 bytes per row, 5 rows per image; queue writes need no 256-byte row alignment, so
  // the pattern goes in unpadded.
  const WGPUTexelCopyBufferLayout layout{0, width * 4, height};
  const WGPUExtent3D extent{width, height, 1};
  wgpuQueueWriteTexture(gpu.queue.get(), &destination, pattern.data(), pattern.size(), &layout, &extent);

  EXPECT_EQ(gpu::read_texture(gpu, texture.get(), width, height), pattern);
  EXPECT_EQ(gpu::error_count(), errors_before);
}

TEST(ErrorCount, CountsAnUncapturedValidationError) {
  auto gpu = make_gpu();
  const uint64_t before = gpu::error_count();
  WGPUBufferDescriptor desc{};
  desc.label = gpu::sv("invalid");
  desc.usage = WGPUBufferUsage_MapRead | WGPUBufferUsage_Vertex;  // MapRead only goes with CopyDst
  desc.size = 16;
  gpu::Buffer invalid = gpu::Buffer::adopt(wgpuDeviceCreateBuffer(gpu.device.get(), &desc));
  // The test relies on this wait to have the uncaptured error reported before it reads the count.
  gpu::wait_for_queue(gpu.instance, gpu.queue);
  // Exactly one error: the invalid buffer, and nothing else in this test.
  EXPECT_EQ(gpu::error_count(), before + 1);
}

}  // namespace
