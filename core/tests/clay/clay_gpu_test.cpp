// The clay drawing on a real headless device: buffers, uploads, the view passes and the picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

#include "core/src/camera.h"
#include "core/src/clay.h"
#include "core/src/sculpt/mesh.h"
#include "core/src/sculpt/sculpt_state.h"
#include "core/src/sculpt/sphere.h"
#include "core/src/view_target.h"
#include "core/tests/clay/gpu_support.h"
#include "platform/webgpu/headless.h"

namespace app {
// The clay shader's WGSL source; shader_to_srgb appends a probe to it so the shader's own to_srgb
// can be run.
extern const char* const embedded_wgsl_clay;
namespace {

using clay_testing::new_encoder;
using clay_testing::submit;

// Built once on first call as a function-local static, and shared by the tests that only read it.
const sculpt::Mesh& sphere() {
  static const sculpt::Mesh mesh = sculpt::build_sphere_mesh();
  return mesh;
}

// Builds a fresh sphere on each call, because the tests that use it edit the mesh and its dirty
// flags.
sculpt::SculptState make_state() { return sculpt::SculptState(sculpt::build_sphere_mesh()); }

// The exact bytes the whole vertex buffer should hold, taken from gpu_vertices over every vertex.
std::vector<std::uint8_t> mesh_bytes(const sculpt::Mesh& mesh) {
  const auto vertices = mesh.gpu_vertices(0, static_cast<std::uint32_t>(mesh.positions.size()));
  std::vector<std::uint8_t> bytes(vertices.size() * sizeof(sculpt::GpuVertex));
  std::memcpy(bytes.data(), vertices.data(), bytes.size());
  return bytes;
}

// RGBA8 pixels of a target's resolve texture, top row first.
struct Image {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Pixel (x, y) sits at byte (y · width + x) · 4. Using rgba.at throws on a coordinate outside
  // the image instead of reading past it.
  std::array<int, 4> at(std::uint32_t x, std::uint32_t y) const {
    const std::uint8_t* p = &rgba.at((std::size_t{y} * width + x) * 4);
    return {p[0], p[1], p[2], p[3]};
  }
};

Image read_target(const gpu::HeadlessGpu& g, const ViewTarget& target) {
  return {target.width, target.height, gpu::read_texture(g, target.resolve_texture.get(), target.width, target.height)};
}

// Draws `buffers` with `camera` into `target0` (clearing `target1`) as one frame does.
void draw_frame(const gpu::HeadlessGpu& g, const ClayPipeline& pipeline, const ClayBuffers& buffers,
                const Camera& camera, const ViewTarget& target0, const ViewTarget& target1) {
  // The uniforms are written to the queue before the passes are recorded and submitted, so the
  // frame uses this camera and target0's size.
  const gpu::CommandEncoder encoder = new_encoder(g);
  write_clay_uniforms(g.queue, pipeline, camera, target0);
  encode_view_passes(encoder, target0, target1, pipeline, buffers);
  submit(g, encoder);
}

// Opaque black, the colour the tests take as cleared background.
constexpr std::array<int, 4> BLACK{0, 0, 0, 255};

TEST(ClayBuffers, StartingSphereSizesAndContents) {
  REQUIRE_GPU(g);
  const sculpt::Mesh& mesh = sphere();
  ASSERT_EQ(mesh.positions.size(), 163842u);

  const ClayBuffers buffers(g.device, mesh);
  // 163842 vertices × 24 bytes = 3932208; 983040 indices × 4 bytes = 3932160, three indices per
  // triangle.
  EXPECT_EQ(wgpuBufferGetSize(buffers.vertex_buffer.get()), 3932208u);
  EXPECT_EQ(wgpuBufferGetSize(buffers.index_buffer.get()), 3932160u);
  EXPECT_EQ(buffers.index_count, 983040u);
  // By default the vertex buffer takes CopyDst so uploads can rewrite it, while the index buffer
  // is only for drawing.
  EXPECT_EQ(wgpuBufferGetUsage(buffers.vertex_buffer.get()), WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst);
  EXPECT_EQ(wgpuBufferGetUsage(buffers.index_buffer.get()), WGPUBufferUsage_Index);

  // The extra CopySrc usage lets the test read the buffer back.
  const ClayBuffers readable(g.device, mesh, WGPUBufferUsage_CopySrc);
  // The first 24 bytes are one vertex: position x, y, z, then normal x, y, z.
  const std::vector<std::uint8_t> first = gpu::read_buffer(g, readable.vertex_buffer.get(), 0, 24);
  float floats[6];
  std::memcpy(floats, first.data(), sizeof floats);
  EXPECT_EQ(floats[0], mesh.positions[0].x);
  EXPECT_EQ(floats[1], mesh.positions[0].y);
  EXPECT_EQ(floats[2], mesh.positions[0].z);
  EXPECT_EQ(floats[3], mesh.normals[0].x);
  EXPECT_EQ(floats[4], mesh.normals[0].y);
  EXPECT_EQ(floats[5], mesh.normals[0].z);
  EXPECT_EQ(gpu::error_count(), 0u);
}

struct UploadCase {
  const char* name;
  std::vector<std::size_t> dirty;
  bool all;
  // Byte ranges [begin, end) of the vertex buffer that must be rewritten.
  std::vector<std::pair<std::size_t, std::size_t>> written;
};

TEST(UploadDirtyChunks, WritesExactlyTheDirtyRanges) {
  REQUIRE_GPU(g);
  sculpt::SculptState state = make_state();
  const ClayBuffers buffers(g.device, state.mesh, WGPUBufferUsage_CopySrc);
  const std::vector<std::uint8_t> want = mesh_bytes(state.mesh);
  const std::size_t size = want.size();
  // One chunk is 4096 vertices × 24 bytes = 98304 bytes. Chunks 3 to 5 span [294912, 589824), and
  // chunk 9 starts at 884736. The short last chunk covers only the final 48 bytes, which is 2
  // vertices.
  const std::vector<UploadCase> cases = {
      {"chunks 3, 4, 5 and 9", {3, 4, 5, 9}, false, {{294912, 294912 + 294912}, {884736, 884736 + 98304}}},
      {"short last chunk", {40}, false, {{3932160, 3932208}}},
      {"nothing dirty", {}, false, {}},
      {"everything dirty", {}, true, {{0, size}}},
  };
  // Before each case the whole buffer is filled with 0xA5, so any byte the upload did not write
  // still shows the sentinel.
  const std::vector<std::uint8_t> sentinel(size, 0xA5);
  for (const auto& c : cases) {
    wgpuQueueWriteBuffer(g.queue.get(), buffers.vertex_buffer.get(), 0, sentinel.data(), size);
    std::fill(state.dirty_chunks.begin(), state.dirty_chunks.end(), c.all ? 1 : 0);
    for (std::size_t i : c.dirty) state.dirty_chunks.at(i) = 1;

    upload_dirty_chunks(g.queue, state, buffers);

    EXPECT_TRUE(std::all_of(state.dirty_chunks.begin(), state.dirty_chunks.end(), [](auto f) { return f == 0; }))
        << c.name;
    const std::vector<std::uint8_t> got = gpu::read_buffer(g, buffers.vertex_buffer.get(), 0, size);
    std::size_t first_wrong = size;
    // The scan stops at the first wrong byte, so a failure reports one offset rather than
    // millions.
    for (std::size_t i = 0; i < size && first_wrong == size; ++i) {
      const bool written =
          std::any_of(c.written.begin(), c.written.end(), [i](const auto& r) { return i >= r.first && i < r.second; });
      if (got[i] != (written ? want[i] : 0xA5)) first_wrong = i;
    }
    EXPECT_EQ(first_wrong, size) << c.name << ": first byte that is wrong";
  }
  EXPECT_EQ(gpu::error_count(), 0u);
}

TEST(UploadDirtyChunks, BufferFollowsTheMeshAfterAnEdit) {
  REQUIRE_GPU(g);
  sculpt::SculptState state = make_state();
  const ClayBuffers buffers(g.device, state.mesh, WGPUBufferUsage_CopySrc);
  // Uploading once first leaves only the edits below outstanding.
  upload_dirty_chunks(g.queue, state, buffers);

  // Move vertices in two chunks far apart, as an edit does, and flag their chunks.
  for (std::uint32_t v : {7u * 4096 + 11, 7u * 4096 + 12, 20u * 4096 + 4095, 163841u}) {
    state.mesh.positions[v] *= 1.25f;
    state.mesh.normals[v] = glm::vec3(0.0f, 1.0f, 0.0f);
    // Integer division picks the chunk: 86015 / 4096 = 20.
    state.dirty_chunks[v / sculpt::CHUNK_VERTICES] = 1;
  }
  upload_dirty_chunks(g.queue, state, buffers);
  EXPECT_TRUE(gpu::read_buffer(g, buffers.vertex_buffer.get(), 0, mesh_bytes(state.mesh).size()) ==
              mesh_bytes(state.mesh));

  // And a real mirrored clay dab, which marks its own chunks.
  sculpt::DabParams dab;
  dab.center = {0.3f, 0.5f, 0.8f};
  dab.radius = 0.2f;
  dab.strength = 0.5f;
  dab.symmetry = true;
  // The dab is mirrored, so it can touch chunks on both sides of the mesh.
  state.dab(dab);
  // Unless the dab flagged something, the comparison below would prove nothing.
  ASSERT_TRUE(std::any_of(state.dirty_chunks.begin(), state.dirty_chunks.end(), [](auto f) { return f != 0; }));
  upload_dirty_chunks(g.queue, state, buffers);

  const std::vector<std::uint8_t> want = mesh_bytes(state.mesh);
  EXPECT_TRUE(gpu::read_buffer(g, buffers.vertex_buffer.get(), 0, want.size()) == want);
  EXPECT_EQ(gpu::error_count(), 0u);
}

// Rows and columns where the clay covers the background, through the image centre.
std::uint32_t covered_run(const Image& image, bool horizontal) {
  std::uint32_t count = 0;
  const std::uint32_t length = horizontal ? image.width : image.height;
  for (std::uint32_t i = 0; i < length; ++i) {
    const auto p = horizontal ? image.at(i, image.height / 2) : image.at(image.width / 2, i);
    // Any pixel that is not cleared black counts as clay.
    if (p != BLACK) ++count;
  }
  return count;
}

// The clay grey the lighting model predicts for the unit sphere seen through pixel centre
// (x, y) of a width × height target, or nothing when the ray misses the sphere.
std::optional<int> predicted_sphere_grey(const Camera& camera, double x, double y, std::uint32_t width,
                                         std::uint32_t height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // Pixel centres map to normalised device coordinates: x / width · 2 - 1, and 1 - y / height · 2,
  // because row 0 is the top.
  const Ray ray =
      screen_ray(camera, static_cast<float>(x / width * 2 - 1), static_cast<float>(1 - y / height * 2), aspect);
  const glm::dvec3 o(ray.origin), d(ray.direction);
  // Ray against the unit sphere at the origin with d of unit length: t = -b ± √(b² - c). A
  // negative discriminant means a miss.
  const double b = glm::dot(o, d), c = glm::dot(o, o) - 1.0;
  const double disc = b * b - c;
  if (disc < 0) return std::nullopt;
  // The smaller root is the near, visible hit.
  const glm::dvec3 hit = o + (-b - std::sqrt(disc)) * d;
  const glm::dmat4 view(camera.view_matrix());
  // On a unit sphere the normal is the hit point itself. It is moved into view space with w = 0,
  // and the eye direction v is the negated view-space position.
  const glm::dvec3 n = glm::normalize(glm::dvec3(view * glm::dvec4(hit, 0.0)));
  const glm::dvec3 v = glm::normalize(-glm::dvec3(view * glm::dvec4(hit, 1.0)));
  const glm::dvec3 l = glm::normalize(glm::dvec3(KEY_LIGHT));
  const double n_dot_l = glm::dot(n, l);
  // Wrapped diffuse: n·l = 1 gives 1, and n·l = -0.35 or less gives 0, so light reaches past the
  // terminator.
  const double wrap = std::max((n_dot_l + 0.35) / 1.35, 0.0);
  const double sky = 0.5 + 0.5 * n.y;
  const double rim = std::pow(1.0 - std::max(glm::dot(n, v), 0.0), 3.0);
  // Specular is added only on the lit side, with exponent 32 and weight 0.05.
  const double spec = n_dot_l >= 0 ? std::pow(std::max(glm::dot(n, glm::normalize(l + v)), 0.0), 32.0) * 0.05 : 0.0;
  // The same weights as the shader are applied to the base, and the sum is clamped to [0, 1]
  // before sRGB encoding.
  const double colour = std::clamp(CLAY_BASE.x * (0.78 * wrap + 0.30 * sky + 0.10 * rim) + spec, 0.0, 1.0);
  return static_cast<int>(std::lround(to_srgb(static_cast<float>(colour)) * 255.0f));
}

class ClayPicture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t SIZE = 256;
};

TEST_F(ClayPicture, StartingSphereWithTheDefaultCamera) {
  REQUIRE_GPU(g);
  const ClayPipeline pipeline(g.device);
  const ClayBuffers buffers(g.device, sphere());
  const ViewTarget target0(g.device, SIZE, SIZE);
  const ViewTarget target1(g.device, 96, 64);

  // Draw the sphere into the reference target first: the real frame must clear it again.
  draw_frame(g, pipeline, buffers, Camera{}, target1, target0);
  // (48, 32) is the centre of the 96 × 64 target.
  ASSERT_NE(read_target(g, target1).at(48, 32), BLACK);

  draw_frame(g, pipeline, buffers, Camera{}, target0, target1);
  const Image image = read_target(g, target0);
  const Image reference = read_target(g, target1);
  EXPECT_EQ(gpu::error_count(), 0u);

  // A surface facing the viewer at the centre: light factor ≈ 0.70, about 167/255 once encoded.
  const auto centre = image.at(SIZE / 2, SIZE / 2);
  EXPECT_NEAR(centre[0], 167, 2);
  EXPECT_EQ(centre[1], centre[0]);
  EXPECT_EQ(centre[2], centre[0]);
  EXPECT_EQ(centre[3], 255);

  // The unit sphere at 5.4 units with a 35° field of view: radius ≈ tan(asin(1 / 5.4)) / tan(17.5°)
  // of the half height.
  const double radius_px = std::tan(std::asin(1.0 / 5.4)) / std::tan(Camera{}.fov / 2.0) * (SIZE / 2.0);
  // Pixels within 2 px of the silhouette are skipped, since multisampled edges mix clay and
  // background.
  std::size_t background = 0;
  for (std::uint32_t y = 0; y < SIZE; ++y) {
    for (std::uint32_t x = 0; x < SIZE; ++x) {
      const double dx = x + 0.5 - SIZE / 2.0, dy = y + 0.5 - SIZE / 2.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      const auto p = image.at(x, y);
      if (r > radius_px + 2.0) {
        ++background;
        ASSERT_EQ(p, BLACK) << "background at " << x << "," << y;
      } else if (r < radius_px - 2.0) {
        ASSERT_EQ(p[3], 255) << x << "," << y;
        ASSERT_NE(p, BLACK) << "clay at " << x << "," << y;
      }
    }
  }
  // The disc covers less than half of the square, so most pixels must be background.
  EXPECT_GT(background, SIZE * SIZE / 2);

  // The key light comes from the upper left: the rim there is lighter than at the lower right.
  const double d = 0.85 * radius_px / std::sqrt(2.0);
  const auto upper_left =
      image.at(static_cast<std::uint32_t>(SIZE / 2.0 - d), static_cast<std::uint32_t>(SIZE / 2.0 - d));
  const auto lower_right =
      image.at(static_cast<std::uint32_t>(SIZE / 2.0 + d), static_cast<std::uint32_t>(SIZE / 2.0 + d));
  EXPECT_GT(upper_left[0], lower_right[0] + 40) << upper_left[0] << " vs " << lower_right[0];
  EXPECT_GT(upper_left[0], centre[0]);

  // Everywhere inside the silhouette the shading follows the lighting model; the mesh is
  // faceted and multisampled, so allow a few levels.
  int compared = 0;
  // Samples every eighth pixel centre, starting at 4. Points beyond 95% of the radius are left
  // out, where grazing facets stray furthest from the smooth sphere.
  for (std::uint32_t y = 4; y < SIZE; y += 8) {
    for (std::uint32_t x = 4; x < SIZE; x += 8) {
      const double dx = x + 0.5 - SIZE / 2.0, dy = y + 0.5 - SIZE / 2.0;
      if (std::sqrt(dx * dx + dy * dy) > 0.95 * radius_px) continue;
      const std::optional<int> want = predicted_sphere_grey(Camera{}, x + 0.5, y + 0.5, SIZE, SIZE);
      ASSERT_TRUE(want.has_value()) << x << "," << y;
      ASSERT_NEAR(image.at(x, y)[0], *want, 3) << "pixel " << x << "," << y;
      ++compared;
    }
  }
  EXPECT_GT(compared, 200);

  // The other target of the frame must be fully cleared, with no clay left from the first draw.
  for (std::uint32_t y = 0; y < reference.height; ++y) {
    for (std::uint32_t x = 0; x < reference.width; ++x) {
      ASSERT_EQ(reference.at(x, y), BLACK) << "reference view at " << x << "," << y;
    }
  }
}

TEST_F(ClayPicture, ProjectionFollowsTheTargetAspect) {
  REQUIRE_GPU(g);
  const ClayPipeline pipeline(g.device);
  const ClayBuffers buffers(g.device, sphere());
  // An 800 × 400 target has aspect 2, so a wrong aspect would stretch the disc sideways.
  const ViewTarget wide(g.device, 800, 400);
  const ViewTarget other(g.device, 1, 1);
  draw_frame(g, pipeline, buffers, Camera{}, wide, other);
  const Image image = read_target(g, wide);
  // A sphere stays round: as many pixels across as up and down.
  const auto across = covered_run(image, true);
  const auto down = covered_run(image, false);
  EXPECT_GT(down, 100u);
  // The runs across and down through the centre must agree within 2 pixels.
  EXPECT_NEAR(static_cast<double>(across), static_cast<double>(down), 2.0);
  EXPECT_EQ(gpu::error_count(), 0u);
}

// One big triangle in the plane z = 0 facing +Z, or the same triangle turned to face −Z.
sculpt::Mesh single_triangle(bool facing_away) {
  sculpt::Mesh mesh;
  mesh.positions = {{-3.0f, -3.0f, 0.0f}, {3.0f, -3.0f, 0.0f}, {0.0f, 3.0f, 0.0f}};
  const glm::vec3 normal = facing_away ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, 1);
  mesh.normals = {normal, normal, normal};
  // The winding is reversed together with the normal, so the second triangle is a true back face,
  // not just a flipped normal.
  mesh.triangles = {facing_away ? sculpt::Triangle{0, 2, 1} : sculpt::Triangle{0, 1, 2}};
  return mesh;
}

