// The toolkit's context, regions, painter and frame output.
//
// A frame: Context::run(input, ui) cuts the frame's input into pieces and runs
// ui once for each, in order; only the last run is drawn. ui docks panels
// (top_panel, side_panel) and then fills the central area (central_panel).
// Every panel hands its content function a Region, which lays widgets out one
// after another. The output carries the shapes, the texture changes, the
// cursor and the repaint delay.
//
// Where it is implemented: context.cpp (the context, styles, fonts),
// frame_run.cpp (Context::run and its output), frame_input.cpp (the pieces of
// a frame's input, InputState, wheel smoothing), docked_panels.cpp (panels and
// the central area), region.cpp (layout, labels, child regions), painter.cpp
// (Painter), interaction.cpp (Region::interact, keyboard focus).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/fonts.h"
#include "platform/gui/input.h"
#include "platform/gui/mesh.h"
#include "platform/gui/style.h"
#include "platform/gui/types.h"

namespace gui {

class Context;
using ContextHandle = std::shared_ptr<Context>;

// What an interaction listens for. Every sense except hover is focusable:
// Tab and Shift+Tab step the keyboard focus through focusable widgets in the
// order they are registered, and Space or Enter on the focused widget counts
// as a click (without a pointer position).
struct Sense {
  bool click = false;
  bool drag = false;
  bool focusable = false;

  static constexpr Sense hover() { return {false, false, false}; }
  static constexpr Sense click_only() { return {true, false, true}; }
  static constexpr Sense drag_only() { return {false, true, true}; }
  static constexpr Sense click_and_drag() { return {true, true, true}; }

  friend bool operator==(const Sense&, const Sense&) = default;
};

// The answer of one interaction in this frame.
struct Response {
  Id id;
  Rect rect;
  Sense sense;
  bool enabled = true;
  bool hovered = false;  // the pointer is over it (focus never counts)
  bool clicked = false;  // primary click released over it, or keyboard activation
  bool secondary_clicked = false;
  bool pressed = false;  // held down by the pointer (any of its senses' buttons)
  bool drag_started = false;
  bool dragged = false;  // held with a drag sense
  bool drag_stopped = false;
  bool has_focus = false;  // keyboard focus; never drawn as hover
  // While pressed, dragged or clicked by the pointer; absent for a keyboard
  // activation, which has no place.
  std::optional<Vec2> interact_pointer_pos;

  // Hovered or held: the cursor of the frame becomes icon.
  const Response& on_hover_cursor(Context& ctx, CursorIcon icon) const;
};

// Laid out text, measured in points (no width limit unless wrap_width is set).
struct Galley {
  std::string text;
  FontId font;
  float wrap_width = std::numeric_limits<float>::infinity();
  Vec2 size;
  int rows = 0;
};

// A panel's or region's frame: inner margin and fill, plus the looks egui-like
// styles name (stroke, rounding, shadow).
struct Frame {
  Margin inner_margin;
  Margin outer_margin;
  float corner_radius = 0;
  Shadow shadow;
  Color32 fill;
  Stroke stroke;

  static Frame none() { return {}; }
  // The style's default frame for docked panels: panel fill, a small margin.
  static Frame side_top_panel(const Style& style);
  // The style's default frame for the central area.
  static Frame central_panel(const Style& style);

  friend bool operator==(const Frame&, const Frame&) = default;
};

enum class Direction { LeftToRight, RightToLeft, TopDown, BottomUp };

struct Layout {
  Direction main_dir = Direction::TopDown;
  Align cross_align = Align::Min;
  bool cross_justify = false;  // items fill the whole cross extent

  static Layout top_down(Align a) { return {Direction::TopDown, a, false}; }
  static Layout bottom_up(Align a) { return {Direction::BottomUp, a, false}; }
  static Layout left_to_right(Align a) { return {Direction::LeftToRight, a, false}; }
  static Layout right_to_left(Align a) { return {Direction::RightToLeft, a, false}; }
  bool is_horizontal() const { return main_dir == Direction::LeftToRight || main_dir == Direction::RightToLeft; }

  friend bool operator==(const Layout&, const Layout&) = default;
};

// One interaction of a run, as registered: its rectangle, the part of it inside its region's clip
// and the screen (what can be seen, hovered and clicked; not positive when none is), its sense and
// whether its region was enabled. Labels count, with the hover sense.
struct WidgetRecord {
  Id id;
  Rect rect;
  Rect shown;
  Sense sense;
  bool enabled = true;
};

class Painter {
 public:
  Rect clip_rect() const { return clip_; }
  // A copy whose clip rectangle is this one intersected with rect.
  Painter with_clip_rect(const Rect& rect) const;
  // Multiplies every colour drawn (regions drawn disabled use it).
  float opacity() const { return opacity_; }

