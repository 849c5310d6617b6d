// The interface languages and their text tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace app {

enum class Language : uint8_t { Japanese = 0, English = 1, French = 2 };

inline constexpr std::size_t LANGUAGE_COUNT = 3;
inline constexpr std::size_t TEXT_COUNT = 22;

// Index into a language's table, 0..21. The help text of a navigation preset is
// NAV_HELP_FIRST + the preset's value.
using TextId = uint8_t;
inline constexpr TextId NAV_HELP_FIRST = 19;

// One table per language, in the order of `Language`. UTF-8; '\n' breaks a line.
using TextTable = std::array<std::string_view, TEXT_COUNT>;
extern const std::array<TextTable, LANGUAGE_COUNT> UI_TEXTS;

// The text of `id` in `language`. Both are always valid; there is no fallback.
std::string_view ui_text(Language language, TextId id);

// The label of a language's button, the same in every language.
std::string_view language_label(Language language);

}  // namespace app
