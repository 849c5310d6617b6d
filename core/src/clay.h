#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "camera.h"

namespace app {

// Grey clay, linear RGB (bits 0x3F0D50A0 each); a fully lit surface shows as sRGB 196/255.
inline const glm::vec4 CLAY_BASE{0.55201149f, 0.55201149f, 0.55201149f, 1.0f};
// Towards the key light in view space: (−0.45, 0.65, 0.60) normalised in 32-bit floats,
// up, towards the viewer and to the left.
inline const glm::vec4 KEY_LIGHT{-0.45341349f, 0.65493059f, 0.60455132f, 0.0f};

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

}  // namespace app
