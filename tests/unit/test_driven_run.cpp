// A driven set through the program: the graphs' samples, F3's frames and the energies
// with the force's work against the closed forms of the driven motion, and every
// undriven set on the model's own path, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphs/graph_frame.h"
#include "graphs/graph_samples.h"
#include "physics/parameter_table.h"
#include "physics/run_state.h"
#include "simulation/animation.h"
#include "support/parameter_sets.h"

using namespace zefra;

namespace {

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

parameter_set driven(parameter_set p, float V0s, float V0p, float F0, float wf) {
    p.V0s = V0s;
    p.V0p = V0p;
    p.F0 = F0;
    p.wf = wf;
    return p;
}

struct named_set {
    const char* name;
    parameter_set p;
};

// Each regime, at and off each resonance, a push alone, a constant force.
std::vector<named_set> driven_sets() {
    using namespace test_support;
    return {
        {"parallel at resonance, undamped", driven(defaults(), 0, 0, 2, 5.477226f)},
        {"series near resonance, underdamped", driven(underdamped(), 0, 0, 1, 2.4f)},
        {"a push alone", driven(underdamped(), 1.5f, -0.5f, 0, 0)},
        {"a constant force", driven(defaults(), 0, 0, 3, 0)},
        {"overdamped, fast drive", driven(overdamped(), 0.2f, 0, 5, 12)},
        {"series critical", driven(series_critical(), -1, 2, 1, 1)},
        {"parallel critical", driven(parallel_critical(), 0, 0, 2, 3)},
        {"growing, within its limit", driven(negative_damping(), 0.5f, 0.5f, 0.5f, 1)},
    };
}

// A random set the graphs take: either undriven (with want_driven false) or driven.
parameter_set random_set(std::mt19937& g, bool want_driven) {
    std::uniform_real_distribution<float> k(0.5f, 200), m(0.05f, 5), x(-3, 3), v(-4, 4),
        F(-10, 10), w(0, 20), share(0, 1);
    parameter_set p;
    p.k1 = k(g);
    p.k2 = k(g);
    p.m = m(g);
    const double ws = std::sqrt(double(p.k1) * p.k2 / (double(p.k1) + p.k2) / p.m);
    // From undamped through overdamped; now and then exactly 0.
    const float s = share(g);
    p.mu = s < 0.15f ? 0 : float(2 * p.m * ws * 3 * share(g));
    p.Dl0s = x(g);
    p.Dl0p = x(g);
    if (want_driven) {
        p.V0s = v(g);
        p.V0p = share(g) < 0.3f ? 0 : v(g);
        p.F0 = share(g) < 0.2f ? 0 : F(g);
        p.wf = share(g) < 0.1f ? 0 : w(g);
        if (!zefra::driven(p)) p.F0 = 1;
    }
    return p;
}

}  // namespace

TEST(DrivenRun, SamplesAndFramesFollowTheDrivenMotion) {
    for (const named_set& c : driven_sets()) {
        SCOPED_TRACE(c.name);
        const run_state R = run_state_of(c.p);
        ASSERT_TRUE(R.driven.has_value());
        const model_class& M = R.model;
        const driven_pair& d = *R.driven;
        graph_frame f = make_graph_frame(c.p);
        for (const traced_sample& s : trace_samples(R, f)) {
            const double ys = d.series.displacement(s.t), yp = d.parallel.displacement(s.t);
            ASSERT_TRUE(same_bits(s.s.Dl1st, float(double(M.As) + ys))) << s.t;
            ASSERT_TRUE(same_bits(s.s.vst, float(d.series.velocity(s.t)))) << s.t;
            ASSERT_TRUE(same_bits(s.s.Dlpt, float(double(M.Ap) + yp))) << s.t;
            ASSERT_TRUE(same_bits(s.s.vpt, float(d.parallel.velocity(s.t)))) << s.t;
        }
        // F3's frames, at its own steps of Tu/50: the series springs split the pair's
        // offset as they split its start, and add up to the pair's elongation.
        const float dt = c.p.Tunit / 50;
        float t = 0;
        for (int i = 0; i < 700; ++i, t = float(double(dt) + t)) {
            const frame_metres e = frame_elongations_metres(M, &d, t);
            const double ys = d.series.displacement(t);
            ASSERT_TRUE(same_bits(e.Dl1st, float(double(M.A1) + double(M.kf2) * ys))) << t;
            ASSERT_TRUE(same_bits(e.Dl2st, float(double(M.A2) + double(M.kf1) * ys))) << t;
            ASSERT_TRUE(same_bits(e.Dlpt, float(double(M.Ap) + d.parallel.displacement(t)))) << t;
            const double pair = double(e.Dl1st) + e.Dl2st, want = double(M.As) + ys;
            ASSERT_NEAR(pair, want, 1e-5 * (std::fabs(want) + 1)) << t;
        }
        // At t = 0 the frame stands where the set starts it.
        const frame_metres start = frame_elongations_metres(M, &d, 0);
        EXPECT_NEAR(double(start.Dl1st) + start.Dl2st, c.p.Dl0s, 1e-5 * (std::fabs(c.p.Dl0s) + M.As));
        EXPECT_NEAR(start.Dlpt, c.p.Dl0p, 1e-5 * (std::fabs(c.p.Dl0p) + M.Ap));
    }
}

