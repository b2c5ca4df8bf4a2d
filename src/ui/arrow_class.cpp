#include "ui/arrow_class.h"

#include <cstdint>

#include "platform/graphics.h"

namespace zefra {

namespace {

std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

// Tip 10 px left of the reference point, back edge 5 px right of it, running
// from 5 px above to 5 px below.
void set_vertices(arrow_class& a) {
    a.poly[0] = i16(a.x0 - a.dim);
    a.poly[1] = a.y0;
    a.poly[2] = i16(a.x0 + a.dim / 2);
    a.poly[3] = i16(a.y0 - a.dim / 2);
    a.poly[4] = i16(a.x0 + a.dim / 2);
    a.poly[5] = i16(a.y0 + a.dim / 2);
}

// The box (x0-10, y0-5)..(x0+5, y0+5) holds the whole arrow, outline included.
void erase(const arrow_class& a) {
    plat::setfillstyle(plat::SOLID_FILL, plat::BLACK);
    plat::bar(i16(a.x0 - a.dim), i16(a.y0 - a.dim / 2), i16(a.x0 + a.dim / 2),
              i16(a.y0 + a.dim / 2));
}

// Red, outlined in white, at (x, y).
void draw_at(arrow_class& a, int x, int y) {
    a.x0 = i16(x);
    a.y0 = i16(y);
    set_vertices(a);
    plat::setfillstyle(plat::SOLID_FILL, plat::RED);
    plat::setcolor(plat::WHITE);
    plat::fillpoly(3, a.poly);
}

}  // namespace

arrow_class::arrow_class(int x, int y) {
    dim = 10;
    draw_at(*this, x, y);
}

void arrow_class::move(int x, int y) {
    erase(*this);
    draw_at(*this, x, y);
}

// Hollow while its line is being edited: the open polyline tip, upper back
// corner, lower back corner, so the lower slant is missing.
void arrow_class::deactive() {
    erase(*this);
    plat::setcolor(plat::WHITE);
    plat::drawpoly(3, poly);
}

void arrow_class::active() {
    plat::setfillstyle(plat::SOLID_FILL, plat::RED);
    plat::setcolor(plat::WHITE);
    plat::fillpoly(3, poly);
}

}  // namespace zefra
