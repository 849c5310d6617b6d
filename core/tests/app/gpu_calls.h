// A thin layer over the GPU calls that a frame makes, for tests that check what one frame asks
// of the GPU: encoders, render passes and their attachments, finishing, submissions, queue
// writes, the buffers and textures it creates and the textures it lets go of.
//
// The test executable is linked with the linker's --wrap for each of these functions
// (see CMakeLists.txt), so every call from the program's own code in that executable (the
// static libraries included) passes through here and on to the library; calls inside the
// library itself are not seen. Buffer labels are tracked for the whole run; calls are recorded
// only while a GpuCallLog is alive, and only on the thread that opened it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/webgpu/webgpu.h"

namespace app::app_testing {

enum class GpuCall {
  CreateCommandEncoder,
  BeginRenderPass,
  EndRenderPass,
  FinishEncoder,
  Submit,
  WriteBuffer,
  WriteTexture,
  CreateBuffer,
  CreateTexture,
  ReleaseTexture,
};

struct ColourAttachmentCall {
  WGPUTextureView view = nullptr;
  WGPUTextureView resolve_target = nullptr;
  WGPULoadOp load = WGPULoadOp_Undefined;
  WGPUStoreOp store = WGPUStoreOp_Undefined;
  WGPUColor clear{};
};

struct DepthAttachmentCall {
  WGPUTextureView view = nullptr;
  WGPULoadOp depth_load = WGPULoadOp_Undefined;
  WGPUStoreOp depth_store = WGPUStoreOp_Undefined;
  float depth_clear = 0.0f;
  bool depth_read_only = false;
  WGPULoadOp stencil_load = WGPULoadOp_Undefined;
  WGPUStoreOp stencil_store = WGPUStoreOp_Undefined;
};

struct RenderPassCall {
  WGPUCommandEncoder encoder = nullptr;
  WGPURenderPassEncoder pass = nullptr;
  std::string label;
  std::vector<ColourAttachmentCall> colours;
  std::optional<DepthAttachmentCall> depth;
  bool occlusion_queries = false;
  bool timestamp_writes = false;
};

struct FinishCall {
  WGPUCommandEncoder encoder = nullptr;
  WGPUCommandBuffer commands = nullptr;
};

struct BufferWriteCall {
  WGPUBuffer buffer = nullptr;
  std::string label;  // the buffer's label at creation
  std::uint64_t offset = 0;
  std::vector<std::uint8_t> bytes;
};

struct GpuCalls {
  std::vector<GpuCall> order;  // every recorded call, in the order made
  std::vector<WGPUCommandEncoder> encoders;
  std::vector<RenderPassCall> passes;
  std::vector<FinishCall> finishes;
  std::vector<std::vector<WGPUCommandBuffer>> submissions;
  std::vector<BufferWriteCall> buffer_writes;
  std::size_t texture_writes = 0;
  std::vector<std::string> created_buffers;  // labels
  std::vector<std::string> created_textures;
  std::vector<WGPUTexture> created_texture_handles;  // beside their labels
  // Every reference to a texture that the program let go of, with the texture's label.
  struct TextureRelease {
    WGPUTexture texture = nullptr;
    std::string label;
    std::size_t at = 0;  // index in `order`
  };
  std::vector<TextureRelease> texture_releases;

  // Index in `order` of the n-th call of a kind (0-based); nothing when there are fewer.
  std::optional<std::size_t> position(GpuCall call, std::size_t n = 0) const;
};

// Records the calls made while it is alive. One at a time.
class GpuCallLog {
 public:
  GpuCallLog();
  ~GpuCallLog();
  GpuCallLog(const GpuCallLog&) = delete;
  GpuCallLog& operator=(const GpuCallLog&) = delete;

  const GpuCalls& calls() const { return calls_; }

 private:
  GpuCalls calls_;
};

// The label a buffer was created with ("" for one made before this layer saw it).
std::string buffer_label(WGPUBuffer buffer);

}  // namespace app::app_testing
