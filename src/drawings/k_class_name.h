// A spring drawn as a vertical zigzag hanging from (x0, y0): a lead of b pixels, six
// slanted pieces, a second lead and a stub of inc pixels to the right. Redrawn at a
// new place and length by overdrawing the old polyline in black first, at once
// (new_length) or after other drawings have been erased too (erase, then draw_at).
#pragma once

#include <cstdint>

namespace zefra {

class k_class_name {
public:
    std::int16_t x0;     // top attachment point
    std::int16_t y0;
    std::int16_t step;   // height of one slanted piece; negative for lengths of 64 and less
    std::int16_t w;      // half-width of the zigzag; 0 for a straight spring
    std::int16_t b;      // length of each lead and of a slanted piece: 35
    float l;             // requested length [pixels]
    std::int16_t inc;    // stub at the bottom end

    k_class_name(int x, int y, float l1, int inc1);
    void new_length(int x, int y, int l1);
    // The old polyline in black, taking with it whatever of other drawings it crosses.
    void erase() const;
    // The spring at its new place and length, in white, over what stands there.
    void draw_at(int x, int y, int l1);
};

}  // namespace zefra
