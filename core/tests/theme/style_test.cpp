// The installed styles of both themes and the palette's panel and text colours.
#include <gtest/gtest.h>

#include "core/src/theme.h"

namespace {

using gui::Color32;
using gui::TextRole;

// The style a fresh context holds after apply_style.
gui::Style installed(bool dark) {
  // A fresh context per call, so the returned style reflects only this one apply_style and nothing
  // left by another test or theme.
  gui::ContextHandle ctx = gui::Context::create();
  app::apply_style(ctx, dark);
  return ctx->style();
}

// Checks that apply_style leaves no trace of an earlier call: applying light and then dark must
// give the same dark slot, light slot and preference as applying dark once to a fresh context.
TEST(ApplyStyle, LightThenDarkEqualsDarkAlone) {
  gui::ContextHandle switched = gui::Context::create();
  app::apply_style(switched, false);
  app::apply_style(switched, true);
  gui::ContextHandle direct = gui::Context::create();
  app::apply_style(direct, true);

  EXPECT_TRUE(switched->style_of(gui::Theme::Dark) == direct->style_of(gui::Theme::Dark));
  EXPECT_TRUE(switched->style_of(gui::Theme::Light) == direct->style_of(gui::Theme::Light));
  EXPECT_EQ(switched->theme_preference(), direct->theme_preference());
}

// Each case first applies the opposite theme to a context that follows the system. The assertions
// then show that the second call overwrites both slots and replaces the System preference with an
// explicit one.
TEST(ApplyStyle, BothSlotsHoldTheStyleAndThePreferenceIsExplicit) {
  struct Case {
    bool dark;
    gui::ThemePreference preference;
    gui::Theme theme;
  };
  for (Case c : {Case{true, gui::ThemePreference::Dark, gui::Theme::Dark},
                 Case{false, gui::ThemePreference::Light, gui::Theme::Light}}) {
    SCOPED_TRACE(c.dark ? "dark" : "light");
    gui::ContextHandle ctx = gui::Context::create();
    // Start from the system's theme, as a fresh toolkit might.
    ctx->set_theme_preference(gui::ThemePreference::System);
    app::apply_style(ctx, !c.dark);
    app::apply_style(ctx, c.dark);
    EXPECT_EQ(ctx->theme_preference(), c.preference);
    EXPECT_EQ(ctx->theme(), c.theme);
    // Both slots must hold the same style, so the installed look does not depend on which theme
    // slot is active.
    EXPECT_TRUE(ctx->style_of(gui::Theme::Dark) == ctx->style_of(gui::Theme::Light));
    // build_style must produce exactly what apply_style installs, so other tests can compare
    // against it directly.
    EXPECT_TRUE(ctx->style() == app::build_style(c.dark));
    EXPECT_EQ(ctx->style().visuals.dark_mode, c.dark);
  }
}

// The map is the same for both themes. Only Heading uses the "light" family, and Monospace maps to
// the proportional family at 13 points.
TEST(Style, TextRolesSizesAndFamilies) {
  for (bool dark : {true, false}) {
    gui::Style style = installed(dark);
    EXPECT_EQ(style.text_styles, (std::map<TextRole, gui::FontId>{
                                     {TextRole::Small, {12, "proportional"}},
                                     {TextRole::Body, {14, "proportional"}},
                                     {TextRole::Button, {14, "proportional"}},
                                     {TextRole::Heading, {20, "light"}},
                                     {TextRole::Monospace, {13, "proportional"}},
                                 }));
  }
}

// Only the dark style is checked here.
TEST(Style, SpacingAndAnimation) {
  // A default-constructed Style gives the toolkit's own values for the fields the program leaves
  // alone.
  const gui::Style defaults;
  gui::Style style = installed(true);
  EXPECT_EQ(style.spacing.item_spacing, (gui::Vec2{16, 8}));
  EXPECT_EQ(style.spacing.button_padding, (gui::Vec2{0, 2}));
  // interact_size keeps the default width; only its height is set, to 22.
  EXPECT_EQ(style.spacing.interact_size, (gui::Vec2{defaults.spacing.interact_size.x, 22}));
  EXPECT_EQ(style.spacing.window_margin, gui::Margin::same(16));
  EXPECT_EQ(style.spacing.menu_margin, defaults.spacing.menu_margin);
  EXPECT_EQ(style.animation_time, 0.15f);
}

struct VisualsCase {
  bool dark;
  // Bound by reference to the global palettes, which outlive every case.
  const app::Palette& palette;
  gui::Visuals base;
};

// Every widget state is flat: transparent fills, square corners and no expansion, with one-pixel
// strokes taken from palette entries.
TEST(Style, FlatWidgetsWithPaletteStrokes) {
  const VisualsCase cases[] = {{true, app::DARK_PALETTE, gui::Visuals::dark()},
                               {false, app::LIGHT_PALETTE, gui::Visuals::light()}};
  for (const VisualsCase& c : cases) {
    SCOPED_TRACE(c.dark ? "dark" : "light");
    const app::Palette& p = c.palette;
    gui::Visuals v = installed(c.dark).visuals;

    EXPECT_EQ(v.dark_mode, c.dark);
    EXPECT_EQ(v.override_text_color, p[2]);
    EXPECT_EQ(v.weak_text_color, p[3]);

    struct State {
      const char* name;
      const gui::WidgetVisuals& look;
      Color32 border, foreground;
    };
    // Only noninteractive and inactive have their own border and text colours. Hovered, active and
    // open use entry 2 for both, the same entry as override_text_color.
    const State states[] = {{"noninteractive", v.widgets.noninteractive, p[5], p[2]},
                            {"inactive", v.widgets.inactive, p[6], p[3]},
                            {"hovered", v.widgets.hovered, p[2], p[2]},
                            {"active", v.widgets.active, p[2], p[2]},
                            {"open", v.widgets.open, p[2], p[2]}};
    for (const State& s : states) {
      SCOPED_TRACE(s.name);
      EXPECT_EQ(s.look.bg_fill, Color32::transparent());
      EXPECT_EQ(s.look.weak_bg_fill, Color32::transparent());
      EXPECT_EQ(s.look.corner_radius, 0.0f);
      EXPECT_EQ(s.look.expansion, 0.0f);
      EXPECT_EQ(s.look.bg_stroke, (gui::Stroke{1, s.border}));
      EXPECT_EQ(s.look.fg_stroke, (gui::Stroke{1, s.foreground}));
    }

    // The selection fill reuses entry 5, the noninteractive border and window stroke colour.
    EXPECT_EQ(v.selection.bg_fill, p[5]);
    EXPECT_EQ(v.selection.stroke, (gui::Stroke{1, p[2]}));
    EXPECT_EQ(v.hyperlink_color, p[2]);
    EXPECT_EQ(v.faint_bg_color, p[1]);
    EXPECT_EQ(v.extreme_bg_color, p[1]);
    EXPECT_EQ(v.window_fill, p[1]);
    EXPECT_EQ(v.window_rounding, 0.0f);
    EXPECT_EQ(v.window_shadow, gui::Shadow::none());
    EXPECT_EQ(v.window_stroke, (gui::Stroke{1, p[5]}));
    EXPECT_EQ(v.menu_rounding, 0.0f);
    EXPECT_EQ(v.popup_shadow, gui::Shadow::none());
    // Panels take entry 0, while windows and the faint and extreme backgrounds share entry 1.
    EXPECT_EQ(v.panel_fill, p[0]);
    EXPECT_FALSE(v.button_frame);
    EXPECT_TRUE(v.slider_trailing_fill);

    // What the program does not set stays the toolkit's own for the mode.
    EXPECT_EQ(v.disabled_alpha, 0.5f);
  }
}

// The dark panel colour rgb(17, 17, 17) is also the light text colour, so the two themes swap
// roles for these entries.
TEST(Palette, PanelAndTextColours) {
  EXPECT_EQ(app::DARK_PALETTE[0], Color32::rgb(17, 17, 17));
  EXPECT_EQ(app::LIGHT_PALETTE[0], Color32::rgb(247, 247, 247));
  EXPECT_EQ(app::DARK_PALETTE[2], Color32::rgb(242, 242, 242));
  EXPECT_EQ(app::LIGHT_PALETTE[2], Color32::rgb(17, 17, 17));
  for (const app::Palette* p : {&app::DARK_PALETTE, &app::LIGHT_PALETTE}) {
    // Every entry of both palettes must be fully opaque, whatever its colour.
    for (Color32 c : *p) EXPECT_EQ(c.a, 255);
  }
}

}  // namespace
