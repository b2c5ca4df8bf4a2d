// F4's measuring cursor, in process on the headless backend: the cursor keys and the
// keys that still close a graph, the readout against the traced samples, the cursor
// taken away without a trace, and x(t)'s period and decrement measured on the samples
// against the model's Td and eps*Td.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "graphs/graph_frame.h"
#include "graphs/graph_measures.h"
#include "graphs/graph_menu.h"
#include "graphs/graph_samples.h"
#include "graphs/measured_period.h"
#include "graphs/time_cursor.h"
#include "physics/driven_motion.h"
#include "physics/model_class.h"
#include "physics/run_state.h"
#include "physics/parameter_set.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "support/script.h"
#include "support/surface.h"
#include "ui/main_windows.h"

using namespace zefra;

namespace {

constexpr int LIGHTCYAN = 11, WHITE = 15;

// The sets of the lesson: damped a little, more, and with other springs and mass.
parameter_set damped(float mu, float k1 = 10, float k2 = 20, float m = 1, float Tunit = 1) {
    parameter_set p;
    p.mu = mu;
    p.k1 = k1;
    p.k2 = k2;
    p.m = m;
    p.Tunit = Tunit;
    return p;
}

std::vector<traced_sample> samples_of(const parameter_set& p) {
    graph_frame f = make_graph_frame(p);
    return trace_samples(run_state_of(p), f);
}

// printf's text, but a zero without its minus, as every readout writes it.
std::string printed(const char* format, double v) {
    char out[64];
    std::snprintf(out, sizeof out, format, v);
    std::string text = out;
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    return text;
}

// True when `text` in colour c stands at (x, y): drawing it again changes nothing,
// and it has pixels of its own there.
::testing::AssertionResult text_at(int x, int y, const std::string& text, int c) {
    const test_support::screen_t before = test_support::screen();
    int own = 0;
    for (int yy = y; yy < y + 8; ++yy)
        for (int xx = x; xx < x + 8 * static_cast<int>(text.size()); ++xx)
            if (plat::getpixel(xx, yy) == c) ++own;
    plat::setcolor(c);
    plat::outtextxy(x, y, text.c_str());
    if (test_support::screen() != before)
        return ::testing::AssertionFailure() << "\"" << text << "\" not at (" << x << ", " << y << ")";
    if (own == 0) return ::testing::AssertionFailure() << "nothing at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

class MeasuringTest : public ::testing::Test {
protected:
    main_windows w;

    // F4 on a fresh screen with these keys; the graph stays on the screen after it.
    bool run(const parameter_set& p, const std::vector<std::string>& keys) {
        test_support::start_surface(test_support::steps(keys), true);
        plat::clearviewport();
        w.close();
        w = open_main_windows();
        parameter_set q = p;
        return graphs(run_state_of(q), w);
    }

    void TearDown() override { w.close(); }
};

// ---- the cursor's keys ----------------------------------------------------------

TEST(CursorStep, EachKeyFromAPlaceWithinTheSamples) {
    using namespace plat::ext;
    const struct {
        int code, from, count, to;
    } cases[] = {
        {right, 0, 1400, 1},     {left, 5, 1400, 4},     {pgdn, 5, 1400, 15},
        {pgup, 15, 1400, 5},     {home, 700, 1400, 0},   {end, 0, 1400, 1399},
        {left, 0, 1400, 0},      {pgup, 3, 1400, 0},     {right, 1399, 1400, 1399},
        {pgdn, 1395, 1400, 1399}, {end, 0, 1399, 1398},  {right, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const std::optional<int> to = cursor_step(c.code, c.from, c.count);
        ASSERT_TRUE(to.has_value()) << c.code;
        EXPECT_EQ(*to, c.to) << "code " << c.code << " from " << c.from << " of " << c.count;
    }
    for (int code : {up, down, ins, del, f1, f12})
        EXPECT_FALSE(cursor_step(code, 3, 1400).has_value()) << code;
}

TEST_F(MeasuringTest, CursorKeysKeepTheGraphEveryOtherKeyClosesIt) {
    // An extended key is read whole: its second code never reaches the main menu.
    for (const char* closing : {"Down", "Up", "F1", "Ins", "Esc", "Space", "1"}) {
        EXPECT_TRUE(run(parameter_set{}, {"1", "Right", "PgDn", "Home", "End", "Left", "PgUp",
                                          closing, "Enter"}))
            << closing;
        EXPECT_EQ(plat::getch(), plat::key::enter) << closing << ": the key after it waits";
    }
    // Without a cursor key first the same.
    EXPECT_TRUE(run(parameter_set{}, {"2", "Down", "Enter"}));
    EXPECT_EQ(plat::getch(), plat::key::enter);
}

// ---- the readout against the samples ---------------------------------------------

// The readout a graph shows with the cursor at sample i, built here from the samples.
std::string expected_readout(char graph, const traced_sample& s) {
    const std::string t = "t = " + printed("%.3f", s.t) + " s";
    const std::string xs = "xs = " + printed("%.4f", s.s.Dl1st) + " m";
    const std::string xp = "xp = " + printed("%.4f", s.s.Dlpt) + " m";
    const std::string vs = "vs = " + printed("%.4f", s.s.vst) + " m/s";
    const std::string vp = "vp = " + printed("%.4f", s.s.vpt) + " m/s";
    switch (graph) {
    case '1': return t + "   " + xs + "   " + xp;
    case '2': return t + "   " + vs + "   " + vp;
    default: break;
    }
    const std::string wide = t + "   " + xs + "   " + vs + "   " + xp + "   " + vp;
    return wide.size() <= 78 ? wide : t + "  " + xs + "  " + vs + "  " + xp + "  " + vp;
}

TEST_F(MeasuringTest, ReadoutOfEachCursorPositionIsItsSample) {
    const parameter_set p = damped(0.5f);
    const std::vector<traced_sample> samples = samples_of(p);
    const int last = static_cast<int>(samples.size()) - 1;
    const struct {
        char graph;
        std::vector<std::string> keys;
        int index;
    } cases[] = {
        {'1', {"Right"}, 1},
        {'1', {"Left"}, 0},
        {'1', {"PgDn", "PgDn", "Right", "Left", "Left"}, 19},
        {'1', {"End"}, last},
        {'1', {"End", "Right", "PgDn"}, last},
        {'1', {"End", "PgUp", "Home", "PgUp"}, 0},
        {'2', {"PgDn", "PgDn", "PgDn"}, 30},
        {'3', {"End", "Left"}, last - 1},
        {'4', {"PgDn", "Right"}, 11},
    };
    for (const auto& c : cases) {
        std::vector<std::string> keys = {std::string(1, c.graph)};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.push_back("Space");
        ASSERT_TRUE(run(p, keys));
        const traced_sample& s = samples[static_cast<std::size_t>(c.index)];
        EXPECT_TRUE(text_at(8, 37, expected_readout(c.graph, s), LIGHTCYAN))
            << "graph " << c.graph << ", sample " << c.index;
        if (c.graph == '1' || c.graph == '2') {
            // The dotted line at the sample's column, in the grid below the key's box.
            const int x = 40 + s.ti;
            int dots = 0;
            for (int y = 150; y <= 470; ++y) dots += plat::getpixel(x, y) == LIGHTCYAN;
            EXPECT_GT(dots, 100) << "graph " << c.graph << ", column " << x;
            EXPECT_LT(dots, 321) << "a dotted line, not a solid one";
        }
    }
}

TEST(Readout, ItemsTooManyForOneLineGoOnTwo) {
    cursor_view v;
    v.t = {0.0f, 13.99f};
    for (const char* label : {"Ks", "Us", "Qs", "Kp", "Up", "Qp"})
        v.series.push_back({label, "J", {-12345.678f, 12.25f}});
    const std::vector<std::string> lines = readout_lines(v, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "t = 13.990 s  Ks = 12.2500 J  Us = 12.2500 J  Qs = 12.2500 J  Kp = 12.2500 J");
    EXPECT_EQ(lines[1], "Up = 12.2500 J  Qp = 12.2500 J");
    // Values too wide for their ten characters take the exponent form; the three
    // items left for the second line all go on it.
    const std::vector<std::string> wide = readout_lines(v, 0);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], "t = 0.000 s  Ks = -1.235e+04 J  Us = -1.235e+04 J  Qs = -1.235e+04 J");
    EXPECT_EQ(wide[1], "Kp = -1.235e+04 J  Up = -1.235e+04 J  Qp = -1.235e+04 J");
    // A value that is no number, and one series short of samples, show dashes.
    v.series = {{"xs", "m", {NAN, 1}}, {"xp", "m", {}}};
    EXPECT_EQ(readout_lines(v, 0), std::vector<std::string>{"t = 0.000 s   xs = --- m   xp = --- m"});
    EXPECT_TRUE(readout_lines(v, 2).empty());
}

// Graph 5's seven items at every size, from ten thousandths to 16-bit saturation,
// negative, no number: two lines of the whole width at most, every item whole.
TEST(Readout, SevenItemsOfAnySizeFitTwoWholeLines) {
    std::mt19937 rng(40);
    const char* const labels[] = {"Ks", "Us", "Qs", "Kp", "Up", "Qp"};
    for (int round = 0; round < 500; ++round) {
        const auto any = [&rng] {
            if (rng() % 10 == 0) return NAN;
            const float v = std::ldexp(static_cast<float>(rng() % 10000) / 1000, static_cast<int>(rng() % 80) - 40);
            return rng() % 2 ? -v : v;
        };
        cursor_view v;
        v.t = {std::fabs(any())};
        for (const char* label : labels) v.series.push_back({label, "J", {any()}});
        const std::vector<std::string> lines = readout_lines(v, 0);
        ASSERT_GE(lines.size(), 1u);
        ASSERT_LE(lines.size(), 2u);
        std::string all;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 78u) << line;
            all += line + "  ";
        }
        for (const char* label : labels) {
            const std::size_t at = all.find(std::string(label) + " = ");
            ASSERT_NE(at, std::string::npos) << all;
            EXPECT_NE(all.find(" J", at), std::string::npos) << all;
        }
    }
}