// K + U + Q = E0 + W at every sample of the graphs, for the fixed sets and random ones.
// The span F3's scale check and the data windows take is that of the very samples
// the graphs trace, at every unit of time; an undriven set has none.
TEST(DrivenRun, SpanIsTheGraphSamplesExtremes) {
    for (named_set c : driven_sets()) {
        for (float Tu : {1.0f, 0.37f, 3.3f}) {
            SCOPED_TRACE(std::string(c.name) + " Tu " + std::to_string(Tu));
            c.p.Tunit = Tu;
            const run_state R = run_state_of(c.p);
            const std::optional<elongation_span> x = driven_span(R);
            ASSERT_TRUE(x.has_value());
            graph_frame f = make_graph_frame(c.p);
            double lo_s = INFINITY, hi_s = -INFINITY, lo_p = INFINITY, hi_p = -INFINITY;
            for (const traced_sample& s : trace_samples(R, f)) {
                lo_s = std::min(lo_s, double(s.s.Dl1st));
                hi_s = std::max(hi_s, double(s.s.Dl1st));
                lo_p = std::min(lo_p, double(s.s.Dlpt));
                hi_p = std::max(hi_p, double(s.s.Dlpt));
            }
            EXPECT_EQ(x->Xsmin, lo_s);
            EXPECT_EQ(x->Xsmax, hi_s);
            EXPECT_EQ(x->Xpmin, lo_p);
            EXPECT_EQ(x->Xpmax, hi_p);
            const display_quantities q = display_quantities_of(R);
            EXPECT_EQ(q.swing_s, hi_s - lo_s);
            EXPECT_EQ(q.Xpmax, hi_p);
        }
    }
    parameter_set undriven = test_support::underdamped();
    EXPECT_FALSE(driven_span(run_state_of(undriven)).has_value());
    const display_quantities a = display_quantities_of(run_state_of(undriven));
    const display_quantities b = display_quantities_of(run_state_of(undriven).model, undriven);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // No samples (Tu not positive): no span, the release's numbers.
    parameter_set no_time = driven_sets()[1].p;
    no_time.Tunit = 0;
    EXPECT_FALSE(driven_span(run_state_of(no_time)).has_value());
}

