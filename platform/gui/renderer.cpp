// The toolkit's WebGPU renderer: its shader and pipeline, the textures with their samplers,
// and the buffers and draw calls of each frame's meshes.
#include "platform/gui/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace gui {

namespace {

// Writes the reason to stderr and aborts. Nothing here tries to recover from a missing pipeline or
// a malformed texture change.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "gui renderer: %s\n", what);
  std::abort();
}

// Only these two formats turn on the shader's decode to linear (linear_output); every other format
// is written as it comes.
bool is_srgb(WGPUTextureFormat f) {
  return f == WGPUTextureFormat_RGBA8UnormSrgb || f == WGPUTextureFormat_BGRA8UnormSrgb;
}

// Texels and vertex colours are display-encoded already. On a linear-unorm
// target they pass unchanged; an sRGB target re-encodes what we write, so we
// decode first. Vertex colours arrive with straight alpha and are
// premultiplied here; textures are premultiplied.
constexpr const char* SHADER = R"(
struct Uniforms {
  screen_size: vec2<f32>,
  dithering: u32,
  linear_output: u32,
};
@group(0) @binding(0) var<uniform> u: Uniforms;
@group(1) @binding(0) var tex: texture_2d<f32>;
@group(1) @binding(1) var samp: sampler;

struct VsOut {
  @builtin(position) position: vec4<f32>,
  @location(0) uv: vec2<f32>,
  @location(1) color: vec4<f32>,
};

@vertex
fn vs_main(@location(0) pos: vec2<f32>, @location(1) uv: vec2<f32>, @location(2) color: vec4<f32>) -> VsOut {
  var out: VsOut;
  out.position = vec4<f32>(2.0 * pos.x / u.screen_size.x - 1.0, 1.0 - 2.0 * pos.y / u.screen_size.y, 0.0, 1.0);
  out.uv = uv;
  out.color = vec4<f32>(color.rgb * color.a, color.a);
  return out;
}

fn gradient_noise(p: vec2<f32>) -> f32 {
  return fract(52.9829189 * fract(dot(p, vec2<f32>(0.06711056, 0.00583715))));
}

fn srgb_to_linear(c: vec3<f32>) -> vec3<f32> {
  let low = c / 12.92;
  let high = pow((c + 0.055) / 1.055, vec3<f32>(2.4));
  return select(high, low, c <= vec3<f32>(0.04045));
}

@fragment
fn fs_main(in: VsOut) -> @location(0) vec4<f32> {
  var c = in.color * textureSample(tex, samp, in.uv);
  if (u.linear_output != 0u) {
    if (c.a > 0.0) {
      c = vec4<f32>(srgb_to_linear(c.rgb / c.a) * c.a, c.a);
    }
  } else if (u.dithering != 0u) {
    // Under half a step either way: exact 8-bit values stay exact, gradients lose their bands.
    let n = (gradient_noise(in.position.xy) - 0.5) * (0.98 / 255.0);
    c = vec4<f32>(c.rgb + vec3<f32>(n), c.a);
  }
  return c;
}
)";

// Must match the shader's Uniforms block byte for byte: two floats, then two 32-bit flags, 16
// bytes in all. Both the buffer size and the layout's minimum binding size come from sizeof.
struct Uniforms {
  float screen_size[2];
  uint32_t dithering;
  uint32_t linear_output;
};

// Clamping at the edges, and one filter for both magnification and minification. Textures made by
// update_texture have a single mip level, so the mipmap mode does not come into play for them.
WGPUSamplerDescriptor sampler_for(TextureFilter filter) {
  WGPUSamplerDescriptor d{};
  d.addressModeU = d.addressModeV = d.addressModeW = WGPUAddressMode_ClampToEdge;
  d.magFilter = d.minFilter = filter == TextureFilter::Linear ? WGPUFilterMode_Linear : WGPUFilterMode_Nearest;
  d.mipmapFilter = WGPUMipmapFilterMode_Nearest;
  d.lodMinClamp = 0;
  d.lodMaxClamp = 32;
  d.compare = WGPUCompareFunction_Undefined;
  d.maxAnisotropy = 1;
  d.label = gpu::sv("gui sampler");
  return d;
}

}  // namespace

