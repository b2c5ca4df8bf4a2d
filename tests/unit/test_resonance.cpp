// Graph 6 (the resonance curves), the F5 card's rows of a driven set and x(t)'s
// equivalent stiffness, against the closed forms of physics/driven_motion.h.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphs/graph_frame.h"
#include "graphs/graph_samples.h"
#include "graphs/measured_period.h"
#include "graphs/resonance_plot.h"
#include "graphs/time_cursor.h"
#include "physics/driven_motion.h"
#include "physics/run_state.h"
#include "platform/screen_text.h"
#include "support/script.h"
#include "support/surface.h"
#include "ui/regime_card.h"

using namespace zefra;

namespace {

parameter_set driven(float mu, float F0, float wf) {
    parameter_set p;
    p.mu = mu;
    p.F0 = F0;
    p.wf = wf;
    return p;
}

// The sets of the cases: undamped, light, at the edge of a peak for the series pair,
// heavy; a negative force; no force (per newton).
const std::vector<parameter_set> sets = {driven(0, 2, 3),  driven(0.5f, 2, 3), driven(3.6f, 1, 2),
                                         driven(8, 1, 1),  driven(0.5f, -2, 3), driven(0.5f, 0, 0)};

TEST(ResonanceCurves, EverySampleIsTheSteadyStateAtItsFrequency) {
    for (const parameter_set& p : sets) {
        const run_state R = run_state_of(p);
        const resonance_view v = resonance_view_of(R);
        ASSERT_EQ(v.curve.size(), std::size_t(resonance_steps + 1));
        EXPECT_EQ(v.per_newton, p.F0 == 0);
        const double F = p.F0 == 0 ? 1.0 : std::fabs(double(p.F0));
        EXPECT_DOUBLE_EQ(v.curve.back().wf, 3 * std::max(double(R.model.ws), double(R.model.wp)));
        for (const resonance_sample& s : v.curve) {
            const steady_state a = steady_state_of(p.m, R.model.ws, R.model.eps, F, s.wf);
            const steady_state b = steady_state_of(p.m, R.model.wp, R.model.eps, F, s.wf);
            ASSERT_EQ(s.As, a.A) << s.wf;
            ASSERT_EQ(s.phis, a.phi) << s.wf;
            ASSERT_EQ(s.Ap, b.A) << s.wf;
            ASSERT_EQ(s.phip, b.phi) << s.wf;
            ASSERT_GE(s.As, 0);
        }
    }
}

// The peak lies within a sample of the curve's sampled maximum, where there is one;
// without a peak the amplitude only falls from wf = 0.
TEST(ResonanceCurves, PeakFrequencyIsTheSampledMaximum) {
    for (const parameter_set& p : sets) {
        const run_state R = run_state_of(p);
        const resonance_view v = resonance_view_of(R);
        const double step = v.top / resonance_steps;
        for (auto [w0, A] : {std::pair{double(R.model.ws), &resonance_sample::As},
                             std::pair{double(R.model.wp), &resonance_sample::Ap}}) {
            std::size_t top = 0;
            for (std::size_t n = 0; n < v.curve.size(); ++n)
                if (v.curve[n].*A > v.curve[top].*A) top = n;
            const double wr = resonance_frequency(w0, R.model.eps);
            if (std::isnan(wr)) EXPECT_EQ(top, 0u) << p.mu;
            else EXPECT_NEAR(v.curve[top].wf, wr, step) << p.mu << " " << w0;
        }
    }
}

TEST(ResonanceCurves, CursorReadsTheFrequencyAndBothSystems) {
    const run_state R = run_state_of(driven(0.5f, 2, 3));
    const cursor_view v = resonance_cursor(R, make_graph_frame(R.set), {});
    ASSERT_EQ(v.t.size(), std::size_t(resonance_steps + 1));
    ASSERT_EQ(v.column.size(), v.t.size());
    EXPECT_EQ(v.column.front(), 40);
    EXPECT_EQ(v.column.back(), 600);
    const std::vector<std::string> lines = readout_lines(v, 100, 1000, 1000);
    ASSERT_EQ(lines.size(), 1u);
    const resonance_sample s = resonance_view_of(R).curve[100];
    char wf[32];
    std::snprintf(wf, sizeof wf, "wf = %.3f rad/s", s.wf);
    EXPECT_EQ(lines[0].rfind(wf, 0), 0u) << lines[0];
    for (const char* item : {"As = ", " m", "phis = ", "Ap = ", "phip = ", " rad"})
        EXPECT_NE(lines[0].find(item), std::string::npos) << item << " in " << lines[0];
    // Without a force, the amplitude per newton.
    const cursor_view free = resonance_cursor(run_state_of(parameter_set{}), make_graph_frame({}), {});
    EXPECT_NE(readout_lines(free, 0, 1000, 1000)[0].find("As = 0.1500 m/N"), std::string::npos);
}

// The table's columns and one row a sample, each cell the float of the sample.
TEST(ResonanceCurves, TableHasTheCurvesColumns) {
    for (bool force : {true, false}) {
        const run_state R = run_state_of(driven(0.5f, force ? 2.0f : 0.0f, 3));
        std::istringstream in(resonance_csv(R));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        ASSERT_EQ(lines.size(), std::size_t(4 + resonance_steps + 1));
        EXPECT_EQ(lines[0].rfind("ZEFRA ", 0), 0u);
        EXPECT_EQ(lines[3], force ? "wf [rad/s];As [m];phis [rad];Ap [m];phip [rad]"
                                  : "wf [rad/s];As [m/N];phis [rad];Ap [m/N];phip [rad]");
        const resonance_sample s = resonance_view_of(R).curve[7];
        std::string want = table_row({float(s.wf), float(s.As), float(s.phis), float(s.Ap), float(s.phip)});
        want.pop_back();
        EXPECT_EQ(lines[4 + 7], want);
    }
    // A refused set: the header alone.
    parameter_set bad = driven(0.5f, 2, 3);
    bad.m = 0;
    const std::string t = resonance_csv(run_state_of(bad));
    EXPECT_EQ(t.substr(t.rfind('\n', t.size() - 2) + 1), "wf [rad/s];As [m];phis [rad];Ap [m];phip [rad]\n");
}

// The rows of the card's text for a set: the lines and the table's cells.
std::vector<std::vector<std::string>> card_table(const parameter_set& p, std::string* lines) {
    test_support::start_surface(test_support::steps({"Space"}), true);
    regime_card(run_state_of(p));
    const plat::screen_text& t = plat::described();
    for (const std::string& l : t.lines) *lines += l + "\n";
    return t.table;
}

const std::vector<std::string>* row_named(const std::vector<std::vector<std::string>>& table,
                                          const std::string& start) {
    for (const std::vector<std::string>& r : table)
        if (!r.empty() && r[0].rfind(start, 0) == 0) return &r;
    return nullptr;
}

TEST(RegimeCard, DrivenSetAddsTheSteadyStateAndTheResonance) {
    std::string undriven_lines;
    const auto undriven = card_table(driven(0.5f, 0, 3), &undriven_lines);
    EXPECT_EQ(row_named(undriven, "A(wf)"), nullptr);
    EXPECT_EQ(undriven_lines.find("F0 ="), std::string::npos);

    std::string lines;
    const parameter_set p = driven(0.5f, 2, 3);
    const auto t = card_table(p, &lines);
    EXPECT_EQ(t.size(), undriven.size() + 5);
    EXPECT_NE(lines.find("F0 = 2 [N] wf = 3 [rad/s]"), std::string::npos) << lines;
    const run_state R = run_state_of(p);
    const steady_state a = steady_state_of(1, R.model.ws, R.model.eps, 2, 3);
    char want[32];
    std::snprintf(want, sizeof want, "%.7g", a.A);
    ASSERT_NE(row_named(t, "A(wf)"), nullptr);
    EXPECT_EQ((*row_named(t, "A(wf)"))[1], want);
    std::snprintf(want, sizeof want, "%.7g", R.model.wp / (2 * R.model.eps));
    ASSERT_NE(row_named(t, "Q = "), nullptr);
    EXPECT_EQ((*row_named(t, "Q = "))[2], want);

    // Heavy damping: the series pair has no peak (eps >= ws / sqrt 2), the parallel one
    // has; undamped, the quality has no number.
    std::string more;
    const auto heavy = card_table(driven(4, 1, 1), &more);
    EXPECT_EQ((*row_named(heavy, "wr"))[1], "nessun picco");
    EXPECT_NE((*row_named(heavy, "wr"))[2], "nessun picco");
    EXPECT_EQ((*row_named(heavy, "A(wr)"))[1], "---");
    const auto undamped = card_table(driven(0, 1, 1), &more);
    EXPECT_EQ((*row_named(undamped, "Q = "))[1], "---");
    EXPECT_EQ((*row_named(undamped, "A(wr)"))[1], "---");
}

// The card's E0 is the run state's, the one graph 5 and the table start from: with a
// push it holds m v0^2 / 2 beside the springs' energy.
TEST(RegimeCard, StartingEnergyOfAPushedSetIsTheRunStates) {
    struct push { float V0s, V0p, F0, wf; };
    for (const push& c : {push{1, 0, 0, 0}, push{-2, 0.5f, 1, 2.5f}, push{0, 3, 0, 1}}) {
        parameter_set p = driven(0.5f, c.F0, c.wf);
        p.V0s = c.V0s;
        p.V0p = c.V0p;
        const run_state R = run_state_of(p);
        std::string lines;
        const auto t = card_table(p, &lines);
        const std::vector<std::string>* row = row_named(t, "E0");
        ASSERT_NE(row, nullptr);
        char want[32];
        std::snprintf(want, sizeof want, "%.7g", R.E0.series);
        EXPECT_EQ((*row)[1], want) << c.V0s;
        std::snprintf(want, sizeof want, "%.7g", R.E0.parallel);
        EXPECT_EQ((*row)[2], want) << c.V0p;
        const double ys = double(p.Dl0s) - R.model.As;
        EXPECT_NEAR(R.E0.series, p.m * double(c.V0s) * c.V0s / 2 + R.model.ks * ys * ys / 2, 1e-9);
    }
}

// The steady amplitude read off x(t)'s samples once the transient has decayed, against
// A(wf) of the closed form, for damped sets below, at and above each resonance; then
// what it does not measure.
TEST(SteadyAmplitude, MeasuredOnTheSamplesIsTheSteadyState) {
    struct drive_case {
        float mu, F0, wf, Tu;
        // Whose transient outlasts the plot, series and parallel: nothing to read.
        bool settling_s, settling_p;
    };
    const drive_case cases[] = {{2, 2, 1.5f, 1, false, false},
                                {1, 1, 2.5819888f, 2, false, false},
                                {3, 4, 8, 1, false, false},
                                {0.3f, 1, 5.477226f, 1, true, true},
                                {1.5f, -3, 4, 0.5f, true, true}};
    for (const drive_case& c : cases) {
        SCOPED_TRACE(c.wf);
        parameter_set p = driven(c.mu, c.F0, c.wf);
        p.Tunit = c.Tu;
        p.V0s = 0.5f;
        const run_state R = run_state_of(p);
        for (const bool parallel : {false, true}) {
            const double w0 = parallel ? R.model.wp : R.model.ws, eps = R.model.eps;
            const steady_state a = steady_state_of(p.m, w0, eps, std::fabs(double(p.F0)), p.wf);
            // The transient's size at 0: the free swing from the start less the steady one.
            const double y0 = parallel ? double(p.Dl0p) - R.model.Ap : double(p.Dl0s) - R.model.As;
            const double v0 = parallel ? p.V0p : p.V0s;
            const double alfa = std::sqrt(w0 * w0 - eps * eps);
            const double C = y0 - std::copysign(a.A, p.F0) * std::cos(a.phi);
            const double D = (v0 - std::copysign(a.A, p.F0) * p.wf * std::sin(a.phi) + eps * C) / alfa;
            graph_frame f = make_graph_frame(p);
            std::vector<float> t, x;
            for (const traced_sample& s : trace_samples(R, f)) {
                t.push_back(s.t);
                x.push_back(parallel ? s.s.Dlpt : s.s.Dl1st);
            }
            const measured_steady m =
                measure_steady_amplitude(t, x, p.mu, p.F0, p.wf, eps, std::hypot(C, D), a.A);
            if (parallel ? c.settling_p : c.settling_s) {
                // A swing still settling is the transient's as much as the steady state's.
                EXPECT_FALSE(m.measurable);
                EXPECT_GT(std::exp(-eps * (t.back() - 2 * M_PI / p.wf)) * std::hypot(C, D), a.A / 100);
                continue;
            }
            ASSERT_TRUE(m.measurable) << parallel;
            // What is left of the transient where the reading starts, and the peaks
            // within half a sample of their top.
            const double left = std::exp(-eps * m.from) * std::hypot(C, D);
            EXPECT_NEAR(m.amplitude, a.A, left + a.A * (1 - std::cos(p.wf * f.dt / 2)) + 1e-6) << parallel;
            EXPECT_LE(left, a.A / 100 * (1 + 1e-9)) << parallel;
        }
    }
    const std::vector<float> t = {0, 0.01f, 0.02f}, x = {1, 2, 1};
    struct refused { double mu, F0, wf; };
    for (const refused r : {refused{0, 1, 3}, refused{-0.5, 1, 3}, refused{1, 0, 3},
                            refused{1, 1, 0}, refused{1, 1, 200}}) {
        SCOPED_TRACE(r.wf);
        EXPECT_FALSE(measure_steady_amplitude(t, x, r.mu, r.F0, r.wf, r.mu / 2, 0.1, 1).measurable);
    }
}

}  // namespace
