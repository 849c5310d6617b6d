// The GPU layer's helpers: error and loss reports, waiting for requests, the instance,
// adapter and device, and buffers with initial contents.
#include "platform/webgpu/gpu.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace gpu {

namespace {

// Tallies of GPU errors and real device losses that the callbacks below update and error_count and
// device_loss_count read; relaxed order is enough because they are only counts.
std::atomic<uint64_t> g_errors{0};
std::atomic<uint64_t> g_losses{0};
// The number of FatalErrorScope objects alive; while it is above zero, every uncaptured GPU error
// ends the process.
std::atomic<int> g_fatal_scopes{0};

// Any other value, including NoError and Unknown, is logged as "unknown".
const char* error_type_name(WGPUErrorType type) {
  switch (type) {
    case WGPUErrorType_Validation: return "validation";
    case WGPUErrorType_OutOfMemory: return "out of memory";
    case WGPUErrorType_Internal: return "internal";
    default: return "unknown";
  }
}

const char* backend_name(WGPUBackendType backend) {
  switch (backend) {
    case WGPUBackendType_Null: return "Null";
    case WGPUBackendType_WebGPU: return "WebGPU";
    case WGPUBackendType_D3D11: return "D3D11";
    case WGPUBackendType_D3D12: return "D3D12";
    case WGPUBackendType_Metal: return "Metal";
    case WGPUBackendType_Vulkan: return "Vulkan";
    case WGPUBackendType_OpenGL: return "OpenGL";
    case WGPUBackendType_OpenGLES: return "OpenGLES";
    default: return "undefined";
  }
}

void on_uncaptured_error(WGPUDevice const*, WGPUErrorType type, WGPUStringView message, void*, void*) {
  g_errors.fetch_add(1, std::memory_order_relaxed);
  spdlog::error("GPU {} error: {}", error_type_name(type), to_string(message));
  // The log is flushed before abort so the error message is not lost with the process.
  if (g_fatal_scopes.load() > 0) {
    spdlog::default_logger()->flush();
    std::abort();
  }
}

void on_device_lost(WGPUDevice const*, WGPUDeviceLostReason reason, WGPUStringView message, void*, void*) {
  // Releasing the device (or the instance) ends it on purpose: that is no loss.
  if (reason == WGPUDeviceLostReason_Destroyed || reason == WGPUDeviceLostReason_CallbackCancelled) return;
  g_losses.fetch_add(1, std::memory_order_relaxed);
  spdlog::error("GPU device lost: {}", to_string(message));
}

// What a request's callback hands back. It lives on the heap, shared by the caller and the
// pending callback: when the wait fails the caller returns at once, while the library still
// calls back later (at the latest with a cancellation when the instance goes). A handle nobody
// took is released with the last share.
template <typename Result, typename Status>
struct RequestAnswer {
  Status status{};
  Result result;
  std::string message;
};

// The callback's copy of this pointer is what keeps the answer alive after a caller that gave up
// has returned.
template <typename Result, typename Status>
using SharedAnswer = std::shared_ptr<RequestAnswer<Result, Status>>;

// The callback's userdata: one share of the answer, given back by the callback.
template <typename Result, typename Status>
void* answer_share(const SharedAnswer<Result, Status>& answer) {
  // One new shared_ptr on the heap per request; it is freed only by deliver_answer, so each
  // request must call back exactly once.
  return new SharedAnswer<Result, Status>(answer);
}

template <typename Result, typename Status, typename Raw>
void deliver_answer(Status status, Raw raw, WGPUStringView message, void* userdata, void*) {
  // Taking the share into a unique_ptr drops it when the callback returns, whether or not the
  // caller still holds its own share.
  const std::unique_ptr<SharedAnswer<Result, Status>> share(static_cast<SharedAnswer<Result, Status>*>(userdata));
  RequestAnswer<Result, Status>& answer = **share;
  answer.status = status;
  // adopt takes ownership of the raw handle, so a result the caller never moves out is released
  // together with the answer.
  answer.result = Result::adopt(raw);
  answer.message = to_string(message);
}

}  // namespace

// Null data gives an empty string; WGPU_STRLEN marks a zero-terminated string; otherwise exactly
// length bytes are copied.
std::string to_string(WGPUStringView view) {
  if (view.data == nullptr) return {};
  if (view.length == WGPU_STRLEN) return std::string(view.data);
  return std::string(view.data, view.length);
}

