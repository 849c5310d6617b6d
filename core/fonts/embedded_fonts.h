// The fonts the program draws with, cut from the npm font packages at build time
// (build_fonts.py) and compiled in as constant bytes: nothing is read from disk.
#pragma once

#include <cstdint>
#include <span>

namespace fonts {

// Barlow Light and Barlow Regular, static TrueType, the characters of barlow.chars.
std::span<const uint8_t> barlow_light();
std::span<const uint8_t> barlow_regular();

// Noto Sans JP as a variable TrueType font with one axis "wght" 300..500 (default 300)
// and the named instances 300, 400, 500 in that order; the characters of noto-sans-jp.chars.
std::span<const uint8_t> noto_sans_jp();

}  // namespace fonts
