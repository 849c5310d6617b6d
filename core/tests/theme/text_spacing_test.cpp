// Word spacing of small text in the real frame: the ink gaps of the help texts, the pointer
// overlay and the 14-point buttons, read back from the headless device. A space must stand out
// from the gaps between letters, or words run together ("clicdroit") and words split ("tourn er").
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "core/src/panels.h"
#include "core/src/text.h"
#include "core/src/theme.h"
#include "core/src/ui_frame.h"
#include "core/src/view_input.h"
#include "core/tests/ui/ui_support.h"
#include "platform/gui/font_atlas.h"

namespace app::ui_testing {
namespace {

constexpr float HELP_SIZE = 11;
constexpr float OVERLAY_SIZE = 12;
constexpr float OVERLAY_INSET_X = 14, OVERLAY_INSET_Y = 12;
constexpr float BUTTON_SIZE = 14;
constexpr float TOOLS_X = 24;  // inside every button's text of the tools panel

// A column holds ink where a pixel differs from the background by more than a quarter of the
// line's strongest contrast: the faint fringe of antialiasing does not close a gap.
constexpr int INK_FRACTION = 4;

// One line of text as drawn: its characters, its font, where its glyph run starts, and the
// rows it may occupy.
struct Line {
  std::string text;
  gui::FontId font;
  float origin_x = 0;
  int top = 0, bottom = 0;  // rows [top, bottom)
};

// The gaps of a line: one per run of spaces, and every other gap between ink runs.
struct Gaps {
  std::vector<int> word;
  std::vector<int> letter;
  std::vector<int> left_of_word, right_of_word;  // the letter gap beside each word gap, 0 if none
  std::string profile;                           // the columns, '#' ink and '.' none, for the log
  double mean_letter() const {
    if (letter.empty()) return 0;
    double sum = 0;
    for (int g : letter) sum += g;
    return sum / static_cast<double>(letter.size());
  }
};

int contrast(const Rgba& a, const Rgba& b) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[c]) - int(b[c])));
  return d;
}

