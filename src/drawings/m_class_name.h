// The mass: a grey hatched block 2*dim+1 pixels wide and dim+1 tall whose top edge
// hangs at (x0, y0). A move repaints only the strips its top and bottom edges sweep.
#pragma once

#include <cstdint>

namespace zefra {

class m_class_name {
public:
    std::int16_t dim;   // half the width, and the height, in pixels
    std::int16_t x0;    // middle of the top edge
    std::int16_t y0;    // top edge

    m_class_name(int x, int y, int d);
    // The horizontal extent comes from the old x0: a new x is only recorded.
    void move(int x, int y);
    // The whole block in black, and the whole block at a new place: between the two
    // other drawings may be erased and drawn again without a strip of theirs lost.
    void erase() const;
    void place(int x, int y);
};

}  // namespace zefra
