// The panels at window sizes from roomy to tiny, laid out by the real frame with the real fonts:
// no widget lies over another, a click at the centre of a widget does what that widget does and
// nothing else, the top bar's buttons keep their places from the right edge, and where everything
// fits the layout is the one it has always been.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/src/panels.h"
#include "core/tests/ui/ui_support.h"

namespace app::ui_testing {
namespace {

// The widgets of the three panels, in the order they were laid out: the latest GUI run's
// interactions without the central area's (the divider and the two views, which lie over each
// other by design).
std::vector<gui::WidgetRecord> panel_widgets(App& app) {
  const gui::Id central = gui::Id::of("central_panel");
  const gui::Id skip[] = {central.with("view divider"), central.with("view").with(std::uint64_t{0}),
                          central.with("view").with(std::uint64_t{1})};
  std::vector<gui::WidgetRecord> out;
  for (const gui::WidgetRecord& w : app.state().gui->last_run_widgets())
    if (std::find(std::begin(skip), std::end(skip), w.id) == std::end(skip)) out.push_back(w);
  return out;
}

// What the panels' controls change.
struct Settings {
  sculpt::Tool tool;
  float brush_size;
  std::array<float, 3> strengths;
  bool symmetry;
  std::size_t undo, redo;
  NavPreset preset;
  Language language;
  bool dark_theme;
  friend bool operator==(const Settings&, const Settings&) = default;
};

Settings settings_of(const AppState& s) {
  return {s.tool,       s.brush_size, s.strengths, s.symmetry, s.sculpt.undo_stack.size(), s.sculpt.redo_stack.size(),
          s.nav_preset, s.language,   s.dark_theme};
}

std::string describe(const Settings& s) {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer,
                "tool %d size %g strengths %g %g %g symmetry %d undo %zu redo %zu preset %d "
                "language %d dark %d",
                static_cast<int>(s.tool), static_cast<double>(s.brush_size), static_cast<double>(s.strengths[0]),
                static_cast<double>(s.strengths[1]), static_cast<double>(s.strengths[2]), s.symmetry, s.undo, s.redo,
                static_cast<int>(s.preset), static_cast<int>(s.language), s.dark_theme);
  return buffer;
}

// A rectangle's corners, for failure messages.
std::string corners(const gui::Rect& r) {
  char buffer[100];
  std::snprintf(buffer, sizeof buffer, "x %g..%g y %g..%g", static_cast<double>(r.min.x), static_cast<double>(r.max.x),
                static_cast<double>(r.min.y), static_cast<double>(r.max.y));
  return buffer;
}

gui::Id id_of(const char* name) { return gui::Id::of(name); }
gui::Id id_of(const char* name, auto which) { return gui::Id::of(name).with(static_cast<std::uint64_t>(which)); }

// The widgets with an action, by their ids; every other widget (headings, help text, the title,
// the disabled "open reference") changes nothing.
struct Action {
  const char* name;
  gui::Id id;
  // Applies the action to the settings; t is the click's place along the widget (0..1).
  std::function<void(Settings&, float t)> apply;
};

const std::vector<Action>& actions() {
  static const std::vector<Action> all = [] {
    std::vector<Action> a = {
        {"theme", id_of("theme"), [](Settings& s, float) { s.dark_theme = !s.dark_theme; }},
        {"size slider", id_of("brush size"), [](Settings& s, float t) { s.brush_size = 4 + 396 * t; }},
        {"strength slider", id_of("strength"),
         [](Settings& s, float t) { s.strengths[static_cast<std::size_t>(s.tool)] = t; }},
        {"symmetry", id_of("symmetry"), [](Settings& s, float) { s.symmetry = !s.symmetry; }},
        {"undo", id_of("undo"), [](Settings& s, float) { --s.undo, ++s.redo; }},
        {"redo", id_of("redo"), [](Settings& s, float) { ++s.undo, --s.redo; }},
        {"new sphere", id_of("new sphere"), [](Settings& s, float) { s.undo = s.redo = 0; }},
    };
    for (Language l : {Language::Japanese, Language::English, Language::French})
      a.push_back({"language", id_of("language", l), [l](Settings& s, float) { s.language = l; }});
    for (sculpt::Tool t : {sculpt::Tool::Clay, sculpt::Tool::Smooth, sculpt::Tool::Move})
      a.push_back({"tool", id_of("tool", t), [t](Settings& s, float) { s.tool = t; }});
    for (NavPreset p : {NavPreset::ZBrush, NavPreset::Blender, NavPreset::Maya})
      a.push_back({"preset", id_of("navigation preset", p), [p](Settings& s, float) { s.preset = p; }});
    return a;
  }();
  return all;
}

const Action* action_of(const gui::WidgetRecord& w) {
  for (const Action& a : actions())
    if (a.id == w.id) return &a;
  return nullptr;
}

std::string name_of(const gui::WidgetRecord& w, std::size_t index) {
  const Action* a = action_of(w);
  return std::string(a ? a->name : "label") + " #" + std::to_string(index);
}

// Undo and redo both enabled, the strengths off their defaults so that a slider click shows.
void prepare(App& app) {
  app.add_stroke();
  app.add_stroke();
  app.state().sculpt.undo();
  app.state().strengths = {0.9f, 0.8f, 0.7f};
  app.settle();
  app.gui_only();
}

// Back to the prepared settings after a click.
void restore(App& app, const Settings& before) {
  AppState& s = app.state();
  const Settings now = settings_of(s);
  if (now.undo + 1 == before.undo) s.sculpt.redo();
  if (now.undo == before.undo + 1) s.sculpt.undo();
  if (now.undo == 0 && now.redo == 0) {
    app.add_stroke();
    app.add_stroke();
    s.sculpt.undo();
  }
  s.tool = before.tool;
  s.brush_size = before.brush_size;
  s.strengths = before.strengths;
  s.symmetry = before.symmetry;
  s.nav_preset = before.preset;
  s.language = before.language;
  if (s.dark_theme != before.dark_theme) s.set_dark_theme(before.dark_theme);
  // Rows and texts follow the settings over a frame or two.
  app.gui_only();
  app.gui_only();
  ASSERT_EQ(describe(settings_of(s)), describe(before));
}

// Where the panels' widgets lie at 1000 x 700 points, in the order they are laid out: the
// title, the theme and language buttons; "tools", clay, smooth, move, the two sliders,
// symmetry, "history", undo, redo, new sphere; the help text, Maya, Blender, ZBrush,
// "navigation" (bottom-up); "reference", "open reference".
const gui::Rect ROOMY[] = {
    {{20, 14}, {94, 32}},    {{958, 14}, {980, 32}},  {{893, 14}, {934, 32}},  {{841, 14}, {877, 32}},
    {{795, 14}, {825, 32}},  {{20, 66}, {39, 77}},    {{20, 87}, {40, 105}},   {{20, 113}, {58, 131}},
    {{20, 139}, {48, 157}},  {{20, 175}, {180, 209}}, {{20, 217}, {180, 251}}, {{20, 269}, {70, 287}},
    {{20, 311}, {46, 322}},  {{20, 332}, {44, 350}},  {{20, 358}, {42, 376}},  {{20, 384}, {77, 402}},
    {{20, 640}, {124, 684}}, {{20, 610}, {45, 628}},  {{20, 584}, {58, 602}},  {{20, 558}, {55, 576}},
    {{20, 533}, {61, 544}},  {{824, 66}, {863, 77}},  {{824, 87}, {899, 105}},
};

struct WindowSize {
  std::uint32_t width, height;
  Language language = Language::English;  // the texts' widths and heights differ
  friend void PrintTo(const WindowSize& s, std::ostream* os) {
    *os << s.width << " x " << s.height << " language " << static_cast<int>(s.language);
  }
};

std::string case_name(const WindowSize& s) {
  static const char* const codes[] = {"ja", "en", "fr"};
  return std::to_string(s.width) + "x" + std::to_string(s.height) + "_" + codes[static_cast<int>(s.language)];
}

class PanelLayout : public ::testing::TestWithParam<WindowSize> {};

// No two widgets that show lie over each other, and a click at the centre of what shows of each
// one does what that widget does and nothing else.
TEST_P(PanelLayout, WidgetsApartAndEachClickReachesItsOwn) {
  REQUIRE_GPU(gpu);
  const WindowSize size = GetParam();
  App app(gpu, size.language, size.width, size.height);
  prepare(app);
  const std::vector<gui::WidgetRecord> widgets = panel_widgets(app);
  ASSERT_EQ(widgets.size(), std::size(ROOMY));

  for (std::size_t i = 0; i < widgets.size(); ++i)
    for (std::size_t j = i + 1; j < widgets.size(); ++j)
      EXPECT_FALSE(widgets[i].shown.intersect(widgets[j].shown).is_positive())
          << name_of(widgets[i], i) << " and " << name_of(widgets[j], j) << " lie over each other";

  // The navigation block sits at the panel's bottom (the help text ending at its bottom margin),
  // or, where that would bring it over the history block, follows it with the gap the blocks
  // above keep (from "symmetry" to the "history" heading). A heading has 6 points of space above
  // its text and 2 below; in the bottom-up block they come the other way round, 4 more above.
  constexpr std::size_t SYMMETRY = 11, HISTORY = 12, NEW_SPHERE = 15, HELP = 16, NAVIGATION = 20;
  const float block_gap = widgets[HISTORY].rect.min.y - widgets[SYMMETRY].rect.max.y;
  const float navigation_gap = widgets[NAVIGATION].rect.min.y - widgets[NEW_SPHERE].rect.max.y;
  if (widgets[HELP].rect.max.y == float(size.height) - 16) EXPECT_GE(navigation_gap, block_gap + 4);
  else EXPECT_EQ(navigation_gap, block_gap + 4);

  const Settings before = settings_of(app.state());
  int clicked = 0;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const gui::WidgetRecord w = panel_widgets(app)[i];
    ASSERT_EQ(w.id, widgets[i].id);
    if (!w.shown.is_positive()) continue;
    SCOPED_TRACE(name_of(w, i));
    const gui::Vec2 at = w.shown.center();
    Settings expected = before;
    if (const Action* a = action_of(w); a && w.enabled) a->apply(expected, (at.x - w.rect.min.x) / w.rect.width());
    app.click(at.x, at.y);
    EXPECT_EQ(describe(settings_of(app.state())), describe(expected));
    restore(app, before);
    ++clicked;
  }
  EXPECT_GT(clicked, 0);
}