TEST_F(ClayPicture, BackFacesAreShadedFromTheirOwnSide) {
  REQUIRE_GPU(g);
  const ClayPipeline pipeline(g.device);
  Camera camera;
  camera.pitch = 0.0f;
  camera.distance = 3.0f;
  const ViewTarget other(g.device, 1, 1);

  std::array<int, 4> seen[2];
  for (bool facing_away : {false, true}) {
    const ClayBuffers buffers(g.device, single_triangle(facing_away));
    const ViewTarget target(g.device, 64, 64);
    draw_frame(g, pipeline, buffers, camera, target, other);
    // The bool indexes seen: 0 for the front-facing triangle, 1 for the back face.
    seen[facing_away] = read_target(g, target).at(32, 32);
  }
  // The same 167 as the sphere's centre, a surface facing the viewer.
  EXPECT_NEAR(seen[0][0], 167, 2);
  EXPECT_NEAR(seen[1][0], seen[0][0], 1) << "the back face is lit like the front";
  EXPECT_EQ(seen[1][3], 255);
  EXPECT_EQ(gpu::error_count(), 0u);
}

// Runs the shader's own to_srgb over a list of inputs in a compute pass.
std::vector<float> shader_to_srgb(const gpu::HeadlessGpu& g, const std::vector<float>& inputs) {
  // The probe declares bindings 1 and 2 in group 0. It splats each input into a vec3 and keeps .x,
  // because the shader's to_srgb works on vec3.
  const std::string source = std::string(embedded_wgsl_clay) + R"(
@group(0) @binding(1) var<storage, read> probe_in: array<f32>;
@group(0) @binding(2) var<storage, read_write> probe_out: array<f32>;
@compute @workgroup_size(1)
fn probe(@builtin(global_invocation_id) id: vec3<u32>) {
  probe_out[id.x] = to_srgb(vec3<f32>(probe_in[id.x])).x;
}
)";
  const gpu::ShaderModule module = gpu::create_wgsl_module(g.device, "clay probe", source);
  WGPUComputePipelineDescriptor pipeline_desc{};
  pipeline_desc.compute.module = module.get();
  pipeline_desc.compute.entryPoint = gpu::sv("probe");
  // No layout is given, so the bind group layout is read back from the pipeline below.
  const auto pipeline = gpu::ComputePipeline::adopt(wgpuDeviceCreateComputePipeline(g.device.get(), &pipeline_desc));

  const std::size_t bytes = inputs.size() * sizeof(float);
  const gpu::Buffer in = gpu::create_buffer_init(g.device, "probe in", inputs.data(), bytes, WGPUBufferUsage_Storage);
  WGPUBufferDescriptor out_desc{};
  // The output buffer needs CopySrc so read_buffer can copy it out.
  out_desc.usage = WGPUBufferUsage_Storage | WGPUBufferUsage_CopySrc;
  out_desc.size = bytes;
  const auto out = gpu::Buffer::adopt(wgpuDeviceCreateBuffer(g.device.get(), &out_desc));

  WGPUBindGroupEntry entries[2]{};
  entries[0].binding = 1;
  entries[0].buffer = in.get();
  entries[0].size = bytes;
  entries[1].binding = 2;
  entries[1].buffer = out.get();
  entries[1].size = bytes;
  const auto layout = gpu::BindGroupLayout::adopt(wgpuComputePipelineGetBindGroupLayout(pipeline.get(), 0));
  WGPUBindGroupDescriptor group_desc{};
  group_desc.layout = layout.get();
  group_desc.entryCount = 2;
  group_desc.entries = entries;
  const auto group = gpu::BindGroup::adopt(wgpuDeviceCreateBindGroup(g.device.get(), &group_desc));

  const gpu::CommandEncoder encoder = new_encoder(g);
  const auto pass = gpu::ComputePassEncoder::adopt(wgpuCommandEncoderBeginComputePass(encoder.get(), nullptr));
  wgpuComputePassEncoderSetPipeline(pass.get(), pipeline.get());
  wgpuComputePassEncoderSetBindGroup(pass.get(), 0, group.get(), 0, nullptr);
  // One workgroup of size 1 per input, so global_invocation_id.x indexes the inputs directly.
  wgpuComputePassEncoderDispatchWorkgroups(pass.get(), static_cast<std::uint32_t>(inputs.size()), 1, 1);
  wgpuComputePassEncoderEnd(pass.get());
  submit(g, encoder);

  const std::vector<std::uint8_t> raw = gpu::read_buffer(g, out.get(), 0, bytes);
  std::vector<float> result(inputs.size());
  std::memcpy(result.data(), raw.data(), bytes);
  return result;
}

TEST(ClayShader, SrgbEncodingMatchesTheCurve) {
  REQUIRE_GPU(g);
  const std::vector<float> inputs = {0.0f, 0.0031308f, 1.0f, 0.001f, 0.0031309f, 0.2f, 0.38878f, 0.55201149f};
  const std::vector<float> got = shader_to_srgb(g, inputs);
  ASSERT_EQ(got.size(), inputs.size());
  EXPECT_EQ(got[0], 0.0f);
  // Exact equality holds only if the shader's linear branch multiplies exactly as the CPU does.
  EXPECT_EQ(got[1], 12.92f * 0.0031308f) << "the threshold takes the linear branch";
  EXPECT_NEAR(got[2], 1.0f, 1e-6f);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // Every input, including those on both sides of the threshold, must agree with the CPU curve
    // within 2e-6.
    EXPECT_NEAR(got[i], to_srgb(inputs[i]), 2e-6f) << "input " << inputs[i];
  }
  EXPECT_EQ(gpu::error_count(), 0u);
}

}  // namespace
}  // namespace app