Renderer::Renderer(const gpu::Device& device, WGPUTextureFormat output_format, const RendererOptions& options)
    : output_format_(output_format), options_(options) {
  const gpu::ShaderModule module = gpu::create_wgsl_module(device, "gui shader", SHADER);

  // Group 0 is the uniforms that both shader stages read: the vertex stage reads screen_size, the
  // fragment stage reads the flags.
  WGPUBindGroupLayoutEntry ue{};
  ue.binding = 0;
  ue.visibility = WGPUShaderStage_Vertex | WGPUShaderStage_Fragment;
  ue.buffer.type = WGPUBufferBindingType_Uniform;
  ue.buffer.minBindingSize = sizeof(Uniforms);
  WGPUBindGroupLayoutDescriptor uld{};
  uld.label = gpu::sv("gui uniforms");
  uld.entryCount = 1;
  uld.entries = &ue;
  uniform_layout_ = gpu::BindGroupLayout::adopt(wgpuDeviceCreateBindGroupLayout(device.get(), &uld));

  // Group 1 changes per draw command: a filterable float texture and a filtering sampler, matching
  // the shader's tex and samp bindings.
  WGPUBindGroupLayoutEntry te[2]{};
  te[0].binding = 0;
  te[0].visibility = WGPUShaderStage_Fragment;
  te[0].texture.sampleType = WGPUTextureSampleType_Float;
  te[0].texture.viewDimension = WGPUTextureViewDimension_2D;
  te[1].binding = 1;
  te[1].visibility = WGPUShaderStage_Fragment;
  te[1].sampler.type = WGPUSamplerBindingType_Filtering;
  WGPUBindGroupLayoutDescriptor tld{};
  tld.label = gpu::sv("gui texture");
  tld.entryCount = 2;
  tld.entries = te;
  texture_layout_ = gpu::BindGroupLayout::adopt(wgpuDeviceCreateBindGroupLayout(device.get(), &tld));

  // The group order here fixes the @group numbers the shader and render() use: 0 for uniforms, 1
  // for the texture.
  WGPUBindGroupLayout layouts[2] = {uniform_layout_.get(), texture_layout_.get()};
  WGPUPipelineLayoutDescriptor pld{};
  pld.label = gpu::sv("gui pipeline layout");
  pld.bindGroupLayoutCount = 2;
  pld.bindGroupLayouts = layouts;
  auto pipeline_layout = gpu::PipelineLayout::adopt(wgpuDeviceCreatePipelineLayout(device.get(), &pld));

  WGPUVertexAttribute attrs[3]{};
  attrs[0].format = WGPUVertexFormat_Float32x2;
  attrs[0].offset = offsetof(Vertex, pos);
  attrs[0].shaderLocation = 0;
  attrs[1].format = WGPUVertexFormat_Float32x2;
  attrs[1].offset = offsetof(Vertex, uv);
  attrs[1].shaderLocation = 1;
  // Unorm8x4 reads the colour's four bytes in memory order as r, g, b, a, each divided by 255. The
  // shader premultiplies the result.
  attrs[2].format = WGPUVertexFormat_Unorm8x4;
  attrs[2].offset = offsetof(Vertex, color);
  attrs[2].shaderLocation = 2;
  WGPUVertexBufferLayout vbl{};
  vbl.stepMode = WGPUVertexStepMode_Vertex;
  vbl.arrayStride = sizeof(Vertex);
  vbl.attributeCount = 3;
  vbl.attributes = attrs;

  WGPUBlendState blend{};
  // Premultiplied "over": source times 1 plus destination times (1 - source alpha), for both
  // colour and alpha. This matches the shader, which multiplies colour by alpha before writing.
  blend.color = {WGPUBlendOperation_Add, WGPUBlendFactor_One, WGPUBlendFactor_OneMinusSrcAlpha};
  blend.alpha = {WGPUBlendOperation_Add, WGPUBlendFactor_One, WGPUBlendFactor_OneMinusSrcAlpha};
  WGPUColorTargetState target{};
  target.format = output_format;
  target.blend = &blend;
  target.writeMask = WGPUColorWriteMask_All;
  WGPUFragmentState fs{};
  fs.module = module.get();
  fs.entryPoint = gpu::sv("fs_main");
  fs.targetCount = 1;
  fs.targets = &target;

  WGPUDepthStencilState ds{};
  // When a depth attachment is present, GUI fragments always pass the test and never write depth,
  // so they draw on top and leave the depth contents as they were.
  if (options.depth_format) {
    ds.format = *options.depth_format;
    ds.depthWriteEnabled = WGPUOptionalBool_False;
    ds.depthCompare = WGPUCompareFunction_Always;
    ds.stencilFront.compare = ds.stencilBack.compare = WGPUCompareFunction_Always;
    ds.stencilReadMask = ds.stencilWriteMask = 0xFFFFFFFF;
  }

  WGPURenderPipelineDescriptor pd{};
  pd.label = gpu::sv("gui pipeline");
  pd.layout = pipeline_layout.get();
  pd.vertex.module = module.get();
  pd.vertex.entryPoint = gpu::sv("vs_main");
  pd.vertex.bufferCount = 1;
  pd.vertex.buffers = &vbl;
  pd.primitive.topology = WGPUPrimitiveTopology_TriangleList;
  pd.primitive.frontFace = WGPUFrontFace_CCW;
  // With no culling, the winding of ImGui's triangles does not matter.
  pd.primitive.cullMode = WGPUCullMode_None;
  pd.depthStencil = options.depth_format ? &ds : nullptr;
  // A sample count of 0 is treated as 1.
  pd.multisample.count = std::max(1u, options.msaa_samples);
  pd.multisample.mask = 0xFFFFFFFF;
  pd.fragment = &fs;
  pipeline_ = gpu::RenderPipeline::adopt(wgpuDeviceCreateRenderPipeline(device.get(), &pd));
  // The pipeline is the only object whose creation is checked here.
  if (!pipeline_) fail("no render pipeline");

  WGPUBufferDescriptor ubd{};
  ubd.label = gpu::sv("gui uniforms");
  // CopyDst lets update_buffers rewrite the uniforms through the queue every frame.
  ubd.usage = WGPUBufferUsage_Uniform | WGPUBufferUsage_CopyDst;
  ubd.size = sizeof(Uniforms);
  uniform_buffer_ = gpu::Buffer::adopt(wgpuDeviceCreateBuffer(device.get(), &ubd));
  WGPUBindGroupEntry be{};
  be.binding = 0;
  be.buffer = uniform_buffer_.get();
  be.size = sizeof(Uniforms);
  WGPUBindGroupDescriptor bgd{};
  bgd.label = gpu::sv("gui uniforms");
  bgd.layout = uniform_layout_.get();
  bgd.entryCount = 1;
  bgd.entries = &be;
  uniform_bind_group_ = gpu::BindGroup::adopt(wgpuDeviceCreateBindGroup(device.get(), &bgd));
}

