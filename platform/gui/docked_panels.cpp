// Docked panels (top, bottom, left, right) and the central area they leave.
#include <cstdio>
#include <cstdlib>

#include "platform/gui/context.h"
#include "platform/gui/context_impl.h"

namespace gui {

void Context::top_panel(Id id, const PanelOptions& o, const std::function<void(Region&)>& c) {
  panel(PanelSide::Top, id, o, c);
}
void Context::bottom_panel(Id id, const PanelOptions& o, const std::function<void(Region&)>& c) {
  panel(PanelSide::Bottom, id, o, c);
}
void Context::side_panel(PanelSide side, Id id, const PanelOptions& o, const std::function<void(Region&)>& c) {
  panel(side, id, o, c);
}

// Docks a panel on one edge of what earlier panels left, then shrinks that area, so panels stack
// inward in call order. A side panel's width is fixed before its content runs; a top or bottom
// panel's height comes from its content afterwards.
void Context::panel(PanelSide side, Id id, const PanelOptions& options, const std::function<void(Region&)>& content) {
  Impl& m = *impl_;
  // Panels need the run's draw list and available area, so a call outside a run stops the process.
  if (!m.in_run) {
    std::fprintf(stderr, "gui: panels exist only inside a run\n");
    std::abort();
  }
  const Style& style = m.frame_style;
  Frame frame = options.frame ? *options.frame : Frame::side_top_panel(style);
  Rect avail = m.available;
  bool vertical = side == PanelSide::Left || side == PanelSide::Right;
  Rect rect = avail;
  if (vertical) {
    // The width includes the margins. A default width of 200 with 150 available clamps to 150; a
    // negative available width gives 0.
    float w = std::clamp(options.exact_width.value_or(options.default_width), 0.0f, std::max(0.0f, avail.width()));
    if (side == PanelSide::Left) rect.max.x = rect.min.x + w;
    else rect.min.x = rect.max.x - w;
  }
  Rect outer = rect.shrink(frame.outer_margin);
  Rect inner = outer.shrink(frame.inner_margin);

  // A top or bottom panel's height, and so its fill, is known only after its
  // content is drawn; ImGui 1.86's draw lists only append, so the content
  // goes to channel 1 and the fill to channel 0, which the merge puts below.
  // Channels do not nest: content must not split them again.
  ImDrawList* dl = m.draw_list;
  dl->ChannelsSplit(2);
  dl->ChannelsSetCurrent(1);
  // For a top or bottom panel, rect is still the whole available area here, so content lays out
  // and clips against all the remaining height before the panel's height is set.
  Region region(this, id, inner, Layout::top_down(Align::Min), rect.intersect(avail), true, 1.0f);
  content(region);
  if (!vertical) {
    Rect used = region.min_rect();
    // min_rect starts as Rect::nothing(), whose min lies past its max, so a panel with no items
    // counts 0 content height. Content ending 30 below inner.min.y, with inner margins of 4 and 4
    // and no outer margin, gives max(20, 38) = 38.
    float content_h = used.min.y <= used.max.y ? std::max(0.0f, used.max.y - inner.min.y) : 0.0f;
    float h = options.exact_height.value_or(
        std::max(options.min_height, content_h + frame.inner_margin.top + frame.inner_margin.bottom +
                                         frame.outer_margin.top + frame.outer_margin.bottom));
    // Keeps the panel within the height still available.
    h = std::clamp(h, 0.0f, std::max(0.0f, avail.height()));
    if (side == PanelSide::Top) rect.max.y = rect.min.y + h;
    else rect.min.y = rect.max.y - h;
    outer = rect.shrink(frame.outer_margin);
  }
  dl->ChannelsSetCurrent(0);
  Painter p(this, rect, 1.0f);
  // Channel 0 is merged below channel 1, so this fill ends up under the content drawn earlier.
  if (frame.fill.a != 0) p.rect_filled(outer, frame.corner_radius, frame.fill);
  if (frame.stroke.width > 0) p.rect_stroke(outer, frame.corner_radius, frame.stroke);
  if (options.show_separator_line) {
    Stroke s = style.visuals.widgets.noninteractive.bg_stroke;
    // Moving the line in by half the stroke width keeps it inside rect, on the edge facing the
    // remaining area.
    float h = s.width * 0.5f;
    switch (side) {
      case PanelSide::Top: p.line_segment({rect.min.x, rect.max.y - h}, {rect.max.x, rect.max.y - h}, s); break;
      case PanelSide::Bottom: p.line_segment({rect.min.x, rect.min.y + h}, {rect.max.x, rect.min.y + h}, s); break;
      case PanelSide::Left: p.line_segment({rect.max.x - h, rect.min.y}, {rect.max.x - h, rect.max.y}, s); break;
      case PanelSide::Right: p.line_segment({rect.min.x + h, rect.min.y}, {rect.min.x + h, rect.max.y}, s); break;
    }
  }
  dl->ChannelsMerge();

  // The outer margin is removed from the available area along with the panel.
  switch (side) {
    case PanelSide::Top: m.available.min.y = rect.max.y; break;
    case PanelSide::Bottom: m.available.max.y = rect.min.y; break;
    case PanelSide::Left: m.available.min.x = rect.max.x; break;
    case PanelSide::Right: m.available.max.x = rect.min.x; break;
  }
}

void Context::central_panel(std::optional<Frame> frame_opt, const std::function<void(Region&)>& content) {
  Impl& m = *impl_;
  Frame frame = frame_opt ? *frame_opt : Frame::central_panel(m.frame_style);
  Rect rect = m.available;
  Rect outer = rect.shrink(frame.outer_margin);
  Painter p(this, rect, 1.0f);
  if (frame.fill.a != 0) p.rect_filled(outer, frame.corner_radius, frame.fill);
  if (frame.stroke.width > 0) p.rect_stroke(outer, frame.corner_radius, frame.stroke);
  Region region(this, Id::of("central_panel"), outer.shrink(frame.inner_margin), Layout::top_down(Align::Min), rect,
                true, 1.0f);
  content(region);
  // Collapses the available area to a zero-size point at its left-top corner, so later panels get
  // no space.
  m.available = Rect{{rect.min.x, rect.min.y}, {rect.min.x, rect.min.y}};
}

// Its clip is Rect::everything(), so nothing it draws is cut off.
Painter Context::foreground_painter() { return Painter(this, Rect::everything(), 1.0f); }

}  // namespace gui