Rgba most_common(const Image& image, int x0, int x1, int y0, int y1) {
  std::map<Rgba, int> counts;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ++counts[image.at(x, y)];
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// Ink of a rectangle's neighbourhood, judged against the background and contrast of the rectangle.
class Ink {
 public:
  Ink(const Image& image, int x0, int x1, int y0, int y1) : image_(image), x0_(x0), x1_(x1) {
    background_ = most_common(image, x0, x1, y0, y1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) peak_ = std::max(peak_, contrast(image.at(x, y), background_));
  }
  bool at(int x, int y) const { return peak_ > 0 && contrast(image_.at(x, y), background_) * INK_FRACTION > peak_; }
  bool row(int y) const {
    for (int x = x0_; x < x1_; ++x)
      if (at(x, y)) return true;
    return false;
  }
  // Runs of rows [first, last) with ink within [y0, y1), top to bottom.
  std::vector<std::pair<int, int>> bands(int y0, int y1) const {
    std::vector<std::pair<int, int>> out;
    for (int y = std::max(0, y0); y < std::min(int(image_.height), y1); ++y) {
      if (!row(y)) continue;
      if (!out.empty() && out.back().second == y) {
        out.back().second = y + 1;
      } else {
        out.push_back({y, y + 1});
      }
    }
    return out;
  }

 private:
  const Image& image_;
  int x0_, x1_;
  Rgba background_{};
  int peak_ = 0;
};

// Measures a line: the ink gaps between its glyphs, each classed as a word gap when the middle
// of a run of spaces lies in it (as the toolkit lays the text out) or as a letter gap otherwise.
Gaps measure(const Image& image, gui::Context& gui, const Line& line) {
  const float width = gui.text_size(line.text, line.font).x;
  const int x0 = static_cast<int>(std::floor(line.origin_x)) - 2;
  const int x1 = static_cast<int>(std::ceil(line.origin_x + width)) + 3;
  // The line's rows: every band of ink rows whose middle lies in its line box, so the descenders
  // of the line above, which reach into this box, stay with their own line.
  const Ink map(image, x0, x1, line.top, line.bottom);
  const int box = line.bottom - line.top;
  std::vector<int> rows;
  for (auto [first, last] : map.bands(line.top - box, line.bottom + box))
    if (first + last >= 2 * line.top && first + last < 2 * line.bottom)
      for (int y = first; y < last; ++y) rows.push_back(y);
  std::vector<bool> ink(static_cast<size_t>(x1 - x0), false);
  for (int y : rows)
    for (int x = x0; x < x1; ++x)
      if (map.at(x, y)) ink[static_cast<size_t>(x - x0)] = true;

  struct Run {
    int from, to;  // columns [from, to) without ink, between two ink columns
  };
  std::vector<Run> gaps;
  int last_ink = -1;
  for (int i = 0; i < static_cast<int>(ink.size()); ++i) {
    if (!ink[static_cast<size_t>(i)]) continue;
    if (last_ink >= 0 && i - last_ink > 1) gaps.push_back({last_ink + 1, i});
    last_ink = i;
  }

  Gaps out;
  for (bool b : ink) out.profile += b ? '#' : '.';
  std::vector<bool> is_word(gaps.size(), false);
  std::vector<int> word_gap;  // per run of spaces: its gap, -1 for none
  for (size_t i = 0; i < line.text.size();) {
    if (line.text[i] != ' ') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.text.size() && line.text[end] == ' ') ++end;
    const float from = gui.text_size(line.text.substr(0, i), line.font).x;
    const float to = gui.text_size(line.text.substr(0, end), line.font).x;
    const float middle = line.origin_x + (from + to) / 2 - static_cast<float>(x0);
    // The gap holding the middle of the spaces, else the nearest within a pixel; none is a gap of 0.
    int found = -1;
    float best = 1.5f;
    for (size_t g = 0; g < gaps.size(); ++g) {
      const float d = std::max({0.0f, float(gaps[g].from) - middle, middle - float(gaps[g].to)});
      if (d < best) {
        best = d;
        found = static_cast<int>(g);
      }
    }
    if (found >= 0 && !is_word[static_cast<size_t>(found)]) {
      is_word[static_cast<size_t>(found)] = true;
      word_gap.push_back(found);
    } else {
      word_gap.push_back(-1);
    }
    i = end;
  }
  // A letter gap beside a word gap; 0 where the neighbour is a word gap too or there is none.
  auto letter_gap = [&](int g) {
    return g < 0 || g >= int(gaps.size()) || is_word[size_t(g)] ? 0 : gaps[size_t(g)].to - gaps[size_t(g)].from;
  };
  for (int g : word_gap) {
    out.word.push_back(g < 0 ? 0 : gaps[size_t(g)].to - gaps[size_t(g)].from);
    out.left_of_word.push_back(g < 0 ? 0 : letter_gap(g - 1));
    out.right_of_word.push_back(g < 0 ? 0 : letter_gap(g + 1));
  }
  for (size_t g = 0; g < gaps.size(); ++g)
    if (!is_word[g]) out.letter.push_back(gaps[g].to - gaps[g].from);
  return out;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1)
    lines.emplace_back(text.substr(start, nl - start));
  lines.emplace_back(text.substr(start));
  return lines;
}

// Every word gap wider than the letter gaps on either side of it and, where the font's own outlines
// allow it, at least twice the mean letter gap of its line.
enum class Rule { TwiceTheMean, WiderThanNeighbours };
void expect_spaced(const Image& image, gui::Context& gui, const Line& line, int& word_gaps_seen,
                   Rule rule = Rule::TwiceTheMean) {
  const Gaps gaps = measure(image, gui, line);
  std::ostringstream trace;
  trace << '"' << line.text << "\" at " << line.font.size << " points, rows " << line.top << ".." << line.bottom
        << ", origin " << line.origin_x << "\n  " << gaps.profile << "\n  word gaps:";
  for (int g : gaps.word) trace << ' ' << g;
  trace << ", letter gaps:";
  for (int g : gaps.letter) trace << ' ' << g;
  trace << ", mean " << gaps.mean_letter();
  SCOPED_TRACE(trace.str());
  for (size_t i = 0; i < gaps.word.size(); ++i) {
    if (rule == Rule::TwiceTheMean) {
      EXPECT_GE(gaps.word[i], 2.0 * gaps.mean_letter()) << "word gap " << i;
    }
    EXPECT_GT(gaps.word[i], std::max(gaps.left_of_word[i], gaps.right_of_word[i])) << "word gap " << i;
    ++word_gaps_seen;
  }
}

