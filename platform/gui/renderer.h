// The toolkit's WebGPU renderer: one pipeline with premultiplied-alpha
// blending drawing the tessellated meshes, plus the toolkit's and the user's
// textures, each bound with its own sampler.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gui/mesh.h"
#include "platform/gui/types.h"
#include "platform/webgpu/gpu.h"

namespace gui {

struct RendererOptions {
  uint32_t msaa_samples = 1;
  std::optional<WGPUTextureFormat> depth_format;  // none
  bool dithering = true;
};

struct ScreenDescriptor {
  uint32_t size_in_pixels[2] = {1, 1};
  float pixels_per_point = 1;
};

class Renderer {
 public:
  Renderer(const gpu::Device& device, WGPUTextureFormat output_format, const RendererOptions& options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Shows a texture view under a new user id; ids ascend in registration order.
  TextureId register_native_texture(const gpu::Device& device, const gpu::TextureView& view,
                                    const WGPUSamplerDescriptor& sampler);
  // Points an existing id at another view, dropping the reference to the old
  // one. The id keeps its sampler while the sampler's description is the same.
  void update_native_texture(const gpu::Device& device, TextureId id, const gpu::TextureView& view,
                             const WGPUSamplerDescriptor& sampler);
  const gpu::TextureView* texture_view(TextureId id) const;
  const gpu::Sampler* texture_sampler(TextureId id) const;

  // Applies one texture change of a run's output (queue writes).
  void update_texture(const gpu::Device& device, const gpu::Queue& queue, TextureId id, const ImageDelta& delta);
  void free_texture(TextureId id);

  // Uploads the meshes; records nothing into the encoder and returns no extra
  // command buffers.
  std::vector<gpu::CommandBuffer> update_buffers(const gpu::Device& device, const gpu::Queue& queue,
                                                 const gpu::CommandEncoder& encoder, const std::vector<Mesh>& meshes,
                                                 const ScreenDescriptor& screen);
  // Draws the meshes uploaded by the last update_buffers into an open pass.
  void render(const gpu::RenderPassEncoder& pass, const std::vector<Mesh>& meshes, const ScreenDescriptor& screen);

 private:
  struct Texture {
    gpu::Texture texture;  // absent for user textures
    gpu::TextureView view;
    gpu::Sampler sampler;
    WGPUSamplerDescriptor sampler_desc{};  // what sampler was made from (label and chain left out)
    gpu::BindGroup bind_group;
    uint32_t width = 0, height = 0;
  };
  gpu::BindGroup make_bind_group(const gpu::Device& device, const gpu::TextureView& view,
                                 const gpu::Sampler& sampler) const;

  WGPUTextureFormat output_format_;
  RendererOptions options_;
  gpu::RenderPipeline pipeline_;
  gpu::BindGroupLayout uniform_layout_;
  gpu::BindGroupLayout texture_layout_;
  gpu::Buffer uniform_buffer_;
  gpu::BindGroup uniform_bind_group_;
  gpu::Buffer vertex_buffer_;
  gpu::Buffer index_buffer_;
  uint64_t vertex_capacity_ = 0, index_capacity_ = 0;
  // Where each mesh's data landed in the buffers by the last update_buffers.
  std::vector<std::pair<uint32_t, uint32_t>> mesh_offsets_;  // first vertex, first index
  std::unordered_map<TextureId, Texture> textures_;
  uint64_t next_user_texture_ = USER_TEXTURE_BASE;
};

}  // namespace gui
