// The recording layer over the GPU calls: each wrapped call is noted, then passed to Dawn.
#include "core/tests/app/gpu_calls.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/webgpu/gpu.h"

// The library's functions under the names the linker's --wrap gives them.
extern "C" {
// Declared by hand because --wrap sends every call of wgpuX to __wrap_wgpuX, and the library's own
// wgpuX is reachable only as __real_wgpuX.
WGPUCommandEncoder __real_wgpuDeviceCreateCommandEncoder(WGPUDevice, WGPUCommandEncoderDescriptor const*);
WGPURenderPassEncoder __real_wgpuCommandEncoderBeginRenderPass(WGPUCommandEncoder, WGPURenderPassDescriptor const*);
void __real_wgpuRenderPassEncoderEnd(WGPURenderPassEncoder);
WGPUCommandBuffer __real_wgpuCommandEncoderFinish(WGPUCommandEncoder, WGPUCommandBufferDescriptor const*);
void __real_wgpuQueueSubmit(WGPUQueue, size_t, WGPUCommandBuffer const*);
void __real_wgpuQueueWriteBuffer(WGPUQueue, WGPUBuffer, uint64_t, void const*, size_t);
void __real_wgpuQueueWriteTexture(WGPUQueue, WGPUTexelCopyTextureInfo const*, void const*, size_t,
                                  WGPUTexelCopyBufferLayout const*, WGPUExtent3D const*);
WGPUBuffer __real_wgpuDeviceCreateBuffer(WGPUDevice, WGPUBufferDescriptor const*);
WGPUTexture __real_wgpuDeviceCreateTexture(WGPUDevice, WGPUTextureDescriptor const*);
void __real_wgpuTextureRelease(WGPUTexture);
}

namespace app::app_testing {
namespace {

// Shared by all wrappers under one mutex. The label maps fill whether or not a log is open, so
// handles made at set-up keep their labels in later logs. `log` points at the open GpuCallLog's
// record, and `log_thread` is the thread that opened it.
struct Layer {
  std::mutex mutex;
  std::unordered_map<WGPUBuffer, std::string> buffer_labels;
  std::unordered_map<WGPUTexture, std::string> texture_labels;
  GpuCalls* log = nullptr;
  std::thread::id log_thread;
};

// A function-local static, so the first wrapped call builds the layer whatever the order of static
// initialisation.
Layer& layer() {
  static Layer* l = new Layer;  // never destroyed: calls may come during static destruction
  return *l;
}

// Adds to the open log under the lock, when this thread opened it.
template <typename Add>
void record(const Add& add) {
  // Calls from other threads, and all calls while no log is open, are dropped. `add` also gets the
  // layer, so it can read the label maps under the same lock.
  Layer& l = layer();
  std::lock_guard lock(l.mutex);
  if (l.log != nullptr && l.log_thread == std::this_thread::get_id()) add(*l.log, l);
}

std::string label_of(WGPUStringView v) { return gpu::to_string(v); }

}  // namespace

// Index in `order` of the n-th (counting from 0) occurrence of `call`, found by counting n down at
// each match. For example, with order {WriteBuffer, Submit, WriteBuffer, Submit}, position(Submit,
// 1) is 3. It gives nullopt when there are fewer matches than that.
std::optional<std::size_t> GpuCalls::position(GpuCall call, std::size_t n) const {
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == call && n-- == 0) return i;
  }
  return std::nullopt;
}

// Only one log may be open at a time: a second one aborts the process rather than splitting the
// calls between the two.
GpuCallLog::GpuCallLog() {
  Layer& l = layer();
  std::lock_guard lock(l.mutex);
  if (l.log != nullptr) {
    std::fprintf(stderr, "GpuCallLog: a log is already open\n");
    std::abort();
  }
  l.log = &calls_;
  l.log_thread = std::this_thread::get_id();
}

// After this, wrapped calls are passed on without being noted. calls_ itself keeps what it
// gathered.
GpuCallLog::~GpuCallLog() {
  Layer& l = layer();
  std::lock_guard lock(l.mutex);
  l.log = nullptr;
}

// Empty when the handle never went through the wrapped create.
std::string buffer_label(WGPUBuffer buffer) {
  Layer& l = layer();
  std::lock_guard lock(l.mutex);
  const auto it = l.buffer_labels.find(buffer);
  return it == l.buffer_labels.end() ? std::string() : it->second;
}

}  // namespace app::app_testing

using app::app_testing::GpuCall;
using app::app_testing::GpuCalls;
using app::app_testing::layer;
using app::app_testing::Layer;
using app::app_testing::record;