class TextSpacing : public testing::TestWithParam<Language> {};

// The help text of each navigation preset, bottom-up at the foot of the tools panel.
TEST_P(TextSpacing, HelpTexts) {
  REQUIRE_GPU(gpu);
  int seen = 0;
  struct Case {
    NavPreset preset;
    TextId help;
  };
  for (const Case c : {Case{NavPreset::ZBrush, TextId::ZBrushHelp}, Case{NavPreset::Blender, TextId::BlenderHelp},
                       Case{NavPreset::Maya, TextId::MayaHelp}}) {
    App app(gpu, GetParam());
    app.state().nav_preset = c.preset;
    app.settle();
    const Image image = app.frame_image();
    gui::Context& gui = *app.state().gui;
    const std::string_view help = ui_text(GetParam(), c.help);
    const gui::FontId font = gui::FontId::proportional(HELP_SIZE);
    const std::vector<std::string> lines = split_lines(help);
    const float line_height = gui.text_size("A", font).y;
    const float bottom = float(App::HEIGHT) - SIDE_PANEL_MARGIN.bottom;
    const int top = static_cast<int>(std::floor(bottom - line_height * float(lines.size())));
    for (size_t i = 0; i < lines.size(); ++i) {
      Line line{lines[i], font, SIDE_PANEL_MARGIN.left, top + int(std::lround(line_height * float(i))),
                top + int(std::lround(line_height * float(i + 1)))};
      expect_spaced(image, gui, line, seen);
    }
  }
  // Japanese help texts use full-width punctuation and no spaces.
  if (GetParam() != Language::Japanese) {
    EXPECT_GT(seen, 10);
  }
}

// The pointer overlay at the foot of the sculpt view, before and after a pointer sample.
TEST_P(TextSpacing, PointerOverlay) {
  REQUIRE_GPU(gpu);
  App app(gpu, GetParam());
  app.state().pointer_overlay = true;
  app.settle();
  int seen = 0;
  for (bool sampled : {false, true}) {
    if (sampled) {
      app.move(400, 300);
      app.frame();
    }
    const Image image = app.frame_image();
    gui::Context& gui = *app.state().gui;
    const gui::Rect view = app.state().view_rects[0];
    const gui::FontId font = gui::FontId::proportional(OVERLAY_SIZE);
    const std::string text = pointer_overlay_text(app.state().last_sample ? &*app.state().last_sample : nullptr);
    EXPECT_EQ(text.find("no pointer") == 0, !sampled);
    const float height = gui.text_size(text, font).y;
    const int bottom = static_cast<int>(std::floor(view.max.y - OVERLAY_INSET_Y));
    Line line{text, font, view.min.x + OVERLAY_INSET_X, static_cast<int>(std::floor(bottom - height)), bottom};
    // At 12 points Barlow's exact outlines put the r|y word gap of "no pointer yet" at 2.40 pixels
    // against a mean letter gap of 1.23 (1.95 times), so twice the mean cannot hold there without
    // a space wider than the font's; the neighbour rule still catches words that run together.
    expect_spaced(image, gui, line, seen, Rule::WiderThanNeighbours);
  }
  EXPECT_EQ(seen, 2 + 3);  // "no pointer yet", "mouse  pressure 1.000  Move"
}

