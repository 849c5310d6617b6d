// Full GPU bring-up on a real SDL window (run under Xvfb), one presented frame, and the
// surface following size changes.
#include "native/src/gpu_setup.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh SDL video subsystem and a 640 x 400 resizable high-DPI window; gpu_ stays
// empty until the test brings the GPU up itself.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("maquettery", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, so window_ may still be null here, and
    // gpu_ may never have been filled.
    gpu_.reset();  // the surface goes before the window
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // Takes the surface's next texture, clears it and presents it; returns its size.
  std::pair<uint32_t, uint32_t> draw_one_frame() {
    WGPUSurfaceTexture frame{};
    wgpuSurfaceGetCurrentTexture(gpu_->surface_state.surface.get(), &frame);
    EXPECT_TRUE(frame.status == WGPUSurfaceGetCurrentTextureStatus_SuccessOptimal ||
                frame.status == WGPUSurfaceGetCurrentTextureStatus_SuccessSuboptimal)
        << "status " << frame.status;
    gpu::Texture texture = gpu::Texture::adopt(frame.texture);
    // With no texture from the surface the function returns {0, 0}, which fails the caller's size
    // comparison instead of drawing into nothing.
    if (!texture) return {0, 0};
    EXPECT_EQ(wgpuTextureGetFormat(texture.get()), gpu_->surface_format);

    gpu::TextureView view = gpu::TextureView::adopt(wgpuTextureCreateView(texture.get(), nullptr));
    gpu::CommandEncoder encoder =
        gpu::CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(gpu_->device.get(), nullptr));
    WGPURenderPassColorAttachment colour{};
    colour.view = view.get();
    colour.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
    colour.loadOp = WGPULoadOp_Clear;
    colour.storeOp = WGPUStoreOp_Store;
    // The clear colour only has to be opaque; the checks look at the texture's size and format,
    // not its pixels.
    colour.clearValue = {17.0 / 255.0, 17.0 / 255.0, 17.0 / 255.0, 1.0};
    WGPURenderPassDescriptor pass_desc{};
    pass_desc.colorAttachmentCount = 1;
    pass_desc.colorAttachments = &colour;
    gpu::RenderPassEncoder pass =
        gpu::RenderPassEncoder::adopt(wgpuCommandEncoderBeginRenderPass(encoder.get(), &pass_desc));
    wgpuRenderPassEncoderEnd(pass.get());
    gpu::CommandBuffer commands = gpu::CommandBuffer::adopt(wgpuCommandEncoderFinish(encoder.get(), nullptr));
    WGPUCommandBuffer raw = commands.get();
    wgpuQueueSubmit(gpu_->queue.get(), 1, &raw);
    wgpuSurfacePresent(gpu_->surface_state.surface.get());
    // Waiting for the queue lets the submitted clear finish before the caller resizes or
    // reconfigures the surface and asks for the next texture.
    gpu::wait_for_queue(gpu_->instance, gpu_->queue);
    // The size is read from the texture the surface actually handed out, so the caller compares it
    // with the configuration it expects.
    return {wgpuTextureGetWidth(texture.get()), wgpuTextureGetHeight(texture.get())};
  }

  SDL_Window* window_ = nullptr;
  std::optional<host::GpuContext> gpu_;
};

TEST_F(WindowTest, BringUpPresentsAFrameAndFollowsSizeChanges) {
  // The count is taken before bring-up, so the final check sees only GPU errors raised during this
  // test.
  const uint64_t errors_before = gpu::error_count();
  std::string error;
  gpu_ = host::bring_up_gpu(window_, error);
  ASSERT_TRUE(gpu_.has_value()) << error;

  host::SurfaceState& state = gpu_->surface_state;
  const host::SurfaceConfiguration& config = state.configuration;
  EXPECT_FALSE(host::is_srgb_format(gpu_->surface_format)) << "format " << gpu_->surface_format;
  EXPECT_EQ(config.format, gpu_->surface_format);
  EXPECT_EQ(config.usage, WGPUTextureUsage_RenderAttachment);
  EXPECT_EQ(config.present_mode, WGPUPresentMode_Fifo);
  EXPECT_EQ(config.desired_maximum_frame_latency, 2u);
  // The alpha mode is expected to be the first one the surface's capabilities list.
  EXPECT_EQ(config.alpha_mode, state.capabilities.alpha_modes.front());
  EXPECT_TRUE(config.view_formats.empty());
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  EXPECT_EQ(config.width, static_cast<uint32_t>(width));
  EXPECT_EQ(config.height, static_cast<uint32_t>(height));

  EXPECT_EQ(draw_one_frame(), std::pair(config.width, config.height));

  // A zero-size request, such as a minimised window's, still leaves a valid 1 x 1 surface rather
  // than a zero extent.
  state.resize(0, 0);
  EXPECT_EQ(config.width, 1u);
  EXPECT_EQ(config.height, 1u);
  EXPECT_EQ(draw_one_frame(), std::pair(1u, 1u));

  // expected starts from the current configuration, so a resize may change width and height but
  // nothing else.
  host::SurfaceConfiguration expected = config;
  expected.width = 1920;
  expected.height = 1080;
  state.resize(1920, 1080);
  EXPECT_EQ(config, expected);
  EXPECT_EQ(draw_one_frame(), std::pair(1920u, 1080u));

  // Reconfiguring with no new size must keep the 1920 x 1080 configuration exactly.
  state.reconfigure();
  EXPECT_EQ(config, expected);
  EXPECT_EQ(draw_one_frame(), std::pair(1920u, 1080u));

  EXPECT_EQ(gpu::error_count(), errors_before);
}

}  // namespace
