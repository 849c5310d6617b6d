// Small value types shared by the toolkit's interfaces.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

#include "platform/gui/style.h"

namespace gui {

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }

// Points, x to the right, y downwards; edges belong to the rectangle.
struct Rect {
  Vec2 min, max;

  static Rect from_min_size(Vec2 min, Vec2 size) { return {min, min + size}; }
  static Rect everything() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {{-inf, -inf}, {inf, inf}};
  }
  static Rect nothing() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {{inf, inf}, {-inf, -inf}};
  }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 size() const { return {width(), height()}; }
  Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
  Vec2 left_top() const { return min; }
  Vec2 right_bottom() const { return max; }
  bool contains(Vec2 p) const { return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y; }
  bool is_positive() const { return min.x < max.x && min.y < max.y; }
  bool intersects(const Rect& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  Rect intersect(const Rect& o) const {
    return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
  }
  Rect union_with(const Rect& o) const {
    return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)}, {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
  }
  Rect shrink(const Margin& m) const { return {{min.x + m.left, min.y + m.top}, {max.x - m.right, max.y - m.bottom}}; }
  Rect expand(float d) const { return {{min.x - d, min.y - d}, {max.x + d, max.y + d}}; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Align { Min, Center, Max };

// An anchor corner or edge centre: which point of a rectangle a position names.
struct Align2 {
  Align x = Align::Min, y = Align::Min;

  static constexpr Align2 left_top() { return {Align::Min, Align::Min}; }
  static constexpr Align2 center_top() { return {Align::Center, Align::Min}; }
  static constexpr Align2 right_top() { return {Align::Max, Align::Min}; }
  static constexpr Align2 left_center() { return {Align::Min, Align::Center}; }
  static constexpr Align2 center_center() { return {Align::Center, Align::Center}; }
  static constexpr Align2 right_center() { return {Align::Max, Align::Center}; }
  static constexpr Align2 left_bottom() { return {Align::Min, Align::Max}; }
  static constexpr Align2 center_bottom() { return {Align::Center, Align::Max}; }
  static constexpr Align2 right_bottom() { return {Align::Max, Align::Max}; }

  // The rectangle of the given size whose anchor point lies at pos.
  Rect anchor_rect(Vec2 pos, Vec2 size) const;

  friend bool operator==(const Align2&, const Align2&) = default;
};

// Identity of a region, panel or interaction; keys the state the toolkit
// remembers between frames.
struct Id {
  uint64_t value = 0;

  static Id of(std::string_view name);
  Id with(std::string_view salt) const;
  Id with(uint64_t salt) const;

  friend bool operator==(const Id&, const Id&) = default;
};

// A texture the toolkit draws from. Ids below USER_TEXTURE_BASE belong to the
// toolkit (its font atlas); the renderer hands out user ids from there on.
struct TextureId {
  uint64_t value = 0;
  friend bool operator==(const TextureId&, const TextureId&) = default;
};
inline constexpr uint64_t USER_TEXTURE_BASE = uint64_t{1} << 32;

// Cursor shape codes; the desktop host maps them to system cursors.
enum class CursorIcon : uint8_t {
  Default = 0,
  None = 1,
  ContextMenu = 2,
  Help = 3,
  PointingHand = 4,
  Progress = 5,
  Wait = 6,
  Cell = 7,
  Crosshair = 8,
  Text = 9,
  VerticalText = 10,
  Alias = 11,
  Copy = 12,
  Move = 13,
  NoDrop = 14,
  NotAllowed = 15,
  Grab = 16,
  Grabbing = 17,
  AllScroll = 18,
  ResizeHorizontal = 19,
  ResizeNeSw = 20,
  ResizeNwSe = 21,
  ResizeVertical = 22,
  ResizeEast = 23,
  ResizeSouthEast = 24,
  ResizeSouth = 25,
  ResizeSouthWest = 26,
  ResizeWest = 27,
  ResizeNorthWest = 28,
  ResizeNorth = 29,
  ResizeNorthEast = 30,
  ResizeColumn = 31,
  ResizeRow = 32,
  ZoomIn = 33,
  ZoomOut = 34,
};

}  // namespace gui

template <>
struct std::hash<gui::TextureId> {
  size_t operator()(const gui::TextureId& id) const noexcept { return std::hash<uint64_t>{}(id.value); }
};
template <>
struct std::hash<gui::Id> {
  size_t operator()(const gui::Id& id) const noexcept { return std::hash<uint64_t>{}(id.value); }
};
