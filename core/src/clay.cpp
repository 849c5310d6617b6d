#include "clay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

Uniforms clay_uniforms(const Camera& camera, std::uint32_t width, std::uint32_t height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  return Uniforms{camera.view_projection(aspect), camera.view_matrix(), CLAY_BASE, KEY_LIGHT};
}

std::vector<VertexRange> take_dirty_ranges(std::vector<std::uint8_t>& dirty_chunks, std::uint32_t vertex_count,
                                           std::uint32_t chunk_vertices) {
  std::vector<VertexRange> ranges;
  for (std::size_t c = 0; c < dirty_chunks.size(); ++c) {
    const bool dirty = dirty_chunks[c] != 0;
    dirty_chunks[c] = 0;
    if (!dirty) continue;
    const std::uint64_t start = static_cast<std::uint64_t>(c) * chunk_vertices;
    if (start >= vertex_count) {
      std::fprintf(stderr, "dirty chunk %zu lies beyond the %u mesh vertices\n", c, vertex_count);
      std::abort();
    }
    const auto first = static_cast<std::uint32_t>(start);
    const auto last = static_cast<std::uint32_t>(std::min<std::uint64_t>(start + chunk_vertices, vertex_count));
    if (!ranges.empty() && ranges.back().end == first) {
      ranges.back().end = last;
    } else {
      ranges.push_back({first, last});
    }
  }
  return ranges;
}

float to_srgb(float c) { return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

}  // namespace app
