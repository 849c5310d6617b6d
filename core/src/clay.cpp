// The clay's uniforms, buffers, pipeline, uploads of dirty chunks and view passes.
#include "core/src/clay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

// A 0 × 0 target gives 0 / 0 = NaN here, and the projection then replaces it with MIN_ASPECT.
Uniforms clay_uniforms(const Camera& camera, std::uint32_t width, std::uint32_t height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  return Uniforms{camera.view_projection(aspect), camera.view_matrix(), CLAY_BASE, KEY_LIGHT};
}

// Turns the dirty flags into merged vertex ranges and clears them all. Example with 1024 vertices
// per chunk and 5500 vertices: dirty chunks 2, 3 and 5 give [2048, 4096) and [5120, 5500). The
// last range is cut at vertex_count.
std::vector<VertexRange> take_dirty_ranges(std::vector<std::uint8_t>& dirty_chunks, std::uint32_t vertex_count,
                                           std::uint32_t chunk_vertices) {
  std::vector<VertexRange> ranges;
  for (std::size_t c = 0; c < dirty_chunks.size(); ++c) {
    const bool dirty = dirty_chunks[c] != 0;
    // Each flag is cleared as it is read, clean or dirty, so a flag is never taken twice.
    dirty_chunks[c] = 0;
    if (!dirty) continue;
    // The product is formed in 64 bits, so a large chunk index cannot wrap around to a start
    // inside the mesh.
    const std::uint64_t start = static_cast<std::uint64_t>(c) * chunk_vertices;
    if (start >= vertex_count) {
      std::fprintf(stderr, "dirty chunk %zu lies beyond the %u mesh vertices\n", c, vertex_count);
      std::abort();
    }
    const auto first = static_cast<std::uint32_t>(start);
    const auto last = static_cast<std::uint32_t>(std::min<std::uint64_t>(start + chunk_vertices, vertex_count));
    // A chunk that starts where the previous range ends extends that range, so a run of dirty
    // chunks costs a single write.
    if (!ranges.empty() && ranges.back().end == first) {
      ranges.back().end = last;
    } else {
      ranges.push_back({first, last});
    }
  }
  return ranges;
}

// The clay shader's WGSL source, compiled in as a string; the pipeline takes its "vs" and "fs"
// entry points from it.
extern const char* const embedded_wgsl_clay;

// The vertex buffer gets CopyDst so upload_dirty_chunks can rewrite parts of it later, plus
// whatever extra_usage the caller asks for. The index buffer has no CopyDst, so the triangles stay
// as built for the buffer's lifetime.
ClayBuffers::ClayBuffers(const gpu::Device& device, const sculpt::Mesh& mesh, WGPUBufferUsage extra_usage) {
  const auto n = static_cast<std::uint32_t>(mesh.positions.size());
  {
    // The vertex copy lives only in this block, so it is freed once the buffer has been created
    // from it.
    const std::vector<sculpt::GpuVertex> vertices = mesh.gpu_vertices(0, n);
    vertex_buffer = gpu::create_buffer_init(device, "clay vertices", vertices.data(),
                                            vertices.size() * sizeof(sculpt::GpuVertex),
                                            WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst | extra_usage);
  }
  index_buffer = gpu::create_buffer_init(device, "clay indices", mesh.triangles.data(),
                                         mesh.triangles.size() * sizeof(mesh.triangles[0]), WGPUBufferUsage_Index);
  // Each element of triangles holds three indices, and the draw reads them as 32-bit values.
  index_count = static_cast<std::uint32_t>(3 * mesh.triangles.size());
}

