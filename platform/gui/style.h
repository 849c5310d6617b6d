// The toolkit's style record: every setting the application may change, held
// in our own types. Settings Dear ImGui has no use for are still kept here and
// read where our own widgets draw.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace gui {

// Premultiplied RGBA, 8 bits per channel.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  static constexpr Color32 rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }
  static constexpr Color32 transparent() { return {0, 0, 0, 0}; }
  static constexpr Color32 white() { return {255, 255, 255, 255}; }
  static constexpr Color32 black() { return {0, 0, 0, 255}; }
  // Straight (non-premultiplied) colour with alpha: premultiplies.
  static Color32 from_unmultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Multiplies every channel (premultiplied opacity).
  Color32 gamma_multiply(float factor) const;

  friend bool operator==(const Color32&, const Color32&) = default;
};

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Margin {
  float left = 0, right = 0, top = 0, bottom = 0;
  static constexpr Margin same(float m) { return {m, m, m, m}; }
  static constexpr Margin symmetric(float x, float y) { return {x, x, y, y}; }
  friend bool operator==(const Margin&, const Margin&) = default;
};

struct Stroke {
  float width = 0;
  Color32 color;
  static constexpr Stroke none() { return {0, {}}; }
  friend bool operator==(const Stroke&, const Stroke&) = default;
};

struct Shadow {
  Vec2 offset;
  float blur = 0;
  float spread = 0;
  Color32 color;
  static constexpr Shadow none() { return {}; }
  friend bool operator==(const Shadow&, const Shadow&) = default;
};

enum class TextRole { Small, Body, Button, Heading, Monospace };

// A font size in points and a family: "proportional", "monospace" or a named
// family from the font definitions.
struct FontId {
  float size = 14;
  std::string family = "proportional";
  static FontId proportional(float size) { return {size, "proportional"}; }
  static FontId monospace(float size) { return {size, "monospace"}; }
  friend bool operator==(const FontId&, const FontId&) = default;
};

struct WidgetVisuals {
  Color32 bg_fill;       // fill of widgets that need one (slider handle, checkbox box)
  Color32 weak_bg_fill;  // fill of buttons and selectables
  Stroke bg_stroke;      // border
  float corner_radius = 0;
  Stroke fg_stroke;     // text and marks
  float expansion = 0;  // growth of the frame in this state
  friend bool operator==(const WidgetVisuals&, const WidgetVisuals&) = default;
};

struct Widgets {
  WidgetVisuals noninteractive, inactive, hovered, active, open;
  friend bool operator==(const Widgets&, const Widgets&) = default;
};

struct Selection {
  Color32 bg_fill;
  Stroke stroke;
  friend bool operator==(const Selection&, const Selection&) = default;
};

struct Visuals {
  bool dark_mode = true;
  std::optional<Color32> override_text_color;
  Color32 weak_text_color;
  Widgets widgets;
  Selection selection;
  Color32 hyperlink_color;
  Color32 faint_bg_color, extreme_bg_color;
  Color32 window_fill;
  float window_rounding = 0;
  Shadow window_shadow;
  Stroke window_stroke;
  float menu_rounding = 0;
  Shadow popup_shadow;
  Color32 panel_fill;
  bool button_frame = true;
  bool slider_trailing_fill = false;
  float disabled_alpha = 0.5f;

  // Colour of ordinary text: the override when set, else the
  // non-interactive foreground.
  Color32 text_color() const {
    return override_text_color ? *override_text_color : widgets.noninteractive.fg_stroke.color;
  }

  static Visuals dark();
  static Visuals light();
  friend bool operator==(const Visuals&, const Visuals&) = default;
};

struct Spacing {
  Vec2 item_spacing{8, 3};
  Margin window_margin = Margin::same(6);
  Margin menu_margin = Margin::same(6);
  Vec2 button_padding{4, 1};
  Vec2 interact_size{40, 18};  // minimum size of interactive widgets
  float indent = 18;
  float slider_width = 100;
  float icon_width = 14;   // checkbox box
  float icon_spacing = 4;  // between the box and its label
  float scroll_bar_width = 8;
  friend bool operator==(const Spacing&, const Spacing&) = default;
};

struct Style {
  std::map<TextRole, FontId> text_styles;
  Spacing spacing;
  float animation_time = 1.0f / 12.0f;
  Visuals visuals;

  // The toolkit's default style (dark visuals).
  Style();

  // The font of a role; roles missing from the map fall back to Body, then to
  // 14-point proportional.
  FontId font_of(TextRole role) const;

  friend bool operator==(const Style&, const Style&) = default;
};

enum class ThemePreference { Dark, Light, System };
enum class Theme { Dark, Light };

}  // namespace gui
