/*
 * Fills the block first and draws the white edge last, because both cover row y and the fill would
 * hide it.
 */
#include "drawings/ground.h"

#include "platform/graphics.h"

namespace zefra {

void ground(int x, int y) {
    const int dim = 20;
    plat::setfillstyle(plat::BKSLASH_FILL, plat::LIGHTGRAY);
    plat::bar(x - dim, y - dim, x + dim, y);   // x-20..x+20, rows y-20..y
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::THICK_WIDTH);
    plat::setcolor(plat::WHITE);
    plat::line(x - dim, y, x + dim, y);
}

}  // namespace zefra
