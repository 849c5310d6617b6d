// Adapter and device requests whose wait fails: the request is still pending when the call
// returns, and the library answers it later (at the latest with a cancellation when the instance
// goes). Under AddressSanitizer (with its check of returned frames on) a callback writing into the
// caller's finished frame fails the test.
//
// The failure is a real one: an instance made without timed waits cannot park the thread, so
// the infinite wait of block_on is refused.
#include "platform/webgpu/gpu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

gpu::Instance instance_without_timed_wait() {
  WGPUInstanceDescriptor desc{};
  return gpu::Instance::adopt(wgpuCreateInstance(&desc));
}

WGPURequestAdapterOptions high_performance() {
  WGPURequestAdapterOptions options{};
  options.powerPreference = WGPUPowerPreference_HighPerformance;
  return options;
}

// An adapter of that instance, fetched by polling, which needs no timed wait.
gpu::Adapter poll_for_adapter(const gpu::Instance& instance) {
  struct Answer {
    bool done = false;
    WGPUAdapter adapter = nullptr;
  } answer;
  WGPURequestAdapterCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = [](WGPURequestAdapterStatus, WGPUAdapter adapter, WGPUStringView, void* userdata, void*) {
    auto* a = static_cast<Answer*>(userdata);
    a->done = true;
    a->adapter = adapter;
  };
  callback.userdata1 = &answer;
  const WGPURequestAdapterOptions options = high_performance();
  wgpuInstanceRequestAdapter(instance.get(), &options, callback);
  while (!answer.done) wgpuInstanceProcessEvents(instance.get());
  return gpu::Adapter::adopt(answer.adapter);
}

TEST(Requests, AFailedAdapterWaitLeavesNothingForTheCallbackToBreak) {
  gpu::Instance instance = instance_without_timed_wait();
  ASSERT_TRUE(instance);
  std::string error;
  const gpu::Adapter adapter = gpu::request_adapter(instance, high_performance(), error);
  EXPECT_FALSE(adapter);
  EXPECT_EQ(error, "waiting for the GPU adapter failed");
  instance.reset();  // the pending request is answered now
}

TEST(Requests, AFailedDeviceWaitLeavesNothingForTheCallbackToBreak) {
  gpu::Instance instance = instance_without_timed_wait();
  ASSERT_TRUE(instance);
  gpu::Adapter adapter = poll_for_adapter(instance);
  ASSERT_TRUE(adapter) << "no GPU adapter to ask for a device";
  std::string error;
  const gpu::Device device = gpu::request_device(instance, adapter, error);
  EXPECT_FALSE(device);
  EXPECT_EQ(error, "waiting for the GPU device failed");
  adapter.reset();
  instance.reset();
}

}  // namespace
