// Interaction: hover, clicks and drags of a rectangle under an identity, and
// the keyboard focus that Tab, Shift+Tab, Space and Enter drive.
#include "platform/gui/context.h"
#include "platform/gui/context_impl.h"

namespace gui {

using detail::imgui_id;
using detail::iv;

void KeyboardFocus::apply(const std::vector<Event>& events) {
  activated.clear();
  auto step = [&](int direction) {
    const int n = static_cast<int>(order_before.size());
    if (n == 0) return;
    auto it = focused ? std::find(order_before.begin(), order_before.end(), *focused) : order_before.end();
    int index = it == order_before.end() ? (direction > 0 ? 0 : n - 1)
                                         : (static_cast<int>(it - order_before.begin()) + direction + n) % n;
    focused = order_before[static_cast<size_t>(index)];
  };
  for (const auto& e : events) {
    const auto* k = std::get_if<event::Key>(&e);
    if (!k || !k->pressed) continue;
    // Keys with Ctrl, Alt or the command key held belong to shortcuts.
    if (k->modifiers.ctrl || k->modifiers.alt || k->modifiers.command || k->modifiers.mac_cmd) continue;
    if (k->key == Key::Tab) {
      step(k->modifiers.shift ? -1 : +1);
    } else if ((k->key == Key::Space || k->key == Key::Enter) && !k->repeat && focused) {
      activated.insert(*focused);
    }
  }
}

void KeyboardFocus::end_frame() {
  // A focus nothing shows must not come back with its widget: Space would act
  // on a button the user never moved to. Tab starts afresh from either end.
  if (focused && std::find(order_now.begin(), order_now.end(), *focused) == order_now.end()) focused.reset();
}

const Response& Response::on_hover_cursor(Context& ctx, CursorIcon icon) const {
  if (hovered || pressed || dragged) ctx.set_cursor_icon(icon);
  return *this;
}

Response Region::allocate_exact_size(Vec2 size, Sense sense, Id id) {
  return interact(allocate_space(size), id, sense);
}

Response Region::interact(const Rect& rect, Id id, Sense sense) {
  Response r;
  r.id = id;
  r.rect = rect;
  r.sense = sense;
  r.enabled = enabled_;
  Context::Impl& m = *ctx_->impl_;
  if (!m.in_run || measuring_) return r;
  Rect visible = rect.intersect(clip_).intersect(m.input.screen_rect());
  m.widgets.push_back({id, rect, visible, sense, enabled_});
  if (!enabled_) return r;  // disabled regions take no input
  if (!(visible.min.x <= visible.max.x && visible.min.y <= visible.max.y)) return r;
  ImGuiID iid = imgui_id(id);
  ImRect bb(iv(visible.min), iv(visible.max));
  // ImGui 1.86 drops the active id at the next NewFrame unless KeepAliveID
  // was called for it in the frame; only ImGui's own GetID calls it, and our
  // identities are made by us. So every interaction keeps its id alive, or a
  // held drag would end after one frame.
  ImGui::KeepAliveID(iid);
  // ImGui's navigation stays out: focus is ours (KeyboardFocus).
  bool added = ImGui::ItemAdd(bb, iid, nullptr, ImGuiItemFlags_NoNav | ImGuiItemFlags_NoTabStop);
  ImGuiContext& g = *m.imgui;
  const bool wants = sense.click || sense.drag;
  if (!wants) {
    r.hovered = added && ImGui::ItemHoverable(bb, iid);
    return r;
  }
  if (!added && g.ActiveId != iid) return r;
  if (sense.focusable) m.focus.order_now.push_back(iid);
  ImGuiButtonFlags bflags = sense.drag ? (ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                          ImGuiButtonFlags_MouseButtonMiddle)
                                       : ImGuiButtonFlags_MouseButtonLeft;
  bflags |= ImGuiButtonFlags_NoNavFocus | ImGuiButtonFlags_NoHoveredOnFocus;
  bool hovered = false, held = false;
  bool pressed = ImGui::ButtonBehavior(bb, iid, &hovered, &held, bflags);
  r.hovered = hovered;
  r.pressed = held;
  if (pressed && sense.click) {
    if (g.IO.MouseReleased[0]) r.clicked = true;
    else if (g.IO.MouseReleased[1]) r.secondary_clicked = true;
  }
  const bool pointer_click = r.clicked || r.secondary_clicked;
  // Keyboard activation clicks without a place: nothing that needs the
  // pointer's position (a slider's value) follows from it.
  if (sense.click && m.focus.activated.count(iid)) r.clicked = true;
  if (held) {
    m.held_now.insert(iid);
    if (sense.focusable && !m.held_before.count(iid)) m.focus.focused = iid;  // a press takes the focus
  }
  r.dragged = held && sense.drag;
  if (r.dragged) m.dragged_now.insert(iid);
  bool was_dragged = m.dragged_before.count(iid) != 0;
  r.drag_started = r.dragged && !was_dragged;
  r.drag_stopped = !r.dragged && was_dragged;
  r.has_focus = m.focus.focused == iid;
  if (held || pointer_click || r.drag_stopped) r.interact_pointer_pos = m.input.interact_pos();
  return r;
}

}  // namespace gui