Renderer::~Renderer() = default;

// One bind group per texture, pairing its view and sampler in the group-1 layout.
gpu::BindGroup Renderer::make_bind_group(const gpu::Device& device, const gpu::TextureView& view,
                                         const gpu::Sampler& sampler) const {
  WGPUBindGroupEntry e[2]{};
  e[0].binding = 0;
  e[0].textureView = view.get();
  e[1].binding = 1;
  e[1].sampler = sampler.get();
  WGPUBindGroupDescriptor d{};
  d.label = gpu::sv("gui texture");
  d.layout = texture_layout_.get();
  d.entryCount = 2;
  d.entries = e;
  return gpu::BindGroup::adopt(wgpuDeviceCreateBindGroup(device.get(), &d));
}

TextureId Renderer::register_native_texture(const gpu::Device& device, const gpu::TextureView& view,
                                            const WGPUSamplerDescriptor& sampler) {
  // Ids come from a counter that only increases, and none is handed out twice by this function.
  TextureId id{next_user_texture_++};
  update_native_texture(device, id, view, sampler);
  return id;
}

namespace {
// The fields that make a sampler what it is.
bool same_sampling(const WGPUSamplerDescriptor& a, const WGPUSamplerDescriptor& b) {
  // Only the sampling state is compared, not the label or the extension chain, so descriptors that
  // differ only in those share a sampler.
  return a.addressModeU == b.addressModeU && a.addressModeV == b.addressModeV && a.addressModeW == b.addressModeW &&
         a.magFilter == b.magFilter && a.minFilter == b.minFilter && a.mipmapFilter == b.mipmapFilter &&
         a.lodMinClamp == b.lodMinClamp && a.lodMaxClamp == b.lodMaxClamp && a.compare == b.compare &&
         a.maxAnisotropy == b.maxAnisotropy;
}
}  // namespace

