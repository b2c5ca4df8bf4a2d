#include "drawings/m_class_name.h"

#include "platform/pixel.h"
#include "platform/graphics.h"

namespace zefra {

// The hatch is anchored to the screen, so a strip filled now continues the pattern
// of the rows filled earlier without a seam. Sums are formed in int: an edge far
// beyond the screen is clipped by the surface, never wrapped onto it.

m_class_name::m_class_name(int x, int y, int d) {
    x0 = plat::to_pixel(x);
    y0 = plat::to_pixel(y);
    dim = plat::to_pixel(d);
    plat::setfillstyle(plat::INTERLEAVE_FILL, plat::LIGHTGRAY);
    plat::bar(x0 - dim, y0, x0 + dim, y0 + dim);
}

void m_class_name::move(int x, int y) {
    const int left = x0 - dim, right = x0 + dim;
    if (y0 > y) {
        // Up: the rows from the new to the old bottom edge (both included) go black,
        // those from the new to the old top edge fill; the new bottom row is background.
        plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
        plat::bar(left, y + dim, right, y0 + dim);
        plat::setfillstyle(plat::INTERLEAVE_FILL, plat::LIGHTGRAY);
        plat::bar(left, y, right, y0);
    } else {
        // Down or still: old to new top edge cleared, old to new bottom edge filled;
        // the new top row is background.
        plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
        plat::bar(left, y0, right, y);
        plat::setfillstyle(plat::INTERLEAVE_FILL, plat::LIGHTGRAY);
        plat::bar(left, y0 + dim, right, y + dim);
    }
    x0 = plat::to_pixel(x);
    y0 = plat::to_pixel(y);
}

void m_class_name::erase() const {
    plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
    plat::bar(x0 - dim, y0, x0 + dim, y0 + dim);
}

void m_class_name::place(int x, int y) {
    x0 = plat::to_pixel(x);
    y0 = plat::to_pixel(y);
    plat::setfillstyle(plat::INTERLEAVE_FILL, plat::LIGHTGRAY);
    plat::bar(x0 - dim, y0, x0 + dim, y0 + dim);
}

}  // namespace zefra
