// The painter: shapes, images and text into the frame's draw list, clipped
// and faded by the painter's clip rectangle and opacity.
#include <cmath>

#include "platform/gui/context.h"
#include "platform/gui/context_impl.h"

namespace gui {

using detail::iv;
using detail::straight;

Painter Painter::with_clip_rect(const Rect& rect) const { return Painter(ctx_, clip_.intersect(rect), opacity_); }

namespace {

// Runs draw with the frame's draw list clipped to clip (within the screen);
// nothing outside a run or with an empty clip.
template <typename Draw>
void clipped(Context::Impl& m, const Rect& clip, Draw&& draw) {
  if (!m.draw_list) return;
  Rect c = clip.intersect(m.input.screen_rect());
  if (!(c.min.x < c.max.x && c.min.y < c.max.y)) return;
  m.draw_list->PushClipRect(iv(c.min), iv(c.max), false);
  draw(*m.draw_list);
  m.draw_list->PopClipRect();
}

// ImGui 1.86's AddLine moves both ends by (0.5, 0.5) so that integer
// coordinates land on pixel centres. Our coordinates already name the line's
// centre, so the shift is taken back.
const Vec2 LINE_HALF_PIXEL_SHIFT{0.5f, 0.5f};

}  // namespace

void Painter::line_segment(Vec2 a, Vec2 b, Stroke stroke) const {
  if (stroke.width <= 0 || stroke.color.a == 0) return;
  clipped(*ctx_->impl_, clip_, [&](ImDrawList& dl) {
    dl.AddLine(iv(a - LINE_HALF_PIXEL_SHIFT), iv(b - LINE_HALF_PIXEL_SHIFT),
               straight(stroke.color.gamma_multiply(opacity_)), stroke.width);
  });
}

void Painter::rect_filled(const Rect& r, float radius, Color32 fill) const {
  if (fill.a == 0) return;
  clipped(*ctx_->impl_, clip_, [&](ImDrawList& dl) {
    dl.AddRectFilled(iv(r.min), iv(r.max), straight(fill.gamma_multiply(opacity_)), radius);
  });
}

void Painter::rect_stroke(const Rect& r, float radius, Stroke stroke) const {
  if (stroke.width <= 0 || stroke.color.a == 0) return;
  clipped(*ctx_->impl_, clip_, [&](ImDrawList& dl) {
    dl.AddRect(iv(r.min), iv(r.max), straight(stroke.color.gamma_multiply(opacity_)), radius, 0, stroke.width);
  });
}

void Painter::circle(Vec2 center, float radius, Color32 fill, Stroke stroke) const {
  clipped(*ctx_->impl_, clip_, [&](ImDrawList& dl) {
    if (fill.a != 0) dl.AddCircleFilled(iv(center), radius, straight(fill.gamma_multiply(opacity_)), 0);
    if (stroke.width > 0 && stroke.color.a != 0)
      dl.AddCircle(iv(center), radius, straight(stroke.color.gamma_multiply(opacity_)), 0, stroke.width);
  });
}

void Painter::image(TextureId texture, const Rect& r, const Rect& uv, Color32 tint) const {
  clipped(*ctx_->impl_, clip_, [&](ImDrawList& dl) {
    dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture.value)), iv(r.min), iv(r.max), iv(uv.min),
                iv(uv.max), straight(tint.gamma_multiply(opacity_)));
  });
}

Rect Painter::text(Vec2 pos, Align2 anchor, std::string_view text, const FontId& font, Color32 color) const {
  Context::Impl& m = *ctx_->impl_;
  float size = font.size;
  ImFont* f = m.atlas.font_for(font, &size);
  if (!f) return Rect::nothing();
  const char* b = text.data();
  const char* e = b + text.size();
  ImVec2 s = f->CalcTextSizeA(size, FLT_MAX, 0, b, e);
  Rect r = anchor.anchor_rect(pos, {s.x, s.y});
  clipped(m, clip_,
          [&](ImDrawList& dl) { dl.AddText(f, size, iv(r.min), straight(color.gamma_multiply(opacity_)), b, e); });
  return r;
}

void Painter::galley(Vec2 pos, const Galley& g, Color32 color) const {
  Context::Impl& m = *ctx_->impl_;
  float size = g.font.size;
  ImFont* f = m.atlas.font_for(g.font, &size);
  if (!f) return;
  float wrap = std::isinf(g.wrap_width) ? 0.0f : g.wrap_width;
  clipped(m, clip_, [&](ImDrawList& dl) {
    dl.AddText(f, size, iv(pos), straight(color.gamma_multiply(opacity_)), g.text.data(), g.text.data() + g.text.size(),
               wrap);
  });
}

}  // namespace gui
