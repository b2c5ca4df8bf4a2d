#include "drawings/k_class_name.h"

#include <cmath>
#include <cstdlib>

#include "platform/pixel.h"
#include "platform/graphics.h"

namespace zefra {

namespace {

// step and w from l and b. The slanted piece keeps the length b, so the zigzag
// exists only while |step| <= b; a longer or shorter spring is drawn straight, which
// continues the case step = 35 (w = 0) instead of taking the root of a negative.
void shape(k_class_name& k) {
    k.step = plat::to_pixel((double(k.l) - double(2 * k.b)) / 6.0);
    const int ss = int(k.step) * int(k.step);
    const int bb = int(k.b) * int(k.b);
    k.w = std::abs(int(k.step)) > int(k.b) ? std::int16_t(0)
                                           : plat::to_pixel(std::sqrt(double(bb - ss)));
}

// P1 ... P9 from the current members; the pen must stand at P0 = (x0, y0). The
// points are 16-bit pixels: a spring stretched far off the screen ends at the edge
// of the 16-bit range instead of wrapping round to the other side.
void trace(const k_class_name& k) {
    const int x = k.x0, y = k.y0, b = k.b, s = k.step, w = k.w;
    const std::int16_t left = plat::add_pixels(x, -w);
    const std::int16_t right = plat::add_pixels(x, w);
    plat::lineto(x, plat::add_pixels(y, b));
    plat::lineto(left, plat::add_pixels(y, b + s));
    plat::lineto(right, plat::add_pixels(y, b + 2 * s));
    plat::lineto(left, plat::add_pixels(y, b + 3 * s));
    plat::lineto(right, plat::add_pixels(y, b + 4 * s));
    plat::lineto(left, plat::add_pixels(y, b + 5 * s));
    plat::lineto(x, plat::add_pixels(y, b + 6 * s));
    const std::int16_t bottom = plat::add_pixels(y, 2 * b + 6 * s);
    plat::lineto(x, bottom);
    plat::lineto(plat::add_pixels(x, k.inc), bottom);
}

}  // namespace

k_class_name::k_class_name(int x, int y, float l1, int inc1) {
    x0 = plat::to_pixel(x);
    y0 = plat::to_pixel(y);
    l = l1;
    b = 35;
    inc = plat::to_pixel(inc1);
    shape(*this);
    plat::moveto(x0, y0);
    plat::setcolor(plat::WHITE);
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::NORM_WIDTH);
    trace(*this);
}

void k_class_name::new_length(int x, int y, int l1) {
    erase();
    draw_at(x, y, l1);
}

void k_class_name::erase() const {
    plat::moveto(x0, y0);
    plat::setcolor(plat::BLACK);
    trace(*this);
}

void k_class_name::draw_at(int x, int y, int l1) {
    x0 = plat::to_pixel(x);
    y0 = plat::to_pixel(y);
    l = float(l1);
    shape(*this);
    plat::moveto(x0, y0);
    plat::setcolor(plat::WHITE);
    trace(*this);
}

}  // namespace zefra
