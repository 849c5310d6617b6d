// Matching modifiers logically, and the logical keys' names both ways.
#include "platform/gui/input.h"

#include <array>
#include <utility>

namespace gui {

bool Modifiers::matches_logically(const Modifiers& pattern) const {
  if (pattern.alt && !alt) return false;  // a pattern naming Alt still needs it
  if (pattern.shift && !shift) return false;
  // Ctrl and the command modifier are one key off the Mac.
  bool held = command || ctrl;
  bool named = pattern.command || pattern.ctrl;
  // Equality works in both directions: the none() pattern rejects an event that has Ctrl held, and
  // a Ctrl pattern rejects an event without it.
  return held == named;
}

namespace {

// Pairs a key with one spelling of it. NAMES and ALIASES both use it, and both lookups below
// search it.
struct KeyName {
  Key key;
  std::string_view name;
};

// Laid out as a table.

// clang-format off
constexpr std::array<KeyName, static_cast<size_t>(Key::Count_)> NAMES = {{
    {Key::ArrowDown, "ArrowDown"},   {Key::ArrowLeft, "ArrowLeft"},   {Key::ArrowRight, "ArrowRight"},
    {Key::ArrowUp, "ArrowUp"},       {Key::Escape, "Escape"},         {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},   {Key::Enter, "Enter"},           {Key::Space, "Space"},
    {Key::Insert, "Insert"},         {Key::Delete, "Delete"},         {Key::Home, "Home"},
    {Key::End, "End"},               {Key::PageUp, "PageUp"},         {Key::PageDown, "PageDown"},
    {Key::Copy, "Copy"},             {Key::Cut, "Cut"},               {Key::Paste, "Paste"},
    {Key::Colon, ":"},               {Key::Comma, ","},               {Key::Backslash, "\\"},
    {Key::Slash, "/"},               {Key::Pipe, "|"},                {Key::Questionmark, "?"},
    {Key::OpenBracket, "["},         {Key::CloseBracket, "]"},        {Key::Backtick, "`"},
    {Key::Minus, "-"},               {Key::Period, "."},              {Key::Plus, "+"},
    {Key::Equals, "="},              {Key::Semicolon, ";"},           {Key::Quote, "'"},
    {Key::Num0, "0"}, {Key::Num1, "1"}, {Key::Num2, "2"}, {Key::Num3, "3"}, {Key::Num4, "4"},
    {Key::Num5, "5"}, {Key::Num6, "6"}, {Key::Num7, "7"}, {Key::Num8, "8"}, {Key::Num9, "9"},
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"},
    {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
    {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
    {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"},
    {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"},
    {Key::F6, "F6"}, {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"},
    {Key::F11, "F11"}, {Key::F12, "F12"}, {Key::F13, "F13"}, {Key::F14, "F14"}, {Key::F15, "F15"},
    {Key::F16, "F16"}, {Key::F17, "F17"}, {Key::F18, "F18"}, {Key::F19, "F19"}, {Key::F20, "F20"},
}};
// clang-format on

// Other spellings hosts use for the same keys.
constexpr std::array<KeyName, 14> ALIASES = {{
    {Key::ArrowDown, "Down"},
    {Key::ArrowLeft, "Left"},
    {Key::ArrowRight, "Right"},
    {Key::ArrowUp, "Up"},
    {Key::Enter, "Return"},
    {Key::Escape, "Esc"},
    {Key::OpenBracket, "OpenBracket"},
    {Key::CloseBracket, "CloseBracket"},
    {Key::Minus, "Minus"},
    {Key::Plus, "Plus"},
    {Key::Equals, "Equals"},
    {Key::Comma, "Comma"},
    {Key::Period, "Period"},
    {Key::Semicolon, "Semicolon"},
}};

// Row i of NAMES must hold the Key whose underlying value is i, because key_name indexes the table
// by the key's value. NAMES is sized to Key::Count_, so a row left out is value-initialised to key
// 0 with no name, and this check rejects it.
constexpr bool names_in_order() {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (static_cast<size_t>(NAMES[i].key) != i) return false;
  return true;
}
// Adding, removing or reordering a Key without the matching NAMES row becomes a build error
// instead of a wrong name at run time.
static_assert(names_in_order(), "key name table must follow the Key order");

}  // namespace

// Comparison is exact and case-sensitive. Canonical names are tried first, then aliases, then a
// single lowercase letter. For "c", there is no row spelled "c", so the result is Key::A + ('c' -
// 'a') = Key::A + 2 = Key::C; this relies on A..Z being consecutive in Key. A longer lowercase
// name such as "enter" matches nothing.
std::optional<Key> key_from_name(std::string_view name) {
  for (const auto& entry : NAMES)
    if (entry.name == name) return entry.key;
  for (const auto& entry : ALIASES)
    if (entry.name == name) return entry.key;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
  return std::nullopt;
}

std::string_view key_name(Key key) {
  auto i = static_cast<size_t>(key);
  // Key::Count_ and any value past the table give an empty view instead of reading out of bounds.
  return i < NAMES.size() ? NAMES[i].name : std::string_view{};
}

}  // namespace gui
