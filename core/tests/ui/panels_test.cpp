// The panels and their widgets, found by the cursor they ask for and used through the pointer.
#include <gtest/gtest.h>

#include "core/src/panels.h"
#include "core/src/sculpt/sphere.h"
#include "core/src/text.h"
#include "core/tests/ui/ui_support.h"

namespace app::ui_testing {
namespace {

using gui::CursorIcon;

constexpr float TOOLS_X = 24;  // inside every button's text and every slider

struct ToolsColumn {
  std::vector<Band> buttons;  // pointing hand, top to bottom
  std::vector<Band> sliders;  // horizontal resize
};

ToolsColumn probe_tools(App& app) {
  const std::vector<Band> bands = app.probe_vertical(TOOLS_X, app.state().view_rects[0].min.y, 699);
  return {with_cursor(bands, CursorIcon::PointingHand), with_cursor(bands, CursorIcon::ResizeHorizontal)};
}

TEST(ToolsPanel, OrderAndTools) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  ToolsColumn col = probe_tools(app);
  // clay, smooth, move, symmetry, new sphere, then bottom-up ZBrush, Blender, Maya; the
  // history buttons are disabled with nothing to undo or redo.
  ASSERT_EQ(col.buttons.size(), 8u);
  ASSERT_EQ(col.sliders.size(), 2u);
  EXPECT_LT(col.buttons[2].to, col.sliders[0].from);
  EXPECT_LT(col.sliders[1].to, col.buttons[3].from);
  EXPECT_GT(col.buttons[5].from, 500);  // the navigation block sits at the bottom

  app.click(TOOLS_X, col.buttons[2].mid());
  EXPECT_EQ(app.state().tool, sculpt::Tool::Move);
  app.click(TOOLS_X, col.buttons[1].mid());
  EXPECT_EQ(app.state().tool, sculpt::Tool::Smooth);
  app.click(TOOLS_X, col.buttons[3].mid());
  EXPECT_FALSE(app.state().symmetry);
  // The help text below the presets changes with them, so the buttons are found again each time.
  for (NavPreset preset : {NavPreset::Maya, NavPreset::Blender, NavPreset::ZBrush}) {
    col = probe_tools(app);
    ASSERT_EQ(col.buttons.size(), 8u);
    app.click(TOOLS_X, col.buttons[5 + static_cast<int>(preset)].mid());
    EXPECT_EQ(app.state().nav_preset, preset);
  }
}

TEST(ToolsPanel, Sliders) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  const ToolsColumn col = probe_tools(app);
  ASSERT_EQ(col.sliders.size(), 2u);
  const float size_y = col.sliders[0].mid(), strength_y = col.sliders[1].mid();

  // The slider spans the content width, x 20 to 180.
  struct Click {
    float x, size;
  };
  // (The toolkit's hit test leaves out the right edge itself, so the far right is just inside.)
  for (Click c : {Click{20, 4}, Click{179.99f, 400}, Click{100, 202}}) {
    app.click(c.x, size_y);
    EXPECT_NEAR(app.state().brush_size, c.size, 0.05f) << c.x;
  }
  // A drag follows the pointer and stops at the ends.
  app.move(100, size_y);
  app.gui_only();
  app.press(100, size_y);
  app.gui_only();
  for (Click c : {Click{600, 400}, Click{60, 103}, Click{0, 4}}) {
    app.move(c.x, size_y);
    app.gui_only();
    EXPECT_FLOAT_EQ(app.state().brush_size, c.size) << c.x;
  }
  app.release(0, size_y);
  app.gui_only();

  // The strength slider edits the current tool's entry only.
  app.click(TOOLS_X, col.buttons[2].mid());  // move
  app.click(60, strength_y);
  EXPECT_FLOAT_EQ(app.state().strengths[2], 0.25f);
  EXPECT_FLOAT_EQ(app.state().strengths[0], 0.5f);
  EXPECT_FLOAT_EQ(app.state().strengths[1], 0.5f);
}

TEST(ToolsPanel, SliderValueTexts) {
  EXPECT_EQ(brush_size_text(48), "48");
  EXPECT_EQ(brush_size_text(57.6f), "58");
  EXPECT_EQ(brush_size_text(400), "400");
  EXPECT_EQ(strength_text(0.5f), "50%");
  EXPECT_EQ(strength_text(1.0f), "100%");
  EXPECT_EQ(strength_text(0.0f), "0%");
}