Buffer create_buffer_init(const Device& device, const char* label, const void* data, size_t size,
                          WGPUBufferUsage usage) {
  // Rounds the size up to a multiple of 4, which WebGPU requires of a buffer mapped at creation: 5
  // gives (5 + 3) & ~3 = 8, 8 stays 8, and 0 stays 0.
  const uint64_t padded = (static_cast<uint64_t>(size) + 3) & ~uint64_t{3};
  WGPUBufferDescriptor desc{};
  desc.label = sv(label);
  desc.usage = usage;
  desc.size = padded;
  desc.mappedAtCreation = 1;
  Buffer buffer = Buffer::adopt(wgpuDeviceCreateBuffer(device.get(), &desc));
  // A zero-sized buffer has no range to map, so filling is skipped for it.
  if (padded > 0) {
    void* mapped = wgpuBufferGetMappedRange(buffer.get(), 0, static_cast<size_t>(padded));
    if (mapped == nullptr) {
      // Only an already failed creation (reported as a GPU error) gets here.
      spdlog::error("GPU buffer \"{}\" of {} bytes could not be mapped at creation", label, padded);
    } else {
      std::memcpy(mapped, data, size);
      // The at most 3 padding bytes past the caller's data are zeroed, so the buffer holds nothing
      // undefined.
      std::memset(static_cast<uint8_t*>(mapped) + size, 0, static_cast<size_t>(padded - size));
    }
  }
  // Unmapping runs on every path, including a zero size and a failed mapping.
  wgpuBufferUnmap(buffer.get());
  return buffer;
}

ShaderModule create_wgsl_module(const Device& device, const char* label, std::string_view code) {
  WGPUShaderSourceWGSL wgsl{};
  wgsl.chain.sType = WGPUSType_ShaderSourceWGSL;
  wgsl.code = sv(code);
  WGPUShaderModuleDescriptor desc{};
  desc.nextInChain = &wgsl.chain;
  desc.label = sv(label);
  // The scope takes the compile error, which outside it would only be logged and counted.
  wgpuDevicePushErrorScope(device.get(), WGPUErrorFilter_Validation);
  ShaderModule module = ShaderModule::adopt(wgpuDeviceCreateShaderModule(device.get(), &desc));

  struct Outcome {
    WGPUPopErrorScopeStatus status = WGPUPopErrorScopeStatus_Error;
    WGPUErrorType type = WGPUErrorType_NoError;
    std::string message;
  } outcome;
  WGPUPopErrorScopeCallbackInfo callback{};
  // A WaitAnyOnly callback runs only inside wgpuInstanceWaitAny, which is why block_on is called
  // before outcome is read.
  callback.mode = WGPUCallbackMode_WaitAnyOnly;
  callback.callback = [](WGPUPopErrorScopeStatus status, WGPUErrorType type, WGPUStringView message, void* userdata,
                         void*) {
    auto& o = *static_cast<Outcome*>(userdata);
    o.status = status;
    o.type = type;
    o.message = to_string(message);
  };
  // outcome lives on this stack frame, which is why a failed wait has to abort rather than return.
  callback.userdata1 = &outcome;
  // The device hands out neither its instance nor a way to wait directly, so the instance is
  // reached through the adapter.
  const Adapter adapter = Adapter::adopt(wgpuDeviceGetAdapter(device.get()));
  const Instance instance = Instance::adopt(wgpuAdapterGetInstance(adapter.get()));
  if (!block_on(instance, wgpuDevicePopErrorScope(device.get(), callback))) {
    // The callback may still come, into a frame that is gone: end here.
    std::fprintf(stderr, "maquettery: waiting for the GPU shader module \"%s\" failed\n", label);
    std::abort();
  }
  // A scope error counts only when the pop itself succeeded; otherwise only a null module stops
  // the program.
  if (!module || (outcome.status == WGPUPopErrorScopeStatus_Success && outcome.type != WGPUErrorType_NoError)) {
    std::fprintf(stderr, "maquettery: the GPU shader module \"%s\" does not compile: %s\n", label,
                 outcome.message.c_str());
    std::abort();
  }
  return module;
}