// One uniform buffer at group 0, binding 0, is seen by both shader stages. The shader module and
// the layouts are locals; only the pipeline, bind group and uniform buffer are kept.
ClayPipeline::ClayPipeline(const gpu::Device& device) {
  const gpu::ShaderModule module = gpu::create_wgsl_module(device, "clay.wgsl", embedded_wgsl_clay);

  WGPUBindGroupLayoutEntry layout_entry{};
  layout_entry.binding = 0;
  layout_entry.visibility = WGPUShaderStage_Vertex | WGPUShaderStage_Fragment;
  layout_entry.buffer.type = WGPUBufferBindingType_Uniform;
  layout_entry.buffer.hasDynamicOffset = false;
  layout_entry.buffer.minBindingSize = 0;
  WGPUBindGroupLayoutDescriptor layout_desc{};
  layout_desc.label = gpu::sv("clay");
  layout_desc.entryCount = 1;
  layout_desc.entries = &layout_entry;
  const gpu::BindGroupLayout bind_group_layout =
      gpu::BindGroupLayout::adopt(wgpuDeviceCreateBindGroupLayout(device.get(), &layout_desc));

  WGPUBufferDescriptor uniform_desc{};
  uniform_desc.label = gpu::sv("clay uniforms");
  uniform_desc.usage = WGPUBufferUsage_Uniform | WGPUBufferUsage_CopyDst;
  // Sized to exactly one Uniforms value, which write_clay_uniforms replaces whole.
  uniform_desc.size = sizeof(Uniforms);
  uniform_desc.mappedAtCreation = false;
  uniform_buffer = gpu::Buffer::adopt(wgpuDeviceCreateBuffer(device.get(), &uniform_desc));

  WGPUBindGroupEntry group_entry{};
  group_entry.binding = 0;
  group_entry.buffer = uniform_buffer.get();
  group_entry.offset = 0;
  group_entry.size = WGPU_WHOLE_SIZE;
  WGPUBindGroupDescriptor group_desc{};
  group_desc.label = gpu::sv("clay");
  group_desc.layout = bind_group_layout.get();
  group_desc.entryCount = 1;
  group_desc.entries = &group_entry;
  bind_group = gpu::BindGroup::adopt(wgpuDeviceCreateBindGroup(device.get(), &group_desc));

  const WGPUBindGroupLayout layouts[] = {bind_group_layout.get()};
  WGPUPipelineLayoutDescriptor pipeline_layout_desc{};
  pipeline_layout_desc.label = gpu::sv("clay");
  pipeline_layout_desc.bindGroupLayoutCount = 1;
  pipeline_layout_desc.bindGroupLayouts = layouts;
  pipeline_layout_desc.immediateSize = 0;
  const gpu::PipelineLayout pipeline_layout =
      gpu::PipelineLayout::adopt(wgpuDeviceCreatePipelineLayout(device.get(), &pipeline_layout_desc));

  // Two three-float attributes: location 0 at byte 0 and location 1 at byte 12, right after it.
  // The stride is the whole GpuVertex.
  WGPUVertexAttribute attributes[2]{};
  attributes[0].format = WGPUVertexFormat_Float32x3;
  attributes[0].offset = 0;
  attributes[0].shaderLocation = 0;
  attributes[1].format = WGPUVertexFormat_Float32x3;
  attributes[1].offset = 12;
  attributes[1].shaderLocation = 1;
  WGPUVertexBufferLayout vertex_layout{};
  vertex_layout.stepMode = WGPUVertexStepMode_Vertex;
  vertex_layout.arrayStride = sizeof(sculpt::GpuVertex);
  vertex_layout.attributeCount = 2;
  vertex_layout.attributes = attributes;

  // Compared with Less against the clear value of 1.0, the nearest fragment wins. The stencil
  // masks are 0, so the stencil is never read or written.
  WGPUDepthStencilState depth{};
  depth.format = VIEW_DEPTH_FORMAT;
  depth.depthWriteEnabled = WGPUOptionalBool_True;
  depth.depthCompare = WGPUCompareFunction_Less;
  depth.stencilFront = {WGPUCompareFunction_Always, WGPUStencilOperation_Keep, WGPUStencilOperation_Keep,
                        WGPUStencilOperation_Keep};
  depth.stencilBack = depth.stencilFront;
  depth.stencilReadMask = 0;
  depth.stencilWriteMask = 0;
  depth.depthBias = 0;
  depth.depthBiasSlopeScale = 0.0f;
  depth.depthBiasClamp = 0.0f;

  WGPUColorTargetState colour_target{};
  colour_target.format = VIEW_COLOR_FORMAT;
  colour_target.blend = nullptr;  // the fragment replaces the pixel
  colour_target.writeMask = WGPUColorWriteMask_All;
  WGPUFragmentState fragment{};
  fragment.module = module.get();
  fragment.entryPoint = gpu::sv("fs");
  fragment.targetCount = 1;
  fragment.targets = &colour_target;

  WGPURenderPipelineDescriptor desc{};
  desc.label = gpu::sv("clay");
  desc.layout = pipeline_layout.get();
  desc.vertex.module = module.get();
  desc.vertex.entryPoint = gpu::sv("vs");
  desc.vertex.bufferCount = 1;
  desc.vertex.buffers = &vertex_layout;
  desc.primitive.topology = WGPUPrimitiveTopology_TriangleList;
  desc.primitive.stripIndexFormat = WGPUIndexFormat_Undefined;
  desc.primitive.frontFace = WGPUFrontFace_CCW;
  desc.primitive.cullMode = WGPUCullMode_None;  // back faces are shaded from their own side
  desc.primitive.unclippedDepth = false;
  desc.depthStencil = &depth;
  // This sample count has to match the view target's multisampled colour and depth textures, which
  // the pass draws into.
  desc.multisample.count = VIEW_SAMPLE_COUNT;
  desc.multisample.mask = 0xFFFFFFFFu;
  desc.multisample.alphaToCoverageEnabled = false;
  desc.fragment = &fragment;
  pipeline = gpu::RenderPipeline::adopt(wgpuDeviceCreateRenderPipeline(device.get(), &desc));
}

