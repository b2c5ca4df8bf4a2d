#include "graphs/energy_plot.h"

#include <cmath>
#include <cstdio>

#include "drawings/pixel.h"
#include "drawings/unit_bar.h"
#include "graphs/graph_key.h"
#include "graphs/time_plots.h"
#include "platform/graphics.h"
#include "ui/catalog.h"

namespace zefra {

namespace {

constexpr int zero_y = 430;        // the energy 0
constexpr int E0_y = 190;          // the larger E0
constexpr int top_y = energy_top_y, bottom_y = energy_bottom_y;

// The strokes go by the sample's number, 100 samples a square of 40 pixels: U dashes
// of 8 pixels with gaps of 8, Q a dot every 8 pixels. Told apart without colour, so
// that the two systems keep the red and green of every graph, and on a grey print too.
bool dashed_on(int i) { return i % 40 < 20; }
bool dotted_on(int i) { return i % 20 == 0; }

void plot_energy(int x, double joules, const energy_scale& s, int colour) {
    const std::int16_t up = to_pixel(joules * s.pix_per_joule);
    // Within the grid, y 70 to 470; a value beyond 16 bits saturates and stays out.
    if (up > zero_y - top_y || up < zero_y - bottom_y) return;
    plot_dot(x, zero_y - up, colour);
}

void plot_system(int x, int i, const energy_scale& s, const energy_parts& e, int colour) {
    plot_energy(x, e.K, s, colour);
    if (dashed_on(i)) plot_energy(x, e.U, s, colour);
    if (dotted_on(i)) plot_energy(x, e.Q, s, colour);
}

// A sample of each stroke in the key, 50 pixels from x.
void legend_stroke(int x, int y, bool (*on)(int)) {
    for (int i = 0; i < 125; ++i)
        if (on(i)) plot_dot(x + i * 2 / 5, y, plat::WHITE);
}

}  // namespace

energy_scale energy_scale_of(const starting_energy& E0) {
    const double top = std::fmax(E0.series, E0.parallel);
    const bool usable = top > 0 && std::isfinite(top);
    return {top, usable ? (zero_y - E0_y) / top : 0.0};
}

void draw_energy_frame(const graph_frame& f, const energy_scale& s) {
    const std::int16_t unit = to_pixel(f.pix_for_unit);
    const std::int16_t t_end = to_pixel(double(f.x0_pix) + f.Dtmax_pix);   // x 600

    plat::setcolor(plat::WHITE);
    // TRANSLATORS: room 42 (a graph's title, x 60 to the key's box at x 400)
    plat::outtextxy(f.x0_pix + 20, 50, tr("GRAFICO TEMPORALE DELL'ENERGIA"));

    draw_time_grid(f);

    // The energy grows upwards.
    plat::setcolor(plat::WHITE);
    plat::line(f.x0_pix, zero_y, t_end, zero_y);
    plat::line(f.x0_pix, top_y, f.x0_pix, bottom_y);
    plat::line(f.x0_pix - 10, top_y + 10, f.x0_pix, top_y);
    plat::line(f.x0_pix + 10, top_y + 10, f.x0_pix, top_y);
    plat::outtextxy(f.x0_pix + 20, 90, "E(t)");
    plat::outtextxy(t_end - 20, zero_y + 20, "t");
    plat::outtextxy(f.x0_pix - 16, zero_y - 4, "0");

    // The larger E0, which K + U + Q keeps: a yellow line across, its value beside the
    // axis's name.
    plat::setcolor(plat::YELLOW);
    plat::line(f.x0_pix, E0_y, t_end, E0_y);
    plat::outtextxy(f.x0_pix - 24, E0_y - 4, "E0");
    char text[64];   // "%.4g" of any double is at most 11 characters
    if (std::isfinite(s.E0)) std::snprintf(text, sizeof text, "E0 = %.4g [J]", s.E0);
    else std::snprintf(text, sizeof text, "E0 = --- [J]");
    plat::outtextxy(f.x0_pix + 80, 90, text);

    // One unit of time, x 520 to 560 on the time axis.
    const int c = to_pixel(double(f.x0_pix) + f.Dtmax_pix - 80);
    horizontal_unit_bar(zero_y, c, c + unit);
    plat::outtextxy(c + unit / 2, zero_y - 20, "Tu");
}

void energy_sample(const graph_frame& f, const energy_scale& s, int i, std::int16_t ti,
                   const energy_pair& e) {
    const std::int16_t x = add_pixels(f.x0_pix, ti);
    plot_system(x, i, s, e.series, plat::RED);
    plot_system(x, i, s, e.parallel, plat::GREEN);
}

void draw_energy_legend(bool growing) {
    const int bottom = energy_legend_bottom(growing);
    open_key_box(bottom);
    // TRANSLATORS: room 20 (the graph's key, x 470 to the box's edge at x 630)
    key_entry(plat::RED, 62, 59, tr("Zefra in serie."));
    // TRANSLATORS: room 20
    key_entry(plat::GREEN, 78, 75, tr("Zefra in parallelo"));
    legend_stroke(410, 98, [](int) { return true; });
    legend_stroke(410, 114, dashed_on);
    legend_stroke(410, 130, dotted_on);
    plat::setcolor(plat::WHITE);
    // TRANSLATORS: room 20 (the energy graph's key, x 470 to the box's edge at x 630)
    plat::outtextxy(470, 95, tr("K cinetica"));
    // TRANSLATORS: room 20 (the energy graph's key: the springs' and the height's energy)
    plat::outtextxy(470, 111, tr("U accumulata"));
    // TRANSLATORS: room 20 (the energy graph's key: turned into heat by the damping)
    plat::outtextxy(470, 127, tr("Q dissipata"));
    plat::setcolor(plat::YELLOW);
    plat::line(410, 146, 460, 146);
    // TRANSLATORS: room 20 (the energy graph's key: the line of E0 = K + U + Q)
    plat::outtextxy(470, 143, tr("E0 = K+U+Q"));
    if (growing) {
        plat::setcolor(plat::LIGHTRED);
        // TRANSLATORS: room 27 (the energy graph's key, x 410 to the box's edge at x 630)
        plat::outtextxy(410, 159, tr("\xE6 < 0: l'energia cresce"));
    }
}

}  // namespace zefra