Texture2D create_texture_2d(const Device& device, const char* label, uint32_t width, uint32_t height,
                            WGPUTextureFormat format, WGPUTextureUsage usage, uint32_t samples) {
  WGPUTextureDescriptor desc{};
  desc.label = sv(label);
  desc.usage = usage;
  desc.dimension = WGPUTextureDimension_2D;
  desc.size = {width, height, 1};
  desc.format = format;
  desc.mipLevelCount = 1;
  desc.sampleCount = samples;
  Texture2D t;
  t.texture = Texture::adopt(wgpuDeviceCreateTexture(device.get(), &desc));
  // A null descriptor gives the default view of the whole texture, its single mip level and layer.
  t.view = TextureView::adopt(wgpuTextureCreateView(t.texture.get(), nullptr));
  return t;
}

Instance create_instance() {
  WGPUInstanceDescriptor desc{};
  // Timed waits have to be enabled for block_on, which waits with an unbounded timeout; one future
  // per wait is all it ever asks for.
  desc.capabilities.timedWaitAnyEnable = 1;
  desc.capabilities.timedWaitAnyMaxCount = 1;
  return Instance::adopt(wgpuCreateInstance(&desc));
}

bool block_on(const Instance& instance, WGPUFuture future) {
  WGPUFutureWaitInfo info{future, 0};
  for (;;) {
    // A wait that ends without completion and without an error, such as a timeout, simply loops
    // into another wait.
    const WGPUWaitStatus status = wgpuInstanceWaitAny(instance.get(), 1, &info, UINT64_MAX);
    if (info.completed) return true;
    if (status == WGPUWaitStatus_Error) {
      spdlog::error("GPU wait failed");
      return false;
    }
  }
}

Adapter request_adapter(const Instance& instance, const WGPURequestAdapterOptions& options, std::string& error) {
  // An instance that failed to be created is turned into an error message here instead of being
  // passed to the library.
  if (!instance) {
    error = "the GPU instance could not be created";
    return {};
  }
  const auto answer = std::make_shared<RequestAnswer<Adapter, WGPURequestAdapterStatus>>();
  WGPURequestAdapterCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_WaitAnyOnly;
  callback.callback = deliver_answer<Adapter, WGPURequestAdapterStatus, WGPUAdapter>;
  callback.userdata1 = answer_share(answer);
  if (!block_on(instance, wgpuInstanceRequestAdapter(instance.get(), &options, callback))) {
    error = "waiting for the GPU adapter failed";
    return {};
  }
  // The adapter is moved out first, so it is released if the checks below reject it.
  Adapter adapter = std::move(answer->result);
  if (answer->status != WGPURequestAdapterStatus_Success || !adapter) {
    // An empty library message is replaced so that error is never left blank on failure.
    error = answer->message.empty() ? std::string("no GPU adapter is available") : answer->message;
    return {};
  }
  const AdapterDescription found = describe(adapter);
  // The Null backend succeeds as a request but renders nothing, so it is turned into an error
  // here.
  if (found.backend == WGPUBackendType_Null) {
    error =
        "the only GPU adapter offered is the Null backend, which draws nothing "
        "(no usable Vulkan driver was found)";
    return {};
  }
  spdlog::info("GPU adapter: {} ({}, {} backend)", found.device, found.description, backend_name(found.backend));
  return adapter;
}

Device request_device(const Instance& instance, const Adapter& adapter, std::string& error) {
  const WGPULimits supported = adapter_limits(adapter);

  // Every limit left undefined is the default one.
  WGPULimits required;
  // Filling every byte with 0xff makes each field all ones, which webgpu.h defines as an undefined
  // limit.
  std::memset(&required, 0xff, sizeof(required));
  // The 0xff fill also wrote over the chain pointer, which has to be cleared before the struct is
  // passed on.
  required.nextInChain = nullptr;
  // Only the texture size limits are raised to what the adapter supports, so large textures can be
  // made.
  required.maxTextureDimension1D = supported.maxTextureDimension1D;
  required.maxTextureDimension2D = supported.maxTextureDimension2D;
  required.maxTextureDimension3D = supported.maxTextureDimension3D;

  WGPUDeviceDescriptor desc{};
  desc.label = sv("maquettery");
  desc.requiredLimits = &required;
  // A loss can be reported at any time, not only inside a wait, so on_device_lost touches only
  // atomics and the log.
  desc.deviceLostCallbackInfo.mode = WGPUCallbackMode_AllowSpontaneous;
  desc.deviceLostCallbackInfo.callback = on_device_lost;
  desc.uncapturedErrorCallbackInfo.callback = on_uncaptured_error;

  const auto answer = std::make_shared<RequestAnswer<Device, WGPURequestDeviceStatus>>();
  WGPURequestDeviceCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_WaitAnyOnly;
  callback.callback = deliver_answer<Device, WGPURequestDeviceStatus, WGPUDevice>;
  callback.userdata1 = answer_share(answer);
  if (!block_on(instance, wgpuAdapterRequestDevice(adapter.get(), &desc, callback))) {
    error = "waiting for the GPU device failed";
    return {};
  }
  Device device = std::move(answer->result);
  if (answer->status != WGPURequestDeviceStatus_Success || !device) {
    error = answer->message.empty() ? std::string("the GPU device could not be created") : answer->message;
    return {};
  }
  return device;
}

