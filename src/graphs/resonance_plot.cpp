#include "graphs/resonance_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphs/graph_key.h"
#include "graphs/graph_measures.h"
#include "physics/refused_parameters.h"
#include "platform/graphics.h"
#include "platform/pixel.h"
#include "ui/catalog.h"
#include "ui/refusal.h"

namespace zefra {

namespace {

constexpr int left_x = 40, right_x = left_x + resonance_steps;   // x 40 to 600
constexpr double pi = 3.14159265358979323846;

// A grid square is 40 pixels, as on the time graphs.
constexpr int square = 40;

// The peak of one system: its frequency and amplitude; no number where the amplitude
// has no peak above 0.
struct peak {
    double w, A;
};

peak peak_of(double w0, double eps, double m, double F0) {
    const double w = resonance_frequency(w0, eps);
    if (std::isnan(w)) return {w, NAN};
    return {w, std::fabs(steady_state_of(m, w0, eps, F0, w).A)};
}

// The lag's band takes 0 to pi only: a negative damping's lag lies below 0 and is
// left out.
bool lag_shown(double phi) {
    return phi >= 0 && phi <= pi;
}

// One curve through the samples' points, a line from each column to the next, held
// to the band's rows: a point beyond the band's edge is drawn on the edge, so that a
// curve leaves the plot there, and a stretch with both ends beyond it is left out.
template <class Row>
void draw_curve(const resonance_view& v, int top, int bottom, int colour, Row row) {
    plat::setcolor(colour);
    bool down = false;
    int x_prev = 0, y_prev = 0;
    for (std::size_t n = 0; n < v.curve.size(); ++n) {
        const int x = left_x + static_cast<int>(n);
        const int y = row(v.curve[n]);
        if (y == INT32_MIN) {   // no point at this sample
            down = false;
            continue;
        }
        const bool out_prev = y_prev < top || y_prev > bottom;
        const bool out_now = y < top || y > bottom;
        if (down && !(out_prev && out_now && ((y_prev < top) == (y < top))))
            plat::line(x_prev, std::clamp(y_prev, top, bottom), x, std::clamp(y, top, bottom));
        else if (!down && !out_now)
            plat::putpixel(x, y, colour);
        down = true;
        x_prev = x;
        y_prev = y;
    }
}

std::string number(double v) {
    char text[32];
    if (std::isfinite(v)) std::snprintf(text, sizeof text, "%.4g", v);
    else std::snprintf(text, sizeof text, "---");
    return text;
}

void draw_frame(const resonance_view& v) {
    plat::setcolor(plat::WHITE);
    // TRANSLATORS: room 42 (a graph's title, x 60 to the key's box at x 400)
    plat::outtextxy(left_x + 20, 50, tr("CURVE DI RISONANZA"));

    // The grid: a square a column of 40 pixels; the amplitude's rows up from its 0,
    // the lag's at 0, pi/2 and pi.
    plat::setcolor(plat::LIGHTGRAY);
    for (int x = left_x; x <= right_x; x += square) {
        plat::line(x, amplitude_top_y, x, amplitude_zero_y);
        plat::line(x, lag_pi_y, x, lag_zero_y);
    }
    for (int y = amplitude_zero_y; y >= amplitude_top_y; y -= square)
        plat::line(left_x, y, right_x, y);
    for (int y : {lag_zero_y, (lag_zero_y + lag_pi_y) / 2, lag_pi_y}) plat::line(left_x, y, right_x, y);

    plat::setcolor(plat::WHITE);
    for (int zero : {amplitude_zero_y, lag_zero_y}) plat::line(left_x, zero, right_x, zero);
    plat::line(left_x, amplitude_top_y, left_x, amplitude_zero_y);
    plat::line(left_x - 10, amplitude_top_y + 10, left_x, amplitude_top_y);
    plat::line(left_x + 10, amplitude_top_y + 10, left_x, amplitude_top_y);
    plat::line(left_x, lag_pi_y, left_x, lag_zero_y);

    // The amplitude's name (per newton where the set has no force) and, in yellow, the
    // reference amplitude's line and value.
    const char* name = v.per_newton ? "A(wf)/F0 [m/N]" : "A(wf) [m]";
    plat::outtextxy(left_x + 20, amplitude_top_y - 12, name);
    plat::setcolor(plat::YELLOW);
    if (v.reference > 0 && std::isfinite(v.reference)) {
        plat::line(left_x, amplitude_ref_y, right_x, amplitude_ref_y);
        const std::string value = number(v.reference);
        plat::outtextxy(left_x + 20 + 8 * (static_cast<int>(std::string(name).size()) + 2),
                        amplitude_top_y - 12, value.c_str());
    }

    // The frequency axis under each band: 0 and its last value.
    plat::setcolor(plat::WHITE);
    const std::string top = number(v.top);
    for (int zero : {amplitude_zero_y, lag_zero_y}) {
        plat::outtextxy(left_x - 4, zero + 6, "0");
        plat::outtextxy(right_x - 8 * static_cast<int>(top.size()) + 4, zero + 6, top.c_str());
        plat::outtextxy(right_x - 8 * (static_cast<int>(top.size()) + 12), zero + 6, "wf [rad/s]");
    }
    plat::outtextxy(left_x + 20, lag_pi_y - 14, "phi(wf) [rad]");
    plat::outtextxy(left_x - 24, lag_pi_y - 4, "pi");
    plat::outtextxy(left_x - 40 + 4, (lag_zero_y + lag_pi_y) / 2 - 4, "pi/2");
}

// The driving frequency of the set, where it drives (or names a frequency): a yellow
// line across both bands.
void draw_drive(const resonance_view& v, const parameter_set& p) {
    if (!(p.F0 != 0 || p.wf > 0)) return;
    if (!(p.wf >= 0 && p.wf <= v.top)) return;
    const int x = frequency_column(v, p.wf);
    plat::setcolor(plat::YELLOW);
    plat::line(x, amplitude_top_y, x, amplitude_zero_y);
    plat::line(x, lag_pi_y, x, lag_zero_y);
}

// A ring on each peak that exists, on the plot's top where the peak rises beyond it.
void mark_peak(const resonance_view& v, const peak& k, int colour) {
    if (std::isnan(k.w) || k.w > v.top) return;
    const int x = frequency_column(v, k.w);
    const int y = std::clamp(amplitude_row(v, k.A), amplitude_top_y, amplitude_zero_y);
    plat::setcolor(colour);
    plat::circle(x, y, 3);
}

void draw_key() {
    open_key_box(resonance_key.bottom);
    // TRANSLATORS: room 20 (the graph's key, x 470 to the box's edge at x 630)
    key_entry(plat::RED, 65, 62, tr("Zefra in serie."));
    // TRANSLATORS: room 20
    key_entry(plat::GREEN, 81, 78, tr("Zefra in parallelo"));
    // TRANSLATORS: room 20 (the resonance curves' key: the driving frequency's line)
    key_entry(plat::YELLOW, 97, 94, tr("wf della forza"));
    plat::setcolor(plat::WHITE);
    plat::circle(435, 113, 3);
    // TRANSLATORS: room 20 (the resonance curves' key: the ring on each peak)
    plat::outtextxy(470, 110, tr("picco in wr"));
}

class resonance_plot final : public graph_plot {
public:
    explicit resonance_plot(const run_state& R) : R_(R), v_(resonance_view_of(R)) {}

