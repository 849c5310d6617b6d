// Colour arithmetic, the dark and light visuals, and the default style with the fonts of
// its text roles.
#include "platform/gui/style.h"

#include <cmath>

namespace gui {

namespace {

uint8_t scale_channel(uint8_t c, float f) {
  float v = std::round(static_cast<float>(c) * f);
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

constexpr Color32 gray(uint8_t v) { return Color32::rgb(v, v, v); }

// Gives both fills the same colour and fixes the corner radius at 2 for every widget state built
// here.
WidgetVisuals look(Color32 fill, Stroke border, Stroke fg, float expansion) {
  return WidgetVisuals{fill, fill, border, 2.0f, fg, expansion};
}

}  // namespace

// Scales each colour channel by a/255 and keeps alpha as given. For example, (200, 100, 50, 128)
// has f of about 0.502 and becomes (100, 50, 25, 128).
Color32 Color32::from_unmultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  float f = static_cast<float>(a) / 255.0f;
  return {scale_channel(r, f), scale_channel(g, f), scale_channel(b, f), a};
}

// Alpha is scaled along with the colour channels, so a premultiplied colour stays premultiplied. A
// factor above 1 clamps each channel at 255 on its own, which can leave a colour channel below its
// original ratio to alpha.
Color32 Color32::gamma_multiply(float factor) const {
  return {scale_channel(r, factor), scale_channel(g, factor), scale_channel(b, factor), scale_channel(a, factor)};
}

// Window and panel fills use the same gray(27) as the non-interactive widget fill, and the window
// stroke repeats the non-interactive border, so panels and plain frames blend together.
Visuals Visuals::dark() {
  Visuals v;
  v.dark_mode = true;
  v.override_text_color = std::nullopt;
  v.weak_text_color = gray(120);
  v.widgets.noninteractive = look(gray(27), {1, gray(60)}, {1, gray(140)}, 0);
  v.widgets.inactive = look(gray(60), Stroke::none(), {1, gray(180)}, 0);
  v.widgets.hovered = look(gray(70), {1, gray(150)}, {1.5f, gray(240)}, 1);
  v.widgets.active = look(gray(55), {1, gray(255)}, {2, gray(255)}, 1);
  v.widgets.open = look(gray(45), {1, gray(60)}, {1, gray(210)}, 0);
  v.selection = {Color32::rgb(0, 92, 128), {1, Color32::rgb(192, 222, 255)}};
  v.hyperlink_color = Color32::rgb(90, 170, 255);
  v.faint_bg_color = gray(35);
  v.extreme_bg_color = gray(10);
  v.window_fill = gray(27);
  v.window_rounding = 6;
  v.window_shadow = {{10, 20}, 15, 0, Color32{0, 0, 0, 96}};
  v.window_stroke = {1, gray(60)};
  v.menu_rounding = 6;
  v.popup_shadow = {{6, 10}, 8, 0, Color32{0, 0, 0, 96}};
  v.panel_fill = gray(27);
  v.button_frame = true;
  v.slider_trailing_fill = false;
  v.disabled_alpha = 0.5f;
  return v;
}

// Keeps the same layout and spacing as dark(): only the colours differ. Shadows drop to alpha 25
// from 96, so they stay faint on pale fills.
Visuals Visuals::light() {
  Visuals v;
  v.dark_mode = false;
  v.override_text_color = std::nullopt;
  v.weak_text_color = gray(140);
  v.widgets.noninteractive = look(gray(248), {1, gray(190)}, {1, gray(80)}, 0);
  v.widgets.inactive = look(gray(230), Stroke::none(), {1, gray(60)}, 0);
  v.widgets.hovered = look(gray(220), {1, gray(105)}, {1.5f, gray(0)}, 1);
  v.widgets.active = look(gray(165), {1, gray(0)}, {2, gray(0)}, 1);
  v.widgets.open = look(gray(220), {1, gray(160)}, {1, gray(0)}, 0);
  v.selection = {Color32::rgb(144, 209, 255), {1, Color32::rgb(0, 83, 125)}};
  v.hyperlink_color = Color32::rgb(0, 155, 255);
  v.faint_bg_color = gray(245);
  v.extreme_bg_color = gray(255);
  v.window_fill = gray(248);
  v.window_rounding = 6;
  v.window_shadow = {{10, 20}, 15, 0, Color32{0, 0, 0, 25}};
  v.window_stroke = {1, gray(190)};
  v.menu_rounding = 6;
  v.popup_shadow = {{6, 10}, 8, 0, Color32{0, 0, 0, 25}};
  v.panel_fill = gray(248);
  v.button_frame = true;
  v.slider_trailing_fill = false;
  v.disabled_alpha = 0.5f;
  return v;
}

// Starts from the dark visuals. Button text uses the same 12.5-point size as Body.
Style::Style() : visuals(Visuals::dark()) {
  text_styles = {
      {TextRole::Small, FontId::proportional(9)},      {TextRole::Body, FontId::proportional(12.5f)},
      {TextRole::Button, FontId::proportional(12.5f)}, {TextRole::Heading, FontId::proportional(18)},
      {TextRole::Monospace, FontId::monospace(12)},
  };
}

// Looks up the role first, then Body. The 14-point proportional fallback is reached only when Body
// has also been removed from text_styles.
FontId Style::font_of(TextRole role) const {
  if (auto it = text_styles.find(role); it != text_styles.end()) return it->second;
  if (auto it = text_styles.find(TextRole::Body); it != text_styles.end()) return it->second;
  return FontId::proportional(14);
}

}  // namespace gui
