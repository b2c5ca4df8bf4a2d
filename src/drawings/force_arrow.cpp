#include "drawings/force_arrow.h"

#include <cmath>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/pixel.h"

namespace zefra {

namespace {

// One black row between the block's bottom row and the arrow's first: the arrow never
// touches the rows a mass's move repaints.
constexpr int gap = 2;
constexpr int head_rows = 6;   // the head widens by a pixel each side a row, to 11 wide

// |l| rows from mass_bottom + 2 down: a shaft 3 pixels wide and a filled head whose
// point is the last row (pointing down) or the first (pointing up, against the mass).
void trace(int x, int mass_bottom, int l, int colour) {
    const int n = std::abs(l);
    if (n == 0) return;
    const int top = mass_bottom + gap, bottom = top + n - 1;
    const int head = n < head_rows ? n : head_rows;
    plat::setfillstyle(colour == plat::BLACK ? plat::EMPTY_FILL : plat::SOLID_FILL, colour);
    if (n > head) {
        if (l > 0) plat::bar(x - 1, top, x + 1, bottom - head);
        else plat::bar(x - 1, top + head, x + 1, bottom);
    }
    for (int d = 0; d < head; ++d) {
        const int y = l > 0 ? bottom - d : top + d;
        plat::bar(x - d, y, x + d, y);
    }
}

}  // namespace

std::int16_t force_arrow_length(float F0, float wf, float t) {
    if (F0 == 0) return 0;
    const double F = double(F0) * std::cos(double(wf) * double(t));
    const double l = double(force_arrow_full) * F / std::fabs(double(F0));
    return std::isfinite(l) ? plat::to_pixel(std::round(l)) : std::int16_t(0);
}

force_arrow::force_arrow(int x, int mass_bottom, int l) {
    place(x, mass_bottom, l);
}

void force_arrow::erase() const {
    trace(x0, y0, length, plat::BLACK);
}

void force_arrow::place(int x, int mass_bottom, int l) {
    x0 = plat::to_pixel(x);
    y0 = plat::to_pixel(mass_bottom);
    length = plat::to_pixel(l);
    trace(x0, y0, length, plat::LIGHTCYAN);
}

}  // namespace zefra
