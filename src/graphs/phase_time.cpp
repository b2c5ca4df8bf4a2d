#include "graphs/phase_time.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "graphs/curve_tracing.h"
#include "graphs/graph_measures.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/lack_of_memory.h"
#include "platform/pixel.h"
#include "ui/catalog.h"

namespace zefra {

// Each corner is truncated before the next one is derived from it, so x34 and x35
// land one pixel left of the exact projection (429 and 342).
box_corners make_box_corners(const graph_frame& f) {
    box_corners b;
    const double sinfi = f.sinfi;
    const double cosfi = f.cosfi;
    b.Dxmax_pix1 = plat::to_pixel(static_cast<double>(f.Dxmax_pix) / 2);
    b.Dtmax_pix1 = plat::to_pixel(static_cast<double>(f.Dtmax_pix) / 2);
    const double h = b.Dxmax_pix1;

    b.x11 = plat::to_pixel(f.x0o_pix - h * sinfi);
    b.y11 = plat::to_pixel(f.y0o_pix + h * cosfi - h);
    b.x21 = b.x11;
    b.y21 = plat::to_pixel(f.y0o_pix + h * cosfi);
    b.x31 = b.x11;
    b.y31 = plat::add_pixels(b.y21, b.Dxmax_pix1);
    b.x12 = plat::to_pixel(f.x0o_pix + h * sinfi);
    b.y12 = plat::to_pixel(f.y0o_pix - h * cosfi - h);
    b.x22 = b.x12;
    b.y22 = plat::to_pixel(f.y0o_pix - h * cosfi);
    b.x32 = b.x12;
    b.y32 = plat::add_pixels(b.y22, b.Dxmax_pix1);
    b.x13 = plat::add_pixels(b.x12, b.Dtmax_pix1);
    b.y13 = b.y12;
    b.x23 = b.x13;
    b.y23 = b.y22;
    b.x33 = b.x13;
    b.y33 = b.y32;
    b.x34 = plat::to_pixel(b.x33 - h * sinfi);
    b.y34 = plat::add_pixels(f.y0o_pix, b.Dxmax_pix1);
    b.x35 = plat::to_pixel(b.x34 - h * sinfi);
    b.y35 = b.y31;
    return b;
}

orbit_point phase_time_point(const graph_frame& f, std::int16_t ti, std::int16_t X,
                             std::int16_t V) {
    // The magnitudes in int: abs(-32768) does not fit in 16 bits.
    if (!(std::abs(static_cast<int>(X)) <= f.Dxmax_pix &&
          std::abs(static_cast<int>(V)) <= f.Dxmax_pix))
        return {0, 0};
    const double sinfi = f.sinfi;
    const double cosfi = f.cosfi;
    const double x = X;
    const double v = V;
    return {plat::to_pixel((ti - x * sinfi) / 2.0f + f.x0o_pix),
            plat::to_pixel((-v + x * cosfi) / 2.0f + f.y0o_pix)};
}

namespace {

orbit_array new_orbit(std::int16_t num_iter) {
    // At least one point, so that an empty graph still gets a block of its own.
    std::size_t n = num_iter > 0 ? static_cast<std::size_t>(num_iter) : 1;
    return orbit_array(static_cast<orbit_point*>(plat::malloc(n * sizeof(orbit_point))));
}

// One system of one sample: X the position and V the velocity offset [pixels].
void sample_one(orbit_point& pair, const graph_frame& f, std::int16_t ti, std::int16_t X,
                std::int16_t V) {
    pair = phase_time_point(f, ti, X, V);
    if (pair.x == 0) return;
    const double sinfi = f.sinfi;
    const double cosfi = f.cosfi;
    const double x = X;

    // Back wall (T = 0): the phase diagram, at the dot's own height.
    plat::putpixel(plat::to_pixel(-x * sinfi / 2.0f + f.x0o_pix), pair.y, plat::LIGHTGRAY);
    // Side wall (X = -max): v against t; the halvings of ti and -V are integer ones.
    const int side_x = ti / 2 + f.x0o_pix;
    const int side_y = -static_cast<int>(V) / 2 + f.y0o_pix;
    plat::putpixel(plat::to_pixel(side_x + static_cast<double>(f.Dxmax_pix) / 2.0f * sinfi),
                   plat::to_pixel(side_y - static_cast<double>(f.Dxmax_pix) / 2.0f * cosfi),
                   plat::LIGHTGRAY);
    // Floor (V = -max): x against t, below the dot.
    plat::putpixel(pair.x,
                   plat::to_pixel((x * cosfi / 2.0f + f.y0o_pix) +
                                  static_cast<double>(f.Dxmax_pix) / 2.0f),
                   plat::LIGHTGRAY);
}

}  // namespace

phase_time_box draw_phase_time_frame(const graph_frame& f) {
    const box_corners b = make_box_corners(f);
    const short poly[10] = {b.x11, b.y11, b.x31, b.y31, b.x32, b.y32, b.x12, b.y12, b.x11, b.y11};

    // Side wall (X = -max) and back wall (T = 0), dotted; the back wall outlined in white.
    plat::setfillstyle(plat::WIDE_DOT_FILL, plat::MAGENTA);
    plat::bar(b.x12, b.y12, b.x33, b.y33);
    plat::fillpoly(5, poly);

    plat::setcolor(plat::WHITE);
    // TRANSLATORS: room 42 (a graph's title, x 60 to the key's box at x 400)
    plat::outtextxy(60, 80, tr("DIAGRAMMA DELLE FASI NEL TEMPO"));

    plat::line(f.x0o_pix, f.y0o_pix - b.Dxmax_pix1, f.x0o_pix, f.y0o_pix + b.Dxmax_pix1);
    plat::line(b.x21, b.y21, b.x22, b.y22);
    plat::line(f.x0o_pix, f.y0o_pix, f.x0o_pix + b.Dtmax_pix1, f.y0o_pix);

    plat::outtextxy(f.x0o_pix + b.Dtmax_pix1 + 10, f.y0o_pix, "t");
    plat::outtextxy(f.x0o_pix - 40, f.y0o_pix - b.Dxmax_pix1 - 10, "v(t)");
    plat::outtextxy(b.x21 - 40, b.y21, "x(t)");

    // The box edges: the back wall outline but its edge at x 236, and the top, far
    // and bottom edges of the side wall, as one path.
    plat::setcolor(plat::LIGHTGRAY);
    plat::moveto(b.x31, b.y31);
    plat::lineto(b.x11, b.y11);
    plat::lineto(b.x12, b.y12);
    plat::lineto(b.x13, b.y13);
    plat::lineto(b.x33, b.y33);
    plat::lineto(b.x32, b.y32);
    plat::lineto(b.x31, b.y31);

    plat::line(b.x32, b.y32, b.x12, b.y12);
    plat::line(b.x22, b.y22, b.x23, b.y23);   // v = 0 on the side wall
    plat::line(b.x33, b.y33, b.x35, b.y35);   // the floor, which has no fill
    plat::line(b.x35, b.y35, b.x31, b.y31);
    plat::line(b.x34, b.y34, f.x0o_pix, b.y34);   // x = 0 on the floor

    phase_time_box box;
    box.orbitas = new_orbit(f.num_iter);
    if (box.orbitas == nullptr) plat::end_for_lack_of_memory("for the orbits of the graph");
    box.orbitap = new_orbit(f.num_iter);
    if (box.orbitap == nullptr) {
        box.orbitas.reset();
        plat::end_for_lack_of_memory("for the orbits of the graph");
    }
    return box;
}

void phase_time_sample(phase_time_box& box, const graph_frame& f, int i, std::int16_t ti,
                       std::int16_t Dl1si, std::int16_t vsi, std::int16_t Dlpi,
                       std::int16_t vpi) {
    if (i < 1 || i > f.num_iter) return;
    sample_one(box.orbitas[i - 1], f, ti, Dl1si, vsi);
    sample_one(box.orbitap[i - 1], f, ti, Dlpi, vpi);
}

namespace {

// The orbit dot: fill first, then the outline colour.
void orbit_dot(const orbit_point& o, int c) {
    plat::setfillstyle(plat::SOLID_FILL, c);
    plat::setcolor(c);
    plat::fillellipse(o.x, o.y, 1, 1);
}

}  // namespace

void phase_time_final_pass(phase_time_box& box, const graph_frame& f) {
    // Drawn after every shadow, so no shadow covers a dot; a later sample covers an
    // earlier one, and red covers green within a sample.
    for (int i = 0; i < f.num_iter; ++i) {
        const orbit_point p = box.orbitap[i];
        if (p.x != 0) orbit_dot(p, plat::GREEN);
        const orbit_point s = box.orbitas[i];
        if (s.x != 0) orbit_dot(s, plat::RED);
    }
    box.orbitap.reset();
    box.orbitas.reset();
}


namespace {

class phase_time_plot final : public graph_plot {
public:
    phase_time_plot(const graph_frame& f, phase_time_box box) : f_(f), box_(std::move(box)) {}

    void sample(int i, const traced_sample& s) override {
        phase_time_sample(box_, f_, i, s.ti, s.Dl1si, s.vsi, s.Dlpi, s.vpi);
    }

    void finish() override {
        phase_time_final_pass(box_, f_);
        draw_motion_legend();
    }

private:
    const graph_frame f_;
    phase_time_box box_;
};

}  // namespace

std::unique_ptr<graph_plot> open_phase_time_plot(const graph_frame& f, const run_state&) {
    return std::make_unique<phase_time_plot>(f, draw_phase_time_frame(f));
}

cursor_view phase_time_cursor(const run_state&, const graph_frame& f,
                              const std::vector<traced_sample>& samples) {
    return phase_graph_cursor(f, samples, [](const graph_frame& g, const traced_sample& s) {
        const orbit_point a = phase_time_point(g, s.ti, s.Dl1si, s.vsi);
        const orbit_point b = phase_time_point(g, s.ti, s.Dlpi, s.vpi);
        return std::make_pair(screen_spot{a.x, a.y, a.x != 0}, screen_spot{b.x, b.y, b.x != 0});
    });
}

}  // namespace zefra