void Renderer::update_native_texture(const gpu::Device& device, TextureId id, const gpu::TextureView& view,
                                     const WGPUSamplerDescriptor& sampler_desc) {
  // View images are re-pointed whenever a view is resized: the bind group has
  // to follow the view, the sampler need not.
  Texture t;
  t.view = view;
  auto old = textures_.find(id);
  // The sampler is kept only when the entry already had one with equal state. A new id or a change
  // of filter or address mode makes a new one.
  if (old != textures_.end() && old->second.sampler && same_sampling(old->second.sampler_desc, sampler_desc)) {
    t.sampler = old->second.sampler;
  } else {
    t.sampler = gpu::Sampler::adopt(wgpuDeviceCreateSampler(device.get(), &sampler_desc));
  }
  t.sampler_desc = sampler_desc;
  // The stored copy drops the caller's chain and label pointers, so it holds nothing that could
  // dangle once the caller's descriptor is gone.
  t.sampler_desc.nextInChain = nullptr;
  t.sampler_desc.label = {};
  // Always rebuilt, because the bind group holds the view, and the view may have changed.
  t.bind_group = make_bind_group(device, t.view, t.sampler);
  textures_[id] = std::move(t);  // the old view's reference goes here
}

// Null for unknown ids. The pointer refers into the texture table, so it must not be held past
// free_texture of that id.
const gpu::TextureView* Renderer::texture_view(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second.view;
}

const gpu::Sampler* Renderer::texture_sampler(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second.sampler;
}

void Renderer::update_texture(const gpu::Device& device, const gpu::Queue& queue, TextureId id,
                              const ImageDelta& delta) {
  // A change with no pixels is ignored completely, even a whole-image one, so it neither creates
  // nor replaces a texture.
  if (delta.width == 0 || delta.height == 0) return;
  // Four bytes per pixel, counted in size_t: a 16 by 8 image needs exactly 512 bytes.
  if (delta.rgba.size() != size_t{delta.width} * delta.height * 4) fail("texture change with a wrong pixel count");
  auto it = textures_.find(id);
  if (delta.pos) {
    // Native textures registered through update_native_texture have no texture object of their
    // own, so a partial update to one fails here as well.
    if (it == textures_.end() || !it->second.texture) fail("partial update of an unknown texture");
    if ((*delta.pos)[0] + delta.width > it->second.width || (*delta.pos)[1] + delta.height > it->second.height)
      fail("partial texture update out of bounds");
  } else {
    // A plain RGBA8Unorm format, not sRGB, so sampling returns the stored bytes unchanged and the
    // display-encoded values reach the shader as they are.
    gpu::Texture2D created = gpu::create_texture_2d(device, "gui texture", delta.width, delta.height,
                                                    WGPUTextureFormat_RGBA8Unorm,
                                                    WGPUTextureUsage_TextureBinding | WGPUTextureUsage_CopyDst);
    Texture t;
    t.texture = std::move(created.texture);
    t.view = std::move(created.view);
    WGPUSamplerDescriptor sd = sampler_for(delta.filter);
    t.sampler = gpu::Sampler::adopt(wgpuDeviceCreateSampler(device.get(), &sd));
    t.bind_group = make_bind_group(device, t.view, t.sampler);
    t.width = delta.width;
    t.height = delta.height;
    // Replaces any earlier entry under the id, a native one included, with its sampler and bind
    // group.
    it = textures_.insert_or_assign(id, std::move(t)).first;
  }
  WGPUTexelCopyTextureInfo dst{};
  dst.texture = it->second.texture.get();
  dst.mipLevel = 0;
  // Partial updates write at pos; whole images write from the origin.
  dst.origin = {delta.pos ? (*delta.pos)[0] : 0, delta.pos ? (*delta.pos)[1] : 0, 0};
  dst.aspect = WGPUTextureAspect_All;
  WGPUTexelCopyBufferLayout layout{};
  layout.offset = 0;
  layout.bytesPerRow = delta.width * 4;
  layout.rowsPerImage = delta.height;
  WGPUExtent3D size{delta.width, delta.height, 1};
  wgpuQueueWriteTexture(queue.get(), &dst, delta.rgba.data(), delta.rgba.size(), &layout, &size);
}

