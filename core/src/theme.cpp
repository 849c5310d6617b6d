// The styles of both themes and the font families built from the embedded fonts.
#include "core/src/theme.h"

#include <utility>

#include "core/fonts/embedded_fonts.h"

namespace app {

namespace {

// Build_style uses this helper for all five widget states, each with its own pair of palette
// entries.
gui::WidgetVisuals flat(gui::Color32 border, gui::Color32 foreground) {
  // No fill, no rounding, no growth: only the strokes tell the states apart.
  return gui::WidgetVisuals{
      .bg_fill = gui::Color32::transparent(),
      .weak_bg_fill = gui::Color32::transparent(),
      .bg_stroke = {1, border},
      .corner_radius = 0,
      .fg_stroke = {1, foreground},
      .expansion = 0,
  };
}

// Font data with no variation coordinates, so each Barlow face is used as it is.
// embedded_font_data is the variant that sets a "wght" axis.
std::shared_ptr<const gui::FontData> static_font(std::span<const uint8_t> bytes) {
  auto data = std::make_shared<gui::FontData>();
  data->bytes = bytes;
  return data;
}

}  // namespace

gui::Style build_style(bool dark) {
  gui::Style style;

  // Laid out as a table.

  // clang-format off
  style.text_styles = {
      {gui::TextRole::Small, {12, "proportional"}},
      {gui::TextRole::Body, {14, "proportional"}},
      {gui::TextRole::Button, {14, "proportional"}},
      {gui::TextRole::Heading, {20, "light"}},
      {gui::TextRole::Monospace, {13, "proportional"}},
  };
  // clang-format on

  style.spacing.item_spacing = {16, 8};
  style.spacing.button_padding = {0, 2};
  style.spacing.interact_size.y = 22;
  style.spacing.window_margin = gui::Margin::same(16);

  style.animation_time = 0.15f;

  // Entries are used as labelled in theme.h: 1 for window and background fills, 2 for text and
  // strong strokes, 3 for weak text, and 6 for the inactive border.
  const Palette& p = palette(dark);
  gui::Visuals& v = style.visuals;
  // Starting from the toolkit's own visuals for the theme means every field not set below keeps
  // that theme's default.
  v = dark ? gui::Visuals::dark() : gui::Visuals::light();
  v.dark_mode = dark;
  v.override_text_color = p[2];
  v.weak_text_color = p[3];
  // Inactive widgets get a weaker border and weak text. Hovered, active and open widgets all use
  // the text colour for both strokes, so hovering and pressing look the same.
  v.widgets.noninteractive = flat(p[LINE_ENTRY], p[2]);
  v.widgets.inactive = flat(p[6], p[3]);
  v.widgets.hovered = flat(p[2], p[2]);
  v.widgets.active = flat(p[2], p[2]);
  v.widgets.open = flat(p[2], p[2]);
  v.selection.bg_fill = p[LINE_ENTRY];
  v.selection.stroke = {1, p[2]};
  v.hyperlink_color = p[2];
  v.faint_bg_color = p[1];
  v.extreme_bg_color = p[1];
  v.window_fill = p[1];
  v.window_rounding = 0;
  v.window_shadow = gui::Shadow::none();
  v.window_stroke = {1, p[LINE_ENTRY]};
  v.menu_rounding = 0;
  v.popup_shadow = gui::Shadow::none();
  v.panel_fill = p[PANEL_FILL_ENTRY];
  v.button_frame = false;
  v.slider_trailing_fill = true;
  return style;
}

// Both slots get the same style, so the look depends only on `dark`. The style is moved into the
// second slot only after the first call has taken it.
void apply_style(const gui::ContextHandle& gui, bool dark) {
  gui::Style style = build_style(dark);
  gui->set_style_of(gui::Theme::Dark, style);
  gui->set_style_of(gui::Theme::Light, std::move(style));
  gui->set_theme_preference(dark ? gui::ThemePreference::Dark : gui::ThemePreference::Light);
}

// Each call makes new font data over the same embedded bytes. Only the weight coordinate differs:
// 300 for the "light" family and 400 for the other two.
std::shared_ptr<const gui::FontData> embedded_font_data(float weight) {
  auto data = std::make_shared<gui::FontData>();
  data->bytes = fonts::noto_sans_jp();
  data->variations = {{"wght", weight}};
  return data;
}

// Each family lists a Barlow face first and a Noto Sans JP face after it, at matching weights.
// "monospace" has the same faces as "proportional".
gui::FontDefinitions build_font_definitions() {
  gui::FontDefinitions defs = gui::FontDefinitions::empty();
  defs.insert_font("barlow-light", static_font(fonts::barlow_light()));
  defs.insert_font("barlow-regular", static_font(fonts::barlow_regular()));
  defs.insert_font("noto-jp-300", embedded_font_data(300.0f));
  defs.insert_font("noto-jp-400", embedded_font_data(400.0f));
  defs.set_family("proportional", {"barlow-regular", "noto-jp-400"});
  defs.set_family("monospace", {"barlow-regular", "noto-jp-400"});
  defs.set_family("light", {"barlow-light", "noto-jp-300"});
  return defs;
}

}  // namespace app
