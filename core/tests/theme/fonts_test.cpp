// The font definitions and the embedded fonts: every shown character in each family, and
// Noto's weight axis.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/fonts/embedded_fonts.h"
#include "core/src/text.h"
#include "core/src/theme.h"

namespace {

// Decodes UTF-8 (the texts are ours and valid).
std::vector<char32_t> code_points(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // Length from the lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0 three, otherwise
    // four.
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The lead keeps its low bits (mask 0x7F >> len) and each continuation byte adds 6 more. C3 A9
    // gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Every text the program draws: the tables, the language labels, and the fixed
// texts of the top bar, the navigation block, the sliders and the pointer overlay.
std::vector<std::string> shown_texts() {
  std::vector<std::string> texts;
  // Every string of every language table.
  for (const auto& table : app::UI_TEXTS) {
    for (std::string_view t : table) texts.emplace_back(t);
  }
  for (auto l : {app::Language::Japanese, app::Language::English, app::Language::French}) {
    texts.emplace_back(app::language_label(l));
  }
  // Fixed texts drawn outside the tables, listed here by hand.
  for (const char* t : {"maquettery", "ZBrush", "Blender", "Maya", "0123456789", "50%", "no pointer yet", "mouse",
                        "pen (eraser)", "pen", "touch", "  pressure 1.000  ", "Down", "Move", "Up", "Cancel"}) {
    texts.emplace_back(t);
  }
  return texts;
}

class FreeTypeTest : public testing::Test {
 protected:
  // The ASSERT in SetUp ends the test if the library fails to start.
  void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library_), 0); }
  // Faces are released before the library that created them.
  void TearDown() override {
    for (FT_Face f : faces_) FT_Done_Face(f);
    FT_Done_FreeType(library_);
  }

  FT_Face open(std::span<const uint8_t> bytes, FT_Long face_index = 0) {
    FT_Face face = nullptr;
    // FreeType reads a memory face from the given bytes without copying them, so they must outlive
    // the face. A failure is recorded here and null is returned.
    EXPECT_EQ(FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()), face_index, &face), 0);
    // Kept for TearDown, so callers never free faces themselves.
    if (face) faces_.push_back(face);
    return face;
  }

  // The named instance (1-based) whose "wght" coordinate is `weight`, 0 if none.
  FT_Long named_instance_of(std::span<const uint8_t> bytes, float weight) {
    // Opened through open, so this face is also freed at teardown.
    FT_Face face = open(bytes);
    FT_MM_Var* mm = nullptr;
    if (!face || FT_Get_MM_Var(face, &mm) != 0) return 0;
    FT_Long found = 0;
    // Coordinates are 16.16 fixed point: weight 400 is 400 · 65536 = 26214400. The first matching
    // style wins and ends the loop.
    for (FT_UInt i = 0; i < mm->num_namedstyles && !found; ++i) {
      for (FT_UInt a = 0; a < mm->num_axis; ++a) {
        if (mm->axis[a].tag == FT_MAKE_TAG('w', 'g', 'h', 't') &&
            mm->namedstyle[i].coords[a] == static_cast<FT_Fixed>(weight * 65536.0f)) {
          // 1-based, because FreeType takes a named instance in the upper 16 bits of the face
          // index, where 0 means none.
          found = static_cast<FT_Long>(i + 1);
        }
      }
    }
    FT_Done_MM_Var(library_, mm);
    return found;
  }

  FT_Library library_ = nullptr;
  std::vector<FT_Face> faces_;
};

