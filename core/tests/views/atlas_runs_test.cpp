// A frame whose input is cut into many runs and that builds a new font atlas (the first frame, and
// the first at a new pixels-per-point) hands the new atlas to the renderer: the panels' text is
// drawn as after the same frames without input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/views/session_support.h"

namespace app {
namespace {

using namespace session_testing;

struct Scale {
  std::uint32_t width, height;
  float pixels_per_point;
};

class AtlasRunsTest : public SessionDeviceTest {
 protected:
  // The last frame's picture after a frame at each scale, then three more at the last one. With
  // `cut`, each frame at a new scale comes with 20 changes of Alt, so its input runs 21 times.
  std::vector<std::uint8_t> picture(const std::vector<Scale>& scales, bool cut) const {
    auto state = std::make_unique<AppState>(gpu_->device, gpu_->queue, WGPUTextureFormat_RGBA8Unorm, Language::English);
    double time = 0.0;
    std::vector<std::uint8_t> pixels;
    for (std::size_t s = 0; s < scales.size(); ++s) {
      const Scale& at = scales[s];
      const gpu::TestTexture surface = gpu::create_test_texture(gpu_->device, at.width, at.height);
      for (int f = 0; f < 4; ++f) {
        if (cut && f == 0) {
          for (int i = 0; i < 20; ++i) {
            KeyModifiers m;
            m.alt = i % 2 == 0;
            state->push_input_event(InputEvent{InputEvent::Modifiers{m}});
          }
        }
        time += FRAME_STEP_S;
        state->render_frame(time, surface.view, at.width, at.height, at.pixels_per_point);
        // Only the last scale's picture is wanted, and only from its last frame.
        if (s + 1 == scales.size() && f == 3) {
          pixels = gpu::read_texture(*gpu_, surface.texture.get(), at.width, at.height);
        }
      }
    }
    return pixels;
  }
};

// Pixels of the tools panel (x below 196 points) that are not its dark fill: its text.
std::size_t panel_text_pixels(const std::vector<std::uint8_t>& rgba, const Scale& at) {
  const std::uint32_t panel_w = static_cast<std::uint32_t>(196.0f * at.pixels_per_point) - 4;
  std::size_t n = 0;
  for (std::uint32_t y = 0; y < at.height; ++y) {
    for (std::uint32_t x = 0; x < panel_w; ++x) {
      const std::size_t i = (std::size_t{y} * at.width + x) * 4;
      if (rgba[i] > 60) ++n;
    }
  }
  return n;
}

TEST_F(AtlasRunsTest, AFirstFrameOfManyRunsDrawsTheText) {
  const std::vector<Scale> scales = {{SURFACE_W, SURFACE_H, 1.0f}};
  const std::vector<std::uint8_t> cut = picture(scales, true);
  EXPECT_GT(panel_text_pixels(cut, scales.back()), 1000u) << "the panels show their text";
  EXPECT_TRUE(cut == picture(scales, false)) << "the picture is that of the same frames without input";
}

TEST_F(AtlasRunsTest, AFrameOfManyRunsAtANewScaleDrawsTheText) {
  const std::vector<Scale> scales = {{SURFACE_W, SURFACE_H, 1.0f}, {2 * SURFACE_W, 2 * SURFACE_H, 2.0f}};
  const std::vector<std::uint8_t> cut = picture(scales, true);
  EXPECT_GT(panel_text_pixels(cut, scales.back()), 1000u) << "the panels show their text";
  EXPECT_TRUE(cut == picture(scales, false)) << "the picture is that of the same frames without input";
}

}  // namespace
}  // namespace app