extern "C" {

// Each wrapper of a create calls the real function first, so that the handle it returns can be
// noted.
WGPUCommandEncoder __wrap_wgpuDeviceCreateCommandEncoder(WGPUDevice device, WGPUCommandEncoderDescriptor const* d) {
  WGPUCommandEncoder encoder = __real_wgpuDeviceCreateCommandEncoder(device, d);
  record([&](GpuCalls& log, Layer&) {
    log.order.push_back(GpuCall::CreateCommandEncoder);
    log.encoders.push_back(encoder);
  });
  return encoder;
}

WGPURenderPassEncoder __wrap_wgpuCommandEncoderBeginRenderPass(WGPUCommandEncoder encoder,
                                                               WGPURenderPassDescriptor const* d) {
  WGPURenderPassEncoder pass = __real_wgpuCommandEncoderBeginRenderPass(encoder, d);
  record([&](GpuCalls& log, Layer&) {
    app::app_testing::RenderPassCall call;
    call.encoder = encoder;
    call.pass = pass;
    call.label = app::app_testing::label_of(d->label);
    // Copies only the attachment fields the frame tests check, one entry per colour attachment.
    for (std::size_t i = 0; i < d->colorAttachmentCount; ++i) {
      const WGPURenderPassColorAttachment& c = d->colorAttachments[i];
      call.colours.push_back({c.view, c.resolveTarget, c.loadOp, c.storeOp, c.clearValue});
    }
    // Left empty when the pass has no depth attachment, as the GUI pass does.
    if (const WGPURenderPassDepthStencilAttachment* ds = d->depthStencilAttachment) {
      call.depth = app::app_testing::DepthAttachmentCall{
          ds->view,          ds->depthLoadOp,   ds->depthStoreOp, ds->depthClearValue, ds->depthReadOnly != 0,
          ds->stencilLoadOp, ds->stencilStoreOp};
    }
    // Only whether a query set or timestamp writes were given is kept, not their contents.
    call.occlusion_queries = d->occlusionQuerySet != nullptr;
    call.timestamp_writes = d->timestampWrites != nullptr;
    log.order.push_back(GpuCall::BeginRenderPass);
    log.passes.push_back(std::move(call));
  });
  return pass;
}

void __wrap_wgpuRenderPassEncoderEnd(WGPURenderPassEncoder pass) {
  __real_wgpuRenderPassEncoderEnd(pass);
  record([](GpuCalls& log, Layer&) { log.order.push_back(GpuCall::EndRenderPass); });
}

WGPUCommandBuffer __wrap_wgpuCommandEncoderFinish(WGPUCommandEncoder encoder, WGPUCommandBufferDescriptor const* d) {
  WGPUCommandBuffer commands = __real_wgpuCommandEncoderFinish(encoder, d);
  record([&](GpuCalls& log, Layer&) {
    log.order.push_back(GpuCall::FinishEncoder);
    log.finishes.push_back({encoder, commands});
  });
  return commands;
}

// Noted before it is passed on, so in `order` the Submit comes before any wrapped call made during
// the real submission.
void __wrap_wgpuQueueSubmit(WGPUQueue queue, size_t count, WGPUCommandBuffer const* commands) {
  record([&](GpuCalls& log, Layer&) {
    log.order.push_back(GpuCall::Submit);
    log.submissions.emplace_back(commands, commands + count);
  });
  __real_wgpuQueueSubmit(queue, count, commands);
}

// The bytes are copied at the time of the call, so tests can compare the content after the frame.
// The label comes from the buffer's creation and is empty when the handle is unknown.
void __wrap_wgpuQueueWriteBuffer(WGPUQueue queue, WGPUBuffer buffer, uint64_t offset, void const* data, size_t size) {
  record([&](GpuCalls& log, Layer& l) {
    log.order.push_back(GpuCall::WriteBuffer);
    const auto it = l.buffer_labels.find(buffer);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    log.buffer_writes.push_back(
        {buffer, it == l.buffer_labels.end() ? std::string() : it->second, offset, {bytes, bytes + size}});
  });
  __real_wgpuQueueWriteBuffer(queue, buffer, offset, data, size);
}

void __wrap_wgpuQueueWriteTexture(WGPUQueue queue, WGPUTexelCopyTextureInfo const* destination, void const* data,
                                  size_t size, WGPUTexelCopyBufferLayout const* layout, WGPUExtent3D const* extent) {
  // Texture writes are only counted and placed in `order`; their data is not kept.
  record([](GpuCalls& log, Layer&) {
    log.order.push_back(GpuCall::WriteTexture);
    ++log.texture_writes;
  });
  __real_wgpuQueueWriteTexture(queue, destination, data, size, layout, extent);
}

WGPUBuffer __wrap_wgpuDeviceCreateBuffer(WGPUDevice device, WGPUBufferDescriptor const* d) {
  WGPUBuffer buffer = __real_wgpuDeviceCreateBuffer(device, d);
  const std::string label = app::app_testing::label_of(d->label);
  {
    Layer& l = layer();
    std::lock_guard lock(l.mutex);
    // A released buffer's handle may come back for a new one: the newest label wins.
    l.buffer_labels[buffer] = label;
  }
  record([&](GpuCalls& log, Layer&) {
    log.order.push_back(GpuCall::CreateBuffer);
    log.created_buffers.push_back(label);
  });
  return buffer;
}

// The handle goes in at the same index as its label, so that entry k matches
// position(CreateTexture, k).
WGPUTexture __wrap_wgpuDeviceCreateTexture(WGPUDevice device, WGPUTextureDescriptor const* d) {
  WGPUTexture texture = __real_wgpuDeviceCreateTexture(device, d);
  const std::string label = app::app_testing::label_of(d->label);
  {
    Layer& l = layer();
    std::lock_guard lock(l.mutex);
    l.texture_labels[texture] = label;
  }
  record([&](GpuCalls& log, Layer&) {
    log.order.push_back(GpuCall::CreateTexture);
    log.created_textures.push_back(label);
    log.created_texture_handles.push_back(texture);
  });
  return texture;
}

// Noted before the real release, while the handle still names this texture. `at` is read before
// the push_back, so it is the index of this ReleaseTexture in `order`.
void __wrap_wgpuTextureRelease(WGPUTexture texture) {
  record([&](GpuCalls& log, Layer& l) {
    const auto it = l.texture_labels.find(texture);
    log.texture_releases.push_back(
        {texture, it == l.texture_labels.end() ? std::string() : it->second, log.order.size()});
    log.order.push_back(GpuCall::ReleaseTexture);
  });
  __real_wgpuTextureRelease(texture);
}

}  // extern "C"