// Unknown ids do nothing. Draw commands that still name a freed id are skipped in render.
void Renderer::free_texture(TextureId id) { textures_.erase(id); }

// Must run before render with the same mesh list. It writes the uniforms, grows the buffers,
// uploads every mesh back to back and records each mesh's first vertex and first index. The
// encoder is not used, and no command buffers are returned.
std::vector<gpu::CommandBuffer> Renderer::update_buffers(const gpu::Device& device, const gpu::Queue& queue,
                                                         const gpu::CommandEncoder& /*encoder*/,
                                                         const std::vector<Mesh>& meshes,
                                                         const ScreenDescriptor& screen) {
  // A non-positive pixels_per_point is treated as 1. The screen size goes to the shader in points:
  // 1600 by 1200 pixels at 2 gives 800 by 600.
  float ppp = screen.pixels_per_point > 0 ? screen.pixels_per_point : 1.0f;
  Uniforms u{{static_cast<float>(screen.size_in_pixels[0]) / ppp, static_cast<float>(screen.size_in_pixels[1]) / ppp},
             options_.dithering ? 1u : 0u,
             is_srgb(output_format_) ? 1u : 0u};
  wgpuQueueWriteBuffer(queue.get(), uniform_buffer_.get(), 0, &u, sizeof u);

  uint64_t vertex_bytes = 0, index_count = 0;
  for (const Mesh& m : meshes) {
    vertex_bytes += m.vertices.size() * sizeof(Vertex);
    index_count += m.indices.size();
  }
  // Queue writes need sizes in multiples of 4: indices are padded per mesh to
  // an even count.
  uint64_t index_bytes = 0;
  // Vertices are 20 bytes each, so they are always a multiple of 4. Indices are 2 bytes, so an odd
  // count is rounded up: 3 indices take (3 + 1) / 2 * 2 = 4 slots, which is 8 bytes.
  for (const Mesh& m : meshes) index_bytes += ((m.indices.size() + 1) / 2 * 2) * sizeof(uint16_t);
  auto grow = [&](gpu::Buffer& buffer, uint64_t& capacity, uint64_t needed, WGPUBufferUsage usage, const char* label) {
    // Buffers only ever grow. A replaced buffer loses its contents, which does no harm because
    // every mesh is written again below.
    if (needed <= capacity && buffer) return;
    // Growth gives 1.5 times the need, at least 4096 bytes, rounded up to 4: a need of 10000 gives
    // 15000. With no buffer yet, a need of 0 still gives 4096.
    uint64_t size = std::max<uint64_t>(needed + needed / 2, 4096);
    size = (size + 3) / 4 * 4;
    WGPUBufferDescriptor d{};
    d.label = gpu::sv(label);
    d.usage = usage | WGPUBufferUsage_CopyDst;
    d.size = size;
    buffer = gpu::Buffer::adopt(wgpuDeviceCreateBuffer(device.get(), &d));
    capacity = size;
  };
  grow(vertex_buffer_, vertex_capacity_, vertex_bytes, WGPUBufferUsage_Vertex, "gui vertices");
  grow(index_buffer_, index_capacity_, index_bytes, WGPUBufferUsage_Index, "gui indices");

  mesh_offsets_.clear();
  uint64_t voff = 0, ioff = 0;
  std::vector<uint16_t> padded;
  for (const Mesh& m : meshes) {
    // Offsets are stored in elements, not bytes: vertices of 20 bytes and indices of 2. Empty
    // meshes still get an entry, so entries line up with the meshes by position.
    mesh_offsets_.emplace_back(static_cast<uint32_t>(voff / sizeof(Vertex)), static_cast<uint32_t>(ioff / 2));
    if (!m.vertices.empty())
      wgpuQueueWriteBuffer(queue.get(), vertex_buffer_.get(), voff, m.vertices.data(),
                           m.vertices.size() * sizeof(Vertex));
    voff += m.vertices.size() * sizeof(Vertex);
    if (!m.indices.empty()) {
      padded.assign(m.indices.begin(), m.indices.end());
      // The zero is only filler to reach an even count; the next mesh starts after it.
      if (padded.size() % 2) padded.push_back(0);
      wgpuQueueWriteBuffer(queue.get(), index_buffer_.get(), ioff, padded.data(), padded.size() * sizeof(uint16_t));
      ioff += padded.size() * sizeof(uint16_t);
    }
  }
  (void)index_count;
  return {};
}

