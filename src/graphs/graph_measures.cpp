#include "graphs/graph_measures.h"

#include <cmath>
#include <memory>
#include <string>

#include "graphs/graph_spec.h"
#include "graphs/measured_period.h"
#include "graphs/time_plots.h"
#include "physics/driven_motion.h"
#include "physics/parameter_table.h"
#include "platform/graphics.h"
#include "platform/pixel.h"
#include "ui/catalog.h"
#include "ui/fitted_number.h"

namespace zefra {

namespace {

bool meets(const screen_box& a, const screen_box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// One system's row of the measured box.
struct system_measure {
    bool under;                 // underdamped: the only regime with maxima to find
    measured_oscillation m;
    double Td, epsTd;           // the model's [s] and []
    double k_model, k_measured; // the system's stiffness and the one the measured period
                                // implies [N/m]
    // A driven set's steady swing: measured on the samples, and A(wf) of the model [m].
    measured_steady steady;
    double A_model;
};

// Samples dt apart [s]; a period they cannot resolve is not measured, and its
// sampled extremes are not ringed as maxima.
system_measure measure_system(const std::vector<traced_sample>& samples,
                              float graph_sample::*x, double rest, const regime_numbers& n,
                              double m, double eps, double dt) {
    system_measure r{n.regime == damping_regime::under, {{}, false, NAN, NAN}, NAN, NAN, n.k, NAN,
                     {false, 0, 0}, NAN};
    if (!r.under) return r;
    r.Td = n.Td;
    r.epsTd = eps * n.Td;
    if (!period_resolved(n.Td, dt)) return r;
    std::vector<float> t, v;
    t.reserve(samples.size());
    v.reserve(samples.size());
    for (const traced_sample& s : samples) {
        t.push_back(s.t);
        v.push_back(s.s.*x);
    }
    r.m = measure_oscillation(t, v, rest);
    if (r.m.measurable) r.k_measured = equivalent_stiffness(m, r.m.period, eps);
    return r;
}

// The size at t = 0 of the transient's exp(-eps t) envelope: the least one that holds
// the driven motion's departure from its steady swing at every sample of the plot.
// Read off the motion itself, it holds for every regime, an overdamped system's slow
// root too, where the coefficients' size would not.
double transient_size(const driven_motion& d, const std::vector<float>& t, double wf, double eps) {
    const steady_state& s = d.steady();
    double size = 0;
    for (float ti : t) {
        const double left = d.displacement(ti) - s.A * std::cos(wf * ti - s.phi);
        size = std::fmax(size, std::fabs(left) * std::exp(eps * ti));
    }
    return size;
}

// The steady swing of a driven system, measured on x(t)'s samples beside A(wf).
void measure_steady(system_measure& r, const std::vector<traced_sample>& samples,
                    float graph_sample::*x, const driven_motion& d, const parameter_set& P,
                    double eps) {
    const steady_state& s = d.steady();
    r.A_model = s.growing ? NAN : std::fabs(s.A);
    if (s.growing || P.F0 == 0) return;
    std::vector<float> t, v;
    t.reserve(samples.size());
    v.reserve(samples.size());
    for (const traced_sample& ts : samples) {
        t.push_back(ts.t);
        v.push_back(ts.s.*x);
    }
    r.steady = measure_steady_amplitude(t, v, P.mu, P.F0, P.wf, eps,
                                        transient_size(d, t, P.wf, eps), r.A_model);
}

// The box's columns: the system's name, then the measured period and decrement and
// the model's, eight columns each from x 140.
constexpr int box_text_x = measured_box.left + 8;
constexpr int column_x(int c) { return box_text_x + 80 + 64 * c; }
constexpr int box_row_y(int r) { return measured_box.top + 4 + 11 * r; }

std::string cell(double v, int decimals) {
    if (!std::isfinite(v)) return "---";
    return fitted_number(v, 0, decimals, 7);
}

void measured_row(int row, const char* name, int colour, const system_measure& s) {
    const int y = box_row_y(row);
    plat::setcolor(colour);
    plat::outtextxy(box_text_x, y, name);
    plat::setcolor(plat::WHITE);
    if (s.m.measurable) {
        plat::outtextxy(column_x(0), y, cell(s.m.period, 3).c_str());
        plat::outtextxy(column_x(1), y, cell(s.m.decrement, 4).c_str());
    } else {
        // TRANSLATORS: room 16 (x(t)'s measured box: the two measured columns, for a
        // system with fewer than two maxima in the plot or none at all)
        plat::outtextxy(column_x(0), y, tr("non misurabile"));
    }
    plat::outtextxy(column_x(2), y, cell(s.Td, 3).c_str());
    plat::outtextxy(column_x(3), y, cell(s.epsTd, 4).c_str());
}

// The stiffness the measured period implies, m (2 pi / T)^2 + m eps^2, two rows under
// the periods, beside the system's own (ks, kp).
void stiffness_row(int row, const char* name, int colour, const system_measure& s) {
    const int y = box_row_y(row);
    plat::setcolor(colour);
    plat::outtextxy(box_text_x, y, name);
    plat::setcolor(plat::WHITE);
    plat::outtextxy(column_x(0), y, cell(s.k_measured, 3).c_str());
    plat::outtextxy(column_x(2), y, cell(s.k_model, 3).c_str());
}

// The measured steady amplitude and the model's, beside each other.
void steady_row(int row, const char* name, int colour, const system_measure& s) {
    const int y = box_row_y(row);
    plat::setcolor(colour);
    plat::outtextxy(box_text_x, y, name);
    plat::setcolor(plat::WHITE);
    if (s.steady.measurable) plat::outtextxy(column_x(0), y, cell(s.steady.amplitude, 4).c_str());
    else plat::outtextxy(column_x(0), y, tr("non misurabile"));
    plat::outtextxy(column_x(2), y, cell(s.A_model, 4).c_str());
}

void draw_measured_box(const system_measure& series, const system_measure& parallel, bool driven) {
    const screen_box& box = driven ? driven_measured_box : measured_box;
    plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
    plat::bar(box.left, box.top, box.right, box.bottom);
    plat::setcolor(plat::CYAN);
    plat::rectangle(box.left, box.top, box.right, box.bottom);
    plat::setcolor(plat::LIGHTGRAY);
    // TRANSLATORS: room 16 (x(t)'s measured box: over the period and the decrement
    // measured on the curve)
    plat::outtextxy(column_x(0), box_row_y(0), tr("misurato"));
    // TRANSLATORS: room 15 (x(t)'s measured box: over the model's Td and eps*Td)
    plat::outtextxy(column_x(2), box_row_y(0), tr("modello"));
    // The decrement spelt out: the graphics font's glyph for the delta of code page
    // 437 (235) is a capital sigma. The middle dot of eps*Td is 250.
    plat::outtextxy(column_x(0), box_row_y(1), "T [s]");
    plat::outtextxy(column_x(1), box_row_y(1), "delta");
    plat::outtextxy(column_x(2), box_row_y(1), "Td [s]");
    plat::outtextxy(column_x(3), box_row_y(1), "eps\xFATd");
    // TRANSLATORS: room 9 (x(t)'s measured box: the first system's name)
    measured_row(2, tr("serie"), plat::RED, series);
    // TRANSLATORS: room 9
    measured_row(3, tr("parallelo"), plat::GREEN, parallel);
    plat::setcolor(plat::LIGHTGRAY);
    // TRANSLATORS: room 16 (x(t)'s measured box: over the stiffness the measured
    // period implies)
    plat::outtextxy(column_x(0), box_row_y(4), tr("k da T [N/m]"));
    // TRANSLATORS: room 15 (x(t)'s measured box: over the model's ks and kp)
    plat::outtextxy(column_x(2), box_row_y(4), tr("k [N/m]"));
    stiffness_row(5, tr("serie"), plat::RED, series);
    stiffness_row(6, tr("parallelo"), plat::GREEN, parallel);
    if (!driven) return;
    plat::setcolor(plat::LIGHTGRAY);
    // TRANSLATORS: room 16 (x(t)'s measured box of a driven set: over the steady
    // amplitude measured on the curve once the transient has decayed)
    plat::outtextxy(column_x(0), box_row_y(7), tr("A misurata [m]"));
    // TRANSLATORS: room 15 (x(t)'s measured box of a driven set: over the model's
    // steady amplitude at the force's frequency)
    plat::outtextxy(column_x(2), box_row_y(7), tr("A(wf) [m]"));
    steady_row(8, tr("serie"), plat::RED, series);
    steady_row(9, tr("parallelo"), plat::GREEN, parallel);
}

std::string steady_text(const system_measure& s) {
    return "; " + std::string(tr("A misurata [m]")) + " " +
           (s.steady.measurable ? cell(s.steady.amplitude, 4) : std::string(tr("non misurabile"))) +
           ", " + tr("A(wf) [m]") + " " + cell(s.A_model, 4);
}

// The box's rows as the screen's text says them: the same cells, named.
std::string measured_text(const char* name, const system_measure& s, bool driven) {
    std::string l = std::string(name) + ": " + tr("misurato") + " ";
    if (s.m.measurable) l += "T = " + cell(s.m.period, 3) + " [s], delta = " + cell(s.m.decrement, 4);
    else l += tr("non misurabile");
    return l + "; " + tr("modello") + " Td = " + cell(s.Td, 3) + " [s], eps\xFATd = " + cell(s.epsTd, 4) +
           "; " + tr("k da T [N/m]") + " " + cell(s.k_measured, 3) + ", " + tr("k [N/m]") + " " +
           cell(s.k_model, 3) + (driven ? steady_text(s) : "");
}

// A ring round each maximum that is drawn, in the light tone of its system, where
// no box lies over it.
void mark_maxima(const graph_frame& f, const std::vector<traced_sample>& samples,
                 const std::vector<int>& maxima, std::int16_t traced_sample::*offset,
                 int colour, const std::vector<screen_box>& covers) {
    plat::setcolor(colour);
    for (int i : maxima) {
        const traced_sample& s = samples[static_cast<std::size_t>(i)];
        if (!within(s.*offset, f.Dxmax_pix)) continue;
        const int x = plat::add_pixels(f.x0_pix, s.ti);
        const int y = f.y0s_pix + s.*offset;
        const screen_box ring{x - 3, y - 3, x + 3, y + 3};
        bool covered = false;
        for (const screen_box& b : covers) covered = covered || meets(ring, b);
        if (!covered) plat::circle(x, y, 3);
    }
}

}  // namespace

cursor_taps graph_taps(graph_kind g, const graph_frame& f, const std::vector<traced_sample>& samples) {
    return spec_of(g).taps(f, samples);
}

cursor_taps time_graph_taps(const graph_frame& f, const std::vector<traced_sample>& samples,
                            int top, int bottom) {
    cursor_taps taps;
    taps.column.reserve(samples.size());
    for (const traced_sample& s : samples) taps.column.push_back(plat::add_pixels(f.x0_pix, s.ti));
    taps.top = top;
    taps.bottom = bottom;
    return taps;
}

cursor_taps no_taps(const graph_frame&, const std::vector<traced_sample>&) {
    return {};
}

cursor_series series_of(const char* label, const char* unit,
                        const std::vector<traced_sample>& samples, float graph_sample::*value) {
    cursor_series c{label, unit, {}};
    c.values.reserve(samples.size());
    for (const traced_sample& s : samples) c.values.push_back(s.s.*value);
    return c;
}

cursor_view time_graph_cursor(const cursor_taps& taps, const std::vector<traced_sample>& samples,
                              std::vector<cursor_series> series) {
    cursor_view v;
    v.t.reserve(samples.size());
    for (const traced_sample& s : samples) v.t.push_back(s.t);
    v.column = taps.column;
    v.top = taps.top;
    v.bottom = taps.bottom;
    v.series = std::move(series);
    v.covers = {legend_box};
    return v;
}

cursor_view phase_graph_cursor(const graph_frame& f, const std::vector<traced_sample>& samples,
                               phase_spots spots) {
    cursor_view v;
    v.series = {series_of("xs", "m", samples, &graph_sample::Dl1st),
                series_of("vs", "m/s", samples, &graph_sample::vst),
                series_of("xp", "m", samples, &graph_sample::Dlpt),
                series_of("vp", "m/s", samples, &graph_sample::vpt)};
    v.t.reserve(samples.size());
    std::vector<screen_spot> series_curve, parallel_curve;
    series_curve.reserve(samples.size());
    parallel_curve.reserve(samples.size());
    for (const traced_sample& s : samples) {
        v.t.push_back(s.t);
        const std::pair<screen_spot, screen_spot> at = spots(f, s);
        series_curve.push_back(at.first);
        parallel_curve.push_back(at.second);
    }
    v.curves = {std::move(series_curve), std::move(parallel_curve)};
    return v;
}

cursor_view graph_cursor(graph_kind g, const run_state& R, const graph_frame& f,
                         const std::vector<traced_sample>& samples) {
    return spec_of(g).cursor(R, f, samples);
}

cursor_view positions_cursor(const run_state& R, const graph_frame& f,
                             const std::vector<traced_sample>& samples) {
    cursor_view v = time_graph_cursor(time_plot_taps(f, samples), samples,
                                      {series_of("xs", "m", samples, &graph_sample::Dl1st),
                                       series_of("xp", "m", samples, &graph_sample::Dlpt)});
    // The steady amplitude's rows only for a driven set: an undriven box is as it was.
    const bool drive = driven(R.set) && R.driven.has_value();
    v.covers.push_back(drive ? driven_measured_box : measured_box);
    const model_class& M = R.model;
    const regime_quantities& q = R.regimes;
    auto s = std::make_shared<system_measure>(
        measure_system(samples, &graph_sample::Dl1st, M.As, q.series, R.set.m, M.eps, f.dt));
    auto par = std::make_shared<system_measure>(
        measure_system(samples, &graph_sample::Dlpt, M.Ap, q.parallel, R.set.m, M.eps, f.dt));
    if (drive) {
        measure_steady(*s, samples, &graph_sample::Dl1st, R.driven->series, R.set, M.eps);
        measure_steady(*par, samples, &graph_sample::Dlpt, R.driven->parallel, R.set, M.eps);
    }
    v.measured = {measured_text(tr("serie"), *s, drive), measured_text(tr("parallelo"), *par, drive)};
    const std::vector<screen_box> covers = v.covers;
    v.first_shown = [f, samples, s, par, covers, drive] {
        mark_maxima(f, samples, s->m.maxima, &traced_sample::Dl1si, plat::LIGHTRED, covers);
        mark_maxima(f, samples, par->m.maxima, &traced_sample::Dlpi, plat::LIGHTGREEN, covers);
        draw_measured_box(*s, *par, drive);
    };
    return v;
}

}  // namespace zefra
