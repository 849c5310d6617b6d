// The font atlas: faces read from the font data, fonts built on request per size in
// pixels, and the atlas image rebuilt when the pixel scale or the fonts change.
#include "platform/gui/font_atlas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_ADVANCES_H

#include <imgui_freetype.h>

namespace gui::detail {

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "gui: %s\n", what);
  std::abort();
}

uint32_t axis_tag(const std::string& tag) {
  uint32_t t = 0;
  for (size_t i = 0; i < 4; ++i) t = (t << 8) | static_cast<uint8_t>(i < tag.size() ? tag[i] : ' ');
  return t;
}

}  // namespace

FaceInfo inspect_face(const FontData& data) {
  FaceInfo info;
  info.font_no = static_cast<int>(data.index);
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) fail("FreeType failed to start");
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib, data.bytes.data(), static_cast<FT_Long>(data.bytes.size()),
                         static_cast<FT_Long>(data.index), &face) != 0)
    fail("a font entry is not a font FreeType can read");

  if (!data.variations.empty()) {
    FT_MM_Var* mm = nullptr;
    if (FT_Get_MM_Var(face, &mm) != 0) fail("a font entry with variations is not a variable font");
    // The named instance whose coordinates lie nearest the requested ones
    // (equal for the instances our fonts name).
    double best = INFINITY;
    int best_instance = -1;
    for (FT_UInt i = 0; i < mm->num_namedstyles; ++i) {
      double distance = 0;
      for (const auto& [tag, value] : data.variations) {
        for (FT_UInt a = 0; a < mm->num_axis; ++a) {
          if (mm->axis[a].tag != axis_tag(tag)) continue;
          double coord = static_cast<double>(mm->namedstyle[i].coords[a]) / 65536.0;
          distance += std::fabs(coord - value);
        }
      }
      if (distance < best) {
        best = distance;
        best_instance = static_cast<int>(i);
      }
    }
    FT_Done_MM_Var(lib, mm);
    if (best_instance < 0) fail("a variable font entry has no named instance");
    info.font_no = ((best_instance + 1) << 16) | static_cast<int>(data.index);
  }

  if (FT_UInt space = FT_Get_Char_Index(face, U' '); space != 0) {
    FT_Fixed advance = 0;
    info.height_units = face->ascender - face->descender;
    if (FT_Get_Advance(face, space, FT_LOAD_NO_SCALE, &advance) != 0 || advance <= 0 || info.height_units <= 0)
      fail("a font entry has no usable metrics for its space");
    info.space_units = static_cast<long>(advance);
  }

  FT_UInt glyph = 0;
  FT_ULong c = FT_Get_First_Char(face, &glyph);
  FT_ULong start = 0, last = 0;
  bool open = false;
  while (glyph != 0) {
    if (c > 0 && c <= 0xFFFF) {
      if (open && c == last + 1) {
        last = c;
      } else {
        if (open) {
          info.ranges.push_back(static_cast<ImWchar>(start));
          info.ranges.push_back(static_cast<ImWchar>(last));
        }
        start = last = c;
        open = true;
      }
    }
    c = FT_Get_Next_Char(face, c, &glyph);
  }
  if (open) {
    info.ranges.push_back(static_cast<ImWchar>(start));
    info.ranges.push_back(static_cast<ImWchar>(last));
  }
  info.ranges.push_back(0);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return info;
}

FontAtlas::FontAtlas() : atlas_(std::make_unique<ImFontAtlas>()) {}
FontAtlas::~FontAtlas() = default;

bool FontAtlas::set_definitions(FontDefinitions defs) {
  if (defs == defs_) return false;
  defs_ = std::move(defs);
  dirty_ = true;
  return true;
}

bool FontAtlas::request(const FontId& font) {
  bool added = requested_.emplace(font.family, quantize(font.size)).second;
  if (added) dirty_ = true;
  return added;
}

std::vector<std::string> FontAtlas::resolve(const std::string& family) const {
  const std::vector<std::string>* keys = defs_.family(family);
  if (!keys) keys = defs_.family("proportional");
  std::vector<std::string> present;
  if (keys)
    for (const auto& k : *keys)
      if (defs_.find(k)) present.push_back(k);
  return present;
}