// On the screen both lines stand above the graph's title, clear of the plot and of the
// key's box: for a stiff light mass whose energy grows, at the last sample of 14 000 s.
TEST_F(MeasuringTest, EnergyReadoutAboveTheTitle) {
    parameter_set p = damped(-0.1f, 1000000, 20, 0.001f, 1000);
    ASSERT_TRUE(run(p, {"5", "End", "Space"}));
    int upper = 0, lower = 0, below = 0;
    for (int y = 34; y <= 69; ++y)
        for (int x = 4; x <= 635; ++x) {
            if (plat::getpixel(x, y) != LIGHTCYAN) continue;
            if (y <= 41) ++upper;
            else if (y <= 49) ++lower;
            else ++below;
        }
    EXPECT_GT(upper, 0);
    EXPECT_GT(lower, 0);
    EXPECT_EQ(below, 0) << "the readout reaches the title's rows or the plot's";
}

// The cursor put back leaves the graph as it was: the screen with the cursor come to
// sample 0 by way of the end is the screen of a cursor sent there at once.
TEST_F(MeasuringTest, MovingTheCursorLeavesNoTrace) {
    const parameter_set p = damped(0.5f);
    for (const char* graph : {"1", "2", "3", "4"}) {
        ASSERT_TRUE(run(p, {graph, "Home", "Space"}));
        const test_support::screen_t direct = test_support::screen();
        ASSERT_TRUE(run(p, {graph, "End", "PgUp", "Right", "Home", "Space"}));
        EXPECT_EQ(test_support::difference(test_support::screen(), direct), "") << "graph " << graph;
    }
}

