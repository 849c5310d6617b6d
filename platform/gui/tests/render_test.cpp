// The renderer on a real headless device: a frame drawn into an rgba8unorm
// texture and read back.
#include <gtest/gtest.h>

#include <array>

#include "platform/gui/context.h"
#include "platform/gui/renderer.h"
#include "platform/gui/tests/test_fonts.h"
#include "platform/webgpu/headless.h"

namespace gui {
namespace {

// Render target size in pixels. input_at divides it by pixels-per-point, so at ppp 2 the screen is
// 80 by 50 points.
constexpr uint32_t W = 160, H = 100;

struct Gpu {
  gpu::HeadlessGpu g;
  // A missing adapter is recorded as a test failure but still returns an empty HeadlessGpu. Each
  // test can then stop at its ASSERT_TRUE on the device instead of dereferencing nothing.
  static Gpu make() {
    std::string error;
    auto h = gpu::HeadlessGpu::create(error);
    if (!h) ADD_FAILURE() << "no GPU adapter: " << error;
    return Gpu{h ? std::move(*h) : gpu::HeadlessGpu{}};
  }
};

gpu::Texture make_texture(const gpu::Device& device, uint32_t w, uint32_t h, WGPUTextureUsage usage) {
  return gpu::create_test_texture(device, w, h, usage).texture;
}

// Nearest filtering with clamped edges makes each texel of a 2 by 2 image fill a whole screen
// quadrant with no blending between neighbours.
WGPUSamplerDescriptor nearest_sampler() {
  WGPUSamplerDescriptor d{};
  d.addressModeU = d.addressModeV = d.addressModeW = WGPUAddressMode_ClampToEdge;
  d.magFilter = d.minFilter = WGPUFilterMode_Nearest;
  d.mipmapFilter = WGPUMipmapFilterMode_Nearest;
  d.lodMinClamp = 0;
  d.lodMaxClamp = 32;
  d.maxAnisotropy = 1;
  return d;
}

// Runs one GUI frame and draws it over a clear colour; returns the pixels.
std::vector<uint8_t> draw(const gpu::HeadlessGpu& g, Renderer& renderer, Context& ctx, RawInput input,
                          const std::function<void(Context&)>& ui, std::array<uint8_t, 3> clear) {
  // Texture sets from this run are uploaded before tessellating and drawing, so the font atlas
  // exists when its meshes are drawn. Frees are applied only after submit, so a texture freed by
  // this frame is still bound while the frame's commands are recorded.
  FullOutput out = ctx.run(std::move(input), ui);
  for (const auto& [id, delta] : out.textures_delta.set) renderer.update_texture(g.device, g.queue, id, delta);
  std::vector<Mesh> meshes = ctx.tessellate(std::move(out.shapes), out.pixels_per_point);
  ScreenDescriptor screen{{W, H}, out.pixels_per_point};
  // A fresh target for each frame, so nothing from a previous draw can show through. The clear
  // colour is always opaque.
  gpu::Texture target = make_texture(g.device, W, H, WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc);
  auto view = gpu::TextureView::adopt(wgpuTextureCreateView(target.get(), nullptr));
  auto encoder = gpu::CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(g.device.get(), nullptr));
  // The header says update_buffers records nothing and returns no extra buffers, so one encoder
  // carries both the upload and the pass.
  auto extra = renderer.update_buffers(g.device, g.queue, encoder, meshes, screen);
  EXPECT_TRUE(extra.empty());
  WGPURenderPassColorAttachment color{};
  color.view = view.get();
  color.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
  color.loadOp = WGPULoadOp_Clear;
  color.storeOp = WGPUStoreOp_Store;
  color.clearValue = {clear[0] / 255.0, clear[1] / 255.0, clear[2] / 255.0, 1.0};
  WGPURenderPassDescriptor pd{};
  pd.colorAttachmentCount = 1;
  pd.colorAttachments = &color;
  auto pass = gpu::RenderPassEncoder::adopt(wgpuCommandEncoderBeginRenderPass(encoder.get(), &pd));
  renderer.render(pass, meshes, screen);
  wgpuRenderPassEncoderEnd(pass.get());
  auto commands = gpu::CommandBuffer::adopt(wgpuCommandEncoderFinish(encoder.get(), nullptr));
  WGPUCommandBuffer raw = commands.get();
  wgpuQueueSubmit(g.queue.get(), 1, &raw);
  for (TextureId id : out.textures_delta.free) renderer.free_texture(id);
  return gpu::read_texture(g, target.get(), W, H);
}

// Row-major RGBA index. For example, (5, 95) reads bytes from (95 × 160 + 5) × 4 = 60820.
std::array<uint8_t, 4> pixel(const std::vector<uint8_t>& px, uint32_t x, uint32_t y) {
  size_t i = (size_t{y} * W + x) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

RawInput input_at(float ppp) {
  RawInput in;
  in.screen_rect = {{0, 0}, {W / ppp, H / ppp}};
  in.native_pixels_per_point = ppp;
  return in;
}

// Each pixels-per-point value gets its own renderer and context. The first draw only builds the
// fonts, and the second draw's pixels are checked.
TEST(Render, PanelFillAndTextPixels) {
  Gpu gpu = Gpu::make();
  ASSERT_TRUE(gpu.g.device);
  uint64_t errors_before = gpu::error_count();
  for (float ppp : {1.0f, 2.0f}) {
    Renderer renderer(gpu.g.device, WGPUTextureFormat_RGBA8Unorm);
    auto ctx = Context::create();
    ctx->set_fonts(test::barlow_definitions());
    const Color32 fill = Color32::rgb(17, 17, 17), ink = Color32::rgb(242, 242, 242);
    Rect label_rect;
    auto ui = [&](Context& c) {
      PanelOptions opts;
      opts.exact_width = 60;
      opts.show_separator_line = false;
      opts.frame = Frame{Margin::same(5), {}, 0, {}, fill, {}};
      c.side_panel(PanelSide::Left, Id::of("panel"), opts,
                   [&](Region& r) { label_rect = r.label("Hi", 20, ink).rect; });
    };
    draw(gpu.g, renderer, *ctx, input_at(ppp), ui, {247, 247, 247});  // builds the fonts
    std::vector<uint8_t> px = draw(gpu.g, renderer, *ctx, input_at(ppp), ui, {247, 247, 247});

    // Below the label: panel fill, exactly. Right of the panel: the clear colour.
    EXPECT_EQ(pixel(px, 5, H - 5), (std::array<uint8_t, 4>{17, 17, 17, 255})) << "ppp " << ppp;
    // x 155 lies right of the panel at both scales (60 or 120 pixels wide), so it shows the clear
    // colour.
    EXPECT_EQ(pixel(px, W - 5, H / 2), (std::array<uint8_t, 4>{247, 247, 247, 255}));

    // Glyph pixels: some in the text colour itself, none outside the label.
    int inked = 0, stray = 0;
    // Scans only the panel's width in pixels, which is 60 × ppp (120 at ppp 2).
    for (uint32_t y = 0; y < H; ++y)
      for (uint32_t x = 0; x < std::min(W, static_cast<uint32_t>(60 * ppp)); ++x) {
        auto p = pixel(px, x, y);
        // Each pixel centre is converted to points. The label rect is grown by one point so that
        // anti-aliased edge pixels count as inside.
        bool inside = label_rect.expand(1).contains({(x + 0.5f) / ppp, (y + 0.5f) / ppp});
        // Inside the label, a red channel above 100 counts as ink. Outside it, any red value other
        // than the fill's 17 counts as stray.
        if (p[0] > 100 && inside) ++inked;
        if (p[0] != 17 && !inside) ++stray;
      }
    // The threshold grows with ppp squared because the label's area in pixels does.
    EXPECT_GT(inked, 20 * ppp * ppp);

    EXPECT_EQ(stray, 0);
  }
  // Checks that neither scale raised any WebGPU error.
  EXPECT_EQ(gpu::error_count(), errors_before);
}

TEST(Render, RegisteredTextureShowsItsTexelsUnchanged) {
  Gpu gpu = Gpu::make();
  ASSERT_TRUE(gpu.g.device);
  uint64_t errors_before = gpu::error_count();
  Renderer renderer(gpu.g.device, WGPUTextureFormat_RGBA8Unorm);
  auto ctx = Context::create();

  auto image = [&](std::array<uint8_t, 16> texels) {
    gpu::Texture t = make_texture(gpu.g.device, 2, 2, WGPUTextureUsage_TextureBinding | WGPUTextureUsage_CopyDst);
    WGPUTexelCopyTextureInfo dst{};
    dst.texture = t.get();
    dst.aspect = WGPUTextureAspect_All;
    // Offset 0, 8 bytes per row (2 texels of 4 bytes), 2 rows per image.
    WGPUTexelCopyBufferLayout layout{0, 8, 2};
    WGPUExtent3D size{2, 2, 1};
    wgpuQueueWriteTexture(gpu.g.queue.get(), &dst, texels.data(), texels.size(), &layout, &size);
    return gpu::TextureView::adopt(wgpuTextureCreateView(t.get(), nullptr));
  };
  // Mid-range values: any colour conversion on the way would move them.
  gpu::TextureView first = image({200, 30, 60, 255, 10, 120, 250, 255, 90, 90, 90, 255, 1, 254, 128, 255});
  gpu::TextureView second = image({55, 66, 77, 255, 140, 150, 160, 255, 33, 180, 99, 255, 250, 5, 5, 255});
  TextureId id = renderer.register_native_texture(gpu.g.device, first, nearest_sampler());
  TextureId next = renderer.register_native_texture(gpu.g.device, second, nearest_sampler());
  EXPECT_GT(next.value, id.value) << "ids ascend in registration order";
  ASSERT_NE(renderer.texture_view(id), nullptr);
  EXPECT_EQ(renderer.texture_view(id)->get(), first.get());
  // No id was registered after next, so the lookup finds nothing.
  EXPECT_EQ(renderer.texture_view(TextureId{next.value + 1}), nullptr);

  auto ui = [&](Context& c) {
    c.central_panel(Frame::none(), [&](Region& r) {
      // The image covers the whole screen with UVs 0..1 and a white tint, so texels reach the
      // target unchanged.
      r.painter().image(id, Rect{{0, 0}, {W, H}}, Rect{{0, 0}, {1, 1}}, Color32::white());
    });
  };
  auto quadrants = [&](const std::vector<uint8_t>& px) {
    std::array<uint8_t, 16> q{};
    // Samples the quadrant centres (40, 25), (120, 25), (40, 75) and (120, 75) in row order,
    // matching the order of the texels in the uploaded array.
    const uint32_t xs[2] = {W / 4, 3 * W / 4}, ys[2] = {H / 4, 3 * H / 4};
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        auto p = pixel(px, xs[i], ys[j]);
        std::copy(p.begin(), p.end(), q.begin() + (j * 2 + i) * 4);
      }
    return q;
  };
  std::vector<uint8_t> px = draw(gpu.g, renderer, *ctx, input_at(1), ui, {0, 0, 0});
  EXPECT_EQ(quadrants(px),
            (std::array<uint8_t, 16>{200, 30, 60, 255, 10, 120, 250, 255, 90, 90, 90, 255, 1, 254, 128, 255}));

  // Only the view changes. The ui keeps drawing the same id, so the next frame must show the
  // second image.
  renderer.update_native_texture(gpu.g.device, id, second, nearest_sampler());
  EXPECT_EQ(renderer.texture_view(id)->get(), second.get());
  px = draw(gpu.g, renderer, *ctx, input_at(1), ui, {0, 0, 0});
  EXPECT_EQ(quadrants(px),
            (std::array<uint8_t, 16>{55, 66, 77, 255, 140, 150, 160, 255, 33, 180, 99, 255, 250, 5, 5, 255}));
  EXPECT_EQ(gpu::error_count(), errors_before);
}

TEST(Render, UpdateNativeTextureDropsTheOldView) {
  Gpu gpu = Gpu::make();
  ASSERT_TRUE(gpu.g.device);
  Renderer renderer(gpu.g.device, WGPUTextureFormat_RGBA8Unorm);
  gpu::Texture a = make_texture(gpu.g.device, 4, 4, WGPUTextureUsage_TextureBinding);
  gpu::Texture b = make_texture(gpu.g.device, 8, 8, WGPUTextureUsage_TextureBinding);
  auto old_view = gpu::TextureView::adopt(wgpuTextureCreateView(a.get(), nullptr));
  auto new_view = gpu::TextureView::adopt(wgpuTextureCreateView(b.get(), nullptr));
  TextureId id = renderer.register_native_texture(gpu.g.device, old_view, nearest_sampler());
  EXPECT_EQ(renderer.texture_view(id)->get(), old_view.get());
  // Keeps the raw handle so that sampler identity can be compared after each update.
  const WGPUSampler sampler = renderer.texture_sampler(id)->get();
  renderer.update_native_texture(gpu.g.device, id, new_view, nearest_sampler());
  EXPECT_EQ(renderer.texture_view(id)->get(), new_view.get());
  EXPECT_NE(renderer.texture_view(id)->get(), old_view.get());
  EXPECT_EQ(renderer.texture_sampler(id)->get(), sampler) << "re-pointing keeps the sampler";
  WGPUSamplerDescriptor linear = nearest_sampler();
  linear.magFilter = linear.minFilter = WGPUFilterMode_Linear;
  // Changing the filters changes the sampler description, so a new sampler must be made.
  renderer.update_native_texture(gpu.g.device, id, old_view, linear);
  EXPECT_NE(renderer.texture_sampler(id)->get(), sampler) << "another sampling makes another sampler";
  // After the free, the id has no entry and texture_view returns null.
  renderer.free_texture(id);
  EXPECT_EQ(renderer.texture_view(id), nullptr);
}

}  // namespace
}  // namespace gui