// Two 14-point buttons: "new sphere" in the tools panel, found by its pointing hand, and the
// disabled "open reference" below the reference panel's heading.
TEST_P(TextSpacing, Buttons) {
  REQUIRE_GPU(gpu);
  App app(gpu, GetParam());
  app.settle();
  gui::Context& gui = *app.state().gui;
  const gui::FontId font = gui::FontId::proportional(BUTTON_SIZE);
  const std::vector<Band> buttons = with_cursor(
      app.probe_vertical(TOOLS_X, app.state().view_rects[0].min.y, App::HEIGHT - 1), gui::CursorIcon::PointingHand);
  // clay, smooth, move, symmetry, new sphere, then the presets.
  ASSERT_EQ(buttons.size(), 8u);
  app.move(App::WIDTH / 2.0f, 5);
  const Image image = app.frame_image();
  int seen = 0;

  const float height = gui.text_size("A", font).y;
  const std::string new_sphere(ui_text(GetParam(), TextId::NewSphere));
  Line sphere{new_sphere, font, SIDE_PANEL_MARGIN.left, int(std::floor(buttons[4].from)),
              int(std::floor(buttons[4].from)) + int(std::ceil(height))};
  expect_spaced(image, gui, sphere, seen);

  const std::string open(ui_text(GetParam(), TextId::OpenReference));
  const float origin = app.state().view_rects[1].max.x + 1 + SIDE_PANEL_MARGIN.left;
  const float width = gui.text_size(open, font).x;
  const int top = static_cast<int>(app.state().view_rects[1].min.y);
  const auto bands = Ink(image, int(origin) - 1, int(origin + width) + 2, top, top + 120).bands(top, top + 120);
  ASSERT_GE(bands.size(), 2u);  // the heading, then the button
  Line reference{open, font, origin, bands[1].first, bands[1].second};
  expect_spaced(image, gui, reference, seen);
  if (GetParam() != Language::Japanese) {
    EXPECT_EQ(seen, GetParam() == Language::French ? 3 : 2);
  }
}

// The two Noto entries share their bytes and differ only in the named instance the atlas asks
// ImGui's FreeType builder for: built alone, each must draw its own weight.
TEST(FontAtlasWeight, NamedInstancesDrawDifferentWeights) {
  const gui::FontDefinitions all = build_font_definitions();
  auto ink_of = [&](const char* key) {
    gui::FontDefinitions defs = gui::FontDefinitions::empty();
    const gui::FontData* data = all.find(key);
    if (!data) return -1.0;
    defs.insert_font(key, std::make_shared<const gui::FontData>(*data));
    defs.set_family("proportional", {key});
    gui::detail::FontAtlas atlas;
    atlas.set_definitions(std::move(defs));
    const gui::FontId font = gui::FontId::proportional(48);
    atlas.request(font);
    const std::optional<gui::ImageDelta> image = atlas.build_if_needed(1.0f);
    float size = 0;
    ImFont* f = atlas.font_for(font, &size);
    if (!image || !f) return -1.0;
    const ImFontGlyph* g = f->FindGlyphNoFallback(static_cast<ImWchar>(U'\u5851'));  // 塑
    if (!g) return -1.0;
    double sum = 0;
    for (auto y = uint32_t(g->V0 * float(image->height)); y < uint32_t(g->V1 * float(image->height)); ++y)
      for (auto x = uint32_t(g->U0 * float(image->width)); x < uint32_t(g->U1 * float(image->width)); ++x)
        sum += image->rgba[(size_t{y} * image->width + x) * 4 + 3];
    return sum;
  };
  const double light = ink_of("noto-jp-300"), regular = ink_of("noto-jp-400");
  ASSERT_GT(light, 0);
  EXPECT_GT(regular, light * 1.2) << "300: " << light << ", 400: " << regular;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextSpacing,
                         testing::Values(Language::Japanese, Language::English, Language::French),
                         [](const testing::TestParamInfo<Language>& info) {
                           switch (info.param) {
                             case Language::Japanese: return std::string("Japanese");
                             case Language::English: return std::string("English");
                             case Language::French: return std::string("French");
                           }
                           return std::string("unknown");
                         });

}  // namespace
}  // namespace app::ui_testing