// ---- x(t): the period and the decrement measured -----------------------------------

struct system_samples {
    std::vector<float> t, x;
};

system_samples series_of(const std::vector<traced_sample>& samples, bool parallel) {
    system_samples s;
    for (const traced_sample& d : samples) {
        s.t.push_back(d.t);
        s.x.push_back(parallel ? d.s.Dlpt : d.s.Dl1st);
    }
    return s;
}

TEST(MeasuredPeriod, WithinOneSampleOfTdAndTwoPercentOfEpsTd) {
    const parameter_set sets[] = {
        damped(0.5f),                   // the default springs, a little damping
        damped(2, 5, 15, 2),            // softer springs, a heavier mass
        damped(0.2f, 10, 20, 1, 2),     // light damping over 28 s
        damped(4, 40, 60, 1, 0.5f),     // stiff and strongly damped, half-second units
    };
    for (const parameter_set& p : sets) {
        const model_class M = compute_model(p);
        const regime_quantities q = regime_quantities_of(M, p);
        const std::vector<traced_sample> samples = samples_of(p);
        for (bool parallel : {false, true}) {
            const regime_numbers& n = parallel ? q.parallel : q.series;
            ASSERT_EQ(n.regime, damping_regime::under);
            const system_samples s = series_of(samples, parallel);
            const measured_oscillation m = measure_oscillation(s.t, s.x, parallel ? M.Ap : M.As);
            const std::string what = std::string(parallel ? "parallel" : "series") + ", mu " +
                                     std::to_string(p.mu) + ", k1 " + std::to_string(p.k1);
            ASSERT_TRUE(m.measurable) << what;
            EXPECT_GE(m.maxima.size(), 2u) << what;
            EXPECT_NEAR(m.period, n.Td, p.Tunit / 100) << what;
            const double epsTd = M.eps * n.Td;
            EXPECT_NEAR(m.decrement, epsTd, 0.02 * epsTd) << what;
        }
    }
}

