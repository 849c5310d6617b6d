// View targets on a real device with the real GUI renderer: sizes, formats, recreation and
// the GUI image registration.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/camera.h"
#include "core/src/clay.h"
#include "core/src/sculpt/sphere.h"
#include "core/src/view_target.h"
#include "core/tests/clay/gpu_support.h"
#include "platform/gui/renderer.h"
#include "platform/webgpu/headless.h"

namespace app {
namespace {

using clay_testing::new_encoder;
using clay_testing::submit;

// What the resolve texture reports about itself.
void expect_resolve_texture(const ViewTarget& t, std::uint32_t w, std::uint32_t h, const std::string& what) {
  // The resolve texture is single-sampled with one mip level and one layer. TextureBinding lets
  // the GUI sample it, and CopySrc lets the tests read it back.
  const WGPUTexture tex = t.resolve_texture.get();
  EXPECT_EQ(t.width, w) << what;
  EXPECT_EQ(t.height, h) << what;
  EXPECT_EQ(wgpuTextureGetWidth(tex), w) << what;
  EXPECT_EQ(wgpuTextureGetHeight(tex), h) << what;
  EXPECT_EQ(wgpuTextureGetDepthOrArrayLayers(tex), 1u) << what;
  EXPECT_EQ(wgpuTextureGetMipLevelCount(tex), 1u) << what;
  EXPECT_EQ(wgpuTextureGetSampleCount(tex), 1u) << what;
  EXPECT_EQ(wgpuTextureGetFormat(tex), VIEW_COLOR_FORMAT) << what;
  EXPECT_EQ(wgpuTextureGetDimension(tex), WGPUTextureDimension_2D) << what;
  EXPECT_EQ(wgpuTextureGetUsage(tex),
            WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_TextureBinding | WGPUTextureUsage_CopySrc)
      << what;
  EXPECT_TRUE(t.resolve_view && t.msaa_view && t.depth_view) << what;
}

// Draws the sphere into `t` and reads the centre pixel back. The multisampled colour and
// depth textures must match the resolve texture's size for the pass to be valid.
std::vector<std::uint8_t> draw_centre(const gpu::HeadlessGpu& g, const ViewTarget& t) {
  // The pipeline, sphere buffers and spare target are built on the first call and reused by later
  // calls.
  static const ClayPipeline pipeline(g.device);
  static const ClayBuffers buffers(g.device, sculpt::build_sphere_mesh());
  static const ViewTarget other(g.device, 1, 1);
  const gpu::CommandEncoder encoder = new_encoder(g);
  write_clay_uniforms(g.queue, pipeline, Camera{}, t);
  encode_view_passes(encoder, t, other, pipeline, buffers);
  submit(g, encoder);
  const std::vector<std::uint8_t> pixels = gpu::read_texture(g, t.resolve_texture.get(), t.width, t.height);
  // Byte offset of the centre pixel: for 300 × 201 that is (100 · 300 + 150) · 4.
  const std::size_t at = (std::size_t{t.height / 2} * t.width + t.width / 2) * 4;
  return {pixels.begin() + at, pixels.begin() + at + 4};
}

TEST(ViewTarget, NewClampsToOnePixelAndHasNoGuiImage) {
  REQUIRE_GPU(g);
  struct Case {
    std::uint32_t w, h, want_w, want_h;
  };
  // Each zero dimension clamps to 1 on its own, so 7 × 0 becomes 7 × 1.
  const std::vector<Case> cases = {{0, 0, 1, 1}, {7, 0, 7, 1}, {0, 9, 1, 9}, {320, 200, 320, 200}};
  for (const auto& c : cases) {
    const ViewTarget t(g.device, c.w, c.h);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    expect_resolve_texture(t, c.want_w, c.want_h, what);
    EXPECT_FALSE(t.gui_texture.has_value()) << what;
  }
  EXPECT_EQ(gpu::error_count(), 0u);
}

TEST(ViewTarget, ResizeToTheSameClampedSizeDoesNothing) {
  REQUIRE_GPU(g);
  gui::Renderer renderer(g.device, WGPUTextureFormat_BGRA8Unorm);
  ViewTarget t(g.device, 1, 1);
  t.sync_gui_texture(g.device, renderer);
  const gui::TextureId id = *t.gui_texture;
  const gpu::Texture texture = t.resolve_texture;
  const gpu::TextureView resolve = t.resolve_view, msaa = t.msaa_view, depth = t.depth_view;

  // Zero clamps to 1, so every pair here equals the current 1 × 1 size. resize must return false
  // and keep every handle, compared by identity, and the GUI id.
  for (auto [w, h] : {std::pair{1u, 1u}, {0u, 1u}, {1u, 0u}, {0u, 0u}}) {
    EXPECT_FALSE(t.resize(g.device, renderer, w, h)) << w << "x" << h;
    EXPECT_TRUE(t.resolve_texture == texture);
    EXPECT_TRUE(t.resolve_view == resolve);
    EXPECT_TRUE(t.msaa_view == msaa);
    EXPECT_TRUE(t.depth_view == depth);
    EXPECT_EQ(t.gui_texture, std::optional<gui::TextureId>(id));
  }
  ASSERT_NE(renderer.texture_view(id), nullptr);
  // The GUI still shows the original resolve view.
  EXPECT_TRUE(*renderer.texture_view(id) == resolve);
}

TEST(ViewTarget, ResizeRecreatesEverythingUnderTheSameGuiImage) {
  REQUIRE_GPU(g);
  gui::Renderer renderer(g.device, WGPUTextureFormat_BGRA8Unorm);
  ViewTarget t(g.device, 1, 1);
  t.sync_gui_texture(g.device, renderer);
  const gui::TextureId id = *t.gui_texture;

  struct Step {
    std::uint32_t w, h;
  };
  // Each step changes at least one dimension; 300 × 201 changes only the height.
  for (const Step s : {Step{300, 200}, Step{300, 201}, Step{64, 64}}) {
    const gpu::Texture old_texture = t.resolve_texture;
    const gpu::TextureView old_msaa = t.msaa_view, old_depth = t.depth_view;
    const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h);

    EXPECT_TRUE(t.resize(g.device, renderer, s.w, s.h)) << what;
    expect_resolve_texture(t, s.w, s.h, what);
    // All three attachments are new objects, not the old ones reused.
    EXPECT_FALSE(t.resolve_texture == old_texture) << what;
    EXPECT_FALSE(t.msaa_view == old_msaa) << what;
    EXPECT_FALSE(t.depth_view == old_depth) << what;
    // The GUI id stays the same across the resize, while the view registered under it changes to
    // the new one.
    EXPECT_EQ(t.gui_texture, std::optional<gui::TextureId>(id)) << what;
    ASSERT_NE(renderer.texture_view(id), nullptr);
    EXPECT_TRUE(*renderer.texture_view(id) == t.resolve_view) << what << ": the GUI shows the new image";

    // All three attachments have the new size, or the pass would fail validation.
    const std::vector<std::uint8_t> centre = draw_centre(g, t);
    EXPECT_NEAR(centre[0], 167, 2) << what;
    EXPECT_EQ(centre[3], 255) << what;
    EXPECT_EQ(gpu::error_count(), 0u) << what;
  }
}

TEST(ViewTarget, ResizeOfAnUnregisteredTargetRegistersIt) {
  REQUIRE_GPU(g);
  gui::Renderer renderer(g.device, WGPUTextureFormat_BGRA8Unorm);
  ViewTarget t(g.device, 1, 1);
  // A target that never synced gains a GUI image on its first real resize.
  EXPECT_TRUE(t.resize(g.device, renderer, 16, 8));
  ASSERT_TRUE(t.gui_texture.has_value());
  ASSERT_NE(renderer.texture_view(*t.gui_texture), nullptr);
  EXPECT_TRUE(*renderer.texture_view(*t.gui_texture) == t.resolve_view);
}

TEST(ViewTarget, ViewsRegisterInOrderAndKeepTheirIds) {
  REQUIRE_GPU(g);
  gui::Renderer renderer(g.device, WGPUTextureFormat_BGRA8Unorm);
  ViewTarget view0(g.device, 1, 1);
  ViewTarget view1(g.device, 1, 1);
  view0.sync_gui_texture(g.device, renderer);
  view1.sync_gui_texture(g.device, renderer);
  ASSERT_TRUE(view0.gui_texture && view1.gui_texture);
  // Ids grow in registration order, so view 0, synced first, has the smaller value.
  EXPECT_LT(view0.gui_texture->value, view1.gui_texture->value) << "view 0 is registered first";

  // A second sync re-points the same id instead of registering again.
  const gui::TextureId id0 = *view0.gui_texture;
  view0.sync_gui_texture(g.device, renderer);
  EXPECT_EQ(*view0.gui_texture, id0);
  EXPECT_TRUE(*renderer.texture_view(id0) == view0.resolve_view);
  // Re-syncing view 0 leaves view 1's registration untouched.
  EXPECT_TRUE(*renderer.texture_view(*view1.gui_texture) == view1.resolve_view);
  EXPECT_EQ(gpu::error_count(), 0u);
}

}  // namespace
}  // namespace app