TEST(ToolsPanel, StrengthTextFollowsTheTool) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  const ToolsColumn col = probe_tools(app);
  ASSERT_EQ(col.sliders.size(), 2u);
  const gui::FontId font = gui::FontId::proportional(13);
  auto value_width = [&]() {
    app.move(900, 650);  // off the panel: no hover colours
    const Image image = app.frame_image();
    const float top = col.sliders[1].from;
    const auto extent = image.ink_x_extent({{110, top}, {181, top + 14}}, {17, 17, 17, 255});
    return extent ? float(extent->second + 1 - extent->first) : 0.0f;
  };
  EXPECT_NEAR(value_width(), app.state().gui->text_size("50%", font).x, 2.5);
  app.click(TOOLS_X, col.buttons[2].mid());
  EXPECT_NEAR(value_width(), app.state().gui->text_size("100%", font).x, 2.5);
}

TEST(ToolsPanel, HistoryButtons) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.add_stroke();
  app.settle();
  ToolsColumn col = probe_tools(app);
  // Undo is enabled now: clay, smooth, move, symmetry, undo, new sphere, and the presets.
  ASSERT_EQ(col.buttons.size(), 9u);
  const float undo_y = col.buttons[4].mid();
  app.click(TOOLS_X, undo_y);
  EXPECT_TRUE(app.state().sculpt.undo_stack.empty());
  EXPECT_EQ(app.state().sculpt.redo_stack.size(), 1u);
  EXPECT_FALSE(app.state().sculpt.needs_refit);

  // Now undo is disabled (no hand, a click does nothing) and redo below it is enabled.
  col = probe_tools(app);
  ASSERT_EQ(col.buttons.size(), 9u);
  EXPECT_GT(col.buttons[4].from, undo_y);
  app.move(TOOLS_X, undo_y);
  EXPECT_EQ(app.gui_only(), CursorIcon::Default);
  app.click(TOOLS_X, col.buttons[4].mid());
  EXPECT_EQ(app.state().sculpt.undo_stack.size(), 1u);
  EXPECT_TRUE(app.state().sculpt.redo_stack.empty());
}

TEST(ToolsPanel, NewSphere) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  app.move(900, 650);
  const Image start = app.frame_image();
  const std::vector<glm::vec3> sphere = app.state().sculpt.mesh.positions;

  app.add_stroke();
  app.add_stroke();
  app.state().sculpt.undo();
  app.state().cameras[0].yaw = 0.0f;
  app.state().brush_size = 70;
  app.settle();
  const Image edited = app.frame_image();
  const gui::Rect face{{300, 330}, {400, 420}};
  int differing = 0;
  for (int y = 330; y < 420; ++y)
    for (int x = 300; x < 400; ++x) differing += edited.at(x, y) != start.at(x, y);
  ASSERT_GT(differing, 100) << "the strokes should show on the sculpt view";

  const Camera camera = app.state().cameras[0];
  const WGPUBuffer old_vertices = app.state().clay_buffers.vertex_buffer.get();
  ToolsColumn col = probe_tools(app);
  ASSERT_EQ(col.buttons.size(), 10u);  // undo and redo both enabled
  app.click(TOOLS_X, col.buttons[6].mid());

  const AppState& s = app.state();
  EXPECT_TRUE(s.sculpt.undo_stack.empty());
  EXPECT_TRUE(s.sculpt.redo_stack.empty());
  EXPECT_EQ(s.sculpt.mesh.positions, sphere);
  EXPECT_NE(s.clay_buffers.vertex_buffer.get(), old_vertices);
  EXPECT_EQ(s.cameras[0].yaw, camera.yaw);
  EXPECT_EQ(s.cameras[0].distance, camera.distance);
  EXPECT_EQ(s.brush_size, 70.0f);
  EXPECT_EQ(probe_tools(app).buttons.size(), 8u);  // both history buttons disabled

  app.move(900, 650);
  const Image again = app.frame_image();
  for (int y = 330; y < 420; y += 3)
    for (int x = 300; x < 400; x += 3) ASSERT_EQ(again.at(x, y), start.at(x, y)) << x << "," << y;
  (void)face;
}

// The top bar's buttons from the right: theme, français, english, 日本語.
std::vector<Band> probe_top_bar(App& app) {
  const float y = app.state().view_rects[0].min.y / 2;
  std::vector<Band> bands = with_cursor(app.probe_horizontal(y, 500, 999, 0.5f), CursorIcon::PointingHand);
  std::reverse(bands.begin(), bands.end());
  return bands;
}

