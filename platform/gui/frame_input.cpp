// A frame's input: how it is cut into the pieces of its runs, how a piece is
// applied to the input state, and how the wheel's scroll is smoothed over the
// following frames for the widget it was turned over.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/gui/context.h"
#include "platform/gui/context_impl.h"

namespace gui {

namespace {

// Wheel smoothing follows wall time: each turn is handed out evenly over
// SCROLL_SETTLE_S from its arrival, whatever the frame rate, to the widget it
// was turned over. A turn arrives at most one nominal frame before the frame
// that sees it, so an idle gap before it does not count as time already spent.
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

namespace {

bool held_state_differs(const Modifiers& a, const Modifiers& b) {
  return a.alt != b.alt || a.ctrl != b.ctrl || a.shift != b.shift;
}

}  // namespace

// ImGui 1.86 has no input queue: it samples each pointer button once per run
// (io.MouseDown), and the program reads the modifiers once per run. So a run
// may see at most one change of that held state, and only at its end for a
// button (whatever follows belongs to the next run) and only at its start for
// a modifier (whatever came before had the old one). A key press starts a run
// too: whoever acts on it acts once per run, and after everything that came
// before it, so no press is lost or applied to input that came earlier. A turn
// of the wheel ends a run: it goes to the widget hovered in that run, so where
// the pointer goes next cannot take it elsewhere.
std::vector<size_t> detail::input_pieces(const std::vector<Event>& events, Modifiers held) {
  std::vector<size_t> ends;
  size_t start = 0;
  const auto cut_at = [&](size_t i) {
    if (i > start) {
      ends.push_back(i);
      start = i;
    }
  };
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    if (const auto* b = std::get_if<event::PointerButton>(&e)) {
      // A press comes as the move to where it went down and then the button: that move is the
      // press's own, as when the two have a frame to themselves.
      if (b->pressed && i > 0) {
        const auto* m = std::get_if<event::PointerMoved>(&events[i - 1]);
        if (m && m->pos == b->pos) cut_at(i - 1);
      }
      cut_at(i + 1);
    } else if (const auto* mc = std::get_if<event::ModifiersChanged>(&e)) {
      if (held_state_differs(held, mc->modifiers)) cut_at(i);
      held = mc->modifiers;
    } else if (std::holds_alternative<event::MouseWheel>(e)) {
      // A turn belongs to whatever the pointer is over when it comes, so its run ends with it:
      // what the pointer does next cannot take the turn elsewhere. Notches in a row share a run.
      const bool more = i + 1 < events.size() && std::holds_alternative<event::MouseWheel>(events[i + 1]);
      if (!more) cut_at(i + 1);
    } else if (const auto* k = std::get_if<event::Key>(&e); k && k->pressed) {
      cut_at(i);  // auto-repeats too: each is a press of its own
    } else if (const auto* f = std::get_if<event::WindowFocused>(&e); f && !f->focused) {
      // Losing the focus lets go of the modifiers.
      if (held_state_differs(held, Modifiers{})) cut_at(i);
      held = Modifiers{};
    }
  }
  // The rest is the last piece; after a final press or release there is none, so a frame that
  // holds only a press runs once, as it always has. A frame without input runs once too.
  if (ends.empty() || start < events.size()) ends.push_back(events.size());
  return ends;
}

void InputState::apply(std::vector<Event> events, const RawInput& raw, float dt, float frame_dt, bool last_run,
                       std::optional<Vec2> last_frame_pos) {
  time_ = raw.time;
  dt_ = dt;
  frame_dt_ = frame_dt;
  hands_out_scroll_ = last_run;
  screen_rect_ = raw.screen_rect;
  focused_ = raw.focused;
  raw_scroll_ = {0, 0};
  // The run's movement is the pointer's path from where the last run left it, in unbroken
  // stretches: a pointer that goes and comes back starts a new stretch, as it would across
  // runs, so a piece of events moves it as far as the same events a run apiece.
  bool in_stretch = last_frame_pos.has_value();
  Vec2 stretch_start = last_frame_pos.value_or(Vec2{0, 0});
  Vec2 moved{0, 0};
  const auto moved_so_far = [&] { return latest_pos_ && in_stretch ? moved + (*latest_pos_ - stretch_start) : moved; };
  steps_.clear();
  const auto arrive = [&](Vec2 pos) {
    if (!latest_pos_) {
      in_stretch = true;
      stretch_start = pos;
    } else if (pos != *latest_pos_) {
      // Worked out as a run of this event alone would work out its movement.
      steps_.push_back(pos - *latest_pos_);
    }
    latest_pos_ = pos;
  };
  for (const auto& e : events) {
    if (const auto* p = std::get_if<event::PointerMoved>(&e)) {
      arrive(p->pos);
    } else if (const auto* b = std::get_if<event::PointerButton>(&e)) {
      arrive(b->pos);
      int n = static_cast<int>(b->button);
      if (n >= 0 && n < POINTER_BUTTON_COUNT) down_[n] = b->pressed;
    } else if (std::holds_alternative<event::PointerGone>(e)) {
      moved = moved_so_far();
      latest_pos_.reset();
      in_stretch = false;
    } else if (const auto* w = std::get_if<event::MouseWheel>(&e)) {
      const float factor = w->unit == MouseWheelUnit::Line   ? SCROLL_POINTS_PER_LINE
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
  }
  if (latest_pos_) last_known_pos_ = latest_pos_;
  delta_ = moved_so_far();
  events_ = std::move(events);
  // Whatever no widget takes in this run is dropped with it.
  unclaimed_scroll_ = raw_scroll_;
}

Vec2 InputState::smooth_scroll_for(const Response& widget) {
  // The run a turn arrived in gives it to the first hovered widget that asks; no later run can
  // take it, as what is left unclaimed is dropped with the run.
  if (widget.hovered && (unclaimed_scroll_.x != 0 || unclaimed_scroll_.y != 0)) {
    ScrollInFlight& f = scroll_by_widget_[widget.id.value];
    const double arrival = time_ - std::min<double>(std::max(frame_dt_, 0.0f), SCROLL_NOMINAL_FRAME_S);
    if (f.remaining.x == 0 && f.remaining.y == 0) f.handed_until = arrival;
    f.remaining = f.remaining + unclaimed_scroll_;
    f.deadline = arrival + SCROLL_SETTLE_S;
    unclaimed_scroll_ = {0, 0};
  }
  if (!hands_out_scroll_) return {0, 0};
  const auto it = scroll_by_widget_.find(widget.id.value);
  if (it == scroll_by_widget_.end()) return {0, 0};
  ScrollInFlight& f = it->second;
  f.asked = true;
  const double now = time_;
  const double left = f.deadline - f.handed_until;
  const float share =
      (now >= f.deadline || left <= 0) ? 1.0f : static_cast<float>(std::clamp((now - f.handed_until) / left, 0.0, 1.0));
  f.handed_until = now;
  Vec2 step = f.remaining * share;
  auto settle = [](float& remaining, float& taken) {
    if (std::fabs(remaining - taken) < SCROLL_SNAP_POINTS) taken = remaining;
    remaining -= taken;
  };
  settle(f.remaining.x, step.x);
  settle(f.remaining.y, step.y);
  return step;
}

bool InputState::has_scroll_in_flight() const { return !scroll_by_widget_.empty(); }

void InputState::end_scroll_frame() {
  // Spent turns go, and so do those of a widget that did not ask for its share (it is gone).
  std::erase_if(scroll_by_widget_, [](const auto& entry) {
    const ScrollInFlight& f = entry.second;
    return !f.asked || (f.remaining.x == 0 && f.remaining.y == 0);
  });
  for (auto& [id, f] : scroll_by_widget_) f.asked = false;
  hands_out_scroll_ = false;
}

}  // namespace gui