// One queue write per merged range, at byte offset start × sizeof(GpuVertex). The data lands on
// the device only when the queue is next submitted.
void upload_dirty_chunks(const gpu::Queue& queue, sculpt::SculptState& state, const ClayBuffers& buffers) {
  const sculpt::Mesh& mesh = state.mesh;
  const auto n = static_cast<std::uint32_t>(mesh.positions.size());
  for (const VertexRange& range : take_dirty_ranges(state.dirty_chunks, n, sculpt::CHUNK_VERTICES)) {
    const std::vector<sculpt::GpuVertex> vertices = mesh.gpu_vertices(range.start, range.end);
    wgpuQueueWriteBuffer(queue.get(), buffers.vertex_buffer.get(),
                         static_cast<std::uint64_t>(range.start) * sizeof(sculpt::GpuVertex), vertices.data(),
                         vertices.size() * sizeof(sculpt::GpuVertex));
  }
}

// The single uniform buffer takes the camera and size of target0 only. Being a queue write, it
// takes effect before passes submitted after it.
void write_clay_uniforms(const gpu::Queue& queue, const ClayPipeline& pipeline, const Camera& camera,
                         const ViewTarget& target) {
  const Uniforms uniforms = clay_uniforms(camera, target.width, target.height);
  wgpuQueueWriteBuffer(queue.get(), pipeline.uniform_buffer.get(), 0, &uniforms, sizeof uniforms);
}

namespace {

// Clears both attachments; the multisampled samples are dropped once resolved.
gpu::RenderPassEncoder begin_view_pass(const gpu::CommandEncoder& encoder, const ViewTarget& target) {
  // The pass draws into the multisampled view and resolves into resolve_view. Only the resolved
  // image is kept, so the samples are discarded.
  WGPURenderPassColorAttachment colour{};
  colour.view = target.msaa_view.get();
  colour.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
  colour.resolveTarget = target.resolve_view.get();
  colour.loadOp = WGPULoadOp_Clear;
  colour.storeOp = WGPUStoreOp_Discard;
  colour.clearValue = VIEW_CLEAR_COLOR;
  WGPURenderPassDepthStencilAttachment depth{};
  depth.view = target.depth_view.get();
  depth.depthLoadOp = WGPULoadOp_Clear;
  // Depth is cleared to the far value at each pass and is not read afterwards, so it is not
  // stored.
  depth.depthStoreOp = WGPUStoreOp_Discard;
  depth.depthClearValue = 1.0f;
  depth.depthReadOnly = false;
  depth.stencilLoadOp = WGPULoadOp_Undefined;
  depth.stencilStoreOp = WGPUStoreOp_Undefined;
  depth.stencilReadOnly = false;
  WGPURenderPassDescriptor desc{};
  desc.label = gpu::sv("view");
  desc.colorAttachmentCount = 1;
  desc.colorAttachments = &colour;
  desc.depthStencilAttachment = &depth;
  return gpu::RenderPassEncoder::adopt(wgpuCommandEncoderBeginRenderPass(encoder.get(), &desc));
}

}  // namespace

void encode_view_passes(const gpu::CommandEncoder& encoder, const ViewTarget& target0, const ViewTarget& target1,
                        const ClayPipeline& pipeline, const ClayBuffers& buffers) {
  {
    // The pass lives in this block, so it is ended and released before the second pass begins on
    // the same encoder.
    const gpu::RenderPassEncoder pass = begin_view_pass(encoder, target0);
    wgpuRenderPassEncoderSetPipeline(pass.get(), pipeline.pipeline.get());
    wgpuRenderPassEncoderSetBindGroup(pass.get(), 0, pipeline.bind_group.get(), 0, nullptr);
    wgpuRenderPassEncoderSetVertexBuffer(pass.get(), 0, buffers.vertex_buffer.get(), 0, WGPU_WHOLE_SIZE);
    wgpuRenderPassEncoderSetIndexBuffer(pass.get(), buffers.index_buffer.get(), WGPUIndexFormat_Uint32, 0,
                                        WGPU_WHOLE_SIZE);
    wgpuRenderPassEncoderDrawIndexed(pass.get(), buffers.index_count, 1, 0, 0, 0);
    wgpuRenderPassEncoderEnd(pass.get());
  }
  // The reference view has nothing to draw yet: cleared only.
  const gpu::RenderPassEncoder pass = begin_view_pass(encoder, target1);
  wgpuRenderPassEncoderEnd(pass.get());
}

float to_srgb(float c) { return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

}  // namespace app
