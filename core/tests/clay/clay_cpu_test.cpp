// The clay's CPU side: lighting constants, the uniform block's bytes, dirty ranges, the sRGB
// curve and view pixel sizes.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <glm/matrix.hpp>
#include <gtest/gtest.h>

#include "core/src/camera.h"
#include "core/src/clay.h"
#include "core/src/view_target.h"

namespace app {
namespace {

constexpr float QUIET_NAN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Compares floats by bit pattern, so these tests demand bit-exact results rather than equal
// values; with it, -0.0 and 0.0 differ.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Copying through memcpy reads a float at any byte offset, whatever the alignment of the array.
float read_float(const unsigned char* bytes, std::size_t offset) {
  float f;
  std::memcpy(&f, bytes + offset, sizeof f);
  return f;
}

// All three colour channels of CLAY_BASE share one bit pattern, so the base is a grey with alpha
// 1.
TEST(ClayConstants, LightingBits) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bits(CLAY_BASE[i]), 0x3F0D50A0u) << i;
  EXPECT_EQ(CLAY_BASE.w, 1.0f);

  // The key light is (−0.45, 0.65, 0.60) normalised in 32-bit floats by multiplying with 1 / length.
  const float x = -0.45f, y = 0.65f, z = 0.60f;
  // The grouping (x² + y²) + z² and the multiply by a reciprocal, not a divide, both matter: a
  // different order of float steps can change the last bit, and these checks compare bits.
  const float inv = 1.0f / std::sqrt((x * x + y * y) + z * z);
  EXPECT_EQ(bits(KEY_LIGHT.x), bits(x * inv));
  EXPECT_EQ(bits(KEY_LIGHT.y), bits(y * inv));
  // Pinning y to a literal as well catches a change to the normalisation recipe even if the
  // expected values above follow it.
  EXPECT_EQ(bits(KEY_LIGHT.y), 0x3F27A988u);
  EXPECT_EQ(bits(KEY_LIGHT.z), bits(z * inv));
  EXPECT_EQ(KEY_LIGHT.w, 0.0f);
}

// The 160 bytes are the view-projection matrix at 0, the view matrix at 64, CLAY_BASE at 128 and
// KEY_LIGHT at 144.
TEST(ClayUniforms, ByteLayoutMatchesTheShaderBlock) {
  Camera camera;
  camera.yaw = 0.4f;
  const Uniforms u = clay_uniforms(camera, 1440, 900);
  unsigned char bytes[160];
  static_assert(sizeof bytes == sizeof(Uniforms));
  std::memcpy(bytes, &u, sizeof bytes);

  // The expected matrix uses aspect 1440 / 900 = 1.6, the ratio of the size passed to
  // clay_uniforms.
  const glm::mat4 view_proj = camera.view_projection(1440.0f / 900.0f);
  const glm::mat4 view = camera.view_matrix();
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      // Byte offset of element (col, row) when 16 floats are stored column by column: col 1, row 2
      // gives 4 × 6 = 24.
      const std::size_t at = 4 * (4 * col + row);  // column-major
      EXPECT_EQ(bits(read_float(bytes, at)), bits(view_proj[col][row])) << col << "," << row;
      EXPECT_EQ(bits(read_float(bytes, 64 + at)), bits(view[col][row])) << col << "," << row;
    }
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bits(read_float(bytes, 128 + 4 * i)), bits(CLAY_BASE[i])) << i;
    EXPECT_EQ(bits(read_float(bytes, 144 + 4 * i)), bits(KEY_LIGHT[i])) << i;
  }
}

TEST(ClayUniforms, AspectComesFromTheTargetSize) {
  const Uniforms wide = clay_uniforms(Camera{}, 800, 400);
  // Undo the view to look at the projection alone.
  const glm::mat4 projection = wide.view_proj * glm::inverse(wide.view);
  // At aspect 2 the horizontal scale is half the vertical one, so doubling it must meet
  // projection[1][1].
  EXPECT_NEAR(projection[0][0] * 2.0f, projection[1][1], 1e-4f);
  EXPECT_EQ(clay_uniforms(Camera{}, 800, 400).view_proj, Camera{}.view_projection(2.0f));
  // A 1 × 1 target gives aspect 1.
  EXPECT_EQ(clay_uniforms(Camera{}, 1, 1).view_proj, Camera{}.view_projection(1.0f));
}

// When all is set every flag starts at 1; dirty then lists extra indices to raise.
struct DirtyCase {
  const char* name;
  bool all;
  std::vector<std::size_t> dirty;
  std::vector<VertexRange> ranges;
};

