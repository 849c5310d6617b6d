// Drawing the clay: the shader's uniforms and lighting, the mesh's GPU buffers with their
// dirty-chunk uploads, the pipeline and the two view passes.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "core/src/camera.h"
#include "core/src/sculpt/mesh.h"
#include "core/src/sculpt/sculpt_state.h"
#include "core/src/view_target.h"
#include "platform/webgpu/gpu.h"

namespace app {

// Grey clay, linear RGB (bits 0x3F0D50A0 each); a fully lit surface shows as sRGB 196/255.
inline const glm::vec4 CLAY_BASE{0.55201149f, 0.55201149f, 0.55201149f, 1.0f};
// Towards the key light in view space: (−0.45, 0.65, 0.60) normalised in 32-bit floats,
// up, towards the viewer and to the left.
inline const glm::vec4 KEY_LIGHT{-0.45341349f, 0.65493059f, 0.60455132f, 0.0f};

// Background of both views: opaque black.
inline constexpr WGPUColor VIEW_CLEAR_COLOR{0.0, 0.0, 0.0, 1.0};

// The uniform block of clay.wgsl, byte for byte (WGSL uniform layout).
struct Uniforms {
  glm::mat4 view_proj;  // offset 0
  glm::mat4 view;       // offset 64
  glm::vec4 base;       // offset 128
  glm::vec4 light;      // offset 144
};
static_assert(sizeof(Uniforms) == 160);

// The uniforms for drawing with `camera` into a target of width × height pixels.
Uniforms clay_uniforms(const Camera& camera, std::uint32_t width, std::uint32_t height);

// A run of vertices [start, end).
struct VertexRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool operator==(const VertexRange&) const = default;
};

// Turns the per-chunk dirty flags into ascending vertex ranges, one per run of adjacent
// dirty chunks, and clears every flag. The last chunk may be short.
std::vector<VertexRange> take_dirty_ranges(std::vector<std::uint8_t>& dirty_chunks, std::uint32_t vertex_count,
                                           std::uint32_t chunk_vertices);

// sRGB encoding of one linear component, as the clay shader applies it before storing.
float to_srgb(float c);

// The sculpted mesh on the GPU. Only the vertex buffer's contents change while sculpting;
// the topology, and with it the index buffer, is fixed for a mesh's life.
struct ClayBuffers {
  gpu::Buffer vertex_buffer;  // "clay vertices": one 24-byte GpuVertex per vertex
  gpu::Buffer index_buffer;   // "clay indices": 32-bit corners in triangle order
  std::uint32_t index_count = 0;

  // `extra_usage` is for tests that read the vertex buffer back (CopySrc); the program adds none.
  ClayBuffers(const gpu::Device& device, const sculpt::Mesh& mesh, WGPUBufferUsage extra_usage = WGPUBufferUsage_None);
};

// The clay render pipeline with its uniform buffer and bind group.
struct ClayPipeline {
  gpu::RenderPipeline pipeline;  // "clay"
  gpu::Buffer uniform_buffer;    // "clay uniforms", 160 bytes, zero until the first frame writes it
  gpu::BindGroup bind_group;     // "clay": binding 0 = the whole uniform buffer

  explicit ClayPipeline(const gpu::Device& device);
};

// Writes every dirty chunk's vertices into the vertex buffer, one write per run of adjacent
// dirty chunks, and clears all dirty flags.
void upload_dirty_chunks(const gpu::Queue& queue, sculpt::SculptState& state, const ClayBuffers& buffers);

// Camera 0 and the lighting, for view 0's target at its current size. Written every frame.
void write_clay_uniforms(const gpu::Queue& queue, const ClayPipeline& pipeline, const Camera& camera,
                         const ViewTarget& target);

// Two "view" passes: the clay mesh into view 0's target, and a clear of view 1's.
void encode_view_passes(const gpu::CommandEncoder& encoder, const ViewTarget& target0, const ViewTarget& target1,
                        const ClayPipeline& pipeline, const ClayBuffers& buffers);

}  // namespace app
