// Reference-counted handles over the WebGPU C objects, and the few helpers every user of the GPU
// needs: string views, buffers with initial contents, shader modules and 2D textures, and waiting
// for asynchronous requests on the calling thread.
#pragma once

#include "platform/webgpu/webgpu.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace gpu {

// Owns one reference to a WebGPU object: copying adds a reference, moving hands it over,
// destruction gives it back. An empty handle owns nothing.
template <typename Raw, void (*AddRef)(Raw), void (*Release)(Raw)>
class Handle {
 public:
  Handle() = default;

  // Takes over a reference the caller already owns (what every wgpu*Create* returns).
  static Handle adopt(Raw raw) {
    Handle handle;
    handle.raw_ = raw;
    return handle;
  }

  Handle(const Handle& other) : raw_(other.raw_) {
    if (raw_ != nullptr) AddRef(raw_);
  }
  Handle(Handle&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  Handle& operator=(const Handle& other) {
    if (this != &other) {
      if (other.raw_ != nullptr) AddRef(other.raw_);
      reset();
      raw_ = other.raw_;
    }
    return *this;
  }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      raw_ = std::exchange(other.raw_, nullptr);
    }
    return *this;
  }
  ~Handle() { reset(); }

  Raw get() const { return raw_; }
  explicit operator bool() const { return raw_ != nullptr; }

  // Gives the reference back now; the handle is empty afterwards.
  void reset() {
    if (raw_ != nullptr) Release(std::exchange(raw_, nullptr));
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.raw_ == b.raw_; }

 private:
  Raw raw_ = nullptr;
};

using Instance = Handle<WGPUInstance, wgpuInstanceAddRef, wgpuInstanceRelease>;
using Adapter = Handle<WGPUAdapter, wgpuAdapterAddRef, wgpuAdapterRelease>;
using Device = Handle<WGPUDevice, wgpuDeviceAddRef, wgpuDeviceRelease>;
using Queue = Handle<WGPUQueue, wgpuQueueAddRef, wgpuQueueRelease>;
using Surface = Handle<WGPUSurface, wgpuSurfaceAddRef, wgpuSurfaceRelease>;
using Buffer = Handle<WGPUBuffer, wgpuBufferAddRef, wgpuBufferRelease>;
using Texture = Handle<WGPUTexture, wgpuTextureAddRef, wgpuTextureRelease>;
using TextureView = Handle<WGPUTextureView, wgpuTextureViewAddRef, wgpuTextureViewRelease>;
using Sampler = Handle<WGPUSampler, wgpuSamplerAddRef, wgpuSamplerRelease>;
using ShaderModule = Handle<WGPUShaderModule, wgpuShaderModuleAddRef, wgpuShaderModuleRelease>;
using BindGroupLayout = Handle<WGPUBindGroupLayout, wgpuBindGroupLayoutAddRef, wgpuBindGroupLayoutRelease>;
using BindGroup = Handle<WGPUBindGroup, wgpuBindGroupAddRef, wgpuBindGroupRelease>;
using PipelineLayout = Handle<WGPUPipelineLayout, wgpuPipelineLayoutAddRef, wgpuPipelineLayoutRelease>;
using RenderPipeline = Handle<WGPURenderPipeline, wgpuRenderPipelineAddRef, wgpuRenderPipelineRelease>;
using ComputePipeline = Handle<WGPUComputePipeline, wgpuComputePipelineAddRef, wgpuComputePipelineRelease>;
using CommandEncoder = Handle<WGPUCommandEncoder, wgpuCommandEncoderAddRef, wgpuCommandEncoderRelease>;
using CommandBuffer = Handle<WGPUCommandBuffer, wgpuCommandBufferAddRef, wgpuCommandBufferRelease>;
using RenderPassEncoder = Handle<WGPURenderPassEncoder, wgpuRenderPassEncoderAddRef, wgpuRenderPassEncoderRelease>;
using ComputePassEncoder = Handle<WGPUComputePassEncoder, wgpuComputePassEncoderAddRef, wgpuComputePassEncoderRelease>;
using QuerySet = Handle<WGPUQuerySet, wgpuQuerySetAddRef, wgpuQuerySetRelease>;