TEST(DirtyRanges, MergesAdjacentChunksAndClearsEveryFlag) {
  // With 4096 vertices per chunk, 40 full chunks hold 163840 vertices, so chunk 40 holds the last
  // 2 and 41 flags are needed.
  constexpr std::uint32_t n = 163842;  // the starting sphere: 41 chunks, the last holding 2 vertices
  // Adjacent chunks merge into one range: chunks 3 to 5 give [3·4096, 6·4096) = [12288, 24576).
  // Chunk 9 stands alone as [36864, 40960).
  const std::vector<DirtyCase> cases = {
      {"none", false, {}, {}},
      {"all", true, {}, {{0, n}}},
      {"3 4 5 and 9", false, {3, 4, 5, 9}, {{12288, 24576}, {36864, 40960}}},
      {"short last chunk", false, {40}, {{163840, 163842}}},
      {"run into the last chunk", false, {39, 40}, {{159744, 163842}}},
      {"first alone", false, {0}, {{0, 4096}}},
      {"gap of one", false, {0, 2}, {{0, 4096}, {8192, 12288}}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> flags(41, c.all ? 1 : 0);
    for (std::size_t i : c.dirty) flags[i] = 1;
    // A range that reaches the last chunk ends at the vertex count n, not at 41 · 4096.
    EXPECT_EQ(take_dirty_ranges(flags, n, 4096), c.ranges) << c.name;
    // Every flag must be zero afterwards, including in the case where none was set.
    EXPECT_EQ(flags, std::vector<std::uint8_t>(41, 0)) << c.name;
  }
}

TEST(DirtyRanges, AnyNonZeroFlagCounts) {
  std::vector<std::uint8_t> flags = {0, 255, 7, 0};
  // Flags 255 and 7 mark chunks 1 and 2 of size 4, giving the single range [4, 12).
  EXPECT_EQ(take_dirty_ranges(flags, 16, 4), (std::vector<VertexRange>{{4, 12}}));
  EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(DirtyRangesDeathTest, FlagBeyondTheMeshEndsTheProcess) {
  std::vector<std::uint8_t> flags = {0, 0, 1};
  // Chunk 2 of size 4 would start at vertex 8, which equals the vertex count, so it lies past the
  // mesh; the process must die with a message containing "beyond".
  EXPECT_DEATH(take_dirty_ranges(flags, 8, 4), "beyond");
}

TEST(ToSrgb, EncodingCurve) {
  EXPECT_EQ(to_srgb(0.0f), 0.0f);
  // The threshold itself takes the linear branch.
  EXPECT_EQ(to_srgb(0.0031308f), 12.92f * 0.0031308f);
  // 12.92 × 0.0031308 ≈ 0.04045, so both branches meet near this point.
  EXPECT_NEAR(to_srgb(0.0031308f), 0.04045f, 1e-5f);
  EXPECT_NEAR(to_srgb(1.0f), 1.0f, 1e-6f);
  // Just above the threshold the curve branch joins without a visible step.
  EXPECT_NEAR(to_srgb(0.0031309f), to_srgb(0.0031308f), 1e-5f);
  // Fully lit clay shows as 196/255.
  EXPECT_EQ(std::lround(to_srgb(CLAY_BASE.x) * 255.0f), 196);
}

TEST(ViewPixelSize, RoundsHalfAwayAndSaturates) {
  struct Case {
    float points, ppp;
    std::uint32_t want;
  };
  // Each case is points × ppp, rounded half away from zero. 100.5 gives 101, and 720.25 × 2 =
  // 1440.5 gives 1441. Negatives, -0.5 and NaN in either argument give 0. Infinity and 5e9, which
  // is above the uint32 range, give UINT32_MAX.
  const std::vector<Case> cases = {
      {100.5f, 1.0f, 101},    {100.4f, 1.0f, 100},     {100.0f, 1.5f, 150},      {0.5f, 1.0f, 1},
      {0.0f, 1.0f, 0},        {-20.0f, 1.0f, 0},       {-0.5f, 1.0f, 0},         {QUIET_NAN, 1.0f, 0},
      {100.0f, QUIET_NAN, 0}, {INF, 1.0f, UINT32_MAX}, {5e9f, 1.0f, UINT32_MAX}, {-INF, 2.0f, 0},
      {720.25f, 2.0f, 1441},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(view_pixel_size(c.points, c.ppp), c.want) << c.points << " points at " << c.ppp;
  }
}

}  // namespace
}  // namespace app
