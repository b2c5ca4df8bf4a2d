// Reading the surface back: bounding boxes of a colour, and the fill patterns as
// the surface anchors them to the screen.
#pragma once

#include <cstdint>
#include <ostream>

#include "platform/graphics.h"

namespace test_support {

// A rectangle, both corners included; all -1 for "no pixel".
struct box {
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    bool operator==(const box& o) const {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
};
inline std::ostream& operator<<(std::ostream& os, const box& b) {
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// The smallest rectangle holding every pixel of colour c inside the region.
inline box bounds_of(int c, int left = 0, int top = 0, int right = plat::screen_width - 1,
                     int bottom = plat::screen_height - 1) {
    box b;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (plat::getpixel(x, y) != c) continue;
            if (b.x0 < 0 || x < b.x0) b.x0 = x;
            if (b.x1 < 0 || x > b.x1) b.x1 = x;
            if (b.y0 < 0) b.y0 = y;
            b.y1 = y;
        }
    return b;
}

// Row `row` (0..7) of a fill pattern: bit 7 - x mod 8 set where the fill colour goes.
inline std::uint8_t pattern_row(int pattern, int row) {
    static const std::uint8_t bkslash[8] = {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1};
    static const std::uint8_t interleave[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
    static const std::uint8_t wide_dot[8] = {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00};
    switch (pattern) {
    case plat::EMPTY_FILL: return 0;
    case plat::BKSLASH_FILL: return bkslash[row & 7];
    case plat::INTERLEAVE_FILL: return interleave[row & 7];
    case plat::WIDE_DOT_FILL: return wide_dot[row & 7];
    default: return 0xFF;
    }
}

// What a fill of the pattern in colour c paints at (x, y): c, or black.
inline int pattern_pixel(int pattern, int c, int x, int y) {
    return ((pattern_row(pattern, y & 7) >> (7 - (x & 7))) & 1) ? c : plat::BLACK;
}

}  // namespace test_support
