// Font definitions: font entries by key over shared bytes, and families as
// ordered fallback lists of keys.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gui {

struct FontTweak {
  float scale = 1;            // of the glyphs relative to the requested size
  float y_offset_factor = 0;  // vertical shift as a fraction of the size
  float y_offset = 0;         // vertical shift in points
  friend bool operator==(const FontTweak&, const FontTweak&) = default;
};

struct FontData {
  // Constant data that lives for the whole run; the toolkit never copies it.
  std::span<const uint8_t> bytes;
  uint32_t index = 0;  // face index in the file
  FontTweak tweak;
  // Axis tag and value, e.g. {"wght", 300}. FreeType selects the named
  // instance whose coordinate equals the value.
  std::vector<std::pair<std::string, float>> variations;

  friend bool operator==(const FontData& a, const FontData& b) {
    return a.bytes.data() == b.bytes.data() && a.bytes.size() == b.bytes.size() && a.index == b.index &&
           a.tweak == b.tweak && a.variations == b.variations;
  }
};

struct FontDefinitions {
  std::vector<std::pair<std::string, std::shared_ptr<const FontData>>> font_data;
  std::vector<std::pair<std::string, std::vector<std::string>>> families;

  // Replaces an entry of the same key in place, else appends.
  void insert_font(std::string key, std::shared_ptr<const FontData> data);
  void set_family(std::string name, std::vector<std::string> keys);
  const FontData* find(std::string_view key) const;
  const std::vector<std::string>* family(std::string_view name) const;

  // No fonts and no families.
  static FontDefinitions empty();

  // Entries compare by content, not by pointer.
  friend bool operator==(const FontDefinitions& a, const FontDefinitions& b);
};

}  // namespace gui
