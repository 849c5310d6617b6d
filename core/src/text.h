// The interface languages and their text tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace app {

enum class Language : uint8_t { Japanese = 0, English = 1, French = 2 };

inline constexpr std::size_t LANGUAGE_COUNT = 3;

// Index into a language's table, each text named for where it shows.
enum class TextId : uint8_t {
  SculptCaption = 0,     // caption of view 0
  ReferenceCaption = 1,  // caption of view 1
  OpenReference = 2,
  ReferencePlaceholder = 3,  // over the empty view 1
  Light = 4,                 // the theme button while the dark theme is on
  Dark = 5,                  // and while the light one is
  Tools = 6,
  Clay = 7,
  Smooth = 8,
  Move = 9,
  Size = 10,
  Strength = 11,
  Symmetry = 12,
  History = 13,
  Undo = 14,
  Redo = 15,
  NewSphere = 16,
  ReferenceHeading = 17,  // of the reference panel
  Navigation = 18,
  ZBrushHelp = 19,  // help texts of the navigation presets
  BlenderHelp = 20,
  MayaHelp = 21,  // the last
};
inline constexpr std::size_t TEXT_COUNT = static_cast<std::size_t>(TextId::MayaHelp) + 1;

// One table per language, in the order of `Language`. UTF-8; '\n' breaks a line.
using TextTable = std::array<std::string_view, TEXT_COUNT>;
extern const std::array<TextTable, LANGUAGE_COUNT> UI_TEXTS;

// The text of `id` in `language`. Both are always valid; there is no fallback.
std::string_view ui_text(Language language, TextId id);

// The label of a language's button, the same in every language.
std::string_view language_label(Language language);

}  // namespace app
