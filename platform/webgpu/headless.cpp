// The headless device and the read-back of textures and buffers through staging buffers.
#include "platform/webgpu/headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gpu {

namespace {

// Prints to stderr and aborts, so read-back never hands a caller a partial or empty result in
// place of one that failed.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "maquettery: %s\n", what);
  std::abort();
}

// Copies `size` bytes of a MapRead staging buffer into memory once mapping has completed.
std::vector<uint8_t> map_and_copy(const HeadlessGpu& gpu, const Buffer& staging, size_t size) {
  // Starts as Error so that a callback that never ran still counts as failure in the check below.
  WGPUMapAsyncStatus status = WGPUMapAsyncStatus_Error;
  WGPUBufferMapCallbackInfo callback{};
  // With WaitAnyOnly the callback runs only inside a wait on its future, which block_on provides
  // on this thread.
  callback.mode = WGPUCallbackMode_WaitAnyOnly;
  callback.callback = [](WGPUMapAsyncStatus s, WGPUStringView, void* userdata, void*) {
    *static_cast<WGPUMapAsyncStatus*>(userdata) = s;
  };
  callback.userdata1 = &status;
  if (!block_on(gpu.instance, wgpuBufferMapAsync(staging.get(), WGPUMapMode_Read, 0, size, callback)) ||
      status != WGPUMapAsyncStatus_Success) {
    fail("mapping a GPU read-back buffer failed");
  }
  const void* mapped = wgpuBufferGetConstMappedRange(staging.get(), 0, size);
  if (mapped == nullptr) fail("a mapped GPU read-back buffer has no memory");
  // Copied out before unmapping, because the mapped pointer is only valid until wgpuBufferUnmap.
  std::vector<uint8_t> bytes(size);
  std::memcpy(bytes.data(), mapped, size);
  wgpuBufferUnmap(staging.get());
  return bytes;
}

// MapRead may only be combined with CopyDst, so a staging buffer can receive a copy and be mapped,
// nothing else.
Buffer create_staging(const HeadlessGpu& gpu, uint64_t size) {
  WGPUBufferDescriptor desc{};
  desc.label = sv("read-back");
  desc.usage = WGPUBufferUsage_MapRead | WGPUBufferUsage_CopyDst;
  desc.size = size;
  return Buffer::adopt(wgpuDeviceCreateBuffer(gpu.device.get(), &desc));
}

void submit(const HeadlessGpu& gpu, const CommandEncoder& encoder) {
  // Finishing turns the recorded commands into one command buffer; the handle gives its reference
  // back when submit returns, after the queue has taken it.
  CommandBuffer commands = CommandBuffer::adopt(wgpuCommandEncoderFinish(encoder.get(), nullptr));
  WGPUCommandBuffer raw = commands.get();
  wgpuQueueSubmit(gpu.queue.get(), 1, &raw);
}

}  // namespace

// Each step needs the one before: the adapter comes from the instance, the device from the
// adapter, the queue from the device. An early return leaves `error` as request_adapter or
// request_device set it.
std::optional<HeadlessGpu> HeadlessGpu::create(std::string& error) {
  HeadlessGpu gpu;
  gpu.instance = create_instance();
  WGPURequestAdapterOptions options{};
  options.powerPreference = WGPUPowerPreference_HighPerformance;
  options.forceFallbackAdapter = 0;
  gpu.adapter = request_adapter(gpu.instance, options, error);
  if (!gpu.adapter) return std::nullopt;
  gpu.device = request_device(gpu.instance, gpu.adapter, error);
  if (!gpu.device) return std::nullopt;
  gpu.queue = Queue::adopt(wgpuDeviceGetQueue(gpu.device.get()));
  return gpu;
}

std::vector<uint8_t> read_texture(const HeadlessGpu& gpu, WGPUTexture texture, uint32_t width, uint32_t height,
                                  uint32_t bytes_per_pixel) {
  // Texture-to-buffer copies need rows padded to 256 bytes.
  const uint32_t row_bytes = width * bytes_per_pixel;
  // Rounds up to the next multiple of 256: width 3 at 4 bytes gives 12 bytes, padded to 256; width
  // 100 gives 400, padded to 512.
  const uint32_t padded_row = (row_bytes + 255u) & ~255u;
  // Multiplied in 64 bits so a large padded row times the height cannot wrap; 256 × 5 rows gives
  // 1280 bytes.
  const uint64_t staging_size = uint64_t{padded_row} * height;
  Buffer staging = create_staging(gpu, staging_size);

  CommandEncoder encoder = CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(gpu.device.get(), nullptr));
  // Zero-initialised, so the copy starts at mip level 0 and origin (0, 0, 0).
  WGPUTexelCopyTextureInfo source{};
  source.texture = texture;
  source.aspect = WGPUTextureAspect_All;
  WGPUTexelCopyBufferInfo destination{};
  destination.buffer = staging.get();
  destination.layout.bytesPerRow = padded_row;
  destination.layout.rowsPerImage = height;
  const WGPUExtent3D extent{width, height, 1};
  wgpuCommandEncoderCopyTextureToBuffer(encoder.get(), &source, &destination, &extent);
  // The copy is queued after all earlier submissions, so mapping its result also waits for them.
  submit(gpu, encoder);

  const std::vector<uint8_t> padded = map_and_copy(gpu, staging, static_cast<size_t>(staging_size));
  // Row y starts at y × padded_row in the staging data; only its first row_bytes bytes are kept,
  // dropping the padding.
  std::vector<uint8_t> pixels(size_t{row_bytes} * height);
  for (uint32_t y = 0; y < height; ++y) {
    std::memcpy(pixels.data() + size_t{y} * row_bytes, padded.data() + size_t{y} * padded_row, row_bytes);
  }
  return pixels;
}

std::vector<uint8_t> read_buffer(const HeadlessGpu& gpu, WGPUBuffer buffer, uint64_t offset, uint64_t size) {
  // Checked before the empty case, so offset 2 with size 0 still aborts.
  if (offset % 4 != 0 || size % 4 != 0) fail("GPU buffer read-back needs offset and size in multiples of 4");
  // Zero bytes need no staging buffer or submission.
  if (size == 0) return {};
  Buffer staging = create_staging(gpu, size);
  CommandEncoder encoder = CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(gpu.device.get(), nullptr));
  wgpuCommandEncoderCopyBufferToBuffer(encoder.get(), buffer, offset, staging.get(), 0, size);
  submit(gpu, encoder);
  return map_and_copy(gpu, staging, static_cast<size_t>(size));
}

const HeadlessGpu* shared_headless_gpu(std::string& error) {
  // Both statics are set up once per process; first_error is declared first so it exists before
  // creation writes into it, and every call copies the same text out.
  static std::string first_error;
  static const std::optional<HeadlessGpu> gpu = HeadlessGpu::create(first_error);
  error = first_error;
  return gpu ? &*gpu : nullptr;
}

TestTexture create_test_texture(const Device& device, uint32_t width, uint32_t height, WGPUTextureUsage usage,
                                WGPUTextureFormat format, const char* label) {
  // Sample count stays at its default of 1.
  return create_texture_2d(device, label, width, height, format, usage);
}

}  // namespace gpu