void Renderer::render(const gpu::RenderPassEncoder& pass, const std::vector<Mesh>& meshes,
                      const ScreenDescriptor& screen) {
  // Without offsets recorded for this many meshes, nothing is drawn at all, instead of drawing
  // with offsets from another frame.
  if (meshes.empty() || mesh_offsets_.size() != meshes.size()) return;
  WGPURenderPassEncoder p = pass.get();
  float ppp = screen.pixels_per_point > 0 ? screen.pixels_per_point : 1.0f;
  uint32_t W = screen.size_in_pixels[0], H = screen.size_in_pixels[1];
  wgpuRenderPassEncoderSetPipeline(p, pipeline_.get());
  wgpuRenderPassEncoderSetBindGroup(p, 0, uniform_bind_group_.get(), 0, nullptr);
  // The whole buffers are bound once; each mesh finds its own data through the offsets recorded in
  // update_buffers.
  wgpuRenderPassEncoderSetVertexBuffer(p, 0, vertex_buffer_.get(), 0, vertex_capacity_);
  wgpuRenderPassEncoderSetIndexBuffer(p, index_buffer_.get(), WGPUIndexFormat_Uint16, 0, index_capacity_);
  wgpuRenderPassEncoderSetViewport(p, 0, 0, static_cast<float>(W), static_cast<float>(H), 0, 1);
  for (size_t i = 0; i < meshes.size(); ++i) {
    const Mesh& mesh = meshes[i];
    auto [first_vertex, first_index] = mesh_offsets_[i];
    for (const DrawCommand& cmd : mesh.commands) {
      // Clip rectangle from points to whole pixels inside the target.
      float x0 = std::clamp(std::round(cmd.clip_rect.min.x * ppp), 0.0f, static_cast<float>(W));
      float y0 = std::clamp(std::round(cmd.clip_rect.min.y * ppp), 0.0f, static_cast<float>(H));
      float x1 = std::clamp(std::round(cmd.clip_rect.max.x * ppp), x0, static_cast<float>(W));
      float y1 = std::clamp(std::round(cmd.clip_rect.max.y * ppp), y0, static_cast<float>(H));
      if (x1 <= x0 || y1 <= y0) continue;
      auto tex = textures_.find(cmd.texture);
      if (tex == textures_.end()) continue;  // freed or never created: nothing to draw with
      wgpuRenderPassEncoderSetScissorRect(p, static_cast<uint32_t>(x0), static_cast<uint32_t>(y0),
                                          static_cast<uint32_t>(x1 - x0), static_cast<uint32_t>(y1 - y0));
      wgpuRenderPassEncoderSetBindGroup(p, 1, tex->second.bind_group.get(), 0, nullptr);
      // The first index is the mesh's base plus the command's offset. The base vertex adds the
      // mesh's base to the command's vertex offset, so the 16-bit indices stay relative to the
      // command while the shared buffer can hold more than 65535 vertices.
      wgpuRenderPassEncoderDrawIndexed(p, cmd.index_count, 1, first_index + cmd.index_offset,
                                       static_cast<int32_t>(first_vertex + cmd.vertex_offset), 0);
    }
  }
}

}  // namespace gui
