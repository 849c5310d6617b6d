// Tessellated output and texture changes, as the renderer takes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gui/types.h"

namespace gui {

// 20 bytes: position in points, texture coordinates, colour with straight
// (not premultiplied) alpha; the renderer premultiplies it.
struct Vertex {
  Vec2 pos;
  Vec2 uv;
  uint32_t color;  // R in the lowest byte
};
static_assert(sizeof(Vertex) == 20);

struct DrawCommand {
  Rect clip_rect;  // points
  TextureId texture;
  uint32_t index_offset = 0;
  uint32_t index_count = 0;
  uint32_t vertex_offset = 0;  // added to every index of the command
};

// One clipped mesh: vertices, 16-bit indices and the commands drawing them.
struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<DrawCommand> commands;
};

enum class TextureFilter : uint8_t { Nearest, Linear };

// A whole image (pos absent: create or replace) or a part of one at pos.
// Pixels are premultiplied RGBA, row by row.
struct ImageDelta {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::optional<std::array<uint32_t, 2>> pos;
  TextureFilter filter = TextureFilter::Linear;
};

struct TexturesDelta {
  std::vector<std::pair<TextureId, ImageDelta>> set;  // apply before drawing
  std::vector<TextureId> free;                        // free after drawing
  bool empty() const { return set.empty() && free.empty(); }
};

}  // namespace gui