  void line_segment(Vec2 a, Vec2 b, Stroke stroke) const;
  void rect_filled(const Rect& rect, float corner_radius, Color32 fill) const;
  void rect_stroke(const Rect& rect, float corner_radius, Stroke stroke) const;
  void circle(Vec2 center, float radius, Color32 fill, Stroke stroke) const;
  void circle_filled(Vec2 center, float radius, Color32 fill) const { circle(center, radius, fill, Stroke::none()); }
  void circle_stroke(Vec2 center, float radius, Stroke stroke) const { circle(center, radius, {}, stroke); }
  void image(TextureId texture, const Rect& rect, const Rect& uv, Color32 tint) const;
  // Draws text with the given anchor at pos; returns the rectangle it covers.
  Rect text(Vec2 pos, Align2 anchor, std::string_view text, const FontId& font, Color32 color) const;
  // Draws laid-out text with its left-top corner at pos.
  void galley(Vec2 pos, const Galley& galley, Color32 color) const;

 private:
  friend class Context;
  friend class Region;
  Painter(Context* ctx, Rect clip, float opacity) : ctx_(ctx), clip_(clip), opacity_(opacity) {}
  Context* ctx_;
  Rect clip_;
  float opacity_;
};

// A rectangular area in which widgets are placed one after another.
class Region {
 public:
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  Context& ctx() const { return *ctx_; }
  // A panel's region has the panel's id; a child region's counts the children before it.
  Id id() const { return id_; }
  const Style& style() const;
  const Layout& layout() const { return layout_; }
  bool is_enabled() const { return enabled_; }
  // The whole area the region may use, and the part used so far.
  Rect max_rect() const { return max_rect_; }
  Rect min_rect() const { return min_rect_; }
  // The space left along the layout direction (the cross extent is whole).
  Rect available_rect() const;
  float available_width() const { return available_rect().width(); }
  float available_height() const { return available_rect().height(); }
  Painter painter() const;
  bool is_rect_visible(const Rect& rect) const;

  // Empty space along the layout direction.
  void add_space(float amount);
  // Places a rectangle of this size at the cursor and interacts with it under
  // id. The ui may run several times a frame with widgets coming and going in
  // between, so id must name the widget itself, the same in every run: not its
  // place in the layout, nor a child region's id (those count what came first).
  Response allocate_exact_size(Vec2 size, Sense sense, Id id);
  // Places a rectangle of this size at the cursor without interaction.
  Rect allocate_space(Vec2 size);
  // Interacts with any rectangle under an identity.
  Response interact(const Rect& rect, Id id, Sense sense);

  // Text layout in a text role or font, without width limit (or wrapped).
  Galley layout_no_wrap(std::string_view text, const FontId& font) const;
  Galley layout_wrapped(std::string_view text, const FontId& font, float wrap_width) const;

  // Labels: text at a size (proportional family unless given) in an optional
  // colour (the style's text colour when absent); wraps at the available
  // width in vertical layouts.
  Response label(std::string_view text, float size, std::optional<Color32> color = std::nullopt,
                 std::string_view family = "proportional");
  Response label_in(std::string_view text, const FontId& font, std::optional<Color32> color);

  // Child regions. The child takes the space left along this region's layout
  // direction; this region then counts the part the child used.
  void scope(const std::function<void(Region&)>& content);
  void with_layout(const Layout& layout, const std::function<void(Region&)>& content);
  // A child over rect instead of the space left. It may reach past this region, whose clip
  // still cuts it off; this region then counts the part the child used.
  void with_layout_in(const Rect& rect, const Layout& layout, const std::function<void(Region&)>& content);
  // A child over the space left whose clip is also cut to clip: none of it outside clip is
  // drawn, hovered or clicked.
  void clipped(const Rect& clip, const std::function<void(Region&)>& content);
  // The size content would take in a child of this layout over the space left. Content runs
  // with nothing drawn, hovered, clicked or recorded, so only what it changes itself changes;
  // the children after it keep their ids.
  Vec2 measure(const Layout& layout, const std::function<void(Region&)>& content) const;
  // A horizontal row, items vertically centred, at least as high as the
  // style's interaction height.
  void horizontal_centered(const std::function<void(Region&)>& content);
  // enabled = false: drawn at the style's disabled opacity, takes no input.
  void add_enabled_ui(bool enabled, const std::function<void(Region&)>& content);
  void disabled(const std::function<void(Region&)>& content) { add_enabled_ui(false, content); }

 private:
  friend class Context;
  Region(Context* ctx, Id id, Rect max_rect, Layout layout, Rect clip, bool enabled, float opacity);
  Rect next_item_rect(Vec2 size) const;
  // By place in the layout: only for what keeps no state between runs (a
  // label's hover).
  Id next_auto_id() const;
  void advance(const Rect& item);
  void child(const Rect& max_rect, const Layout& layout, bool enabled, std::string_view salt,
             const std::function<void(Region&)>& content, const Rect& clip);

