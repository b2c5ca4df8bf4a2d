/*
 * Turns a parameter set into the time and pixel geometry the graphs draw by, and supplies their
 * window, grid and dot. Only dt, Dtmax and num_iter depend on the set; the pixel layout is fixed.
 * The drawing functions leave the library's colour or fill style changed.
 */
#include "graphs/graph_frame.h"

#include <cmath>

#include "platform/graphics.h"
#include "platform/pixel.h"
#include "ui/main_windows.h"

namespace zefra {

graph_frame make_graph_frame(const parameter_set& p) {
    graph_frame f;
    f.div_num = 100;
    f.pix_for_unit = 40;
    f.Tunit_num = 14;
    f.Dtmax_pix = static_cast<float>(static_cast<double>(f.Tunit_num) * f.pix_for_unit);
    f.Dxmax_pix = static_cast<float>(5.0 * f.pix_for_unit);
    f.dt = static_cast<float>(static_cast<double>(p.Tunit) / f.div_num);
    f.t = 0;
    f.Dtmax = static_cast<float>(static_cast<double>(f.Tunit_num) * p.Tunit);
    // Both arguments are already rounded to float, so a quotient meant to be 1400 can fall just
    // below it and truncate to 1399.
    f.num_iter = sample_count(f.Dtmax, f.dt);
    f.x0_pix = 40;
    f.y0s_pix = 270;
    f.y0v_pix = 270;
    f.x0o_pix = 150;
    f.y0o_pix = f.y0v_pix;
    f.cosfi = 0.5f;
    f.sinfi = static_cast<float>(std::sqrt(3.0) / 2);
    return f;
}

std::int16_t sample_count(float Dtmax, float dt) {
    double q = static_cast<double>(Dtmax) / dt;
    if (!(q >= 0)) return 0;            // NaN or negative
    // Must precede the cast: converting a double beyond the 16-bit range is undefined.
    if (q >= 32767.0) return INT16_MAX;  // also +infinity
    return static_cast<std::int16_t>(std::trunc(q));
}

void open_graph_window(main_windows& w) {
    replace_by_graph_window(w);
    plat::setfillstyle(plat::SOLID_FILL, 24);
    plat::bar(4, 34, 635, 477);
}

void plot_dot(int x, int y, int c) {
    plat::setcolor(c);
    plat::setfillstyle(plat::SOLID_FILL, c);
    plat::fillellipse(x, y, 1, 1);
}

void draw_unit_grid(const graph_frame& f, double y0, double width) {
    const double x0 = f.x0_pix;
    const std::int16_t unit = plat::to_pixel(f.pix_for_unit);
    const std::int16_t top = plat::to_pixel(y0 - f.Dxmax_pix);
    const std::int16_t bottom = plat::to_pixel(y0 + f.Dxmax_pix);
    const std::int16_t right = plat::to_pixel(x0 + width);
    plat::setcolor(plat::LIGHTGRAY);
    // With x0 40 and width 560 the columns run 40, 80 to 600, 15 in all; a unit of 0 pixels would
    // keep the loop from ending.
    for (std::int16_t i = f.x0_pix; i <= x0 + width; i = static_cast<std::int16_t>(i + unit))
        plat::line(i, top, i, bottom);
    for (std::int16_t i = top; i <= y0 + f.Dxmax_pix; i = static_cast<std::int16_t>(i + unit))
        plat::line(f.x0_pix, i, right, i);
}

}  // namespace zefra
