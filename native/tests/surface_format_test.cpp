// Which surface format the host picks, and which formats count as sRGB.
#include "native/src/gpu_setup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A list of formats as a surface offers them, with the format expected back; nullopt where none
// may be chosen.
struct Case {
  const char* name;
  std::vector<WGPUTextureFormat> formats;
  std::optional<WGPUTextureFormat> chosen;
};

// The first format in list order that is not sRGB is taken whatever its kind, so RGBA16Float wins
// over a later BGRA8Unorm; a list of only sRGB formats, or an empty one, gives nothing.
TEST(ChooseSurfaceFormat, FirstFormatThatIsNotSrgb) {
  const std::vector<Case> cases = {
      {"mixed list",
       {WGPUTextureFormat_BGRA8UnormSrgb, WGPUTextureFormat_BGRA8Unorm, WGPUTextureFormat_RGBA8UnormSrgb},
       WGPUTextureFormat_BGRA8Unorm},
      {"first non-sRGB wins, whatever it is",
       {WGPUTextureFormat_RGBA16Float, WGPUTextureFormat_BGRA8Unorm},
       WGPUTextureFormat_RGBA16Float},
      {"sRGB only", {WGPUTextureFormat_BGRA8UnormSrgb, WGPUTextureFormat_RGBA8UnormSrgb}, std::nullopt},
      {"empty", {}, std::nullopt},
      {"ASTC unorm is not sRGB",
       {WGPUTextureFormat_ASTC4x4UnormSrgb, WGPUTextureFormat_ASTC4x4Unorm},
       WGPUTextureFormat_ASTC4x4Unorm},
      {"every compressed sRGB format is skipped",
       {WGPUTextureFormat_BC1RGBAUnormSrgb, WGPUTextureFormat_BC2RGBAUnormSrgb, WGPUTextureFormat_BC3RGBAUnormSrgb,
        WGPUTextureFormat_BC7RGBAUnormSrgb, WGPUTextureFormat_ETC2RGB8UnormSrgb, WGPUTextureFormat_ETC2RGB8A1UnormSrgb,
        WGPUTextureFormat_ETC2RGBA8UnormSrgb, WGPUTextureFormat_ASTC12x12UnormSrgb, WGPUTextureFormat_BC7RGBAUnorm},
       WGPUTextureFormat_BC7RGBAUnorm},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::choose_surface_format(c.formats), c.chosen) << c.name;
  }
}

TEST(IsSrgbFormat, ExactlyTheFormatsNamedSrgb) {
  // Walk the whole numbered range: the sRGB formats are the ones directly after their unorm twin.
  int srgb = 0;
  // The count relies on the enum values running without gaps from R8Unorm to ASTC12x12UnormSrgb.
  for (uint32_t f = WGPUTextureFormat_R8Unorm; f <= WGPUTextureFormat_ASTC12x12UnormSrgb; ++f) {
    if (host::is_srgb_format(static_cast<WGPUTextureFormat>(f))) ++srgb;
  }
  // Two 8-bit RGBA and BGRA formats, four BC, three ETC2 and fourteen ASTC block sizes: 23 in all.
  EXPECT_EQ(srgb, 2 + 4 + 3 + 14);
  EXPECT_TRUE(host::is_srgb_format(WGPUTextureFormat_ASTC8x5UnormSrgb));
  EXPECT_FALSE(host::is_srgb_format(WGPUTextureFormat_ASTC8x5Unorm));
  // A float format with no sRGB form is not counted.
  EXPECT_FALSE(host::is_srgb_format(WGPUTextureFormat_BC6HRGBUfloat));
  EXPECT_FALSE(host::is_srgb_format(WGPUTextureFormat_RGBA8Unorm));
}

}  // namespace