  Context* ctx_;
  Id id_;
  Rect max_rect_;
  Rect min_rect_ = Rect::nothing();
  Layout layout_;
  Rect clip_;
  bool enabled_;
  float opacity_;
  bool measuring_ = false;  // inside measure: lays out only
  float cursor_ = 0;        // main-axis position of the next item
  bool first_item_ = true;
  int child_count_ = 0;
  mutable int auto_id_ = 0;
};

enum class PanelSide { Top, Bottom, Left, Right };

// A docked panel's frame and size; the user never resizes a panel.
struct PanelOptions {
  std::optional<Frame> frame;  // the style's panel frame when absent
  bool show_separator_line = true;
  std::optional<float> exact_width;   // side panels; margins included
  std::optional<float> exact_height;  // top and bottom panels
  float min_height = 20;              // top and bottom panels: height follows the contents, at least this
  float default_width = 200;          // side panels without an exact width
};

// Shapes recorded by a run; tessellated into meshes by Context::tessellate.
class Shapes {
 public:
  Shapes();
  Shapes(Shapes&&) noexcept;
  Shapes& operator=(Shapes&&) noexcept;
  ~Shapes();
  bool empty() const { return meshes_.empty(); }

 private:
  friend class Context;
  std::vector<Mesh> meshes_;
};

struct FullOutput {
  Shapes shapes;
  float pixels_per_point = 1;
  TexturesDelta textures_delta;
  CursorIcon cursor_icon = CursorIcon::Default;
  // Seconds until the toolkit wants its next frame: 0 while something is
  // still moving, infinity when nothing asks for one.
  double repaint_delay = std::numeric_limits<double>::infinity();
};

// The input as the current run sees it, after its piece of the frame's events was applied,
// with what carries over from run to run and frame to frame: held buttons and keys, the
// pointer's last place, and the wheel's scroll still being handed out.
class InputState {
 public:
  double time() const { return time_; }
  float unstable_dt() const { return dt_; }
  Rect screen_rect() const { return screen_rect_; }
  float pixels_per_point() const { return pixels_per_point_; }
  bool focused() const { return focused_; }
  // The events applied in this run, in order (consumed keys removed).
  const std::vector<Event>& events() const { return events_; }
  // How many input events this context has applied, counted over all its runs up to and
  // including this one. A frame's input is run in pieces, one run each; a caller that keeps its
  // own records per event (pointer samples) compares this count with its own running count to
  // find the records of this run's piece.
  std::uint64_t applied_event_count() const { return applied_event_count_; }
  Modifiers modifiers() const { return modifiers_; }

  // Pointer: latest position (absent after pointer gone), the position of the
  // interaction (latest, or the last known one while a button is held).
  std::optional<Vec2> latest_pos() const { return latest_pos_; }
  std::optional<Vec2> interact_pos() const;
  // The run's whole movement, and the same movement one step per pointer event that moved it,
  // in order, each measured as a run of that event alone would measure it (a pointer that left
  // and came back makes no step for its return). Whatever limits a value after each step, or
  // must round as a frame per event does, walks the steps.
  Vec2 pointer_delta() const { return delta_; }
  const std::vector<Vec2>& pointer_steps() const { return steps_; }
  bool button_down(PointerButton b) const { return down_[static_cast<int>(b)]; }
  bool button_pressed(PointerButton b) const;   // a press in this run's events
  bool button_released(PointerButton b) const;  // a release in this run's events
  bool any_down() const;

  // Scroll in points: the raw amount of this run's events.
  Vec2 raw_scroll_delta() const { return raw_scroll_; }
  // The smoothed scroll that belongs to widget, handed out in this run: every turn of the wheel
  // made while it was hovered (a turn ends its run, so that is where the pointer was when the
  // wheel turned), each spread evenly over a fixed span of wall time from its arrival, whatever
  // the pointer does meanwhile. The smoothing follows wall time, so the shares go out once a
  // frame, in its last run; other runs get nothing. Ask once a run, after interacting; a widget
  // that is not asked for its share in a frame's last run loses what it had left. A turn that
  // no hovered widget asks for in its run is dropped.
  Vec2 smooth_scroll_for(const Response& widget);
  // Whether some widget still has scroll to be handed out.
  bool has_scroll_in_flight() const;

  bool key_down(Key key) const { return keys_down_[static_cast<int>(key)]; }
  bool key_pressed(Key key) const;
  // Removes every press of key (repeats included) whose modifiers match the
  // pattern logically; true when there was at least one.
  bool consume_key(Modifiers pattern, Key key);