TEST(DrivenRun, EnergyBalanceWithTheForcesWork) {
    std::vector<named_set> sets = driven_sets();
    std::mt19937 g(4301);
    for (int n = 0; n < 200; ++n) sets.push_back({"random", random_set(g, true)});
    for (const named_set& c : sets) {
        const run_state R = run_state_of(c.p);
        ASSERT_TRUE(R.driven.has_value()) << c.name;
        const model_class& M = R.model;
        const double ys0 = double(c.p.Dl0s) - M.As, yp0 = double(c.p.Dl0p) - M.Ap;
        EXPECT_DOUBLE_EQ(R.E0.series, c.p.m * double(c.p.V0s) * c.p.V0s / 2 + M.ks * ys0 * ys0 / 2);
        EXPECT_DOUBLE_EQ(R.E0.parallel, c.p.m * double(c.p.V0p) * c.p.V0p / 2 + M.kp * yp0 * yp0 / 2);
        graph_frame f = make_graph_frame(c.p);
        for (const traced_sample& s : trace_samples(R, f)) {
            const energy_pair e = energies_at(R, s.t);
            const struct {
                const energy_parts& part;
                double E0;
                const driven_motion& d;
            } systems[] = {{e.series, R.E0.series, R.driven->series},
                           {e.parallel, R.E0.parallel, R.driven->parallel}};
            for (const auto& sys : systems) {
                ASSERT_EQ(sys.part.W, sys.d.work(s.t));
                const double size = sys.E0 + std::fabs(sys.part.W) + sys.part.K + sys.part.U;
                const double off = sys.part.K + sys.part.U + sys.part.Q - (sys.E0 + sys.part.W);
                ASSERT_LE(std::fabs(off), 1e-7 * size + 1e-12)
                    << c.name << " mu " << c.p.mu << " t " << s.t;
                if (c.p.mu == 0) {
                    ASSERT_EQ(sys.part.Q, 0);
                }
                if (c.p.mu > 0) {
                    ASSERT_GE(sys.part.Q, 0);
                }
            }
        }
    }
}

// With V0 = F0 = wf = 0 nothing of the drive is made, and every sample, frame and
// energy is the model's, bit for bit.
TEST(DrivenRun, UndrivenSetsKeepTheModelsPath) {
    std::mt19937 g(4302);
    for (int n = 0; n < 200; ++n) {
        const parameter_set p = random_set(g, false);
        const run_state R = run_state_of(p);
        ASSERT_FALSE(R.driven.has_value());
        const model_class M = compute_model(p);
        const starting_energy E0 = starting_energy_of(M, p);
        ASSERT_EQ(R.E0.series, E0.series);
        ASSERT_EQ(R.E0.parallel, E0.parallel);
        graph_frame f = make_graph_frame(p);
        for (const traced_sample& s : trace_samples(R, f)) {
            const graph_sample want = graph_sample_at(M, s.t);
            ASSERT_TRUE(same_bits(s.s.Dl1st, want.Dl1st) && same_bits(s.s.vst, want.vst) &&
                        same_bits(s.s.Dlpt, want.Dlpt) && same_bits(s.s.vpt, want.vpt))
                << n << " t " << s.t;
            const energy_pair e = energies_at(R, s.t);
            ASSERT_EQ(e.series.W, 0);
            ASSERT_EQ(e.parallel.W, 0);
        }
        const float dt = p.Tunit / 50;
        float t = 0;
        for (int i = 0; i < 100; ++i, t = float(double(dt) + t)) {
            const frame_pixels a = frame_elongations(M, nullptr, t, p.Xunit);
            const frame_pixels b = frame_elongations(M, t, p.Xunit);
            ASSERT_TRUE(a.Dl1si == b.Dl1si && a.Dl2si == b.Dl2si && a.Dlpi == b.Dlpi) << n << " " << t;
        }
    }
}

// The table gains Ws and Wp after Qp for a driven set only, in every row.
TEST(DrivenRun, TableNamesTheWorkOfADrivenSet) {
    const struct {
        parameter_set p;
        const char* last_columns;
        std::size_t cells;
    } cases[] = {
        {test_support::underdamped(), "Qp [J]\n", 11},
        {driven(test_support::underdamped(), 0, 0, 1, 2.4f), "Qp [J];Ws [J];Wp [J]\n", 13},
    };
    for (const auto& c : cases) {
        const std::string csv = graph_samples_csv(run_state_of(c.p));
        EXPECT_NE(csv.find(std::string("Kp [J];Up [J];") + c.last_columns),
                  std::string::npos);
        std::istringstream lines(csv);
        std::string line;
        int rows = 0;
        for (int i = 0; std::getline(lines, line); ++i) {
            if (i < 4) continue;   // the title, the set's names and values, the columns
            std::size_t cells = 1;
            for (char ch : line) cells += ch == ';';
            ASSERT_EQ(cells, c.cells) << line;
            ++rows;
        }
        EXPECT_EQ(rows, make_graph_frame(c.p).num_iter);
    }
}
