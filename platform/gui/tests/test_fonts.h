// A real font for the tests: Barlow Regular from the npm font package.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/gui/fonts.h"

namespace gui::test {

inline const std::vector<uint8_t>& barlow_bytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in(MAQ_TEST_FONT, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

inline FontDefinitions barlow_definitions() {
  FontDefinitions defs;
  auto data = std::make_shared<FontData>();
  data->bytes = barlow_bytes();
  defs.insert_font("barlow", data);
  defs.set_family("proportional", {"barlow"});
  defs.set_family("monospace", {"barlow"});
  return defs;
}

}  // namespace gui::test
