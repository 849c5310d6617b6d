// Draws with the same kind of targets and pipeline the sculpt view uses: a 4x multisampled
// rgba8unorm colour target with a depth32float target, resolved into a single-sample texture.
#include "platform/webgpu/headless.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

// Width and height of every target; pixel() also uses it as the row length of the read-back image,
// which has 4 bytes per texel.
constexpr uint32_t SIZE = 32;
// The multisampled colour target, the depth target and the pipeline's multisample count all take
// this value, and they must agree or the pass does not validate.
constexpr uint32_t SAMPLES = 4;

// The vertex stage passes position straight through as clip space with w = 1, so a vertex's z is
// its depth. The fragment stage writes the interpolated colour with alpha 1, so flat-coloured
// triangles give exact 0 or 255 bytes.
const char* const SHADER = R"(
struct VsIn {
    @location(0) position: vec3<f32>,
    @location(1) colour: vec3<f32>,
};
struct VsOut {
    @builtin(position) clip: vec4<f32>,
    @location(0) colour: vec3<f32>,
};
@vertex fn vs(v: VsIn) -> VsOut {
    return VsOut(vec4<f32>(v.position, 1.0), v.colour);
}
@fragment fn fs(v: VsOut) -> @location(0) vec4<f32> {
    return vec4<f32>(v.colour, 1.0);
}
)";

// 24 bytes a vertex: position, then a colour where the program keeps its normal.
struct Vertex {
  float position[3];
  // Read as shader location 1 at byte offset 12, right after the three position floats.
  float colour[3];
};
// The pipeline uses sizeof(Vertex) as the array stride and offsets 0 and 12 for the two Float32x3
// attributes, so any padding would shift the colour attribute.
static_assert(sizeof(Vertex) == 24);

// Makes a SIZE x SIZE target and returns its view. When keep is given, the texture handle is also
// handed back, because copying a texture out needs the texture itself and not the view.
gpu::TextureView make_target(const gpu::HeadlessGpu& gpu, WGPUTextureFormat format, uint32_t samples,
                             WGPUTextureUsage usage, gpu::Texture* keep = nullptr) {
  gpu::Texture2D target = gpu::create_texture_2d(gpu.device, "test target", SIZE, SIZE, format, usage, samples);
  if (keep != nullptr) *keep = target.texture;
  return target.view;  // the view keeps its texture alive
}

gpu::RenderPipeline make_pipeline(const gpu::HeadlessGpu& gpu) {
  const gpu::ShaderModule module = gpu::create_wgsl_module(gpu.device, "triangle.wgsl", SHADER);

  // Brace order follows WGPUVertexAttribute: chain, format, byte offset, shader location. That
  // matches VsIn's @location(0) position and @location(1) colour.
  const std::array<WGPUVertexAttribute, 2> attributes{{
      {nullptr, WGPUVertexFormat_Float32x3, 0, 0},
      {nullptr, WGPUVertexFormat_Float32x3, 12, 1},
  }};
  WGPUVertexBufferLayout buffer_layout{};
  buffer_layout.stepMode = WGPUVertexStepMode_Vertex;
  buffer_layout.arrayStride = sizeof(Vertex);
  buffer_layout.attributeCount = attributes.size();
  buffer_layout.attributes = attributes.data();

  // With Less and a clear value of 1.0, the first fragment drawn at a pixel wins against any later
  // one with a greater z. The stencil faces are set explicitly to Always and Keep rather than left
  // at zero (Undefined).
  WGPUDepthStencilState depth{};
  depth.format = WGPUTextureFormat_Depth32Float;
  depth.depthWriteEnabled = WGPUOptionalBool_True;
  depth.depthCompare = WGPUCompareFunction_Less;
  depth.stencilFront = {WGPUCompareFunction_Always, WGPUStencilOperation_Keep, WGPUStencilOperation_Keep,
                        WGPUStencilOperation_Keep};
  depth.stencilBack = depth.stencilFront;

  // The format must match both the multisampled target and the resolve target. blend stays null
  // from value-initialisation, so the colour is written unblended.
  WGPUColorTargetState target{};
  target.format = WGPUTextureFormat_RGBA8Unorm;
  target.writeMask = WGPUColorWriteMask_All;
  WGPUFragmentState fragment{};
  fragment.module = module.get();
  fragment.entryPoint = gpu::sv("fs");
  fragment.targetCount = 1;
  fragment.targets = &target;

  WGPURenderPipelineDescriptor desc{};
  desc.label = gpu::sv("triangle");
  desc.vertex.module = module.get();
  desc.vertex.entryPoint = gpu::sv("vs");
  desc.vertex.bufferCount = 1;
  desc.vertex.buffers = &buffer_layout;
  desc.primitive.topology = WGPUPrimitiveTopology_TriangleList;
  desc.primitive.frontFace = WGPUFrontFace_CCW;
  // With culling off, both triangles are drawn whatever their winding.
  desc.primitive.cullMode = WGPUCullMode_None;
  desc.depthStencil = &depth;
  desc.multisample.count = SAMPLES;
  // All sample bits are enabled, so every one of the 4 samples can be covered.
  desc.multisample.mask = 0xFFFFFFFFu;
  desc.fragment = &fragment;
  return gpu::RenderPipeline::adopt(wgpuDeviceCreateRenderPipeline(gpu.device.get(), &desc));
}

