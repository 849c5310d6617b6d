// Regions and layout: where the next item goes, space, text layout,
// labels and child regions (scopes, other layouts, disabled parts, rows).
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/gui/context.h"
#include "platform/gui/context_impl.h"

namespace gui {

Region::Region(Context* ctx, Id id, Rect max_rect, Layout layout, Rect clip, bool enabled, float opacity)
    : ctx_(ctx), id_(id), max_rect_(max_rect), layout_(layout), clip_(clip), enabled_(enabled), opacity_(opacity) {
  // cursor_ is one coordinate on the main axis. It starts at the edge of max_rect_ that the main
  // direction runs from: the top for TopDown, the bottom for BottomUp, the left for LeftToRight
  // and the right for RightToLeft.
  switch (layout_.main_dir) {
    case Direction::TopDown: cursor_ = max_rect_.min.y; break;
    case Direction::BottomUp: cursor_ = max_rect_.max.y; break;
    case Direction::LeftToRight: cursor_ = max_rect_.min.x; break;
    case Direction::RightToLeft: cursor_ = max_rect_.max.x; break;
  }
}

const Style& Region::style() const { return ctx_->impl_->frame_style; }

Painter Region::painter() const { return Painter(ctx_, clip_, opacity_); }

bool Region::is_rect_visible(const Rect& rect) const { return rect.intersects(clip_) && rect.is_positive(); }

// Each call gives the next value of the counter under id_, so an automatic id stays the same from
// frame to frame only while the region builds the same items in the same order.
Id Region::next_auto_id() const { return id_.with(static_cast<uint64_t>(0xA000000 + auto_id_++)); }

// The rest of max_rect_ past the cursor, on the side not used yet.
Rect Region::available_rect() const {
  Rect r = max_rect_;
  switch (layout_.main_dir) {
    case Direction::TopDown: r.min.y = cursor_; break;
    case Direction::BottomUp: r.max.y = cursor_; break;
    case Direction::LeftToRight: r.min.x = cursor_; break;
    case Direction::RightToLeft: r.max.x = cursor_; break;
  }
  // A cursor that has run past max_rect_ would invert the rectangle. Clamping gives an empty one
  // instead: for TopDown over y 0..100 with the cursor at 120, the result is y 120..120.
  if (r.max.x < r.min.x) r.max.x = r.min.x;
  if (r.max.y < r.min.y) r.max.y = r.min.y;
  return r;
}

// Only computes the rectangle; the cursor stays where it is until advance.
Rect Region::next_item_rect(Vec2 size) const {
  auto cross = [&](float lo, float hi, float extent) {
    // Justified items take the whole cross extent whatever size they ask for. Otherwise, for
    // example, centring a width of 50 in x 0..200 gives c = 100 and x 75..125.
    if (layout_.cross_justify) return std::make_pair(lo, hi);
    switch (layout_.cross_align) {
      case Align::Min: return std::make_pair(lo, lo + extent);
      case Align::Center: {
        float c = (lo + hi) * 0.5f;
        return std::make_pair(c - extent * 0.5f, c + extent * 0.5f);
      }
      case Align::Max: return std::make_pair(hi - extent, hi);
    }
    // Any other alignment value is placed like Align::Min.
    return std::make_pair(lo, lo + extent);
  };
  // Along the layout direction the item starts at the cursor, or ends there when the layout runs backwards.
  const auto along = [&](bool forward, float extent) {
    return forward ? std::make_pair(cursor_, cursor_ + extent) : std::make_pair(cursor_ - extent, cursor_);
  };
  Rect r;
  if (layout_.is_horizontal()) {
    std::tie(r.min.y, r.max.y) = cross(max_rect_.min.y, max_rect_.max.y, size.y);
    std::tie(r.min.x, r.max.x) = along(layout_.main_dir == Direction::LeftToRight, size.x);
  } else {
    std::tie(r.min.x, r.max.x) = cross(max_rect_.min.x, max_rect_.max.x, size.x);
    std::tie(r.min.y, r.max.y) = along(layout_.main_dir == Direction::TopDown, size.y);
  }
  return r;
}

// Grows min_rect_ by the item and moves the cursor past it plus item spacing. For the backward
// directions the cursor goes to the item's near edge minus the gap, so the next item is placed
// before it.
void Region::advance(const Rect& item) {
  min_rect_ = min_rect_.union_with(item);
  const Vec2 gap = style().spacing.item_spacing;
  switch (layout_.main_dir) {
    case Direction::TopDown: cursor_ = item.max.y + gap.y; break;
    case Direction::BottomUp: cursor_ = item.min.y - gap.y; break;
    case Direction::LeftToRight: cursor_ = item.max.x + gap.x; break;
    case Direction::RightToLeft: cursor_ = item.min.x - gap.x; break;
  }
  first_item_ = false;
}

void Region::add_space(float amount) {
  // Space counts as used, without item spacing of its own.
  Rect r;
  switch (layout_.main_dir) {
    case Direction::TopDown:
      // The rectangle has no extent on the cross axis and sits at max_rect_'s cross-axis minimum,
      // so min_rect_ grows only along the main axis. For example, TopDown with the cursor at 10
      // and amount 5 gives y 10..15 and moves the cursor to 15.
      r = {{max_rect_.min.x, cursor_}, {max_rect_.min.x, cursor_ + amount}};
      cursor_ += amount;
      break;
    case Direction::BottomUp:
      r = {{max_rect_.min.x, cursor_ - amount}, {max_rect_.min.x, cursor_}};
      cursor_ -= amount;
      break;
    case Direction::LeftToRight:
      r = {{cursor_, max_rect_.min.y}, {cursor_ + amount, max_rect_.min.y}};
      cursor_ += amount;
      break;
    case Direction::RightToLeft:
      r = {{cursor_ - amount, max_rect_.min.y}, {cursor_, max_rect_.min.y}};
      cursor_ -= amount;
      break;
  }
  min_rect_ = min_rect_.union_with(r);
}

Rect Region::allocate_space(Vec2 size) {
  Rect r = next_item_rect(size);
  advance(r);
  return r;
}

Galley Region::layout_no_wrap(std::string_view text, const FontId& font) const {
  Galley g;
  g.text = std::string(text);
  g.font = font;
  g.size = ctx_->text_size(text, font);
  // One row per line: "a\nb" has one newline and so 2 rows.
  g.rows = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return g;
}

Galley Region::layout_wrapped(std::string_view text, const FontId& font, float wrap_width) const {
  Galley g;
  g.text = std::string(text);
  g.font = font;
  g.wrap_width = wrap_width;
  float size = font.size;
  ImFont* f = ctx_->impl_->atlas.font_for(font, &size);
  if (f) {
    // The wrap width is kept at least 1 point.
    ImVec2 s = f->CalcTextSizeA(size, FLT_MAX, std::max(1.0f, wrap_width), text.data(), text.data() + text.size());
    g.size = {s.x, s.y};
    // The row count is estimated from the height: three lines at size 14 measure 42 high, and 42 /
    // 14 rounds to 3. If no font is found, size and rows keep their Galley defaults.
    g.rows = size > 0 ? static_cast<int>(std::lround(s.y / size)) : 1;
  }
  return g;
}

Response Region::label_in(std::string_view text, const FontId& font, std::optional<Color32> color) {
  // Horizontal layouts never wrap labels. Vertical layouts wrap at the width still available.
  float wrap = layout_.is_horizontal() ? std::numeric_limits<float>::infinity() : available_width();
  Galley g = std::isinf(wrap) ? layout_no_wrap(text, font) : layout_wrapped(text, font, wrap);
  Response r = interact(allocate_space(g.size), next_auto_id(), Sense::hover());
  // The space is always allocated and the label registered for hover; the text is drawn only if
  // its rectangle is visible.
  if (is_rect_visible(r.rect)) painter().galley(r.rect.min, g, color.value_or(style().visuals.text_color()));
  return r;
}

Response Region::label(std::string_view text, float size, std::optional<Color32> color, std::string_view family) {
  return label_in(text, FontId{size, std::string(family)}, color);
}

void Region::child(const Rect& max_rect, const Layout& layout, bool enabled, std::string_view salt,
                   const std::function<void(Region&)>& content, const Rect& clip) {
  // Enabled only if both this region and the flag say so.
  bool child_enabled = enabled_ && enabled;
  // Dimming applies only where this call disables a region that was enabled. Nesting does not
  // compound it: with opacity 1 and disabled_alpha 0.5 the child gets 0.5, and a disabled child
  // inside that one also stays at 0.5.
  float opacity = (enabled_ && !enabled) ? opacity_ * style().visuals.disabled_alpha : opacity_;
  // The salt and the running child counter keep siblings with the same salt apart. Their ids
  // depend on how many children came before them.
  Region c(ctx_, id_.with(salt).with(static_cast<uint64_t>(child_count_++)), max_rect, layout, clip, child_enabled,
           opacity);
  c.measuring_ = measuring_;
  content(c);
  const Rect used = c.min_rect_;
  // Content that added nothing leaves the parent's cursor alone, with no spacing added.
  if (used.min.x <= used.max.x && used.min.y <= used.max.y) advance(used);
}

void Region::scope(const std::function<void(Region&)>& content) {
  child(available_rect(), layout_, true, "scope", content, clip_);
}

void Region::with_layout(const Layout& layout, const std::function<void(Region&)>& content) {
  child(available_rect(), layout, true, "layout", content, clip_);
}

void Region::with_layout_in(const Rect& rect, const Layout& layout, const std::function<void(Region&)>& content) {
  child(rect, layout, true, "layout", content, clip_);
}

void Region::clipped(const Rect& clip, const std::function<void(Region&)>& content) {
  // The clip can only shrink the parent's clip, never widen it.
  child(available_rect(), layout_, true, "clipped", content, clip_.intersect(clip));
}

Vec2 Region::measure(const Layout& layout, const std::function<void(Region&)>& content) const {
  // An empty clip draws nothing; measuring_ keeps it from interacting. Not one of the children:
  // it leaves child_count_ alone.
  Region c(ctx_, id_.with("measure"), available_rect(), layout, Rect::nothing(), enabled_, opacity_);
  c.measuring_ = true;
  content(c);
  const Rect used = c.min_rect_;
  return used.min.x <= used.max.x && used.min.y <= used.max.y ? used.size() : Vec2{0, 0};
}

void Region::add_enabled_ui(bool enabled, const std::function<void(Region&)>& content) {
  child(available_rect(), layout_, enabled, "enabled", content, clip_);
}

void Region::horizontal_centered(const std::function<void(Region&)>& content) {
  Context::Impl& m = *ctx_->impl_;
  Id row_id = id_.with("row").with(static_cast<uint64_t>(child_count_));
  float min_h = style().spacing.interact_size.y;
  float h = min_h;
  // The row's height is the one remembered from the previous frame, but never less than
  // interact_size.y.
  if (auto it = m.remembered_heights.find(row_id.value); it != m.remembered_heights.end()) h = std::max(h, it->second);
  Rect avail = available_rect();
  Rect row = avail;
  // Inside a horizontal parent the row spans the whole available rectangle; only vertical parents
  // cut it to height h at the cursor's end.
  if (!layout_.is_horizontal()) {
    if (layout_.main_dir == Direction::TopDown) row.max.y = row.min.y + h;
    else row.min.y = row.max.y - h;
  }
  bool child_enabled = enabled_;
  Region c(ctx_, row_id, row, Layout::left_to_right(Align::Center), clip_, child_enabled, opacity_);
  c.measuring_ = measuring_;
  // The row id uses the counter value from before this increment, so rows and child() calls share
  // one sequence.
  ++child_count_;
  content(c);
  Rect used = c.min_rect_;
  float used_h = used.min.y <= used.max.y ? used.height() : 0.0f;
  // The height follows the content both up and down. With interact_size.y 20 and content 30 high,
  // the first frame centres in 20 and stores 30. The next frame centres in 30 without a repaint.
  float new_h = std::max(min_h, used_h);
  // Measuring passes neither store heights nor ask for repaints, so they cannot change what the
  // real pass centres in.
  if (!measuring_) {
    if (new_h != h) ctx_->request_repaint();  // centring follows the row's height from the next frame
    m.remembered_heights[row_id.value] = new_h;
  }
  Rect taken = row;
  if (!layout_.is_horizontal()) {
    // In a vertical parent the row takes width only up to the content's right edge (none if there
    // was no content), and height up to the larger of the remembered and used heights.
    taken.max.x = used.min.x <= used.max.x ? std::max(used.max.x, row.min.x) : row.min.x;
    if (layout_.main_dir == Direction::TopDown) taken.max.y = row.min.y + std::max(h, used_h);
    else taken.min.y = row.max.y - std::max(h, used_h);
  }
  advance(taken);
}

}  // namespace gui