// The top bar's buttons are laid out from its right end, theme first, as in a wide window in the
// same language: each keeps its place measured from the right edge, those past the left edge are
// cut off there (the bar's clip is the window's, margins included), and the title shows only in
// what they leave.
TEST_P(PanelLayout, TopBarButtonsKeepTheirPlacesFromTheRightEdge) {
  REQUIRE_GPU(gpu);
  const WindowSize size = GetParam();
  const gui::Id buttons[] = {id_of("theme"), id_of("language", Language::French), id_of("language", Language::English),
                             id_of("language", Language::Japanese)};
  const auto record = [](App& app, gui::Id id) {
    for (const gui::WidgetRecord& w : panel_widgets(app))
      if (w.id == id) return w;
    ADD_FAILURE() << "no widget " << id.value;
    return gui::WidgetRecord{};
  };

  App wide(gpu, size.language, 1000, 700);
  prepare(wide);
  App app(gpu, size.language, size.width, size.height);
  prepare(app);
  const float shift = float(size.width) - 1000;
  const gui::Rect screen{{0, 0}, {float(size.width), float(size.height)}};
  const auto expect_shown = [](const gui::WidgetRecord& w, const gui::Rect& expected) {
    if (expected.is_positive())
      EXPECT_EQ(w.shown, expected) << "shows " << corners(w.shown) << ", not " << corners(expected);
    else EXPECT_FALSE(w.shown.is_positive()) << "shows " << corners(w.shown) << ", past its clip";
  };

  std::vector<gui::WidgetRecord> shown;
  for (std::size_t k = 0; k < std::size(buttons); ++k) {
    SCOPED_TRACE("button " + std::to_string(k) + " from the right");
    const gui::WidgetRecord roomy = record(wide, buttons[k]);
    const gui::WidgetRecord w = record(app, buttons[k]);
    const gui::Rect expected{{roomy.rect.min.x + shift, roomy.rect.min.y},
                             {roomy.rect.max.x + shift, roomy.rect.max.y}};
    EXPECT_EQ(w.rect, expected) << "at " << corners(w.rect) << ", not " << corners(expected);
    expect_shown(w, expected.intersect(screen));
    // Never a gap: a button shows only where every one to its right does.
    if (w.shown.is_positive()) {
      EXPECT_EQ(shown.size(), k) << "shows with a button to its right cut off";
      shown.push_back(w);
    }
  }
  ASSERT_FALSE(shown.empty()) << "the theme button is cut off";

  // The title keeps its place at the left and shows only up to the item gap before the leftmost
  // button (the widgets' first record is the title).
  const gui::WidgetRecord title = panel_widgets(app).front();
  const gui::Rect roomy_title = panel_widgets(wide).front().rect;
  EXPECT_EQ(title.rect, roomy_title) << "title at " << corners(title.rect) << ", not " << corners(roomy_title);
  gui::Rect room = title.rect;
  room.max.x = std::min(room.max.x, record(app, buttons[std::size(buttons) - 1]).rect.min.x -
                                        app.state().gui->style().spacing.item_spacing.x);
  expect_shown(title, room.intersect(screen));

  // A click at the centre of what shows of each button does that button's own thing.
  const Settings before = settings_of(app.state());
  for (const gui::WidgetRecord& w : shown) {
    const Action* a = action_of(w);
    ASSERT_NE(a, nullptr);
    SCOPED_TRACE(a->name);
    Settings expected = before;
    a->apply(expected, 0.5f);
    app.click(w.shown.center().x, w.shown.center().y);
    EXPECT_EQ(describe(settings_of(app.state())), describe(expected));
    restore(app, before);
  }
}