// Row-major offset with 4 bytes per texel and rows packed at SIZE texels. For example, (16, 16)
// gives (16 * 32 + 16) * 4 = 2112.
std::array<uint8_t, 4> pixel(const std::vector<uint8_t>& pixels, uint32_t x, uint32_t y) {
  const size_t i = (size_t{y} * SIZE + x) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

TEST(HeadlessDrawing, MultisampledDepthTestedTriangleResolvesAndReadsBack) {
  std::string error;
  auto gpu = gpu::HeadlessGpu::create(error);
  ASSERT_TRUE(gpu.has_value()) << "no real GPU adapter: " << error;
  // Taken before any GPU work, so that an error from any step below shows up in the final
  // comparison.
  const uint64_t errors_before = gpu::error_count();

  gpu::Texture resolve;
  // A single-sample texture that receives the resolved image. CopySrc lets read_texture copy it
  // out.
  gpu::TextureView resolve_view = make_target(*gpu, WGPUTextureFormat_RGBA8Unorm, 1,
                                              WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc, &resolve);
  gpu::TextureView msaa_view =
      make_target(*gpu, WGPUTextureFormat_RGBA8Unorm, SAMPLES, WGPUTextureUsage_RenderAttachment);
  gpu::TextureView depth_view =
      make_target(*gpu, WGPUTextureFormat_Depth32Float, SAMPLES, WGPUTextureUsage_RenderAttachment);
  gpu::RenderPipeline pipeline = make_pipeline(*gpu);

  // A near red triangle over the centre, then a far green one over the same place: the depth
  // test must keep the red one.
  const std::array<Vertex, 6> vertices{{
      {{-0.6f, -0.6f, 0.2f}, {1, 0, 0}},
      {{0.6f, -0.6f, 0.2f}, {1, 0, 0}},
      {{0.0f, 0.6f, 0.2f}, {1, 0, 0}},
      {{-0.8f, -0.8f, 0.8f}, {0, 1, 0}},
      {{0.8f, -0.8f, 0.8f}, {0, 1, 0}},
      {{0.0f, 0.8f, 0.8f}, {0, 1, 0}},
  }};
  // The red triangle is drawn first at z 0.2, so the green one at z 0.8 fails the Less test
  // wherever they overlap.
  const std::array<uint32_t, 6> indices{0, 1, 2, 3, 4, 5};
  gpu::Buffer vertex_buffer =
      gpu::create_buffer_init(gpu->device, "test vertices", vertices.data(), sizeof(vertices), WGPUBufferUsage_Vertex);
  gpu::Buffer index_buffer =
      gpu::create_buffer_init(gpu->device, "test indices", indices.data(), sizeof(indices), WGPUBufferUsage_Index);

  gpu::CommandEncoder encoder = gpu::CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(gpu->device.get(), nullptr));
  WGPURenderPassColorAttachment colour{};
  colour.view = msaa_view.get();
  // A 2D target has no depth slice, so the "undefined" marker is required here.
  colour.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
  colour.resolveTarget = resolve_view.get();
  colour.loadOp = WGPULoadOp_Clear;
  // Only the resolved image is needed. The multisampled samples are resolved into resolveTarget at
  // the end of the pass and then dropped.
  colour.storeOp = WGPUStoreOp_Discard;
  // Blue marks texels that no triangle covers, such as the corners.
  colour.clearValue = {0.0, 0.0, 1.0, 1.0};
  WGPURenderPassDepthStencilAttachment depth{};
  depth.view = depth_view.get();
  depth.depthLoadOp = WGPULoadOp_Clear;
  depth.depthStoreOp = WGPUStoreOp_Discard;
  // A clear depth of 1.0 lets the first fragment at z 0.2 or 0.8 pass the Less test.
  depth.depthClearValue = 1.0f;
  WGPURenderPassDescriptor pass_desc{};
  pass_desc.label = gpu::sv("view");
  pass_desc.colorAttachmentCount = 1;
  pass_desc.colorAttachments = &colour;
  pass_desc.depthStencilAttachment = &depth;
  gpu::RenderPassEncoder pass =
      gpu::RenderPassEncoder::adopt(wgpuCommandEncoderBeginRenderPass(encoder.get(), &pass_desc));
  wgpuRenderPassEncoderSetPipeline(pass.get(), pipeline.get());
  wgpuRenderPassEncoderSetVertexBuffer(pass.get(), 0, vertex_buffer.get(), 0, WGPU_WHOLE_SIZE);
  wgpuRenderPassEncoderSetIndexBuffer(pass.get(), index_buffer.get(), WGPUIndexFormat_Uint32, 0, WGPU_WHOLE_SIZE);
  wgpuRenderPassEncoderDrawIndexed(pass.get(), static_cast<uint32_t>(indices.size()), 1, 0, 0, 0);
  // The pass must end before the encoder can be finished.
  wgpuRenderPassEncoderEnd(pass.get());
  gpu::CommandBuffer commands = gpu::CommandBuffer::adopt(wgpuCommandEncoderFinish(encoder.get(), nullptr));
  // wgpuQueueSubmit takes an array of raw handles, so one handle is passed by address with a count
  // of 1.
  WGPUCommandBuffer raw = commands.get();
  wgpuQueueSubmit(gpu->queue.get(), 1, &raw);

  const std::vector<uint8_t> pixels = gpu::read_texture(*gpu, resolve.get(), SIZE, SIZE);
  // Waiting for the queue gives any error from this work time to reach the counter before the last
  // check.
  gpu::wait_for_queue(gpu->instance, gpu->queue);

  const std::array<uint8_t, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  // Texel (16, 16) lies at the centre, inside both triangles, so depth decides and keeps red. The
  // next check reads row 27 (32 * 9 / 10 - 1). Its centre maps to NDC y = 1 - 2 * 27.5 / 32 =
  // -0.72, which is below the red base at -0.6 but above the green base at -0.8.
  EXPECT_EQ(pixel(pixels, SIZE / 2, SIZE / 2), red);
  // Inside the far triangle but outside the near one.
  EXPECT_EQ(pixel(pixels, SIZE / 2, SIZE * 9 / 10 - 1), green);
  // Texel centres such as (0.5, 0.5) map to NDC about (-0.97, 0.97), which is outside both
  // triangles, so only the clear colour remains.
  for (auto [x, y] : {std::pair{0u, 0u}, {SIZE - 1, 0u}, {0u, SIZE - 1}, {SIZE - 1, SIZE - 1}}) {
    EXPECT_EQ(pixel(pixels, x, y), blue) << "at " << x << ", " << y;
  }
  // The whole draw, including pipeline and target creation, must raise no GPU error.
  EXPECT_EQ(gpu::error_count(), errors_before);
}

}  // namespace