// --- strings ---

inline WGPUStringView sv(std::string_view text) { return WGPUStringView{text.data(), text.size()}; }

// A view of the library's: null data is empty, WGPU_STRLEN means zero-terminated.
std::string to_string(WGPUStringView view);

// --- buffers ---

// A buffer holding `size` bytes of `data` from the start (mapped at creation, then unmapped).
// The size is padded up to a multiple of 4, as mapping at creation requires; the padding is zero.
Buffer create_buffer_init(const Device& device, const char* label, const void* data, size_t size,
                          WGPUBufferUsage usage);

// --- shader modules and textures ---

// A module of WGSL source. Set-up does not expect its shaders to fail: a module that does not
// compile ends the process, naming `label` and giving the library's message.
ShaderModule create_wgsl_module(const Device& device, const char* label, std::string_view code);

// A 2D texture of one mip level and its default view (which keeps the texture alive too).
struct Texture2D {
  Texture texture;
  TextureView view;
};
Texture2D create_texture_2d(const Device& device, const char* label, uint32_t width, uint32_t height,
                            WGPUTextureFormat format, WGPUTextureUsage usage, uint32_t samples = 1);

// --- instance, adapter, device ---

// An instance whose wait can park the thread (timed wait-any enabled). Empty on failure.
Instance create_instance();

// Parks the calling thread in the instance's wait until `future` completes; starts no thread.
// False when the wait itself fails (the future then never completes).
bool block_on(const Instance& instance, WGPUFuture future);

// Requests an adapter and waits for it. An adapter of the Null backend renders nothing while
// reporting success, so it counts as no adapter. On failure: empty, and `error` says why.
Adapter request_adapter(const Instance& instance, const WGPURequestAdapterOptions& options, std::string& error);

// Requests the device: label "maquettery", no optional features, default limits except the
// three maximum texture dimensions, which are the adapter's. Uncaptured errors and device loss
// are logged at error level and counted. On failure: empty, and `error` says why.
Device request_device(const Instance& instance, const Adapter& adapter, std::string& error);

// Waits until the queue has finished all work submitted so far.
void wait_for_queue(const Instance& instance, const Queue& queue);

struct AdapterDescription {
  WGPUBackendType backend = WGPUBackendType_Undefined;
  WGPUAdapterType type = WGPUAdapterType_Unknown;
  std::string vendor;
  std::string device;
  std::string description;
};
AdapterDescription describe(const Adapter& adapter);
WGPULimits adapter_limits(const Adapter& adapter);
WGPULimits device_limits(const Device& device);

// Uncaptured GPU errors (validation, out of memory, internal) and losses of a device that was
// not released on purpose, reported so far in this process.
uint64_t error_count();
uint64_t device_loss_count();

// While one of these lives, an uncaptured GPU error is a broken invariant: its text is logged at
// error level and the process ends at once. Set-up holds one while it creates its objects;
// outside it errors are only logged and counted.
class FatalErrorScope {
 public:
  FatalErrorScope();
  ~FatalErrorScope();
  FatalErrorScope(const FatalErrorScope&) = delete;
  FatalErrorScope& operator=(const FatalErrorScope&) = delete;
};

// --- surfaces ---

// The native window a surface is made from.
struct XlibWindow {
  void* display = nullptr;
  uint64_t window = 0;
};
struct WaylandSurface {
  void* display = nullptr;
  void* surface = nullptr;
};
using WindowHandle = std::variant<XlibWindow, WaylandSurface>;

// The surface must not outlive the window. On failure: empty, and `error` says why.
Surface create_surface(const Instance& instance, const WindowHandle& window, std::string& error);

}  // namespace gpu