// Roomy sizes, then narrow ones down to 40 points, where fewer and fewer of the top bar's buttons
// have room and the tools panel takes the whole width.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, PanelLayout,
    ::testing::Values(WindowSize{1000, 700}, WindowSize{1000, 540}, WindowSize{900, 520}, WindowSize{640, 400},
                      WindowSize{400, 300}, WindowSize{200, 150}, WindowSize{900, 520, Language::Japanese},
                      WindowSize{640, 400, Language::French}, WindowSize{160, 150}, WindowSize{120, 150},
                      WindowSize{100, 120}, WindowSize{80, 120}, WindowSize{60, 100}, WindowSize{40, 100},
                      WindowSize{160, 150, Language::Japanese}, WindowSize{120, 150, Language::Japanese},
                      WindowSize{100, 120, Language::Japanese}, WindowSize{80, 120, Language::Japanese},
                      WindowSize{60, 100, Language::Japanese}, WindowSize{40, 100, Language::Japanese}),
    [](const auto& info) { return case_name(info.param); });

// Where everything fits, the layout is the one it always was.
TEST(PanelLayoutRoomy, RectanglesAsBefore) {
  REQUIRE_GPU(gpu);
  App app(gpu, Language::English, 1000, 700);
  prepare(app);
  const std::vector<gui::WidgetRecord> widgets = panel_widgets(app);
  ASSERT_EQ(widgets.size(), std::size(ROOMY));
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    EXPECT_EQ(widgets[i].rect, ROOMY[i]) << name_of(widgets[i], i);
    EXPECT_EQ(widgets[i].shown, ROOMY[i]) << name_of(widgets[i], i);
  }
}

}  // namespace
}  // namespace app::ui_testing
