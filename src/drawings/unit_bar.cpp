/*
 * Draws a segment and then a tick centred on each end, five pixels to either side; the horizontal
 * form swaps the axes.
 */
#include "drawings/unit_bar.h"

#include "platform/graphics.h"

namespace zefra {

void vertical_unit_bar(int x, int top, int bottom) {
    plat::line(x, top, x, bottom);
    plat::line(x - 5, top, x + 5, top);
    plat::line(x - 5, bottom, x + 5, bottom);
}

void horizontal_unit_bar(int y, int left, int right) {
    plat::line(left, y, right, y);
    plat::line(left, y - 5, left, y + 5);
    plat::line(right, y - 5, right, y + 5);
}

}  // namespace zefra
