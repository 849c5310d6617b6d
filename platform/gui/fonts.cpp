// Font definitions: the font entries by key and the families of fallback keys.
#include "platform/gui/fonts.h"

#include <algorithm>

namespace gui {

// Stores font entries and families as vectors of pairs, searched linearly by key, so insertion
// order is kept and a repeated key replaces its entry in place. Equality compares both lists
// position by position.
void FontDefinitions::insert_font(std::string key, std::shared_ptr<const FontData> data) {
  for (auto& entry : font_data) {
    if (entry.first == key) {
      entry.second = std::move(data);
      return;
    }
  }
  font_data.emplace_back(std::move(key), std::move(data));
}

void FontDefinitions::set_family(std::string name, std::vector<std::string> keys) {
  for (auto& entry : families) {
    if (entry.first == name) {
      entry.second = std::move(keys);
      return;
    }
  }
  families.emplace_back(std::move(name), std::move(keys));
}

const FontData* FontDefinitions::find(std::string_view key) const {
  for (const auto& entry : font_data)
    if (entry.first == key) return entry.second.get();
  return nullptr;
}

// The returned pointer is into the families vector, so a later set_family that appends may leave
// it dangling.
const std::vector<std::string>* FontDefinitions::family(std::string_view name) const {
  for (const auto& entry : families)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

FontDefinitions FontDefinitions::empty() { return {}; }

bool operator==(const FontDefinitions& a, const FontDefinitions& b) {
  // Order counts: the same entries in another order compare unequal.
  if (a.families != b.families || a.font_data.size() != b.font_data.size()) return false;
  for (size_t i = 0; i < a.font_data.size(); ++i) {
    const auto& [ka, da] = a.font_data[i];
    const auto& [kb, db] = b.font_data[i];
    if (ka != kb) return false;
    // Same pointer, including both null, needs no content check.
    if (da == db) continue;
    // Exactly one null means unequal.
    if (!da || !db || !(*da == *db)) return false;
  }
  return true;
}

}  // namespace gui