TEST(FontDefinitions, EntriesAndFamiliesInOrder) {
  gui::FontDefinitions defs = app::build_font_definitions();

  std::vector<std::string> keys;
  // Keys in the order font_data yields them.
  for (const auto& [key, data] : defs.font_data) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"barlow-light", "barlow-regular", "noto-jp-300", "noto-jp-400"}));

  using Family = std::pair<std::string, std::vector<std::string>>;
  EXPECT_EQ(defs.families, (std::vector<Family>{{"proportional", {"barlow-regular", "noto-jp-400"}},
                                                {"monospace", {"barlow-regular", "noto-jp-400"}},
                                                {"light", {"barlow-light", "noto-jp-300"}}}));

  struct Case {
    const char* key;
    std::span<const uint8_t> bytes;
    std::vector<std::pair<std::string, float>> variations;
  };
  const Case cases[] = {
      {"barlow-light", fonts::barlow_light(), {}},
      {"barlow-regular", fonts::barlow_regular(), {}},
      {"noto-jp-300", fonts::noto_sans_jp(), {{"wght", 300.0f}}},
      {"noto-jp-400", fonts::noto_sans_jp(), {{"wght", 400.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const gui::FontData* data = defs.find(c.key);
    ASSERT_NE(data, nullptr);
    // The very bytes compiled in, not a copy.
    EXPECT_EQ(data->bytes.data(), c.bytes.data());
    EXPECT_EQ(data->bytes.size(), c.bytes.size());
    EXPECT_EQ(data->index, 0u);
    // Font index 0, the default tweak, and variations only on the Noto entries, each with exactly
    // its weight.
    EXPECT_EQ(data->tweak, gui::FontTweak{});
    EXPECT_EQ(data->variations, c.variations);
  }
}

TEST(FontDefinitions, EmbeddedFontDataTakesTheWeightAsIs) {
  auto data = app::embedded_font_data(400.0f);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->bytes.data(), fonts::noto_sans_jp().data());
  EXPECT_EQ(data->variations, (std::vector<std::pair<std::string, float>>{{"wght", 400.0f}}));
  // 300 passes through unchanged as well.
  EXPECT_EQ(app::embedded_font_data(300.0f)->variations.at(0).second, 300.0f);
}

TEST_F(FreeTypeTest, EveryShownCharacterIsInEachFamily) {
  gui::FontDefinitions defs = app::build_font_definitions();
  const std::vector<std::string> texts = shown_texts();
  for (const auto& [family, keys] : defs.families) {
    std::vector<FT_Face> faces;
    for (const std::string& key : keys) {
      const gui::FontData* data = defs.find(key);
      ASSERT_NE(data, nullptr) << key;
      // Each family's faces in fallback order; they stay open until teardown.
      faces.push_back(open(data->bytes, data->index));
      ASSERT_NE(faces.back(), nullptr) << key;
    }
    for (const std::string& text : texts) {
      for (char32_t c : code_points(text)) {
        // A line break needs no glyph.
        if (c == U'\n') continue;
        // Latin text comes from Barlow (first in every family); the rest falls back to Noto.
        bool latin = c < 0x250;
        bool found = false;
        for (size_t i = 0; i < faces.size() && !found; ++i) {
          found = FT_Get_Char_Index(faces[i], c) != 0 && (!latin || i == 0);
        }
        EXPECT_TRUE(found) << family << ": U+" << std::hex << static_cast<uint32_t>(c) << " of \"" << text << "\"";
      }
    }
  }
}

TEST_F(FreeTypeTest, CharacterCounts) {
  auto count = [](FT_Face face) {
    size_t n = 0;
    FT_UInt glyph = 0;
    // Walks the charmap; FT_Get_First_Char and FT_Get_Next_Char report glyph 0 once no codes
    // remain.
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph)) ++n;
    return n;
  };
  FT_Face light = open(fonts::barlow_light());
  FT_Face regular = open(fonts::barlow_regular());
  FT_Face noto = open(fonts::noto_sans_jp());
  ASSERT_TRUE(light && regular && noto);
  // Pinned counts, so any change to the embedded character sets shows here.
  EXPECT_EQ(count(light), 330u);
  EXPECT_EQ(count(regular), 330u);
  EXPECT_EQ(count(noto), 680u);
  // The two Barlow weights stand in for each other character for character.
  FT_UInt glyph = 0;
  for (FT_ULong c = FT_Get_First_Char(light, &glyph); glyph != 0; c = FT_Get_Next_Char(light, c, &glyph)) {
    // Every code in Light must also map in Regular.
    EXPECT_NE(FT_Get_Char_Index(regular, c), 0u) << std::hex << c;
  }
}

TEST_F(FreeTypeTest, NotoIsVariableOverWeight300To500WithNamedInstancesInOrder) {
  FT_Face face = open(fonts::noto_sans_jp());
  ASSERT_NE(face, nullptr);
  FT_MM_Var* mm = nullptr;
  ASSERT_EQ(FT_Get_MM_Var(face, &mm), 0);
  ASSERT_EQ(mm->num_axis, 1u);
  EXPECT_EQ(mm->axis[0].tag, FT_MAKE_TAG('w', 'g', 'h', 't'));
  // Axis values are 16.16 fixed point: 300 << 16 is weight 300.
  EXPECT_EQ(mm->axis[0].minimum, 300 << 16);
  EXPECT_EQ(mm->axis[0].def, 300 << 16);
  EXPECT_EQ(mm->axis[0].maximum, 500 << 16);
  ASSERT_EQ(mm->num_namedstyles, 3u);
  EXPECT_EQ(mm->namedstyle[0].coords[0], 300 << 16);
  EXPECT_EQ(mm->namedstyle[1].coords[0], 400 << 16);
  EXPECT_EQ(mm->namedstyle[2].coords[0], 500 << 16);
  FT_Done_MM_Var(library_, mm);
}

// Renders "塑" through each Noto entry's weight (as its named instance, the way
// the toolkit selects it) and measures the ink: weight 400 must be heavier.
TEST_F(FreeTypeTest, NotoEntriesDrawAtDifferentWeights) {
  gui::FontDefinitions defs = app::build_font_definitions();
  auto ink = [&](const char* key) -> double {
    const gui::FontData* data = defs.find(key);
    // -1 marks a failure, which the ASSERT_GT(…, 0) checks below then report.
    if (!data || data->variations.size() != 1) return -1;
    FT_Long instance = named_instance_of(data->bytes, data->variations[0].second);
    if (instance == 0) return -1;
    // Named instance in bits 16 and above, face index below.
    FT_Face face = open(data->bytes, (instance << 16) | data->index);
    // A 96-pixel em without hinting, so the two weights differ only by their outlines.
    if (!face || FT_Set_Pixel_Sizes(face, 0, 96) != 0) return -1;
    if (FT_Load_Char(face, U'塑', FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return -1;
    const FT_Bitmap& bm = face->glyph->bitmap;
    double sum = 0;
    for (unsigned y = 0; y < bm.rows; ++y) {
      // Rows start pitch bytes apart, which can exceed width; each byte is one pixel's coverage.
      for (unsigned x = 0; x < bm.width; ++x) sum += bm.buffer[y * bm.pitch + x];
    }
    return sum;
  };
  double light = ink("noto-jp-300");
  double regular = ink("noto-jp-400");
  ASSERT_GT(light, 0);
  ASSERT_GT(regular, 0);
  // Weight 400 must lay down more than 20% more coverage than 300: against 10000 for 300, more
  // than 12000.
  EXPECT_GT(regular, light * 1.2) << "300: " << light << ", 400: " << regular;
}

}  // namespace