TEST(MeasuredPeriod, MaximaAreInsideTheSamplesAndAboveTheRounding) {
    // A cosine about 1 from its maximum at t = 0: the first sample cannot be told
    // from a slope and is left out; the maxima after it at each period (1 s).
    system_samples s;
    for (int i = 0; i < 300; ++i) {
        s.t.push_back(i * 0.01f);
        s.x.push_back(static_cast<float>(1 + 0.5 * std::exp(-0.1 * i * 0.01) *
                                                 std::cos(2 * M_PI * i * 0.01)));
    }
    const measured_oscillation m = measure_oscillation(s.t, s.x, 1);
    EXPECT_EQ(m.maxima, (std::vector<int>{100, 200}));
    EXPECT_NEAR(m.period, 1, 1e-6);
    EXPECT_NEAR(m.decrement, 0.1, 1e-3);
    // A curve come to rest: its last bits flicker about the rest position, no maximum.
    system_samples rest;
    for (int i = 0; i < 300; ++i) {
        rest.t.push_back(i * 0.01f);
        rest.x.push_back(i % 2 ? 1.47f : std::nextafter(1.47f, 2.0f));
    }
    EXPECT_FALSE(measure_oscillation(rest.t, rest.x, 1.47f).measurable);
    EXPECT_TRUE(measure_oscillation(rest.t, rest.x, 1.47f).maxima.empty());
}

// The box of x(t), as the first cursor key shows it: rows of the series at y 124 and
// of the parallel system at y 135; the measured columns from x 140 and 204, the
// model's from x 268 and 332.
TEST_F(MeasuringTest, MeasuredBoxBesideTheModel) {
    const parameter_set p = damped(0.5f);
    ASSERT_TRUE(run(p, {"1", "Right", "Space"}));
    const model_class M = compute_model(p);
    const regime_quantities q = regime_quantities_of(M, p);
    const std::vector<traced_sample> samples = samples_of(p);
    for (bool parallel : {false, true}) {
        const system_samples s = series_of(samples, parallel);
        const measured_oscillation m = measure_oscillation(s.t, s.x, parallel ? M.Ap : M.As);
        const double Td = parallel ? q.parallel.Td : q.series.Td;
        const int y = parallel ? 135 : 124;
        EXPECT_TRUE(text_at(140, y, printed("%.3f", m.period), WHITE));
        EXPECT_TRUE(text_at(204, y, printed("%.4f", m.decrement), WHITE));
        EXPECT_TRUE(text_at(268, y, printed("%.3f", Td), WHITE));
        EXPECT_TRUE(text_at(332, y, printed("%.4f", M.eps * Td), WHITE));
    }
}