TEST(TopBar, LanguageButtonsAreTheSameInEveryLanguage) {
  REQUIRE_GPU(gpu);
  for (Language language : {Language::Japanese, Language::English, Language::French}) {
    SCOPED_TRACE(int(language));
    App app(gpu, language);
    app.settle();
    const std::vector<Band> bands = probe_top_bar(app);
    ASSERT_EQ(bands.size(), 4u);
    const gui::FontId body = gui::FontId::proportional(14);
    const char* labels[] = {"français", "english", "日本語"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(bands[i + 1].to - bands[i + 1].from, app.state().gui->text_size(labels[i], body).x, 1.5) << labels[i];
    }
    // 8 points of space and the item spacing between the theme button and the languages.
    EXPECT_GT(bands[0].from - bands[1].to, 8 + 16 - 1.5f);
    EXPECT_NEAR(bands[0].to - bands[0].from, app.state().gui->text_size(ui_text(language, TextId::Light), body).x, 1.5);

    app.click(bands[1].mid(), app.state().view_rects[0].min.y / 2);
    EXPECT_EQ(app.state().language, Language::French);
  }
}

TEST(TopBar, ThemeButton) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  std::vector<Band> bands = probe_top_bar(app);
  ASSERT_EQ(bands.size(), 4u);
  const float y = app.state().view_rects[0].min.y / 2;
  app.move(bands[0].mid(), y);
  app.gui_only();
  app.press(bands[0].mid(), y);
  app.gui_only();
  app.release(bands[0].mid(), y);
  // In the frame of the click: lines and clear colour follow already, the panels not yet.
  Image image = app.frame_image();
  EXPECT_FALSE(app.state().dark_theme);
  EXPECT_EQ(app.state().gui->theme(), gui::Theme::Light);
  EXPECT_EQ(image.at(190, 300), (Rgba{17, 17, 17, 255}));
  EXPECT_EQ(image.at(500, 690)[0] > 100 || image.at(501, 690)[0] > 100, true);  // (221, 221, 221)
  app.move(900, 650);
  image = app.frame_image();
  EXPECT_EQ(image.at(190, 300), (Rgba{247, 247, 247, 255}));

  bands = probe_top_bar(app);
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_NEAR(bands[0].to - bands[0].from, app.state().gui->text_size("dark", gui::FontId::proportional(14)).x, 1.5);
}

TEST(TopBar, SelectedLanguageIsUnderlined) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  const std::vector<Band> bands = probe_top_bar(app);
  ASSERT_EQ(bands.size(), 4u);
  app.move(900, 650);
  const Image image = app.frame_image();
  // A full row of strong colour (242) under the text of "english" only (possibly spread over
  // two rows by the toolkit's line drawing).
  auto underline_rows = [&](const Band& b) {
    int rows = 0;
    for (int y = 10; y < int(app.state().view_rects[0].min.y) - 2; ++y) {
      bool full = true;
      for (int x = int(b.from) + 1; x < int(b.to) - 1; ++x) full = full && image.at(x, y)[0] >= 100;
      rows += full;
    }
    return rows;
  };
  EXPECT_GE(underline_rows(bands[2]), 1);
  EXPECT_EQ(underline_rows(bands[1]), 0);
  EXPECT_EQ(underline_rows(bands[3]), 0);
}

TEST(ReferencePanel, DisabledButtonAtHalfOpacity) {
  REQUIRE_GPU(gpu);
  App app(gpu);
  app.settle();
  app.move(900, 650);
  const Image image = app.frame_image();
  // Rows with ink in the panel's content column: the heading, then the button.
  std::vector<std::pair<int, int>> bands;
  for (int y = int(app.state().view_rects[0].min.y) + 2; y < 300; ++y) {
    const bool ink = image.ink({{824, float(y)}, {984, float(y + 1)}}, {17, 17, 17, 255}) > 0;
    if (ink && (bands.empty() || bands.back().second != y - 1)) bands.push_back({y, y});
    if (ink) bands.back().second = y;
  }
  ASSERT_EQ(bands.size(), 2u);
  const int heading = image.max_luminance({{824, float(bands[0].first)}, {984, float(bands[0].second + 1)}});
  const int button = image.max_luminance({{824, float(bands[1].first)}, {984, float(bands[1].second + 1)}});
  // Weak text (163) at full opacity for the heading, at half opacity over the fill (90) for
  // the button; small glyphs rarely reach their full colour.
  EXPECT_GE(heading, 135);
  EXPECT_LE(heading, 163);
  EXPECT_GE(button, 70);
  EXPECT_LE(button, 90);
  app.move(830, float(bands[1].first + bands[1].second) / 2);
  EXPECT_EQ(app.gui_only(), CursorIcon::Default);
}

}  // namespace
}  // namespace app::ui_testing
