// The embedded console fonts, indexed by code page 437 code (generated at build time).
#pragma once

#include <cstdint>

namespace plat::fonts {
extern const std::uint8_t glyph8x8[256][8];    // graphics text
extern const std::uint8_t glyph8x16[256][16];  // console text
}