TEST_F(MeasuringTest, FewerThanTwoMaximaOrNoneSayNotMeasurable) {
    const struct {
        const char* what;
        parameter_set p;
        const char* Td_series;   // the model's period still shown where there is one
        const char* Td_parallel;
    } cases[] = {
        // 1.4 s of plot: one maximum of each system (at Ts / 2 = 1.22 s, Tp / 2 = 0.57 s).
        {"Tu 0.1", damped(0, 10, 20, 1, 0.1f), "2.433", "1.147"},
        {"overdamped", damped(20), "---", "---"},
        // A sample a second: 2.5 and 1.2 samples a period, whose maxima alias periods
        // of several seconds.
        {"Tu 100", damped(1, 10, 20, 1, 100), "2.480", "1.152"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(run(c.p, {"1", "Right", "Space"}));
        EXPECT_TRUE(text_at(140, 124, "non misurabile", WHITE)) << c.what;
        EXPECT_TRUE(text_at(268, 124, c.Td_series, WHITE)) << c.what;
        EXPECT_TRUE(text_at(140, 135, "non misurabile", WHITE)) << c.what;
        EXPECT_TRUE(text_at(268, 135, c.Td_parallel, WHITE)) << c.what;
    }
}

// Six samples a period at least, each system on its own: at 0.3 s a sample the
// series period of 2.48 s spans 8, measured within a sample; the parallel 1.152 s
// spans 3.8, and nothing of it is measured or ringed.
TEST_F(MeasuringTest, APeriodOfTooFewSamplesIsNotMeasured) {
    const parameter_set p = damped(1, 10, 20, 1, 30);
    ASSERT_TRUE(run(p, {"1", "Right", "Space"}));
    EXPECT_TRUE(text_at(268, 124, "2.480", WHITE));
    EXPECT_FALSE(text_at(140, 124, "non misurabile", WHITE));
    EXPECT_TRUE(text_at(140, 135, "non misurabile", WHITE));
    EXPECT_TRUE(text_at(268, 135, "1.152", WHITE));
    int light_green = 0;   // the parallel maxima's rings
    for (int y = 34; y <= 477; ++y)
        for (int x = 4; x <= 635; ++x) light_green += plat::getpixel(x, y) == 10;
    EXPECT_EQ(light_green, 0);
    const system_samples s = series_of(samples_of(p), false);
    const measured_oscillation m = measure_oscillation(s.t, s.x, compute_model(p).As);
    ASSERT_TRUE(m.measurable);
    EXPECT_NEAR(m.period, 2.480, 0.3);
    EXPECT_TRUE(text_at(140, 124, printed("%.3f", m.period), WHITE));
}

bool same_box(const screen_box& a, const screen_box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A driven set's box goes on with the steady amplitude: measured at y 190 (series)
// and 201 (parallel) from x 140, the model's A(wf) from x 268. Damped at each
// resonance, the transient gone well within the 14 s of plot, the measure is A(wf)
// within what the reading allows; undamped, the transient never dies and nothing is
// measured.
TEST_F(MeasuringTest, DrivenBoxSetsTheSteadyAmplitudeBesideTheModels) {
    const struct {
        float mu, F0, wf;
        bool measurable;
    } cases[] = {{2, 2, 2.5819888f, true}, {2, -1, 5.477226f, true}, {1, 3, 4, true},
                 {0, 1, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wf);
        parameter_set p = damped(c.mu);
        p.F0 = c.F0;
        p.wf = c.wf;
        ASSERT_TRUE(run(p, {"1", "Right", "Space"}));
        const run_state R = run_state_of(p);
        graph_frame f = make_graph_frame(p);
        const std::vector<traced_sample> samples = trace_samples(R, f);
        const cursor_view v = graph_cursor(graph_kind::positions, R, f, samples);
        ASSERT_TRUE(same_box(v.covers.back(), driven_measured_box));
        ASSERT_EQ(v.measured.size(), 2u);
        for (bool parallel : {false, true}) {
            const double w0 = parallel ? R.model.wp : R.model.ws;
            const double A = std::fabs(steady_state_of(p.m, w0, R.model.eps, p.F0, p.wf).A);
            const int y = parallel ? 201 : 190;
            EXPECT_TRUE(text_at(268, y, printed("%.4f", A), WHITE)) << parallel;
            // The measured cell as the screen's text says it.
            const std::string& line = v.measured[parallel ? 1 : 0];
            const std::string head = "A misurata [m] ";
            const std::size_t at = line.find(head);
            ASSERT_NE(at, std::string::npos) << line;
            EXPECT_NE(line.find(", A(wf) [m] " + printed("%.4f", A)), std::string::npos) << line;
            if (!c.measurable) {
                EXPECT_TRUE(text_at(140, y, "non misurabile", WHITE)) << parallel;
                continue;
            }
            const std::string measured = line.substr(at + head.size(), line.find(',', at) - at - head.size());
            EXPECT_TRUE(text_at(140, y, measured, WHITE)) << parallel;
            // Within what is left of the transient where the reading starts (1 % of A at
            // most), the peaks' half a sample and the cell's last digit.
            EXPECT_NEAR(std::stod(measured), A, A / 100 + A * (1 - std::cos(p.wf * f.dt / 2)) + 5e-5)
                << parallel;
        }
    }
}

// Without the drive the box keeps its seven rows and its text its cells.
TEST(MeasuredBox, UndrivenKeepsItsRows) {
    const parameter_set p = damped(0.5f);
    const run_state R = run_state_of(p);
    graph_frame f = make_graph_frame(p);
    const cursor_view v = graph_cursor(graph_kind::positions, R, f, trace_samples(R, f));
    EXPECT_TRUE(same_box(v.covers.back(), measured_box));
    for (const std::string& line : v.measured) EXPECT_EQ(line.find("A("), std::string::npos) << line;
}

TEST(MeasuredPeriod, SixSamplesAPeriodAtLeast) {
    const struct {
        double period, dt;
        bool resolved;
    } cases[] = {
        {1.152, 1, false},  {6, 1, true},       {5.999, 1, false}, {1.25, 0.2, true},
        {1.15, 0.2, false}, {2.4, 0.01, true},  {1, 0, false},     {1, -0.1, false},
        {NAN, 0.01, false}, {INFINITY, 0.01, false}, {1, NAN, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(period_resolved(c.period, c.dt), c.resolved) << c.period << " s at " << c.dt << " s";
}

}  // namespace