std::optional<ImageDelta> FontAtlas::build_if_needed(float ppp) {
  if (!needs_rebuild(ppp)) return std::nullopt;
  dirty_ = false;
  built_ppp_ = ppp;
  fonts_.clear();
  by_family_.clear();
  nominal_px_.clear();
  atlas_->Clear();
  atlas_->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  // Light hinting fits glyphs to the pixel grid vertically only. The default (normal) mode
  // also moves stems and edges sideways, which at small sizes shrinks some word gaps to
  // letter gaps and opens others inside words.
  atlas_->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
  atlas_->TexGlyphPadding = 1;
  if (requested_.empty()) requested_.emplace("proportional", 14.0f);
  std::vector<std::pair<ImFont*, int>> spaces;  // each font's space in whole pixels, rounded up

  for (const auto& [family, size] : requested_) {
    std::vector<std::string> keys = resolve(family);
    auto key = std::make_pair(keys, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
      by_family_[{family, size}] = it->second;
      continue;
    }
    ImFont* font = nullptr;
    int space = 0;
    if (keys.empty()) {
      // No fonts of the program's own: ImGui's built-in font stands in.
      ImFontConfig cfg;
      cfg.SizePixels = size * ppp;
      font = atlas_->AddFontDefault(&cfg);
    } else {
      for (size_t i = 0; i < keys.size(); ++i) {
        const FontData* data = defs_.find(keys[i]);
        auto face = faces_.find(data);
        if (face == faces_.end()) {
          std::shared_ptr<const FontData> owner;
          for (const auto& [k, d] : defs_.font_data)
            if (d.get() == data) owner = d;
          face = faces_.emplace(data, std::make_pair(owner, inspect_face(*data))).first;
        }
        const FaceInfo& info = face->second.second;
        ImFontConfig cfg;
        cfg.FontData = const_cast<uint8_t*>(data->bytes.data());
        cfg.FontDataSize = static_cast<int>(data->bytes.size());
        cfg.FontDataOwnedByAtlas = false;
        // ImGui 1.86's FreeType builder passes FontNo unchanged to FT_New_Memory_Face as the
        // face index, where FreeType reads bits 16 and up as a named instance: this is how
        // one variable font gives two weights (checked by the font atlas weight test).
        cfg.FontNo = info.font_no;
        cfg.SizePixels = size * ppp * data->tweak.scale;
        cfg.GlyphOffset.y = (data->tweak.y_offset_factor * size + data->tweak.y_offset) * ppp;
        cfg.GlyphRanges = info.ranges.data();
        cfg.MergeMode = i > 0;
        cfg.OversampleH = cfg.OversampleV = 1;
        cfg.PixelSnapH = true;
        std::snprintf(cfg.Name, sizeof cfg.Name, "%s %.2f", keys[i].c_str(), static_cast<double>(size));
        ImFont* added = atlas_->AddFont(&cfg);
        if (i == 0) font = added;
        // The builder keeps the first source's space and sizes faces by the whole pixels
        // of their height.
        if (space == 0 && info.space_units > 0) {
          const long px = static_cast<long>(cfg.SizePixels);
          space = static_cast<int>((info.space_units * px + info.height_units - 1) / info.height_units);
        }
      }
    }
    if (space > 0) spaces.emplace_back(font, space);
    fonts_[key] = font;
    nominal_px_[font] = size * ppp;
    by_family_[{family, size}] = font;
  }
  if (!atlas_->Build()) fail("the font atlas could not be built");
  // ImGui 1.86's builder takes FreeType's hinted advances, which light hinting rounds to the
  // nearest whole pixel. Letters may gain up to half a pixel each that way; a 0.2 em space
  // (2.33 pixels at 14 points) rounded down to 2 is then hardly wider than the gap between
  // two letters. Rounded up, it stays wider (checked by the text spacing tests).
  for (const auto& [font, space] : spaces) {
    for (ImFontGlyph& g : font->Glyphs)
      if (g.Codepoint == U' ') g.AdvanceX = static_cast<float>(space);
    // Refreshes the advance table and the tab, which ImGui 1.86 copies from the space.
    font->BuildLookupTable();
  }

  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas_->GetTexDataAsRGBA32(&pixels, &w, &h);
  ImageDelta image;
  image.width = static_cast<uint32_t>(w);
  image.height = static_cast<uint32_t>(h);
  image.filter = TextureFilter::Linear;
  image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    // ImGui hands white with coverage in alpha; we keep textures premultiplied.
    unsigned a = pixels[i + 3];
    for (int c = 0; c < 3; ++c) image.rgba[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
    image.rgba[i + 3] = static_cast<uint8_t>(a);
  }
  return image;
}

ImFont* FontAtlas::font_for(const FontId& font, float* font_size_points) {
  float size = quantize(font.size);
  auto scaled = [&](ImFont* f) {
    // A font tweak's scale shows as a pixel size off the nominal one.
    *font_size_points = f ? font.size * f->FontSize / nominal_px_[f] : font.size;
    return f;
  };
  if (auto it = by_family_.find({font.family, size}); it != by_family_.end()) return scaled(it->second);
  request(font);
  // Until the next build: the nearest size of the family, scaled.
  ImFont* best = nullptr;
  float best_diff = INFINITY;
  for (const auto& [key, f] : by_family_) {
    float diff = std::fabs(key.second - size) + (key.first == font.family ? 0.0f : 1000.0f);
    if (diff < best_diff) {
      best_diff = diff;
      best = f;
    }
  }
  return scaled(best);
}

}  // namespace gui::detail
