// A frame's input: how a run's events are batched, applied to the input
// state, and how the wheel's scroll is smoothed over the following frames.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/gui/context.h"
#include "platform/gui/context_impl.h"

namespace gui {

namespace {

// Wheel smoothing follows wall time: each turn is handed out evenly over
// SCROLL_SETTLE_S from its arrival, whatever the frame rate. A turn arrives
// at most one nominal frame before the frame that sees it, so an idle gap
// before it does not count as time already spent.
constexpr double SCROLL_SETTLE_S = 0.15;
constexpr double SCROLL_NOMINAL_FRAME_S = 1.0 / 60.0;
constexpr float SCROLL_SNAP_POINTS = 0.5f;

}  // namespace

std::optional<Vec2> InputState::interact_pos() const {
  if (latest_pos_) return latest_pos_;
  if (any_down()) return last_known_pos_;
  return std::nullopt;
}

bool InputState::any_down() const {
  for (bool d : down_)
    if (d) return true;
  return false;
}

bool InputState::button_pressed(PointerButton b) const {
  for (const auto& e : events_)
    if (const auto* p = std::get_if<event::PointerButton>(&e); p && p->button == b && p->pressed) return true;
  return false;
}

bool InputState::button_released(PointerButton b) const {
  for (const auto& e : events_)
    if (const auto* p = std::get_if<event::PointerButton>(&e); p && p->button == b && !p->pressed) return true;
  return false;
}

bool InputState::key_pressed(Key key) const {
  for (const auto& e : events_)
    if (const auto* k = std::get_if<event::Key>(&e); k && k->key == key && k->pressed) return true;
  return false;
}

bool InputState::consume_key(Modifiers pattern, Key key) {
  size_t before = events_.size();
  std::erase_if(events_, [&](const Event& e) {
    const auto* k = std::get_if<event::Key>(&e);
    return k && k->key == key && k->pressed && k->modifiers.matches_logically(pattern);
  });
  return events_.size() != before;
}

// ImGui 1.86 has no input queue: it samples each pointer button once per
// frame (io.MouseDown), so a press and its release in one frame would be
// lost. A run ends its batch before the second change of any button; the
// rest waits for the next run. Keys never reach ImGui and need no split.
size_t detail::frame_batch_end(const std::vector<Event>& events, const bool down[POINTER_BUTTON_COUNT]) {
  bool button_state[POINTER_BUTTON_COUNT];
  bool button_changed[POINTER_BUTTON_COUNT] = {};
  std::copy(down, down + POINTER_BUTTON_COUNT, button_state);
  for (size_t i = 0; i < events.size(); ++i) {
    const auto* b = std::get_if<event::PointerButton>(&events[i]);
    if (!b) continue;
    int n = static_cast<int>(b->button);
    if (n < 0 || n >= POINTER_BUTTON_COUNT || button_state[n] == b->pressed) continue;
    if (button_changed[n]) return i;
    button_changed[n] = true;
    button_state[n] = b->pressed;
  }
  return events.size();
}

void InputState::apply(std::vector<Event> events, const RawInput& raw, float dt, std::optional<Vec2> last_frame_pos) {
  time_ = raw.time;
  dt_ = dt;
  screen_rect_ = raw.screen_rect;
  focused_ = raw.focused;
  raw_scroll_ = {0, 0};
  std::fill(std::begin(presses_), std::end(presses_), std::nullopt);
  std::fill(std::begin(releases_), std::end(releases_), std::nullopt);
  // The frame's movement is the pointer's path from where the last frame left it, in unbroken
  // pieces: a pointer that goes and comes back starts a new piece, as it would across frames,
  // so a batch of events moves it as far as the same events a frame apiece.
  bool in_piece = last_frame_pos.has_value();
  Vec2 piece_start = last_frame_pos.value_or(Vec2{0, 0});
  Vec2 moved{0, 0};
  const auto moved_so_far = [&] { return latest_pos_ && in_piece ? moved + (*latest_pos_ - piece_start) : moved; };
  const auto arrive = [&](Vec2 pos) {
    if (!latest_pos_) {
      in_piece = true;
      piece_start = pos;
    }
    latest_pos_ = pos;
  };
  // A pointer reports a press or release at a position, which reaches us as a move there and
  // then the button. A press owns that move, a release includes it: the drag between them gets
  // the same movement as when each report has a frame of its own.
  std::optional<Vec2> just_moved_to;
  Vec2 moved_before_that{0, 0};
  for (const auto& e : events) {
    const Vec2 before = moved_so_far();
    std::optional<Vec2> moved_to;
    if (const auto* p = std::get_if<event::PointerMoved>(&e)) {
      arrive(p->pos);
      moved_to = p->pos;
    } else if (const auto* b = std::get_if<event::PointerButton>(&e)) {
      const Vec2 before_press = just_moved_to && *just_moved_to == b->pos ? moved_before_that : before;
      arrive(b->pos);
      int n = static_cast<int>(b->button);
      if (n >= 0 && n < POINTER_BUTTON_COUNT) {
        std::optional<ButtonChange>& change = b->pressed ? presses_[n] : releases_[n];
        if (down_[n] != b->pressed && !change) {
          change = ButtonChange{b->pos, b->pressed ? before_press : moved_so_far()};
        }
        down_[n] = b->pressed;
      }
    } else if (std::holds_alternative<event::PointerGone>(e)) {
      moved = moved_so_far();
      latest_pos_.reset();
      in_piece = false;
    } else if (const auto* w = std::get_if<event::MouseWheel>(&e)) {
      float factor = w->unit == MouseWheelUnit::Line   ? SCROLL_POINTS_PER_LINE
                     : w->unit == MouseWheelUnit::Page ? raw.screen_rect.height()
                                                       : 1.0f;
      raw_scroll_ = raw_scroll_ + w->delta * factor;
    } else if (const auto* k = std::get_if<event::Key>(&e)) {
      keys_down_[static_cast<int>(k->key)] = k->pressed;
    } else if (const auto* mc = std::get_if<event::ModifiersChanged>(&e)) {
      modifiers_ = mc->modifiers;
    } else if (const auto* f = std::get_if<event::WindowFocused>(&e)) {
      if (!f->focused) {
        modifiers_ = Modifiers{};
        std::fill(std::begin(keys_down_), std::end(keys_down_), false);
      }
    }
    just_moved_to = moved_to;
    moved_before_that = before;
  }
  if (latest_pos_) last_known_pos_ = latest_pos_;
  delta_ = moved_so_far();
  events_ = std::move(events);
  smooth_scroll(raw.time, dt);
}

void InputState::smooth_scroll(double now, float dt) {
  if (raw_scroll_.x != 0 || raw_scroll_.y != 0) {
    const double arrival = now - std::min<double>(std::max(dt, 0.0f), SCROLL_NOMINAL_FRAME_S);
    if (unprocessed_scroll_.x == 0 && unprocessed_scroll_.y == 0) scroll_handed_until_ = arrival;
    unprocessed_scroll_ = unprocessed_scroll_ + raw_scroll_;
    scroll_deadline_ = arrival + SCROLL_SETTLE_S;
  }
  const double left = scroll_deadline_ - scroll_handed_until_;
  const float share = (now >= scroll_deadline_ || left <= 0)
                          ? 1.0f
                          : static_cast<float>(std::clamp((now - scroll_handed_until_) / left, 0.0, 1.0));
  scroll_handed_until_ = now;
  Vec2 step = unprocessed_scroll_ * share;
  auto settle = [](float& remaining, float& taken) {
    if (std::fabs(remaining - taken) < SCROLL_SNAP_POINTS) taken = remaining;
    remaining -= taken;
  };
  settle(unprocessed_scroll_.x, step.x);
  settle(unprocessed_scroll_.y, step.y);
  smooth_scroll_ = step;
}

}  // namespace gui