 private:
  friend class Context;
  double time_ = 0;
  float dt_ = 1.0f / 60.0f;
  Rect screen_rect_;
  float pixels_per_point_ = 1;
  bool focused_ = true;
  std::vector<Event> events_;
  std::uint64_t applied_event_count_ = 0;
  Modifiers modifiers_;
  std::optional<Vec2> latest_pos_;
  std::optional<Vec2> last_known_pos_;
  Vec2 delta_;
  std::vector<Vec2> steps_;
  bool down_[POINTER_BUTTON_COUNT] = {};
  bool keys_down_[static_cast<int>(Key::Count_)] = {};
  Vec2 raw_scroll_;
  Vec2 unclaimed_scroll_;  // this run's turns that no widget has taken yet
  // A widget's turns still being handed out.
  struct ScrollInFlight {
    Vec2 remaining;
    double handed_until = 0;  // time up to which it was handed out
    double deadline = 0;      // time by which all of it is handed out
    bool asked = false;       // asked for in this frame's last run
  };
  std::map<std::uint64_t, ScrollInFlight> scroll_by_widget_;  // by widget id
  float frame_dt_ = 1.0f / 60.0f;                             // the whole frame's, which every run's turns arrived in
  bool hands_out_scroll_ = false;                             // in the frame's last run only

  // Applies one run's piece of the frame's events (frame_input.cpp): dt is the run's own time
  // step (the frame's in its first run, 0 in the others), frame_dt the whole frame's.
  void apply(std::vector<Event> events, const RawInput& raw, float dt, float frame_dt, bool last_run,
             std::optional<Vec2> last_frame_pos);
  // After a frame's last run: lets go of spent turns and of those nobody asked for, and hands
  // out nothing more until the next frame's last run.
  void end_scroll_frame();
};

class Context : public std::enable_shared_from_this<Context> {
 public:
  static ContextHandle create();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Styles: one slot per theme and a preference choosing between them.
  void set_style_of(Theme theme, Style style);
  const Style& style_of(Theme theme) const;
  void set_theme_preference(ThemePreference preference);
  ThemePreference theme_preference() const;
  Theme theme() const;         // System counts as dark
  const Style& style() const;  // the active slot
  // Applies to both slots.
  void set_style(Style style);

  // Compared with the fonts in use; applied from the next run.
  void set_fonts(FontDefinitions fonts);
  const FontDefinitions& fonts() const;
  // Font sizes to rasterise besides those the style names; sizes the painter
  // asks for are added on first use (the atlas is rebuilt in the next frame).
  void request_font(const FontId& font);

  // One frame. The input is cut after every press or release of a pointer button,
  // before every change of Alt, Ctrl or Shift, before every key press and after
  // every turn of the wheel (notches in a row together; a press of a button starts
  // its piece with the move that brought the pointer to it); ui runs once per
  // piece, so every run sees at most one change of the held state and at most one
  // key press, as a frame per event would, and a turn goes to what the pointer was
  // over when it came. The output is the last run's, with the texture changes and
  // repaint requests of all.
  FullOutput run(RawInput input, const std::function<void(Context&)>& ui);
  // The meshes of a run's shapes. The shapes were laid out for the output's
  // pixels-per-point; tessellate with that value.
  std::vector<Mesh> tessellate(Shapes shapes, float pixels_per_point) const;

  // During a run.
  InputState& input();
  const InputState& input() const;
  float pixels_per_point() const;
  Rect screen_rect() const;
  Rect available_rect() const;  // what the panels so far left
  void top_panel(Id id, const PanelOptions& options, const std::function<void(Region&)>& content);
  void bottom_panel(Id id, const PanelOptions& options, const std::function<void(Region&)>& content);
  void side_panel(PanelSide side, Id id, const PanelOptions& options, const std::function<void(Region&)>& content);
  // Everything the panels left over; std::nullopt frame = the style's central frame.
  void central_panel(std::optional<Frame> frame, const std::function<void(Region&)>& content);
  // A painter over the whole screen, drawn above the panels.
  Painter foreground_painter();
  void set_cursor_icon(CursorIcon icon);
  CursorIcon cursor_icon() const;
  void request_repaint();
  void request_repaint_after(double seconds);
  // Measures text without width limit.
  Vec2 text_size(std::string_view text, const FontId& font) const;
  // Whether some widget holds the pointer (a press or drag in progress).
  bool is_being_dragged(Id id) const;
  bool any_interaction_active() const;
  // The interactions of the latest run, in the order they were registered: a layout can be
  // looked at from outside (where each widget went, what of it shows).
  const std::vector<WidgetRecord>& last_run_widgets() const;

  struct Impl;

 private:
  friend class Region;
  friend class Painter;
  Context();
  void panel(PanelSide side, Id id, const PanelOptions& options, const std::function<void(Region&)>& content);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gui
