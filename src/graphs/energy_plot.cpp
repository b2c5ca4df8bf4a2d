#include "graphs/energy_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "drawings/unit_bar.h"
#include "graphs/graph_key.h"
#include "graphs/graph_measures.h"
#include "graphs/time_plots.h"
#include "platform/graphics.h"
#include "platform/pixel.h"
#include "ui/catalog.h"

namespace zefra {

namespace {

constexpr int zero_y = 430;        // the energy 0
constexpr int E0_y = 190;          // the larger E0
constexpr int top_y = energy_top_y, bottom_y = energy_bottom_y;

// Rounds num / den to the nearest whole, halves away from zero; den > 0.
long long rounded_quotient(long long num, long long den) {
    return num >= 0 ? (2 * num + den) / (2 * den) : -((2 * -num + den) / (2 * den));
}

// The pixels of the line from (x0,y0), itself left out, to (x1,y1), in that order, as
// far as they lie within the grid's rows: one a step along the longer of the two
// spans, the other coordinate rounded to the nearest pixel. A point beyond 16 bits
// costs no steps outside the rows.
template <class Visit>
void walk_line(int x0, int y0, int x1, int y1, Visit visit) {
    const long long dx = x1 - x0, dy = y1 - y0;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    long long first = 1, last = n;
    if (n > 0 && std::llabs(dy) == n) {
        // A steep line moves one row a step: the steps from row top_y to row bottom_y.
        const long long to_top = dy > 0 ? top_y - y0 : y0 - top_y;
        const long long to_bottom = dy > 0 ? bottom_y - y0 : y0 - bottom_y;
        first = std::max(first, std::min(to_top, to_bottom));
        last = std::min(last, std::max(to_top, to_bottom));
    }
    for (long long k = first; k <= last; ++k) {
        const int x = x0 + static_cast<int>(rounded_quotient(k * dx, n));
        const int y = y0 + static_cast<int>(rounded_quotient(k * dy, n));
        if (y >= top_y && y <= bottom_y) visit(x, y);
    }
}

void curve_system(energy_pen (&pens)[4], int x, const energy_scale& s, const energy_parts& e,
                  int colour) {
    energy_curve_to(pens[0], energy_stroke::solid, x, e.K, s, colour);
    energy_curve_to(pens[1], energy_stroke::dashed, x, e.U, s, colour);
    energy_curve_to(pens[2], energy_stroke::dotted, x, e.Q, s, colour);
    if (s.driven) energy_curve_to(pens[3], energy_stroke::dash_dot, x, e.W, s, colour);
}

// A sample of each stroke in the key, 50 pixels from x.
void legend_stroke(int x, int y, energy_stroke k) {
    for (int n = 0; n < 50; ++n)
        if (stroke_on(k, n)) plot_dot(x + n, y, plat::WHITE);
}

}  // namespace

// Told apart without colour, so that the two systems keep the red and green of every
// graph, and on a grey print too.
bool stroke_on(energy_stroke k, long n) {
    switch (k) {
    case energy_stroke::dashed: return n % 16 < 8;
    case energy_stroke::dotted: return n % 8 == 0;
    case energy_stroke::dash_dot: return n % 24 < 12 || n % 24 == 16;
    case energy_stroke::solid: break;
    }
    return true;
}

int energy_row(const energy_scale& s, double joules) {
    return zero_y - plat::to_pixel(joules * s.pix_per_joule);
}

void energy_curve_to(energy_pen& pen, energy_stroke k, int x, double joules,
                     const energy_scale& s, int colour) {
    // No number has no point: the path breaks there and starts again after it.
    if (std::isnan(joules * s.pix_per_joule)) {
        pen.down = false;
        return;
    }
    const int y = energy_row(s, joules);
    const auto mark = [&pen, k, colour](int px, int py) {
        if (stroke_on(k, pen.run)) plot_dot(px, py, colour);
        ++pen.run;
    };
    if (pen.down) walk_line(pen.x, pen.y, x, y, mark);
    else if (y >= top_y && y <= bottom_y) mark(x, y);
    pen.down = true;
    pen.x = x;
    pen.y = y;
}

energy_scale energy_scale_of(const starting_energy& E0) {
    const double top = std::fmax(E0.series, E0.parallel);
    const bool usable = top > 0 && std::isfinite(top);
    return {top, usable ? (zero_y - E0_y) / top : 0.0};
}

energy_scale energy_scale_of(const run_state& R, const graph_frame& f) {
    energy_scale s = energy_scale_of(R.E0);
    if (!R.driven) return s;
    double top = s.E0;
    float t = f.t;
    for (int i = 1; i <= f.num_iter; ++i) {
        top = std::fmax(top, R.E0.series + R.driven->series.work(t));
        top = std::fmax(top, R.E0.parallel + R.driven->parallel.work(t));
        t = static_cast<float>(static_cast<double>(t) + f.dt);
    }
    const bool usable = top > 0 && std::isfinite(top);
    s.top = top;
    s.pix_per_joule = usable ? (zero_y - E0_y) / top : 0.0;
    s.driven = true;
    return s;
}

// "E0 = 0.7363 [J]": "%.4g" of any double is at most 11 characters.
std::string energy_value_text(const energy_scale& s) {
    char text[64];
    if (std::isfinite(s.E0)) std::snprintf(text, sizeof text, "E0 = %.4g [J]", s.E0);
    else std::snprintf(text, sizeof text, "E0 = --- [J]");
    return text;
}

void draw_energy_names(const graph_frame& f, const energy_scale& s) {
    plat::setcolor(plat::WHITE);
    plat::outtextxy(f.x0_pix + 20, 90, "E(t)");
    plat::setcolor(plat::YELLOW);
    plat::outtextxy(f.x0_pix + 80, 90, energy_value_text(s).c_str());
}

void draw_energy_names_over_curves(const graph_frame& f, const energy_scale& s) {
    // A growing energy climbs past E0 to the grid's top, through the row of the axis's
    // name and E0's value: the row is cleared, a pixel around its glyphs, and written
    // again over the curves.
    const int end = f.x0_pix + 80 + 8 * static_cast<int>(energy_value_text(s).size());
    plat::setfillstyle(plat::SOLID_FILL, plat::BLACK);
    plat::bar(f.x0_pix + 19, 89, end, 98);
    draw_energy_names(f, s);
}

void draw_energy_frame(const graph_frame& f, const energy_scale& s) {
    const std::int16_t unit = plat::to_pixel(f.pix_for_unit);
    const std::int16_t t_end = plat::to_pixel(double(f.x0_pix) + f.Dtmax_pix);   // x 600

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
    plat::outtextxy(t_end - 20, zero_y + 20, "t");
    plat::outtextxy(f.x0_pix - 16, zero_y - 4, "0");

    // The larger E0, which K + U + Q keeps: a yellow line across, its value beside the
    // axis's name.
    // Driven, the top of the scale is the most energy the force brings in, and E0
    // stands at its own row below it.
    const int E0_row = s.driven ? energy_row(s, s.E0) : E0_y;
    plat::setcolor(plat::YELLOW);
    plat::line(f.x0_pix, E0_row, t_end, E0_row);
    plat::outtextxy(f.x0_pix - 24, E0_row - 4, "E0");
    draw_energy_names(f, s);

    // One unit of time, x 520 to 560 on the time axis.
    const int c = plat::to_pixel(double(f.x0_pix) + f.Dtmax_pix - 80);
    horizontal_unit_bar(zero_y, c, c + unit);
    plat::outtextxy(c + unit / 2, zero_y - 20, "Tu");
}

void energy_sample(const graph_frame& f, const energy_scale& s, energy_pens& pens,
                   std::int16_t ti, const energy_pair& e) {
    const std::int16_t x = plat::add_pixels(f.x0_pix, ti);
    curve_system(pens.series, x, s, e.series, plat::RED);
    curve_system(pens.parallel, x, s, e.parallel, plat::GREEN);
}

void draw_energy_legend(bool growing, bool driven) {
    const int bottom = energy_legend_bottom(growing, driven);
    open_key_box(bottom);
    // TRANSLATORS: room 20 (the graph's key, x 470 to the box's edge at x 630)
    key_entry(plat::RED, 62, 59, tr("Zefra in serie."));
    // TRANSLATORS: room 20
    key_entry(plat::GREEN, 78, 75, tr("Zefra in parallelo"));
    legend_stroke(410, 98, energy_stroke::solid);
    legend_stroke(410, 114, energy_stroke::dashed);
    legend_stroke(410, 130, energy_stroke::dotted);
    plat::setcolor(plat::WHITE);
    // TRANSLATORS: room 20 (the energy graph's key, x 470 to the box's edge at x 630)
    plat::outtextxy(470, 95, tr("K cinetica"));
    // TRANSLATORS: room 20 (the energy graph's key: the springs' and the height's energy)
    plat::outtextxy(470, 111, tr("U accumulata"));
    // TRANSLATORS: room 20 (the energy graph's key: turned into heat by the damping)
    plat::outtextxy(470, 127, tr("Q dissipata"));
    // A driven set's key has W's line where E0's stands in the free one.
    const int below = driven ? 16 : 0;
    if (driven) {
        legend_stroke(410, 146, energy_stroke::dash_dot);
        plat::setcolor(plat::WHITE);
        // TRANSLATORS: room 20 (the energy graph's key: the work the driving force has done)
        plat::outtextxy(470, 143, tr("W lavoro della forza"));
    }
    plat::setcolor(plat::YELLOW);
    plat::line(410, 146 + below, 460, 146 + below);
    if (driven)
        // TRANSLATORS: room 20 (the energy graph's key of a driven set: the line of
        // E0, K + U + Q less the force's work W)
        plat::outtextxy(470, 143 + below, tr("E0 = K+U+Q-W"));
    else
        // TRANSLATORS: room 20 (the energy graph's key: the line of E0 = K + U + Q)
        plat::outtextxy(470, 143 + below, tr("E0 = K+U+Q"));
    if (growing) {
        plat::setcolor(plat::LIGHTRED);
        // TRANSLATORS: room 27 (the energy graph's key, x 410 to the box's edge at x 630)
        plat::outtextxy(410, 159 + below, tr("\xE6 < 0: l'energia cresce"));
    }
}


namespace {

class energy_plot final : public graph_plot {
public:
    energy_plot(const graph_frame& f, const run_state& R)
        : f_(f), R_(R), scale_(energy_scale_of(R, f)) {}