    // The curves do not follow the time: all is drawn at the end.
    void sample(int, const traced_sample&) override {}

    void finish() override {
        draw_frame(v_);
        const auto amplitude = [this](double (resonance_sample::*A)) {
            return [this, A](const resonance_sample& s) {
                return std::isnan(s.*A) ? INT32_MIN : amplitude_row(v_, s.*A);
            };
        };
        const auto lag = [](double(resonance_sample::*phi)) {
            return [phi](const resonance_sample& s) {
                return lag_shown(s.*phi) ? lag_row(s.*phi) : INT32_MIN;
            };
        };
        draw_drive(v_, R_.set);
        draw_curve(v_, amplitude_top_y, amplitude_zero_y, plat::RED, amplitude(&resonance_sample::As));
        draw_curve(v_, amplitude_top_y, amplitude_zero_y, plat::GREEN, amplitude(&resonance_sample::Ap));
        draw_curve(v_, lag_pi_y, lag_zero_y, plat::RED, lag(&resonance_sample::phis));
        draw_curve(v_, lag_pi_y, lag_zero_y, plat::GREEN, lag(&resonance_sample::phip));
        const double m = R_.set.m, F0 = v_.per_newton ? 1.0 : R_.set.F0;
        mark_peak(v_, peak_of(R_.model.ws, R_.model.eps, m, F0), plat::LIGHTRED);
        mark_peak(v_, peak_of(R_.model.wp, R_.model.eps, m, F0), plat::LIGHTGREEN);
        draw_key();
    }

private:
    const run_state& R_;
    const resonance_view v_;
};

}  // namespace

resonance_view resonance_view_of(const run_state& R) {
    const parameter_set& p = R.set;
    const model_class& M = R.model;
    resonance_view v;
    v.per_newton = p.F0 == 0;
    // A negative force swings as a positive one half a period later: its amplitude is
    // the same, its lag behind the force too.
    const double F0 = v.per_newton ? 1.0 : std::fabs(double(p.F0));
    v.curve = resonance_curves(M, p.m, F0, resonance_steps);
    for (resonance_sample& s : v.curve) {
        s.As = std::fabs(s.As);
        s.Ap = std::fabs(s.Ap);
    }
    v.top = 3 * std::max(double(M.ws), double(M.wp));
    const peak ps = peak_of(M.ws, M.eps, p.m, F0), pp = peak_of(M.wp, M.eps, p.m, F0);
    const double still = std::fmax(std::fabs(steady_state_of(p.m, M.ws, M.eps, F0, 0).A),
                                   std::fabs(steady_state_of(p.m, M.wp, M.eps, F0, 0).A));
    double reference = 0;
    for (const peak& k : {ps, pp}) {
        const double height = std::isnan(k.A) ? still : k.A;
        if (std::isfinite(height)) reference = std::fmax(reference, height);
    }
    if (M.eps == 0) reference = 5 * still;
    v.reference = reference;
    return v;
}

int amplitude_row(const resonance_view& v, double A) {
    if (!(v.reference > 0) || !std::isfinite(v.reference)) return amplitude_zero_y;
    return amplitude_zero_y -
           plat::to_pixel(A / v.reference * (amplitude_zero_y - amplitude_ref_y));
}

int lag_row(double phi) {
    return lag_zero_y - plat::to_pixel(phi / pi * (lag_zero_y - lag_pi_y));
}

int frequency_column(const resonance_view& v, double w) {
    if (!(v.top > 0)) return left_x;
    return plat::add_pixels(left_x, plat::to_pixel(w / v.top * resonance_steps));
}

std::string resonance_csv(const run_state& R) {
    std::string out = table_head(R.set);
    const bool per_newton = R.set.F0 == 0;
    out += table_columns({"wf [rad/s]", per_newton ? "As [m/N]" : "As [m]", "phis [rad]",
                          per_newton ? "Ap [m/N]" : "Ap [m]", "phip [rad]"});
    if (refused_parameters(R.set, command_kind::graphs)) return out;
    for (const resonance_sample& s : resonance_view_of(R).curve)
        out += table_row({float(s.wf), float(s.As), float(s.phis), float(s.Ap), float(s.phip)});
    return out;
}

std::unique_ptr<graph_plot> open_resonance_plot(const graph_frame&, const run_state& R) {
    return std::make_unique<resonance_plot>(R);
}

cursor_taps resonance_taps(const graph_frame&, const std::vector<traced_sample>&) {
    cursor_taps taps;
    for (int n = 0; n <= resonance_steps; ++n)
        taps.column.push_back(static_cast<std::int16_t>(left_x + n));
    taps.top = amplitude_top_y;
    taps.bottom = lag_zero_y;
    return taps;
}

cursor_view resonance_cursor(const run_state& R, const graph_frame& f,
                             const std::vector<traced_sample>& samples) {
    const resonance_view rv = resonance_view_of(R);
    const char* unit = rv.per_newton ? "m/N" : "m";
    cursor_view v;
    v.abscissa = "wf";
    v.abscissa_unit = "rad/s";
    v.series = {{"As", unit, {}}, {"phis", "rad", {}}, {"Ap", unit, {}}, {"phip", "rad", {}}};
    for (const resonance_sample& s : rv.curve) {
        v.t.push_back(float(s.wf));
        v.series[0].values.push_back(float(s.As));
        v.series[1].values.push_back(float(s.phis));
        v.series[2].values.push_back(float(s.Ap));
        v.series[3].values.push_back(float(s.phip));
    }
    const cursor_taps taps = resonance_taps(f, samples);
    v.column = taps.column;
    v.top = taps.top;
    v.bottom = taps.bottom;
    v.covers = {resonance_key};
    return v;
}

}  // namespace zefra