void wait_for_queue(const Instance& instance, const Queue& queue) {
  WGPUQueueWorkDoneCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_WaitAnyOnly;
  // The callback has nothing to do; only the completion of its future matters to the wait.
  callback.callback = [](WGPUQueueWorkDoneStatus, void*, void*) {};
  if (!block_on(instance, wgpuQueueOnSubmittedWorkDone(queue.get(), callback))) {
    std::fprintf(stderr, "maquettery: waiting for the GPU queue failed\n");
    std::abort();
  }
  // Anything the finished work has to report is delivered before the caller goes on.
  wgpuInstanceProcessEvents(instance.get());
}

AdapterDescription describe(const Adapter& adapter) {
  WGPUAdapterInfo info{};
  AdapterDescription result;
  // If the query fails, a default description is returned and there is nothing to free.
  if (wgpuAdapterGetInfo(adapter.get(), &info) != WGPUStatus_Success) return result;
  result.backend = info.backendType;
  result.type = info.adapterType;
  result.vendor = to_string(info.vendor);
  result.device = to_string(info.device);
  result.description = to_string(info.description);
  // The strings have already been copied into result, so the library's storage can be freed.
  wgpuAdapterInfoFreeMembers(info);
  return result;
}

WGPULimits adapter_limits(const Adapter& adapter) {
  WGPULimits limits{};
  // Limits are required for building the device request, so their absence ends the program instead
  // of being reported.
  if (wgpuAdapterGetLimits(adapter.get(), &limits) != WGPUStatus_Success) {
    std::fprintf(stderr, "maquettery: the GPU adapter reports no limits\n");
    std::abort();
  }
  return limits;
}

WGPULimits device_limits(const Device& device) {
  WGPULimits limits{};
  if (wgpuDeviceGetLimits(device.get(), &limits) != WGPUStatus_Success) {
    std::fprintf(stderr, "maquettery: the GPU device reports no limits\n");
    std::abort();
  }
  return limits;
}

uint64_t error_count() { return g_errors.load(std::memory_order_relaxed); }
uint64_t device_loss_count() { return g_losses.load(std::memory_order_relaxed); }

// Scopes nest: each one adds to the counter and its destructor takes the same amount back, so
// on_uncaptured_error aborts until the outermost scope ends.
FatalErrorScope::FatalErrorScope() { g_fatal_scopes.fetch_add(1); }
FatalErrorScope::~FatalErrorScope() { g_fatal_scopes.fetch_sub(1); }

Surface create_surface(const Instance& instance, const WindowHandle& window, std::string& error) {
  // Both source structs are declared outside the branches so that the chained one still exists
  // when the surface is created.
  WGPUSurfaceSourceXlibWindow xlib{};
  WGPUSurfaceSourceWaylandSurface wayland{};
  WGPUSurfaceDescriptor desc{};
  if (const auto* x = std::get_if<XlibWindow>(&window)) {
    xlib.chain.sType = WGPUSType_SurfaceSourceXlibWindow;
    xlib.display = x->display;
    xlib.window = x->window;
    desc.nextInChain = &xlib.chain;
  } else {
    const auto& w = std::get<WaylandSurface>(window);
    wayland.chain.sType = WGPUSType_SurfaceSourceWaylandSurface;
    wayland.display = w.display;
    wayland.surface = w.surface;
    desc.nextInChain = &wayland.chain;
  }
  Surface surface = Surface::adopt(wgpuInstanceCreateSurface(instance.get(), &desc));
  // On failure, a null surface is returned together with a message naming the window system.
  if (!surface) {
    error = std::holds_alternative<XlibWindow>(window) ? "the GPU could not make a surface for the X11 window"
                                                       : "the GPU could not make a surface for the Wayland window";
  }
  return surface;
}

}  // namespace gpu