    const energy_scale& scale() const { return scale_; }

    void sample(int, const traced_sample& s) override {
        energy_sample(f_, scale_, pens_, s.ti, energies_at(R_, s.t));
    }

    void finish() override {
        if (R_.energy_grows) draw_energy_names_over_curves(f_, scale_);
        draw_energy_legend(R_.energy_grows, scale_.driven);
    }

private:
    const graph_frame f_;
    const run_state& R_;
    const energy_scale scale_;
    energy_pens pens_;
};

}  // namespace

std::unique_ptr<graph_plot> open_energy_plot(const graph_frame& f, const run_state& R) {
    auto plot = std::make_unique<energy_plot>(f, R);
    draw_energy_frame(f, plot->scale());
    return plot;
}

cursor_taps energy_taps(const graph_frame& f, const std::vector<traced_sample>& samples) {
    return time_graph_taps(f, samples, energy_top_y, energy_bottom_y);
}

cursor_view energy_cursor(const run_state& R, const graph_frame& f,
                          const std::vector<traced_sample>& samples) {
    // The energies of the dots drawn: each sample's K, U and Q of both systems.
    std::vector<cursor_series> energies = {{"Ks", "J", {}}, {"Us", "J", {}}, {"Qs", "J", {}},
                                           {"Kp", "J", {}}, {"Up", "J", {}}, {"Qp", "J", {}}};
    const bool driven = R.driven.has_value();
    if (driven) energies.insert(energies.end(), {{"Ws", "J", {}}, {"Wp", "J", {}}});
    for (cursor_series& c : energies) c.values.reserve(samples.size());
    for (const traced_sample& s : samples) {
        const energy_pair e = energies_at(R, s.t);
        const double parts[] = {e.series.K,   e.series.U,   e.series.Q,   e.parallel.K,
                                e.parallel.U, e.parallel.Q, e.series.W,   e.parallel.W};
        for (std::size_t k = 0; k < energies.size(); ++k)
            energies[k].values.push_back(static_cast<float>(parts[k]));
    }
    cursor_view v = time_graph_cursor(energy_taps(f, samples), samples, std::move(energies));
    v.covers = {{key_left, key_top, key_right, energy_legend_bottom(R.energy_grows, driven)}};
    return v;
}

}  // namespace zefra
