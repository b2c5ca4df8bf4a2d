// F3 in-process on the headless surface: data window, scale check, scene, frame loop,
// the two clocks and the adaptation of the time unit.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "drawings/force_arrow.h"
#include "drawings/k_class_name.h"
#include "drawings/m_class_name.h"
#include "physics/energy.h"
#include "physics/model_class.h"
#include "physics/parameter_set.h"
#include "physics/refused_parameters.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/picture_notes.h"
#include "simulation/animation.h"
#include "simulation/energy_bars.h"
#include "simulation/simulation.h"
#include "support/headless_run.h"
#include "support/log.h"
#include "support/main_screen.h"
#include "support/parameter_sets.h"
#include "support/pixels.h"
#include "support/surface.h"
#include "ui/open_win.h"
#include "ui/data_rows.h"
#include "ui/refusal.h"

using namespace zefra;

namespace {

using test_support::bounds_of;
using test_support::box;
using test_support::data_rows;
using test_support::screen;
using test_support::screen_t;


// The pixels of the 8x8 font for text at (x, y). The screen is put back afterwards.
std::vector<std::pair<int, int>> glyph_pixels(int x, int y, const char* text) {
    const screen_t saved = screen();
    plat::clearviewport();
    plat::setcolor(plat::WHITE);
    plat::outtextxy(x, y, text);
    std::vector<std::pair<int, int>> set;
    for (int j = 0; j < plat::screen_height; ++j)
        for (int i = 0; i < plat::screen_width; ++i)
            if (plat::getpixel(i, j) != 0) set.emplace_back(i, j);
    for (int j = 0; j < plat::screen_height; ++j)
        for (int i = 0; i < plat::screen_width; ++i)
            plat::putpixel(i, j, saved[static_cast<std::size_t>(j) * plat::screen_width + i]);
    return set;
}

// True when every glyph pixel of text at (x, y) shows colour c on `s`.
bool shows_text(const screen_t& s, int x, int y, const char* text, int c) {
    const auto set = glyph_pixels(x, y, text);
    if (set.empty()) return false;
    for (auto [i, j] : set)
        if (s[static_cast<std::size_t>(j) * plat::screen_width + i] != c) return false;
    return true;
}
bool shows_text(int x, int y, const char* text, int c) { return shows_text(screen(), x, y, text, c); }

// The grey hatch of each mass, found in the half of the scene it swings in.
// (Below the supports, above the unit bar and the time panel.)
box series_mass() { return bounds_of(plat::LIGHTGRAY, 3, 62, 130, 434); }
box parallel_mass() { return bounds_of(plat::LIGHTGRAY, 260, 62, 400, 434); }

// Rows of column x (between top and bottom) that show colour c.
std::vector<int> rows_of(int c, int x, int top, int bottom) {
    std::vector<int> r;
    for (int y = top; y <= bottom; ++y)
        if (plat::getpixel(x, y) == c) r.push_back(y);
    return r;
}

// A folder for snapshots, removed with its pictures at the end of the test.
struct scratch_folder {
    std::string dir;
    explicit scratch_folder(const std::string& name) : dir(test_support::temp_folder(name)) {}
    ~scratch_folder() { std::system(("rm -rf " + test_support::quote(dir)).c_str()); }
};

class Simulation : public ::testing::Test {
protected:
    parameter_set p;
    scene_layout L;   // the fixed scene of main
    main_windows w;
    int end_status = -1;   // the status when the script ran out inside the command

    // The main screen as F3 finds it, and the keys (runner tokens) to come.
    void start(const std::vector<std::string>& tokens, unsigned frame_ms = 20) {
        // The windows of an earlier run go first: each erases its area when deleted.
        w.close();
        w = test_support::start_main_screen(test_support::steps(tokens), true, frame_ms);
        ASSERT_EQ(plat::graphresult(), 0);
    }

    // F3; false when the script ran out inside it (the screen then shows the moment
    // of that key read).
    bool run() {
        try {
            if (const std::optional<float> Tu = simulation(run_state_of(p), L, w.simul.get(), w.data.get()).Tunit)
                p.Tunit = *Tu;
            return true;
        } catch (const plat::headless::run_ended& e) {
            end_status = e.status;
            return false;
        }
    }
};

// ---- data window and scene ------------------------------------------------------------

// The data window of F3 for the default set.
const std::map<int, std::string> default_rows = {
    {4, "k1 = 10.000 [N/m]"},   {5, "k2 = 20.000 [N/m]"},  {6, "m  =  1.000 [kg]"},
    {7, "\u00b5  =  0.000 [N*s/m]"}, {9, "Ts =  2.433 [s]"}, {10, "Tp =  1.147 [s]"},
    {11, "As =  2.940 [m]"},    {12, "Ap =  0.653 [m]"},   {13, "X0s=  0.000 [m]"},
    {14, "X0p=  0.000 [m]"},    {15, "Xsmin= 0.000 [m]"},  {16, "Xsmax= 2.940 [m]"},
    {17, "Xpmin= 0.000 [m]"},   {18, "Xpmax= 0.653 [m]"},  {20, "Xsreg= 1.470 [m]"},
    {21, "Xpreg= 0.327 [m]"},   {23, "Tu= 1.000 [s]"},
};

// The same rows with some of them changed.
std::map<int, std::string> rows_but(std::map<int, std::string> changed) {
    std::map<int, std::string> rows = default_rows;
    for (auto& [row, text] : changed) rows[row] = text;
    return rows;
}

// The time panel's own "%6.2f" against the C library's: every tie of hundredths
// (k/8 halves to even), the edges of its integer range, the signs of zero, the
// values beyond that range and random times of every size, bit patterns included.
TEST(TimePanel, TwoDecimalsAreThoseOfPrintf) {
    std::vector<double> values = {0.0,      -0.0,     0.005,   0.015,  0.125,  0.375,
                                  -0.125,   2.675,    1.005,   99.995, 999.995, 1e-300,
                                  -1e-300,  19999999.995, 2e7, -2e7,  1e300,  -1e300,
                                  INFINITY, -INFINITY, NAN,    -NAN,   DBL_MAX, 123456.785};
    for (int k = -4000; k <= 4000; ++k) values.push_back(k / 8.0);
    std::mt19937_64 rng(29);
    for (int i = 0; i < 200000; ++i) {
        std::uniform_real_distribution<double> digits(0, 7.5);
        values.push_back((i & 1 ? -1 : 1) * std::pow(10.0, digits(rng)) * 1e-2);
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        values.push_back(d);
        values.push_back(static_cast<float>(i) * 0.02f);   // the model times of a run
    }
    for (double v : values) {
        char expected[320], got[320];
        std::snprintf(expected, sizeof expected, "%6.2f", v);
        format_two_decimals(got, sizeof got, v);
        ASSERT_STREQ(got, expected) << std::hexfloat << v;
    }
}

TEST_F(Simulation, DefaultsListTheRowsAndDrawTheScene) {
    start({});   // the run ends at the start key: the scene of 5.1 stands
    EXPECT_FALSE(run());
    EXPECT_EQ(data_rows(), default_rows);

    // Masses with their top edge on the zero line.
    EXPECT_EQ(series_mass(), (box{44, 260, 96, 286}));
    EXPECT_EQ(parallel_mass(), (box{294, 260, 346, 286}));
    // Swing markers: ysmin 260, ysmax 357, ypmin 260, ypmax 281.
    EXPECT_EQ(rows_of(plat::RED, 140, 230, 380), (std::vector<int>{260, 357}));
    EXPECT_EQ(rows_of(plat::RED, 250, 250, 290), (std::vector<int>{260, 281}));
    // Springs of 100 pixels: the series mass hangs from a lead ending at y 260, the
    // lower series spring starts where the upper one ends.
    EXPECT_EQ(plat::getpixel(70, 259), plat::WHITE);
    EXPECT_EQ(plat::getpixel(70, 160), plat::WHITE);
    EXPECT_EQ(plat::getpixel(300, 259), plat::WHITE);
    EXPECT_EQ(plat::getpixel(340, 259), plat::WHITE);

    // The window is active and the fixed scene in place.
    EXPECT_EQ(plat::getpixel(12, 24), plat::GREEN);    // the square of the title bar
    const screen_t s = screen();
    EXPECT_TRUE(shows_text(s, 10, 5, "Premere un tasto qualsiasi per inizio animazione...", 15));
    EXPECT_TRUE(shows_text(s, 30, 450, "Unit\x85:  0.600 [m]", plat::LIGHTGRAY));
    EXPECT_TRUE(shows_text(s, 230, 445, "TEMPO REALE:", plat::MAGENTA));
    EXPECT_TRUE(shows_text(s, 230, 466, "SIMULAZIONE:", plat::MAGENTA));
    EXPECT_TRUE(shows_text(s, 160, 308, "As", plat::WHITE));   // (260 + 357) / 2
    EXPECT_TRUE(shows_text(s, 220, 270, "Ap", plat::WHITE));
    for (int i = 20; i <= 180; i += 20) {
        EXPECT_EQ(plat::getpixel(190, 260 + i), plat::LIGHTGRAY) << i;
        EXPECT_EQ(plat::getpixel(200, 260 - i), plat::LIGHTGRAY) << i;
    }
    EXPECT_EQ(plat::getpixel(320, 40), plat::LIGHTGRAY);   // the two supports meet
    EXPECT_EQ(plat::getpixel(320, 60), plat::WHITE);

}

TEST_F(Simulation, InitialElongationsPlaceTheDrawings) {
    struct scene_case {
        float X0s, X0p;
        box series, parallel;
        int series_top, series_bottom;   // red marker rows, ysmin and ysmax
        int lower_spring_top;            // y of the lower series spring's top point
    };
    // 1.5 m with Xu 0.600000024: 49 pixels, not 50 (l0p 149). X0s 1.5 splits 2:1:
    // l10s 133, l20s 116. X0s -1: l10s 78, l20s 89, the mass above the zero line.
    const scene_case cases[] = {
        {1.5f, 1.5f, {44, 309, 96, 335}, {294, 309, 346, 335}, 308, 309, 193},
        {-1.0f, 0.0f, {44, 227, 96, 253}, {294, 260, 346, 286}, 227, 391, 138},
    };
    for (const scene_case& c : cases) {
        SCOPED_TRACE(c.X0s);
        p.Dl0s = c.X0s;
        p.Dl0p = c.X0p;
        start({});
        EXPECT_FALSE(run());
        EXPECT_EQ(series_mass(), c.series);
        EXPECT_EQ(parallel_mass(), c.parallel);
        EXPECT_EQ(rows_of(plat::RED, 140, 200, 420),
                  (std::vector<int>{c.series_top, c.series_bottom}));
        // The upper spring ends up to 5 pixels short of the lower one's top.
        EXPECT_EQ(plat::getpixel(70, c.lower_spring_top), plat::WHITE);
        EXPECT_EQ(plat::getpixel(70, c.lower_spring_top - 1), plat::BLACK);
    }
}

TEST_F(Simulation, MotionTooLargeShowsTheScaleMessage) {
    // X0s 6: ysmax 459, below the window. So are values with no 16-bit pixel.
    struct bad_scale {
        float X0s, Xunit;
    };
    for (bad_scale c : {bad_scale{6.0f, 0.6f}, bad_scale{0.0f, 1e-30f}, bad_scale{3e38f, 0.6f}}) {
        SCOPED_TRACE(c.Xunit);
        p.Dl0s = c.X0s;
        p.Xunit = c.Xunit;
        start({});
        EXPECT_FALSE(run());   // at the key of the message
        const screen_t s = screen();
        EXPECT_TRUE(shows_text(s, 61, 102, "SCALA INADATTA PER LA RAPPRESENTAZIONE", plat::YELLOW));
        EXPECT_TRUE(shows_text(s, 61, 182, "Utilizzare [F2] per eventuali modifiche...",
                               plat::YELLOW));
        EXPECT_TRUE(shows_text(s, 10, 5, "Premere un tasto qualsiasi per continuare...", 15));
        // Nothing of the scene was drawn; the data window was filled all the same.
        EXPECT_EQ(series_mass(), box{});
        EXPECT_EQ(bounds_of(plat::WHITE, 20, 33, 440, 436), box{});
        EXPECT_EQ(data_rows().size(), 17u);
    }

    // With the key the window is cleared and parked: back to the menu.
    p.Dl0s = 6.0f;
    p.Xunit = 0.6f;
    start({"Enter"});
    EXPECT_TRUE(run());
    EXPECT_EQ(bounds_of(plat::YELLOW, 3, 34, 448, 478), box{});
    EXPECT_EQ(plat::getpixel(12, 24), plat::LIGHTGRAY);   // parked: no green square
    EXPECT_EQ(p.Dl0s, 6.0f);
}

// A driven swing is checked where its samples go over the graphs' 14 Tu, not where
// the free release would go: undamped at the series resonance from rest, the free
// release stands still at 1.47 m while the driven mass swings out by F0 t / (2 m ws),
// 6.4 m within 14 s for 2 N (y 474, the scene's 20 pixels a unit of 0.6 m); 0.3 N, or
// 2 N with damping (a steady 1.55 m), stay within y 450. The data window's extremes
// and swings are the samples'.
TEST_F(Simulation, DrivenSwingIsCheckedOverTheGraphsHorizon) {
    struct drive_case {
        float F0, mu;
        bool fits;
        double reach;   // at least this far below the rest [m]
    };
    for (const drive_case c :
         {drive_case{2, 0, false, 4.5}, drive_case{0.3f, 0, true, 0.67}, drive_case{2, 0.5f, true, 1.2}}) {
        SCOPED_TRACE(c.F0);
        p = parameter_set{};
        p.Dl0s = 1.47f;
        p.Dl0p = 0.32666665f;
        p.F0 = c.F0;
        p.mu = c.mu;
        p.wf = 2.5819888f;
        const run_state R = run_state_of(p);
        const std::optional<elongation_span> x = driven_span(R);
        ASSERT_TRUE(x.has_value());
        ASSERT_LE(R.E0.series, 1e-9);   // the free release would not move
        start({});
        EXPECT_FALSE(run());
        const screen_t s = screen();
        EXPECT_EQ(shows_text(s, 61, 102, "SCALA INADATTA PER LA RAPPRESENTAZIONE", plat::YELLOW), !c.fits);
        EXPECT_EQ(series_mass() == box{}, !c.fits);
        const std::map<int, std::string> rows = data_rows();
        char want[40];
        std::snprintf(want, sizeof want, "Xsmax=%6.3f [m]", x->Xsmax);
        EXPECT_EQ(rows.at(16), want);
        std::snprintf(want, sizeof want, "As = %6.3f [m]", x->Xsmax - x->Xsmin);
        EXPECT_EQ(rows.at(11), want);
        EXPECT_GT(x->Xsmax, 1.47 + c.reach);
    }
}

TEST_F(Simulation, RefusedParametersListTheirValuesAndNameTheReason) {
    // The data window shows the set refused: its parameters, and the model's values
    // where a mass or a spring does not make them meaningless.
    const std::map<int, std::string> no_mass = rows_but({
        {6, "m  =  0.000 [kg]"},    {9, "Ts =    --- [s]"},   {10, "Tp =    --- [s]"},
        {11, "As =    --- [m]"},    {12, "Ap =    --- [m]"},  {15, "Xsmin=   --- [m]"},
        {16, "Xsmax=   --- [m]"},   {17, "Xpmin=   --- [m]"}, {18, "Xpmax=   --- [m]"},
        {20, "Xsreg=   --- [m]"},   {21, "Xpreg=   --- [m]"},
    });
    std::map<int, std::string> no_spring = no_mass;
    no_spring[5] = "k2 = -3.000 [N/m]";
    no_spring[6] = default_rows.at(6);
    const std::map<int, std::string> no_time_unit = rows_but({{23, "Tu= 0.000 [s]"}});
    const std::map<int, std::string> too_negative = rows_but({{7, "\u00b5  = -6.000 [N*s/m]"}});
    struct refused_case {
        const char* what;
        float parameter_set::*member;
        float value;
        const char* line1;
        const char* line2;
        std::map<int, std::string> rows;
    };
    const refused_case cases[] = {
        {"m 0", &parameter_set::m, 0, "PARAMETRO NON VALIDO: m", "VALORI AMMESSI: m > 0",
         no_mass},
        {"k2 -3", &parameter_set::k2, -3, "PARAMETRO NON VALIDO: k2", "VALORI AMMESSI: k2 > 0",
         no_spring},
        {"Tu 0", &parameter_set::Tunit, 0, "PARAMETRO NON VALIDO: Tu", "VALORI AMMESSI: Tu > 0",
         no_time_unit},
        {"mu -6", &parameter_set::mu, -6, "PARAMETRO NON VALIDO: \xE6",
         "VALORI AMMESSI: \xE6 > -5.1639776", too_negative},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.what);
        p = parameter_set{};
        p.*c.member = c.value;
        start({});
        EXPECT_FALSE(run());
        const screen_t s = screen();
        EXPECT_TRUE(shows_text(s, 61, 102, c.line1, plat::YELLOW));
        EXPECT_TRUE(shows_text(s, 61, 122, c.line2, plat::YELLOW));
        EXPECT_TRUE(shows_text(s, 61, 182, "Utilizzare [F2] per eventuali modifiche...", plat::YELLOW));
        EXPECT_EQ(data_rows(), c.rows);
        EXPECT_EQ(plat::getpixel(12, 24), plat::GREEN);
        EXPECT_EQ(series_mass(), box{});   // no scene
    }

    p = parameter_set{};
    p.m = 0;
    start({"Space"});
    EXPECT_TRUE(run());
    EXPECT_EQ(bounds_of(plat::YELLOW, 3, 34, 448, 478), box{});
    EXPECT_EQ(plat::getpixel(12, 24), plat::LIGHTGRAY);
}

TEST_F(Simulation, RefusalAfterARunShowsNoneOfItsRows) {
    // A run with the defaults, then the same windows refused k1 = 0: the data window
    // is pixel for pixel the one a fresh screen shows for k1 = 0.
    start({"Enter", "Esc", "Space"});
    EXPECT_TRUE(run());
    p.k1 = 0;
    EXPECT_TRUE(run());
    const screen_t after_run = screen();
    start({"Space"});
    EXPECT_TRUE(run());
    const screen_t fresh = screen();
    for (int y = 17; y < plat::screen_height; ++y)
        for (int x = 452; x < plat::screen_width; ++x)
            ASSERT_EQ(after_run[y * 640 + x], fresh[y * 640 + x]) << x << "," << y;
}

TEST_F(Simulation, DampingAtTheBoundOfItsMessage) {
    // The message's bound, typed as it stands, is refused; the next float above runs.
    for (const auto& [k1, m] : {std::pair{10.0f, 1.0f}, std::pair{2.0f, 1.0f}, std::pair{7.0f, 2.5f}}) {
        p = parameter_set{};
        p.k1 = k1;
        p.m = m;
        p.Xunit = 5;   // every swing fits the window
        p.mu = -1e6f;
        const std::optional<refusal> r = refused_parameters(p, command_kind::simulation);
        ASSERT_TRUE(r.has_value());
        const std::string text = bound_text(r->bound);
        SCOPED_TRACE(text);
        p.mu = static_cast<float>(std::strtod(text.c_str(), nullptr));
        start({});
        EXPECT_FALSE(run());
        EXPECT_TRUE(shows_text(61, 122, ("VALORI AMMESSI: \xE6 > " + text).c_str(), plat::YELLOW));
        p.mu = std::nextafterf(p.mu, 0.0f);
        start({});
        EXPECT_FALSE(run());   // at the start key of a scene
        EXPECT_TRUE(shows_text(10, 5, "Premere un tasto qualsiasi per inizio animazione...", 15));
    }
}

// ---- frame loop --------------------------------------------------------------------------

TEST_F(Simulation, EscAtOnceShowsOneFrame) {
    start({"Enter", "Esc"});
    EXPECT_TRUE(run());
    // One frame at t = 0: the masses where the scene drew them (the still move clears
    // the top row once). No virtual time has passed.
    EXPECT_EQ(series_mass(), (box{44, 261, 96, 286}));
    EXPECT_EQ(parallel_mass(), (box{294, 261, 346, 286}));
    const screen_t s = screen();
    // The clock time stands beside "TEMPO REALE:", the model time beside "SIMULAZIONE:".
    EXPECT_TRUE(shows_text(s, 340, 445, "  0.00", plat::YELLOW));
    EXPECT_TRUE(shows_text(s, 340, 466, "  0.02", plat::YELLOW));
    EXPECT_TRUE(shows_text(s, 10, 5, "[ESC] per smettere...", plat::WHITE));
    EXPECT_EQ(p.Tunit, 1.0f);   // within a tenth of a second: no warning
    EXPECT_EQ(bounds_of(plat::RED, 100, 100, 140, 115), box{});   // no AVVISO title bar
}

TEST_F(Simulation, OnlyEscEndsTheRun) {
    // F1 gives two codes, neither 27, then two more keys: the run goes on, paced, until
    // the Esc a virtual second later, and the clocks agree.
    start({"Enter", "F1", "a", "Enter", "wait:1", "Esc"});
    EXPECT_TRUE(run());
    EXPECT_DOUBLE_EQ(plat::headless::virtual_seconds(), 1.0);
    EXPECT_TRUE(shows_text(340, 466, "  1.02", plat::YELLOW));   // 51 frames
    EXPECT_TRUE(shows_text(340, 445, "  0.99", plat::YELLOW));   // 18 ticks
    EXPECT_EQ(p.Tunit, 1.0f);
}

TEST_F(Simulation, TimeTextsAreRedrawnEachFrame) {
    // The last text of each row is erased before the next: no stale digit remains.
    start({"Enter", "wait:12", "Esc"});
    EXPECT_TRUE(run());
    const screen_t s = screen();
    EXPECT_TRUE(shows_text(s, 340, 445, " 11.98", plat::YELLOW));   // 218 ticks
    EXPECT_TRUE(shows_text(s, 340, 466, " 12.02", plat::YELLOW));   // 601 frames
    int yellow = 0;
    for (int y = 445; y <= 452; ++y)
        for (int x = 340; x < 396; ++x) yellow += s[y * 640 + x] == plat::YELLOW;
    EXPECT_EQ(yellow, int(glyph_pixels(340, 445, " 11.98").size()));
    EXPECT_EQ(p.Tunit, 1.0f);
}

TEST_F(Simulation, UndampedMassesSwingBetweenTheirMarkers) {
    // Snapshots every 0.1 s over a few periods: the top edge of each hatch stays in
    // ysmin..ysmax + 1 (the cleared top row) and reaches both ends.
    const scratch_folder scratch("swing");
    const std::string& dir = scratch.dir;
    std::vector<std::string> tokens = {"Enter"};
    for (int i = 0; i < 60; ++i) {
        tokens.push_back("wait:0.1");
        tokens.push_back("snap:" + dir + "/f" + std::to_string(i) + ".png");
    }
    tokens.push_back("Esc");
    start(tokens);
    EXPECT_TRUE(run());
    int s_lo = 1000, s_hi = -1, p_lo = 1000, p_hi = -1;
    for (int i = 0; i < 60; ++i) {
        test_support::image im;
        ASSERT_TRUE(test_support::read_png(dir + "/f" + std::to_string(i) + ".png", &im));
        auto top = [&](int x) {
            for (int y = 180; y < 437; ++y)
                if (im.at(x, y) == plat::LIGHTGRAY && im.at(x + 1, y) == plat::LIGHTGRAY) return y;
            return -1;
        };
        // Columns where both rows of the hatch have a pixel: 44, 45 / 294, 295.
        const int ts = std::min(top(44), top(46));
        const int tp = std::min(top(294), top(296));
        s_lo = std::min(s_lo, ts);
        s_hi = std::max(s_hi, ts);
        p_lo = std::min(p_lo, tp);
        p_hi = std::max(p_hi, tp);
    }
    EXPECT_GE(s_lo, 260);
    EXPECT_LE(s_lo, 262);
    EXPECT_GE(s_hi, 355);
    EXPECT_LE(s_hi, 358);
    EXPECT_GE(p_lo, 260);
    EXPECT_LE(p_lo, 262);
    EXPECT_GE(p_hi, 279);
    EXPECT_LE(p_hi, 282);
}

TEST_F(Simulation, DampedRunsSettleAtTheRestPositions) {
    struct damped_case {
        const char* regime;
        float k1, k2, m, mu, X0s, X0p, Xunit;
        const char* mu_row;
        int series_rest, parallel_rest;   // top edge at rest; its top row is cleared
    };
    const damped_case cases[] = {
        // Both overdamped: A1 0.98 m (32 px), A2 0.49 m (16 px), Ap 0.327 m (10 px).
        {"overdamped", 10, 20, 1, 20, 0.5f, 0.1f, 0.6f, "\u00b5  = 20.000 [N*s/m]", 308, 270},
        // eps = ws = 1: the series system critically damped, the parallel one under.
        {"critical", 2, 2, 1, 2, 5.0f, 0.0f, 3.0f, "\u00b5  =  2.000 [N*s/m]", 324, 276},
    };
    for (const damped_case& c : cases) {
        SCOPED_TRACE(c.regime);
        p = parameter_set{};
        p.k1 = c.k1;
        p.k2 = c.k2;
        p.m = c.m;
        p.mu = c.mu;
        p.Dl0s = c.X0s;
        p.Dl0p = c.X0p;
        p.Xunit = c.Xunit;
        start({"Enter", "wait:40", "Esc"});
        EXPECT_TRUE(run());
        EXPECT_EQ(data_rows().at(7), c.mu_row);
        EXPECT_EQ(series_mass(), (box{44, c.series_rest + 1, 96, c.series_rest + 26}));
        EXPECT_EQ(parallel_mass(), (box{294, c.parallel_rest + 1, 346, c.parallel_rest + 26}));
    }
}

TEST_F(Simulation, OverdampedDataRows) {
    p.mu = 20;
    p.Dl0s = 0.5f;
    p.Dl0p = 0.1f;
    start({});
    EXPECT_FALSE(run());
    const std::map<int, std::string> rows = data_rows();
    EXPECT_EQ(rows.at(11), "As =  1.940 [m]");
    EXPECT_EQ(rows.at(12), "Ap =  0.453 [m]");
    EXPECT_EQ(rows.at(15), "Xsmin= 0.500 [m]");
    EXPECT_EQ(rows.at(16), "Xsmax= 2.440 [m]");
    EXPECT_EQ(rows.at(17), "Xpmin= 0.100 [m]");
    EXPECT_EQ(rows.at(18), "Xpmax= 0.553 [m]");
    // The scene starts at the initial elongations: 0.5 m splits 2:1 over the springs.
    EXPECT_EQ(series_mass(), (box{44, 276, 96, 302}));
    EXPECT_EQ(parallel_mass(), (box{294, 263, 346, 289}));
}

// A value too wide for the row's 20 cells takes the exponent form with as many of
// its three decimals as fit; one that fits keeps "%6.3f". The refused set shows its
// rows all the same.
TEST_F(Simulation, DataRowsOfValuesTooWideForThem) {
    struct row_case {
        float k1, mu;
        const char* k1_row;
        const char* mu_row;
    } cases[] = {
        {1e6f, 0, "k1 = 1.000e+06 [N/m]", "\u00b5  =  0.000 [N*s/m]"},
        {99999.9f, 999.999f, "k1 = 99999.898 [N/m]", "\u00b5  = 999.999 [N*s/m]"},
        {FLT_MAX, 1000, "k1 = 3.403e+38 [N/m]", "\u00b5  = 1.0e+03 [N*s/m]"},
        {-FLT_MAX, -FLT_MAX, "k1 = -3.40e+38 [N/m]", "\u00b5  = -3e+38 [N*s/m]"},
        {-1e6f, -1000, "k1 = -1.00e+06 [N/m]", "\u00b5  = -1e+03 [N*s/m]"},
    };
    for (const row_case& c : cases) {
        p = parameter_set{};
        p.k1 = c.k1;
        p.mu = c.mu;
        start({});
        EXPECT_FALSE(run());
        const std::map<int, std::string> rows = data_rows();
        EXPECT_EQ(rows.at(4), c.k1_row);
        EXPECT_EQ(rows.at(7), c.mu_row);
        for (const auto& [row, text] : rows)
            EXPECT_LE(test_support::code_points(text).size(), 20u) << row << ": " << text;
    }
}

// ---- time-scale adaptation -----------------------------------------------------------------

TEST_F(Simulation, SlowFramesAdaptTheTimeUnit) {
    // 40 ms a frame for 20 ms of model time: 101 frames, t 2.02 s, 72 ticks (3.956 s).
    const scratch_folder scratch("adapt");
    const std::string& dir = scratch.dir;
    start({"Enter", "wait:4", "snap:" + dir + "/scene.png", "Esc", "snap:" + dir + "/warn.png",
           "Enter"},
          40);
    EXPECT_TRUE(run());
    float t = 0;
    for (int frame = 0; frame < 101; ++frame) t = float(double(0.02f) + t);
    const float want = float((72 / 18.2 / t) * 1.0f);
    EXPECT_EQ(p.Tunit, want);
    EXPECT_NEAR(p.Tunit, 1.9585, 0.0001);

    test_support::image warn, scene;
    ASSERT_TRUE(test_support::read_png(dir + "/warn.png", &warn));
    ASSERT_TRUE(test_support::read_png(dir + "/scene.png", &scene));
    const screen_t w(warn.px.begin(), warn.px.end());
    char msg[64];
    std::snprintf(msg, sizeof msg, "NUOVA Tu = %f", double(want));
    EXPECT_TRUE(shows_text(w, 290, 165, msg, plat::LIGHTGRAY));
    EXPECT_TRUE(shows_text(w, 110, 145, " Si \x8A effettuato un ADATTAMENTO della scala temporale",
                           plat::LIGHTGRAY));
    EXPECT_TRUE(shows_text(w, 110, 165, "al decimo di secondo:", plat::LIGHTGRAY));
    EXPECT_TRUE(shows_text(w, 110, 125, "TEMPO DI SIMULAZIONE e TEMPO REALE non coincidono.",
                           plat::YELLOW));
    EXPECT_TRUE(shows_text(w, 200, 205, "Premere un tasto per continuare...", plat::YELLOW));
    EXPECT_TRUE(shows_text(w, 326, 104, "AVVISO", plat::WHITE));
    EXPECT_EQ(w[24 * 640 + 12], plat::LIGHTGRAY);   // simulation window parked
    EXPECT_FALSE(shows_text(w, 10, 5, "[ESC] per smettere...", plat::WHITE));   // bar cleared

    // The key puts the saved area back exactly as it was at Esc.
    for (int y = 99; y <= 241; ++y)
        for (int x = 99; x <= 601; ++x)
            ASSERT_EQ(plat::getpixel(x, y), scene.at(x, y)) << x << "," << y;
    EXPECT_EQ(plat::getpixel(12, 24), plat::LIGHTGRAY);
}

TEST_F(Simulation, AdaptedUnitDrivesTheNextRun) {
    start({"Enter", "wait:4", "Esc", "Enter"}, 40);
    EXPECT_TRUE(run());
    const float adapted = p.Tunit;
    // At the same frame rate the model clock now keeps pace: no second warning.
    start({"Enter", "wait:4", "Esc"}, 40);
    EXPECT_TRUE(run());
    EXPECT_EQ(p.Tunit, adapted);
    char row23[32];
    std::snprintf(row23, sizeof row23, "Tu=%6.3f [s]", double(adapted));
    EXPECT_EQ(data_rows().at(23), row23);
    EXPECT_EQ(data_rows().at(23), "Tu= 1.958 [s]");
}

TEST_F(Simulation, FramesKeepPaceWithTheClock) {
    // Frame k starts no earlier than k Tu/50 s: a machine faster than that waits, and
    // the time unit stays; one too slow for its frames still adapts it, by the ratio of
    // the clocks. The panel's two values after the run: real time above, model below.
    struct pace_case {
        unsigned frame_ms;
        float Tunit;
        const char* wait;
        const char* real;
        const char* model;
        float adapted;   // 0: Tu kept, no warning
    };
    const pace_case cases[] = {
        {1, 1, "wait:3", "  2.97", "  3.00", 0},     // 1 ms frames, 20 ms steps
        {20, 1, "wait:3", "  2.97", "  3.02", 0},    // exactly the step: nothing waits
        {5, 0.5f, "wait:3", "  2.97", "  3.00", 0},
        {20, 2, "wait:3", "  2.91", "  3.00", 0},
        {20, 0.5f, "wait:3", "  2.97", "  1.51", 0.9825},   // 10 ms steps cannot be kept
        {40, 1, "wait:3", "  2.97", "  1.52", 1.9520},
        // 22 ms frames: the clock 0.089 s ahead of the model, within the tenth.
        {22, 1, "wait:1.2", "  1.21", "  1.12", 0},
    };
    for (const pace_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame_ms << " ms, Tu " << c.Tunit << ", " << c.wait);
        p = parameter_set{};
        p.Tunit = c.Tunit;
        start({"Enter", c.wait, "Esc", "Enter"}, c.frame_ms);
        EXPECT_TRUE(run());
        if (c.adapted == 0) {
            EXPECT_EQ(p.Tunit, c.Tunit);
            EXPECT_EQ(bounds_of(plat::RED, 100, 100, 140, 115), box{});   // no AVVISO
            EXPECT_TRUE(shows_text(340, 445, c.real, plat::YELLOW));
            EXPECT_TRUE(shows_text(340, 466, c.model, plat::YELLOW));
        } else {
            EXPECT_NEAR(p.Tunit, c.adapted, 1e-4);
        }
    }
}

TEST_F(Simulation, EscDuringTheWaitEndsTheRunAtOnce) {
    // Tu 10: 200 ms a frame on a machine that draws one in 1 ms. The Esc that comes
    // half a second in ends the run then, in the third frame's wait. The panel's model
    // time runs a frame ahead of the clock, as every frame's does; the clock kept pace
    // with the frames drawn, so Tu stays.
    p.Tunit = 10;
    start({"Enter", "wait:0.5", "Esc"}, 1);
    EXPECT_TRUE(run());
    EXPECT_DOUBLE_EQ(plat::headless::virtual_seconds(), 0.5);
    EXPECT_TRUE(shows_text(340, 445, "  0.38", plat::YELLOW));   // 7 ticks at 0.4 s
    EXPECT_TRUE(shows_text(340, 466, "  0.60", plat::YELLOW));
    EXPECT_EQ(p.Tunit, 10.0f);
}

TEST_F(Simulation, NoClockTickKeepsTheTimeUnit) {
    // Tu 10: the first frame's model time, 0.2 s, is ahead of a clock that has not
    // ticked yet. No ratio to take: Tu stays, and no warning is shown.
    p.Tunit = 10;
    start({"Enter", "Esc"});
    EXPECT_TRUE(run());
    EXPECT_EQ(p.Tunit, 10.0f);
    EXPECT_EQ(bounds_of(plat::RED, 100, 100, 140, 115), box{});
    EXPECT_TRUE(shows_text(340, 466, "  0.20", plat::YELLOW));
}

TEST_F(Simulation, NoRatioWithAStillModelClock) {
    // A time unit so small that t + dt stays 0 in single precision.
    p.Tunit = 1e-45f;
    start({"Enter", "wait:2", "Esc"});
    EXPECT_TRUE(run());
    EXPECT_EQ(p.Tunit, 1e-45f);
    EXPECT_TRUE(shows_text(340, 466, "  0.00", plat::YELLOW));
    EXPECT_TRUE(shows_text(340, 445, "  1.98", plat::YELLOW));
}

// ---- keys in the animation -----------------------------------------------------------------

// The number a panel row shows ("%6.2f" in yellow from x 340), read back glyph by glyph;
// NaN when a cell holds anything but a glyph of a number.
double panel_value(const screen_t& s, int y) {
    static std::map<char, std::uint64_t> glyphs;   // 8x8 bits of each character
    if (glyphs.empty()) {
        for (char c : std::string(" 0123456789.-")) {
            const char text[2] = {c, 0};
            std::uint64_t bits = 0;
            for (auto [i, j] : glyph_pixels(0, 0, text)) bits |= 1ull << (j * 8 + i);
            glyphs[c] = bits;
        }
    }
    std::string text;
    for (int cell = 0; cell < 12; ++cell) {
        std::uint64_t bits = 0;
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i)
                if (s[(y + j) * 640 + 340 + cell * 8 + i] == plat::YELLOW) bits |= 1ull << (j * 8 + i);
        char found = 0;
        for (const auto& [c, g] : glyphs)
            if (g == bits) found = c;
        if (found == 0) return std::nan("");
        text += found;
    }
    return std::strtod(text.c_str(), nullptr);
}
double real_clock(const screen_t& s) { return panel_value(s, 445); }
double model_clock(const screen_t& s) { return panel_value(s, 466); }

constexpr double tick = 1 / 18.2;   // the real clock's resolution [s]

bool warning_shown() { return !(bounds_of(plat::RED, 100, 100, 140, 115) == box{}); }

// The menu strip, rows 0 to 16.
screen_t strip_of(const screen_t& s) { return screen_t(s.begin(), s.begin() + 17 * 640); }

// Where two screens differ below the menu strip, leaving out the two panel values:
// the scene with its drawings, the panel's frame and labels, the data window.
std::string scene_difference(const screen_t& a, const screen_t& b) {
    for (int y = 17; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (x >= 340 && x < 420 && y >= 445 && y <= 473) continue;
            const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
            if (a[i] != b[i])
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a[i]) +
                       " instead of " + std::to_string(b[i]);
        }
    return "";
}

std::vector<std::string> tokens_of(std::vector<std::string> first, const std::vector<std::string>& keys,
                                   const std::vector<std::string>& last) {
    first.insert(first.end(), keys.begin(), keys.end());
    first.insert(first.end(), last.begin(), last.end());
    return first;
}

TEST_F(Simulation, EverySpeedRunsTheModelClockAtItsRate) {
    // Four virtual seconds at each speed, on a machine that draws a frame in 1 ms. The
    // model clock reads s times 4 s (it shows the next frame's t: up to a step more),
    // the real clock 4 s (the last frame's reading on its ticks: a frame, 20 ms at every
    // speed, and a tick less at most), the strip names the speed, and Esc shows no warning.
    struct speed_case {
        std::vector<std::string> keys;
        double s;
        const char* label;   // right of "[ESC] per smettere..."; null: the plain strip
    };
    const speed_case cases[] = {
        {{"-", "-", "-", "-", "-"}, 1.0 / 16, "x1/16"},   // no slower than a sixteenth
        {{"-", "-", "-"}, 1.0 / 8, "x1/8"},
        {{"-", "-"}, 0.25, "x1/4"},
        {{"-"}, 0.5, "x1/2"},
        {{"-", "Right", "a", "+"}, 1, nullptr},   // back at 1; other keys do nothing
        {{"+"}, 2, "x2"},
        {{"+", "+"}, 4, "x4"},
        {{"+", "+", "+", "F1", "+"}, 8, "x8"},    // no faster than eight
    };
    start({"Enter", "wait:4", "Esc"}, 1);
    ASSERT_TRUE(run());
    const screen_t plain_strip = strip_of(screen());
    for (const speed_case& c : cases) {
        SCOPED_TRACE(c.s);
        p = parameter_set{};
        start(tokens_of({"Enter"}, c.keys, {"wait:4", "Esc"}), 1);
        ASSERT_TRUE(run());
        const screen_t s = screen();
        const double dt = 0.02;
        EXPECT_GE(model_clock(s), 4 * c.s - 0.005);
        EXPECT_LE(model_clock(s), 4 * c.s + dt + 0.005);
        EXPECT_GE(real_clock(s), 4 - dt - tick - 0.005);
        EXPECT_LE(real_clock(s), 4.005);
        EXPECT_EQ(p.Tunit, 1.0f);   // what F2 shows next
        EXPECT_FALSE(warning_shown());
        EXPECT_TRUE(shows_text(s, 10, 5, "[ESC] per smettere...", plat::WHITE));
        if (c.label) {
            EXPECT_TRUE(shows_text(s, 194, 5, c.label, plat::YELLOW));
        } else {
            EXPECT_EQ(strip_of(s), plain_strip);
        }
    }
}

TEST_F(Simulation, SnapshotsInAFramesWaitShowTheirMomentAndTheRunGoesOn) {
    // 1 ms frames for 20 ms steps: every frame waits, and each snapshot falls in a
    // wait. It shows its own second, and the run goes on to the Esc at 3 s.
    const scratch_folder scratch("waits");
    std::vector<std::string> tokens = {"Enter"};
    for (int i = 1; i <= 3; ++i) {
        tokens.push_back("wait:1");
        tokens.push_back("snap:" + scratch.dir + "/s" + std::to_string(i) + ".png");
    }
    tokens.push_back("Esc");
    start(tokens, 1);
    ASSERT_TRUE(run());
    EXPECT_DOUBLE_EQ(plat::headless::virtual_seconds(), 3.0);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        test_support::image im;
        ASSERT_TRUE(test_support::read_png(scratch.dir + "/s" + std::to_string(i) + ".png", &im));
        const screen_t s(im.px.begin(), im.px.end());
        EXPECT_NEAR(model_clock(s), i, 0.021);
        EXPECT_NEAR(real_clock(s), i, 0.02 + tick);
    }
}

TEST_F(Simulation, PauseStandsTheModelClockStill) {
    // A second running, five paused, one running again: both clocks count the two
    // seconds of running, and the time unit stays. While paused the strip says so and
    // names the keys, every key but Space, Right, -, + and Esc does nothing, and
    // neither clock moves; afterwards the strip is plain.
    const scratch_folder scratch("pause");
    const std::string paused = scratch.dir + "/paused.png";
    start({"Enter", "wait:1", "Esc"});
    ASSERT_TRUE(run());
    const screen_t plain_strip = strip_of(screen());
    const std::string later = scratch.dir + "/later.png";
    start({"Enter", "wait:1", "Space", "a", "Left", "F1", "Up", "wait:2", "snap:" + paused, "wait:3",
           "snap:" + later, "Space", "wait:1", "Esc"});
    ASSERT_TRUE(run());
    const screen_t s = screen();
    EXPECT_NEAR(real_clock(s), 2, tick + 0.005);
    EXPECT_NEAR(model_clock(s), 2.02, 0.021);
    EXPECT_EQ(p.Tunit, 1.0f);
    EXPECT_FALSE(warning_shown());
    EXPECT_EQ(strip_of(s), plain_strip);

    test_support::image im;
    ASSERT_TRUE(test_support::read_png(paused, &im));
    const screen_t at_pause(im.px.begin(), im.px.end());
    EXPECT_TRUE(shows_text(at_pause, 194, 5, "PAUSA", plat::YELLOW));
    EXPECT_TRUE(shows_text(at_pause, 250, 5, "Spazio riprende  \x1a passo  -/+ velocit\x85", plat::WHITE));
    EXPECT_TRUE(shows_text(at_pause, 10, 5, "[ESC] per smettere...", plat::WHITE));
    EXPECT_DOUBLE_EQ(model_clock(at_pause), 1.02);   // the frame of second 1, then the pause
    EXPECT_NEAR(real_clock(at_pause), 1, tick);      // the panel as the last frame left it
    ASSERT_TRUE(test_support::read_png(later, &im));
    EXPECT_EQ(screen_t(im.px.begin(), im.px.end()), at_pause);   // three seconds on: nothing moved

    // Esc while paused ends the run at once, with the speed still shown.
    start({"Enter", "-", "wait:1", "Space", "wait:2", "Esc"});
    ASSERT_TRUE(run());
    EXPECT_DOUBLE_EQ(plat::headless::virtual_seconds(), 3.0);
    EXPECT_TRUE(shows_text(194, 5, "PAUSA  x1/2", plat::YELLOW));
    EXPECT_EQ(p.Tunit, 1.0f);
    EXPECT_FALSE(warning_shown());
}

TEST_F(Simulation, TheScreenAtAModelTimeIsTheSameAtAnySpeed) {
    // Every frame is drawn at its own t, also when stepped: the screen at model time t,
    // the panel's values and the strip aside, is the normal run's at t. Paused after a
    // second, Right three times draws three more frames, and each moves the real clock
    // by the frame's 20 ms, as a frame of running would.
    struct way {
        const char* what;
        std::vector<std::string> keys;
        unsigned frame_ms;
        double model;   // what the panel shows at the end
        double real;    // and beside TEMPO REALE, where it is checked
    };
    const way ways[] = {
        {"paused", {"wait:1", "Space", "Esc"}, 20, 1.02, 0.99},
        {"three steps", {"wait:1", "Space", "Right", "Right", "Right", "Esc"}, 20, 1.08, 1.05},
    };
    struct set {
        const char* what;
        float k1, k2, m, mu, X0s, X0p;
    };
    const set sets[] = {{"defaults", 10, 20, 1, 0, 0, 0},
                        {"stiff and damped", 200, 200, 0.1f, 0.3f, 1.0f, 0.5f}};
    for (const set& ps : sets) {
        for (const way& w : ways) {
            SCOPED_TRACE(testing::Message() << ps.what << ", " << w.what);
            const auto use_set = [&] {
                p = parameter_set{};
                p.k1 = ps.k1;
                p.k2 = ps.k2;
                p.m = ps.m;
                p.mu = ps.mu;
                p.Dl0s = ps.X0s;
                p.Dl0p = ps.X0p;
            };
            use_set();
            start(tokens_of({"Enter"}, w.keys, {}), w.frame_ms);
            ASSERT_TRUE(run());
            const screen_t s = screen();
            const double shown = model_clock(s);
            EXPECT_DOUBLE_EQ(shown, w.model);
            // The normal run up to the same frame: 20 ms frames, frame k drawn at k/50 s.
            const long last_frame = std::lround(shown / 0.02) - 1;
            use_set();
            start({"Enter", "wait:" + std::to_string(0.02 * double(last_frame)), "Esc"});
            ASSERT_TRUE(run());
            const screen_t normal = screen();
            EXPECT_DOUBLE_EQ(model_clock(normal), shown);
            EXPECT_EQ(scene_difference(s, normal), "");
            EXPECT_DOUBLE_EQ(real_clock(s), w.real);   // 18 ticks, and the steps' frames
        }
    }
}

TEST_F(Simulation, TheAdaptationJudgesTheScheduleTheMachineWasGiven) {
    // Four virtual seconds, the keys at the first frame. Every speed asks for a frame
    // each Tu/50 s: a machine that keeps pace at speed 1 keeps it at every speed, Tu
    // stays and no warning comes. One too slow adapts Tu to what it delivered: the real
    // time over the model time of the run at speed 1 (s real / model, as the panel
    // shows them), whatever the speed; the 40 ms machine gets about the Tu it gets at
    // speed 1. (The frame that reads a key costs no virtual time: a frame more.)
    struct judged_case {
        unsigned frame_ms;
        std::vector<std::string> keys;
        double s;         // the speed of the run's end
        double adapted;   // about; 0: Tu kept, no warning
    };
    const judged_case cases[] = {
        {40, {}, 1, 1.9585},                       // too slow at speed 1, as always
        {40, {"+"}, 2, 1.9585},                    // and at x2: Tu for speed 1 all the same
        {40, {"+", "-"}, 1, 1.9585},               // back to speed 1 at once
        {40, {"-"}, 0.5, 1.9585},                  // x1/2 asks for as many frames
        {40, {"-", "-", "-", "-"}, 1.0 / 16, 1.9585},
        {15, {}, 1, 0},                            // 15 ms frames for 20 ms at speed 1
        {15, {"+"}, 2, 0},                         // and at x2
        {15, {"-", "-", "-", "-"}, 1.0 / 16, 0},   // and at x1/16
        {1, {"+", "+", "+"}, 8, 0},                // on a 1 ms machine at x8
        {25, {"+", "+", "+"}, 8, 1.25},            // 25 ms frames are slow at x8 as at 1
    };
    for (const judged_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame_ms << " ms, " << c.keys.size() << " keys");
        p = parameter_set{};
        start(tokens_of({"Enter"}, c.keys, {"wait:4", "Esc", "Enter"}), c.frame_ms);
        ASSERT_TRUE(run());
        if (c.adapted == 0) {
            EXPECT_EQ(p.Tunit, 1.0f);
            EXPECT_FALSE(warning_shown());
        } else {
            const screen_t s = screen();
            // The panel's two decimals of a model clock at x1/16 (0.13 s) weigh too.
            const double shown = 0.005 + 0.005 / model_clock(s);
            EXPECT_NEAR(p.Tunit, c.s * real_clock(s) / model_clock(s), shown * p.Tunit);
            EXPECT_NEAR(p.Tunit, c.adapted, 0.02 * c.adapted);
        }
    }
}

// ---- the speeds over any order of keys -----------------------------------------------------

// The two clocks of a snapshot.
struct clock_pair {
    double real = std::nan(""), model = std::nan("");
};
clock_pair clocks_in(const std::string& png, screen_t* picture = nullptr) {
    test_support::image im;
    if (!test_support::read_png(png, &im)) return {};
    const screen_t s(im.px.begin(), im.px.end());
    if (picture != nullptr) *picture = s;
    return {real_clock(s), model_clock(s)};
}

TEST_F(Simulation, FixedCasesMoveAtOnceAndKeepTheRunningTime) {
    // Between two snapshots a and b, what each clock advanced, within one frame (the
    // real clock also within its tick). A fast stretch and then the slowest speed go on
    // at once; x1/16 and x1/4 keep the real time to the end; a pause is no running
    // time, and a frame stepped in it moves both clocks by one frame.
    struct fixed_case {
        const char* what;
        parameter_set set;
        unsigned frame_ms;
        std::vector<std::string> before_a, between;   // runner tokens, from the start key
        double real, model;                           // advanced from a to b
        double s_a, s_b;   // the speeds of the frames a and b show: their model steps
    };
    parameter_set fast;
    fast.k1 = 40;
    fast.k2 = 60;
    fast.m = 0.5f;
    fast.mu = 0.3f;
    const std::vector<std::string> seven(7, "-");
    const fixed_case cases[] = {
        {"x8, then seven times slower", fast, 2,
         tokens_of({"wait:1", "+", "+", "+", "wait:3"}, seven, {"wait:1.5"}), {"wait:10"}, 10,
         10.0 / 16, 1.0 / 16, 1.0 / 16},
        {"sixteen seconds at x1/16", {}, 20, {"-", "-", "-", "-"}, {"wait:16"}, 16, 1, 1, 1.0 / 16},
        {"four seconds at x1/4", {}, 20, {"-", "-"}, {"wait:4"}, 4, 1, 1, 0.25},
        {"a pause and one step", {}, 20, {"wait:8.3"}, {"Space", "wait:3", "Right"}, 0.02, 0.02, 1, 1},
        {"x1/16 paused and resumed", {}, 1, {"-", "-", "-", "-", "wait:2"},
         {"Space", "wait:5", "Space", "wait:2"}, 2, 0.125, 1.0 / 16, 1.0 / 16},
        {"steps at x1/2, then x2", {}, 7, {"-", "wait:1", "Space", "Right", "Right"},
         {"Right", "+", "+", "Space", "wait:1"}, 1.02, 0.01 + 2, 0.5, 2},
    };
    const scratch_folder scratch("fixed");
    const std::string a = scratch.dir + "/a.png", b = scratch.dir + "/b.png";
    for (const fixed_case& c : cases) {
        SCOPED_TRACE(c.what);
        p = c.set;
        start(tokens_of(tokens_of({"Enter"}, c.before_a, {"snap:" + a}), c.between, {"snap:" + b, "Esc"}),
              c.frame_ms);
        ASSERT_TRUE(run());
        screen_t pa, pb;
        const clock_pair ca = clocks_in(a, &pa), cb = clocks_in(b, &pb);
        const double frame = 0.02;
        EXPECT_NEAR(cb.real - ca.real, c.real, frame + tick + 0.011);
        EXPECT_NEAR(cb.model - ca.model, c.model, (c.s_a + 2 * c.s_b) * frame + 0.011);
        EXPECT_NE(pa, pb);
        EXPECT_FALSE(warning_shown());
    }
}

TEST_F(Simulation, SlowMotionDrawsAsManyFramesAsSpeedOne) {
    // Ten snapshots 50 ms apart at x1/16: the frames come every 20 ms as at speed 1, so
    // each shows its own moment: the real clock changes at every one of its ticks.
    const scratch_folder scratch("slow");
    std::vector<std::string> tokens = {"Enter", "-", "-", "-", "-", "wait:3"};
    for (int i = 0; i < 10; ++i) {
        tokens.push_back("wait:0.05");
        tokens.push_back("snap:" + scratch.dir + "/s" + std::to_string(i) + ".png");
    }
    tokens.push_back("Esc");
    start(tokens);
    ASSERT_TRUE(run());
    std::vector<double> reals;
    for (int i = 0; i < 10; ++i) {
        const double r = clocks_in(scratch.dir + "/s" + std::to_string(i) + ".png").real;
        if (reals.empty() || reals.back() != r) reals.push_back(r);
    }
    EXPECT_GE(reals.size(), 8u);   // 0.45 s of 55 ms ticks
}

TEST_F(Simulation, AnyOrderOfKeysKeepsBothClocksToTheRunningTime) {
    // Seeded random sequences of Space, Right, -, +, E and waits, a snapshot after each
    // wait. Across a wait of w seconds running at speed s the model clock advanced
    // s w and the real clock w, within a frame at each end (the real clock also within
    // its tick, and a snapshot comes up to one of the machine's frames late); each Right
    // while paused adds a frame to both, s Tu/50 and Tu/50; paused, neither moves. Esc
    // ends the run at once, and a machine that kept pace never sees the warning. E
    // moves neither clock, and the energy bars below Tu show after an odd count of E.
    const scratch_folder scratch("keys");
    std::mt19937 random(20270101u);
    const char* const keys[] = {"Space", "Right", "-", "+", "E"};
    constexpr unsigned key_count = sizeof keys / sizeof keys[0];
    int checked = 0;
    for (int sequence = 0; sequence < 250; ++sequence) {
        const unsigned frame_ms = std::array<unsigned, 3>{1, 7, 20}[random() % 3];
        const float Tunit = (random() % 2) ? 1.0f : 2.0f;
        const double dt = Tunit / 50.0, f = frame_ms / 1000.0;
        SCOPED_TRACE(testing::Message() << "sequence " << sequence << ", " << frame_ms << " ms, Tu "
                                        << Tunit);
        struct gap {
            std::string keys;              // for the trace
            double s_after;                // the speed during the wait
            // The speed of the frame each snapshot shows, at most: the panel's model
            // time is that frame's t plus its step.
            double shown_before, shown_after;
            double stepped_model = 0;      // what the steps added
            int steps = 0;
            bool running = false;          // during the wait
            double w = 0;
        };
        std::vector<std::string> tokens = {"Enter", "snap:" + scratch.dir + "/0.png"};
        std::vector<gap> gaps;
        bool paused = false;
        bool bars = false;
        int e = 0;
        double shown = 1;
            const int n = 1 + int(random() % 6);
        for (int i = 1; i <= n; ++i) {
            gap g;
            g.shown_before = shown;
            for (int k = int(random() % 4); k > 0; --k) {
                const char* key = keys[random() % key_count];
                if (key == keys[4]) bars = !bars;
                tokens.push_back(key);
                g.keys += std::string(key) + " ";
                if (key == keys[0]) paused = !paused;
                if (key == keys[1] && paused) {
                    ++g.steps;
                    g.stepped_model += std::ldexp(dt, e);
                    shown = std::ldexp(1.0, e);
                }
                if (key == keys[2]) e = std::max(e - 1, -4);
                if (key == keys[3]) e = std::min(e + 1, 3);
            }
            g.s_after = std::ldexp(1.0, e);
            g.running = !paused;
            g.w = 0.001 * double(1 + random() % 1500);
            // A wait of a frame and more draws one at the new speed; a shorter one may not.
            if (!paused) shown = g.w > dt + f ? g.s_after : std::max(shown, g.s_after);
            g.shown_after = shown;
            char wait[32];
            std::snprintf(wait, sizeof wait, "wait:%.3f", g.w);
            tokens.push_back(wait);
            tokens.push_back("snap:" + scratch.dir + "/" + std::to_string(i) + ".png");
            gaps.push_back(g);
        }
        if (random() % 2) tokens.push_back(keys[random() % 4]);   // and one more key (not E)
        tokens.push_back("Esc");
        p = parameter_set{};
        p.Tunit = Tunit;
        start(tokens, frame_ms);
        std::string script;
        for (const std::string& t : tokens) script += (t.rfind("snap:", 0) == 0 ? "snap" : t) + " ";
        SCOPED_TRACE(script);
        ASSERT_TRUE(run());   // a warning would wait for a key the script has not
        // Esc comes at most a key after the last snapshot: the run ended at the poll
        // that found it, no later than one of the machine's frames.
        double last_snap = -1;
        for (const std::string& line : plat::headless::log_lines())
            if (line.find(" snap ") != std::string::npos) last_snap = std::strtod(line.c_str(), nullptr);
        EXPECT_LE(plat::headless::virtual_seconds(), last_snap + f + 1e-9);
        EXPECT_EQ(p.Tunit, Tunit);

        clock_pair last = clocks_in(scratch.dir + "/0.png");
        ASSERT_FALSE(std::isnan(last.real) || std::isnan(last.model));
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            const gap& g = gaps[i];
            SCOPED_TRACE(testing::Message() << "keys " << g.keys << "then " << (g.running ? "running " : "paused ")
                                            << g.w << " s at x" << g.s_after);
            const clock_pair now = clocks_in(scratch.dir + "/" + std::to_string(i + 1) + ".png");
            const double real = now.real - last.real, model = now.model - last.model;
            if (!g.running && g.steps == 0 && i > 0 && !gaps[i - 1].running) {
                // Paused from one snapshot to the next: neither clock moved.
                EXPECT_EQ(real, 0);
                EXPECT_EQ(model, 0);
            } else {
                const double s = g.running ? g.s_after : 0;
                const double w = g.running ? g.w : 0;
                EXPECT_NEAR(real, w + g.steps * dt, dt + tick + f + 0.011);
                EXPECT_NEAR(model, s * w + g.stepped_model,
                            (g.shown_before + g.shown_after + s) * dt + s * f + 0.011);
            }
            last = now;
            ++checked;
        }
        test_support::image shot;
        ASSERT_TRUE(test_support::read_png(scratch.dir + "/" + std::to_string(gaps.size()) + ".png", &shot));
        int lit = 0;
        for (int y = 372; y <= 475; ++y)
            for (int x = 462; x <= 632; ++x) lit += shot.at(x, y) != 0;
        EXPECT_EQ(lit > 0, bars) << "the energy bars after the last wait";
    }
    EXPECT_GT(checked, 500);
}

// ---- whole frames at every speed but 1 ---------------------------------------------------

namespace {

// The six drawings created at these elongations, each drawn as it is created, as F3
// first draws its scene.
void create_at(moving_drawings& d, const scene_layout& L, const frame_pixels& px) {
    const int l1 = L.l0 + px.Dl1si, l2 = L.l0 + px.Dl2si, lp = L.l0 + px.Dlpi;
    d.Ks_1 = std::make_unique<k_class_name>(L.xs0, L.ys10, float(l1), 0);
    d.Ks_2 = std::make_unique<k_class_name>(L.xs0, L.ys10 + l1, float(l2), 0);
    d.Ms = std::make_unique<m_class_name>(L.xs0, L.ys10 + l1 + l2, 26);
    d.Kp_1 = std::make_unique<k_class_name>(L.xp10, L.yp0, float(lp), 0);
    d.Kp_2 = std::make_unique<k_class_name>(L.xp20, L.yp0, float(lp), 0);
    d.Mp = std::make_unique<m_class_name>((L.xp10 + L.xp20) / 2, L.yp0 + lp, 26);
}

void put_screen(const screen_t& s) {
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x) plat::putpixel(x, y, s[std::size_t(y) * 640 + x]);
}

// What `draw` leaves on a black screen; the screen is put back afterwards.
template <class Draw>
screen_t alone_on_black(Draw draw) {
    const screen_t saved = screen();
    plat::clearviewport();
    draw();
    const screen_t s = screen();
    put_screen(saved);
    return s;
}

// The six drawings alone on a black screen at model time t, drawn afresh.
screen_t drawn_afresh(const model_class& M, const scene_layout& L, float Xunit, float t) {
    return alone_on_black([&] {
        moving_drawings fresh;
        create_at(fresh, L, frame_elongations(M, t, Xunit));
    });
}

// Every lit pixel of `part` has its colour in `whole`.
bool lit_within(const screen_t& part, const screen_t& whole) {
    for (std::size_t i = 0; i < part.size(); ++i)
        if (part[i] != 0 && part[i] != whole[i]) return false;
    return true;
}

// Sets whose drawings move fast: the two parallel springs cross each other, the
// series springs meet at their junction and the series mass hangs from the second.
const std::pair<const char*, parameter_set> moving_sets[] = {
    {"defaults, Xu 0.6", [] {
         parameter_set p;
         p.Xunit = 0.6f;
         return p;
     }()},
    {"underdamped", test_support::underdamped()},
    {"stiff", [] {
         parameter_set p;
         p.k1 = 200;
         p.k2 = 200;
         p.m = 0.1f;
         p.Dl0s = 1;
         p.Dl0p = 0.5f;
         return p;
     }()},
};

}  // namespace

TEST(WholeFrames, EverySpeedButOneDrawsTheSceneAfresh) {
    // Frames at x8 and at x1/4 from the start on a black screen: after each the screen
    // is the six drawings drawn afresh at the frame's model time. The same x8 steps in
    // speed 1's order, each drawing erased and drawn in turn, leave frames torn (the
    // fault, shown by the same fixture).
    const scene_layout L;
    for (const auto& [what, p] : moving_sets) {
        const model_class M = compute_model(p);
        const float dt = float(double(p.Tunit) / div_num);
        for (const bool in_turn : {false, true}) {
            for (int e : {3, -2}) {
                if (in_turn && e != 3) continue;
                SCOPED_TRACE(testing::Message() << what << ", speed 2^" << e << (in_turn ? ", in turn" : ""));
                test_support::start_surface();
                moving_drawings d;
                create_at(d, L, frame_elongations(M, 0, p.Xunit));
                frame_sequence f(M, L, d, p.Xunit, dt);
                f.set_speed(e);
                EXPECT_TRUE(f.whole);
                f.whole = !in_turn;
                int torn = 0;
                for (int i = 0; i < 150; ++i) {
                    const screen_t expected = drawn_afresh(M, L, p.Xunit, f.t);
                    f.move();
                    if (screen() == expected) continue;
                    ++torn;
                    if (!in_turn) {
                        ADD_FAILURE() << "frame " << i << " at t = " << f.t_drawn << ": "
                                      << test_support::difference(screen(), expected);
                        break;
                    }
                }
                if (in_turn) {
                    EXPECT_GT(torn, 10);
                }
            }
        }
    }
}

TEST(WholeFrames, AnySequenceOfSpeedsKeepsTheDrawingsWhole) {
    // Random speeds, changed between random runs of frames: after a frame at any speed
    // but 1 the screen is the scene drawn afresh at that frame's t; after one at speed
    // 1 it holds nothing the fresh scene has not (the order of speed 1 can only take
    // pixels away), and the first frame at another speed mends what it took.
    const scene_layout L;
    std::mt19937 rng(4040);
    for (const auto& [what, p] : moving_sets) {
        const model_class M = compute_model(p);
        const float dt = float(double(p.Tunit) / div_num);
        for (int run = 0; run < 6; ++run) {
            SCOPED_TRACE(testing::Message() << what << ", run " << run);
            test_support::start_surface();
            moving_drawings d;
            create_at(d, L, frame_elongations(M, 0, p.Xunit));
            frame_sequence f(M, L, d, p.Xunit, dt);
            bool failed = false;
            for (int stretch = 0; stretch < 12 && !failed; ++stretch) {
                const int e = std::uniform_int_distribution<int>(-4, 3)(rng);
                if (std::uniform_int_distribution<int>(0, 3)(rng) != 0) f.set_speed(e);
                const int frames = std::uniform_int_distribution<int>(1, 12)(rng);
                for (int i = 0; i < frames && !failed; ++i) {
                    const screen_t expected = drawn_afresh(M, L, p.Xunit, f.t);
                    f.move();
                    const bool ok = f.whole ? screen() == expected : lit_within(screen(), expected);
                    if (!ok) {
                        ADD_FAILURE() << "speed exponent " << e << " whole " << f.whole
                                      << ", t = " << f.t_drawn << ": "
                                      << test_support::difference(screen(), expected);
                        failed = true;
                    }
                }
            }
        }
    }
}

TEST_F(Simulation, FramesAtOtherSpeedsAreTheSceneDrawnAfresh) {
    // F3 with its fixed scene, the energy bars shown: at x8 and x1/4 running, after a
    // change of speed while paused and then resumed, and stepped while paused at x1/4,
    // the screen (the strip and the panel's values aside) is the fixed scene with the
    // six drawings drawn afresh at the last frame's model time. That time is found
    // again as the frames' sums give it: the steps of speed 1 up to the pause, then
    // steps of the new speed, the one whose next frame the panel shows (at x1/4 two
    // frames may show the same hundredths; the screen must be one of them).
    struct way {
        const char* what;
        std::vector<std::string> keys;   // after the key that starts the run
        int frames_at_one;               // frames of speed 1 before the speed changed
        int e;                           // the speed then, 2^e
    };
    const way ways[] = {
        {"x8", {"+", "+", "+", "wait:2", "Esc"}, 1, 3},
        {"x1/4", {"-", "-", "wait:1.5", "Esc"}, 1, -2},
        {"x8 set while paused", {"wait:1", "Space", "+", "+", "+", "Space", "wait:1.3", "Esc"}, 51, 3},
        {"x1/4 stepped", {"wait:1", "Space", "-", "-", "Right", "Right", "Right", "Esc"}, 51, -2},
    };
    p.Xunit = 0.6f;
    start({});
    ASSERT_FALSE(run());   // the scene before the start
    screen_t fixed = screen();
    // The columns the drawings move in, below the supports' thick edge (rows 59 to 61)
    // and the rods, above the panel's (435 to 438): the series pair and mass within
    // 35 px of x 70, the parallel ones of x 300 and 340.
    for (int y = 62; y <= 434; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x >= 35 && x <= 105) || (y > 160 && x >= 265 && x <= 375))
                fixed[std::size_t(y) * 640 + x] = 0;
    const model_class M = compute_model(p);
    const float dt = float(double(p.Tunit) / div_num);
    for (const way& w : ways) {
        SCOPED_TRACE(w.what);
        start(tokens_of({"E"}, w.keys, {}));
        ASSERT_TRUE(run());
        const screen_t s = screen();
        const double shown = model_clock(s);
        float t = 0;
        for (int i = 1; i < w.frames_at_one; ++i) t = float(double(dt) + t);
        const float step = float(std::ldexp(double(dt), w.e));
        std::vector<float> candidates;
        for (t = float(double(step) + t); double(t) < shown + 0.01; t = float(double(step) + t)) {
            char text[320];
            format_two_decimals(text, sizeof text, double(float(double(step) + t)));
            if (std::strtod(text, nullptr) == shown) candidates.push_back(t);
        }
        ASSERT_FALSE(candidates.empty()) << shown;
        std::string differences;
        for (float at : candidates) {
            put_screen(fixed);
            moving_drawings fresh;
            create_at(fresh, L, frame_elongations(M, at, p.Xunit));
            screen_t expected = screen();
            // The data window with its bars as the run left it.
            for (int y = 17; y < 480; ++y)
                for (int x = 456; x < 640; ++x) expected[std::size_t(y) * 640 + x] = s[std::size_t(y) * 640 + x];
            const std::string d = scene_difference(s, expected);
            if (d.empty()) {
                differences.clear();
                break;
            }
            differences += " t " + std::to_string(at) + ": " + d;
        }
        EXPECT_EQ(differences, "");
        EXPECT_TRUE(shows_text(s, 466, 376, "ENERGIA (E0 = K+U+Q)", plat::LIGHTGRAY));
    }
}

// ---- a heap that gives out -----------------------------------------------------------------

// A slow run at defaults with the n-th allocation of the command failing; ends the
// process with the status the command leaves with (0 if nothing failed).
void run_short_of_memory(long n) {
    test_support::start_surface(test_support::steps({"Enter", "wait:4", "Esc", "Enter"}), false, 40);
    parameter_set p;
    const scene_layout L{};
    {
        open_win sw(1, 17, 450, 480, "S");
        open_win dw(457, 17, 637, 480, "D");
        plat::fail_allocation_after(n);
        simulation(run_state_of(p), L, &sw, &dw);
        plat::fail_allocation_after(0);
    }
    std::exit(0);
}

TEST(SimulationDeathTest, NoMemoryEndsTheProgramWithStatusOne) {
    // Allocations of the command, counted from its start: the six drawings, then the
    // saved screen area and the warning window at the end of the slow run.
    for (long n : {1L, 4L, 6L, 7L, 8L}) {
        SCOPED_TRACE(n);
        EXPECT_EXIT(run_short_of_memory(n), ::testing::ExitedWithCode(1), "");
    }
    EXPECT_EXIT(run_short_of_memory(9), ::testing::ExitedWithCode(0), "");
}

TEST_F(Simulation, NoMemoryForTheWarningUnwindsCleanly) {
    // Under a test's thrown end the command still gives back what it holds.
    start({"Enter", "wait:4", "Esc", "Enter"}, 40);
    plat::fail_allocation_after(8);
    EXPECT_FALSE(run());
    plat::fail_allocation_after(0);
    EXPECT_EQ(end_status, 1);
    // The pictures named the adapted Tu before the window was asked for.
    std::string Tu;
    for (const plat::picture_note& n : plat::picture_notes())
        if (n.first == "Tu") Tu = n.second;
    plat::clear_picture_sources();
    EXPECT_NEAR(std::stod(Tu), 1.958, 0.001) << Tu;
}

// ---- long runs -------------------------------------------------------------------------------

TEST_F(Simulation, VirtualHourStaysOnTheScreen) {
    struct long_case {
        const char* what;
        float mu, Tunit;
        const char* model_time;   // 361 frames
        bool adapts;              // 10 s frames for 10 s steps keep pace
    };
    // Strong overdamping: E leaves the double range within a fifth of a second of
    // model time; the masses go on creeping (slow exponent 0.00067 1/s). Negative damping above its limit: the
    // swing grows past the 16-bit range for some 2800 s of model time, until
    // exp(-eps t) overflows to 0 and the springs snap back to rest. The overdamped run's
    // frames take 10 s for 20 ms of model time: the warning takes the last key.
    const long_case cases[] = {{"overdamped", 1e4f, 1, "  7.22", true},
                               {"growing", -0.5f, 500, "3610.00", false}};
    for (const long_case& c : cases) {
        SCOPED_TRACE(c.what);
        p = parameter_set{};
        p.mu = c.mu;
        p.Tunit = c.Tunit;
        start({});
        EXPECT_FALSE(run());
        const screen_t before = screen();
        start({"Enter", "wait:3600", "Esc", "Enter"}, 10000);
        EXPECT_TRUE(run());
        const screen_t after = screen();
        // Right of the simulation window nothing changed: the data window.
        for (int y = 17; y < 480; ++y)
            for (int x = 452; x < 640; ++x)
                ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
        EXPECT_TRUE(shows_text(after, 340, 445, "3600.00", plat::YELLOW));
        EXPECT_TRUE(shows_text(after, 340, 466, c.model_time, plat::YELLOW));
        const double adapted = c.adapts ? 3600 / (361 * (c.Tunit / 50.0)) * c.Tunit : c.Tunit;
        EXPECT_NEAR(p.Tunit, adapted, 1e-3 * adapted);
    }
    // After the overdamped run the series springs have moved 0.005 m of the 0.98 m to
    // their rest, under a pixel: both springs and the mass stand where the scene drew
    // them. Were the motion lost with the decay, the upper spring would rest at 132
    // pixels, drawn 130 long (60 to 190), the lower one from 192.
    p.mu = 1e4f;
    p.Tunit = 1;
    start({});
    EXPECT_FALSE(run());
    const screen_t scene = screen();
    start({"Enter", "wait:3600", "Esc", "Enter"}, 10000);
    EXPECT_TRUE(run());
    const screen_t after = screen();
    // Row 260 left out: the mass's top edge, which its moves repaint.
    for (int y = 59; y < 437; ++y)
        for (int x = 40; x <= 100; ++x)
            if (y != 260) {
                ASSERT_EQ(after[y * 640 + x], scene[y * 640 + x]) << x << "," << y;
            }
}

TEST_F(Simulation, LongRunsKeepBothClocksTogether) {
    // Frames of 1 ms for steps of Tu/50: after hours the model clock, the sum of the
    // steps in single precision, still stands within a step (and the real clock's tick)
    // of the real one, and Esc shows no warning: every frame was due at its own t.
    struct long_case {
        float Tunit;
        const char* wait;
        double seconds;
    };
    for (const long_case& c : {long_case{1, "wait:3600", 3600}, long_case{0.37f, "wait:21600", 21600}}) {
        SCOPED_TRACE(c.wait);
        p = parameter_set{};
        p.Tunit = c.Tunit;
        start({"Enter", c.wait, "Esc", "Enter"}, 1);
        ASSERT_TRUE(run());
        const screen_t s = screen();
        const double dt = c.Tunit / 50.0;
        EXPECT_NEAR(real_clock(s), c.seconds, tick + 0.005);
        EXPECT_NEAR(model_clock(s), c.seconds, dt + 0.005);
        EXPECT_LE(std::fabs(model_clock(s) - real_clock(s)), dt + tick + 0.01);
        EXPECT_EQ(p.Tunit, c.Tunit);
        EXPECT_FALSE(warning_shown());
    }
}

}  // namespace

// ---- energy bars ----------------------------------------------------------------------

namespace {

// The bar of one energy as its column shows it: red or green from the base up.
box bar_of(bool parallel, int which) {
    const int x = energy_bar_x(parallel, which);
    return bounds_of(parallel ? plat::GREEN : plat::RED, x, energy_bar_base - energy_bar_room,
                     x + energy_bar_width - 1, energy_bar_base - 1);
}

// A bar h pixels high, or none.
box bar_box(bool parallel, int which, int h) {
    if (h == 0) return box{};
    const int x = energy_bar_x(parallel, which);
    return box{x, energy_bar_base - h, x + energy_bar_width - 1, energy_bar_base - 1};
}

}  // namespace

TEST(EnergyBars, OneFrameWorkedByHand) {
    // Series E0 2 J: K 0.5, U 1, Q 0.5 J are 16, 32 and 16 of its 64 pixels. Parallel
    // E0 3 J with a growing energy: K 3.3 J is 70.4 pixels, drawn 70 high; U 0.03 J is
    // 0.64 pixel, no bar; Q -0.33 J no bar. E0's yellow line at y 396 across each
    // system, over the bars.
    test_support::start_surface();
    draw_energy_bar_frame();
    draw_energy_bars({{0.5, 1, 0.5}, {3.3, 0.03, -0.33}}, {2, 3});
    EXPECT_EQ(bar_of(false, 0), (box{470, 444, 485, 459}));
    EXPECT_EQ(bar_of(false, 1), (box{494, 428, 509, 459}));
    EXPECT_EQ(bar_of(false, 2), (box{518, 444, 533, 459}));
    EXPECT_EQ(bar_of(true, 0), (box{558, 390, 573, 459}));
    EXPECT_EQ(bar_of(true, 1), box{});
    EXPECT_EQ(bar_of(true, 2), box{});
    EXPECT_EQ(bounds_of(plat::YELLOW, 462, 388, 545, 459), (box{466, 396, 537, 396}));
    EXPECT_EQ(bounds_of(plat::YELLOW, 546, 388, 632, 459), (box{554, 396, 625, 396}));
    EXPECT_EQ(plat::getpixel(565, 396), plat::YELLOW);   // over the parallel K bar
    // The initials under the bars, in the system's colour.
    EXPECT_EQ(bounds_of(plat::RED, 462, 461, 632, 475), (box{474, 465, 528, 472}));
    EXPECT_EQ(bounds_of(plat::GREEN, 462, 461, 632, 475), (box{562, 465, 616, 472}));

    // The next frame's bars replace these: a lower bar leaves nothing of the higher. A
    // whole E0 reaches the line, which stays over its top row.
    draw_energy_bars({{0, 2, 0}, {0, 0, 3}}, {2, 3});
    EXPECT_EQ(bar_of(false, 0), box{});
    EXPECT_EQ(bar_of(false, 1), (box{494, 397, 509, 459}));
    EXPECT_EQ(bar_of(true, 0), box{});
    EXPECT_EQ(bar_of(true, 2), (box{606, 397, 621, 459}));
    // No E0 (a mass released at rest) or no number: no bar.
    EXPECT_EQ(energy_bar_height(1, 0), 0);
    EXPECT_EQ(energy_bar_height(std::nan(""), 1), 0);
    EXPECT_EQ(energy_bar_height(1e300, 1e-300), energy_bar_room);
}

TEST_F(Simulation, EnergyBarsComeAndGoWithE) {
    p = test_support::underdamped();
    // Without E, and with E twice, the screen is the same.
    start({"Enter", "wait:1", "Space", "Esc"});
    ASSERT_TRUE(run());
    const screen_t without = screen();
    start({"Enter", "E", "wait:1", "e", "Space", "Esc"});
    ASSERT_TRUE(run());
    EXPECT_EQ(test_support::difference(screen(), without), "");

    // Shown while running, the bars follow the frames: at the end they are those of
    // the last frame drawn, as the graphs' energies give them.
    start({"Enter", "e", "wait:1", "Space", "Right", "Right", "Esc"});
    ASSERT_TRUE(run());
    const run_state R = run_state_of(p);
    const float dt = float(double(p.Tunit) / 50);
    float t = 0;   // the model clock shows the next frame's time
    const long frames = std::lround(model_clock(screen()) / dt);
    for (long i = 1; i < frames; ++i) t = float(double(dt) + t);
    const energy_pair e = energies_at(R, t);
    const double parts[2][3] = {{e.series.K, e.series.U, e.series.Q},
                                {e.parallel.K, e.parallel.U, e.parallel.Q}};
    for (bool parallel : {false, true})
        for (int which = 0; which < 3; ++which)
            EXPECT_EQ(bar_of(parallel, which),
                      bar_box(parallel, which,
                              energy_bar_height(parts[parallel][which],
                                                parallel ? R.E0.parallel : R.E0.series)))
                << parallel << which;
    EXPECT_TRUE(shows_text(466, 376, "ENERGIA (E0 = K+U+Q)", plat::LIGHTGRAY));

    // E while paused shows them at once, and hides them again.
    start({"Enter", "wait:1", "Space", "E", "Esc"});
    ASSERT_TRUE(run());
    EXPECT_TRUE(shows_text(466, 376, "ENERGIA (E0 = K+U+Q)", plat::LIGHTGRAY));
    EXPECT_FALSE(bounds_of(plat::RED, 462, 388, 545, 459) == box{});
    start({"Enter", "wait:1", "Space", "E", "E", "Esc"});
    ASSERT_TRUE(run());
    EXPECT_EQ(test_support::difference(screen(), without), "");

    // E as the key that starts the run starts it with the bars, as Enter and E do;
    // pressed again it hides them.
    start({"Enter", "E", "wait:1", "Space", "Esc"});
    ASSERT_TRUE(run());
    const screen_t shown = screen();
    EXPECT_TRUE(shows_text(466, 376, "ENERGIA (E0 = K+U+Q)", plat::LIGHTGRAY));
    for (const char* key : {"E", "e"}) {
        SCOPED_TRACE(key);
        start({key, "wait:1", "Space", "Esc"});
        ASSERT_TRUE(run());
        EXPECT_EQ(test_support::difference(screen(), shown), "");
        start({key, "wait:0.5", "e", "wait:0.5", "Space", "Esc"});
        ASSERT_TRUE(run());
        EXPECT_EQ(test_support::difference(screen(), without), "");
    }
}

// ---- the driving force's arrows -------------------------------------------------------

namespace {

// The pixels of colour c in column x between rows top and bottom, as [first, last];
// {0, -1} when there are none.
std::pair<int, int> span_of(int c, int x, int top, int bottom) {
    const std::vector<int> r = rows_of(c, x, top, bottom);
    if (r.empty()) return {0, -1};
    return {r.front(), r.back()};
}

// The width of colour c in row y around column x.
int width_at(int c, int x, int y) {
    int w = 0;
    for (int i = x - 20; i <= x + 20; ++i) w += plat::getpixel(i, y) == c;
    return w;
}

// The drawings of create_at with the arrows of a drive under both masses.
void create_driven(moving_drawings& d, const scene_layout& L, const frame_pixels& px) {
    create_at(d, L, px);
    d.Fs = std::make_unique<force_arrow>(d.Ms->x0, d.Ms->y0 + d.Ms->dim, px.Fi);
    d.Fp = std::make_unique<force_arrow>(d.Mp->x0, d.Mp->y0 + d.Mp->dim, px.Fi);
}

frame_pixels driven_frame(const model_class& M, const parameter_set& p, float t) {
    frame_pixels px = frame_elongations(M, t, p.Xunit);
    px.Fi = force_arrow_length(p.F0, p.wf, t);
    return px;
}

screen_t driven_afresh(const model_class& M, const parameter_set& p, const scene_layout& L, float t) {
    return alone_on_black([&] {
        moving_drawings fresh;
        create_driven(fresh, L, driven_frame(M, p, t));
    });
}

}  // namespace

TEST(ForceArrow, PointsAsTheForceActsAndBreathesWithIt) {
    // Under a block whose bottom row is 200, at x 100: 40 rows from 202 at |F| = F0, the
    // head's point the last row when pointing down and the first (against the mass) when
    // pointing up; a force of less than a fortieth of F0 draws nothing.
    const double pi = 3.14159265358979323846;
    const struct {
        const char* what;
        float F0, wf, t;
        int length;
    } cases[] = {
        {"t = 0: down", 2, float(pi), 0, 40},
        {"half a period: up", 2, float(pi), 1, -40},
        {"a quarter period: nothing", 2, float(pi), 0.5f, 0},
        {"cos 1: 21.6 down", 2, 1, 1, 22},
        {"cos 2: 16.6 up", 0.5f, 2, 1, -17},
        {"a 64th of F0: 0.6 px, one", 1, 1, float(std::acos(1.0 / 64)), 1},
        {"below half a pixel", 1, 1, float(std::acos(1.0 / 96)), 0},
        {"a negative amplitude at t = 0: up", -3, 5, 0, -40},
        {"a constant force (wf = 0)", 1, 0, 123, 40},
        {"no drive", 0, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int16_t l = force_arrow_length(c.F0, c.wf, c.t);
        EXPECT_EQ(l, c.length);
        test_support::start_surface();
        force_arrow a(100, 200, l);
        const auto [top, bottom] = span_of(plat::LIGHTCYAN, 100, 0, 479);
        if (l == 0) {
            EXPECT_EQ(bounds_of(plat::LIGHTCYAN, 0, 0, 639, 479), box{}) << "nothing drawn";
        } else {
            EXPECT_EQ(top, 202);
            EXPECT_EQ(bottom, 201 + std::abs(l));
            const int point = l > 0 ? bottom : top, base = l > 0 ? bottom - 5 : top + 5;
            EXPECT_EQ(width_at(plat::LIGHTCYAN, 100, point), 1);
            if (std::abs(l) > 6) {
                EXPECT_EQ(width_at(plat::LIGHTCYAN, 100, base), 11);
                EXPECT_EQ(width_at(plat::LIGHTCYAN, 100, l > 0 ? top : bottom), 3) << "the shaft";
            }
        }
        a.erase();
        EXPECT_EQ(bounds_of(plat::LIGHTCYAN, 0, 0, 639, 479), box{}) << "erased";
    }
}

TEST(WholeFrames, TheArrowsComeAlongAtEverySpeed) {
    // Random speeds over random runs of frames with a drive fast enough to turn the
    // arrows each few frames: after a frame at any speed but 1 the screen is the scene
    // with its arrows drawn afresh; at speed 1 it holds nothing the fresh scene has not,
    // so no arrow is left behind, and an arrow never takes a pixel of its mass.
    const scene_layout L;
    std::mt19937 rng(4343);
    for (const auto& [what, set] : moving_sets) {
        parameter_set p = set;
        p.F0 = 1.5f;
        p.wf = 7;
        const model_class M = compute_model(p);
        const float dt = float(double(p.Tunit) / div_num);
        for (int run = 0; run < 6; ++run) {
            SCOPED_TRACE(testing::Message() << what << ", run " << run);
            test_support::start_surface();
            moving_drawings d;
            create_driven(d, L, driven_frame(M, p, 0));
            frame_sequence f(M, L, d, p.Xunit, dt);
            f.F0 = p.F0;
            f.wf = p.wf;
            bool failed = false;
            for (int stretch = 0; stretch < 12 && !failed; ++stretch) {
                const int e = std::uniform_int_distribution<int>(-4, 3)(rng);
                if (std::uniform_int_distribution<int>(0, 3)(rng) != 0) f.set_speed(e);
                const int frames = std::uniform_int_distribution<int>(1, 12)(rng);
                for (int i = 0; i < frames && !failed; ++i) {
                    const screen_t expected = driven_afresh(M, p, L, f.t);
                    f.move();
                    const bool ok = f.whole ? screen() == expected : lit_within(screen(), expected);
                    const box ms = {d.Ms->x0 - 26, d.Ms->y0 + 1, d.Ms->x0 + 26, d.Ms->y0 + 25};
                    bool mass_whole = true;
                    for (int y = std::max(ms.y0, 0); y <= std::min(ms.y1, 479); ++y)
                        for (int x = ms.x0; x <= ms.x1; ++x)
                            mass_whole = mass_whole && (plat::getpixel(x, y) == expected[std::size_t(y) * 640 + x]);
                    if (!ok || !mass_whole) {
                        ADD_FAILURE() << "speed exponent " << e << " whole " << f.whole << ", t = "
                                      << f.t_drawn << ": " << test_support::difference(screen(), expected);
                        failed = true;
                    }
                }
            }
        }
    }
}

TEST_F(Simulation, PausedWithADriveShowsTheArrowsAndTheDrive) {
    // F3 paused after a second of a drive at wf 2: both arrows point as F0 cos(2 t) acts
    // at the frame drawn, under their masses; before the start (t = 0) both point down.
    // The data window names the drive and the velocities in its free rows, 8, 19 and 22.
    const scratch_folder scratch("driven");
    p.F0 = 0.8f;
    p.wf = 2;
    p.V0s = 0.25f;
    p.Dl0s = 0.3f;
    start({});
    ASSERT_FALSE(run());
    for (const box m : {series_mass(), parallel_mass()}) {
        const int x = (m.x0 + m.x1) / 2;
        EXPECT_EQ(span_of(plat::LIGHTCYAN, x, 0, 479), std::make_pair(m.y1 + 2, m.y1 + 41));
    }
    std::map<int, std::string> rows = default_rows;
    rows[8] = "F0 =  0.800 [N]";
    rows[19] = "\u03a9  =  2.000 [rad/s]";
    rows[22] = "Vs0=  0.250 [m/s]";
    // The swings and extremes of the driven samples over 14 s, not of the free release
    // from X0s 0.3 (2.340, 0.300, 2.640 m).
    rows[11] = "As =  3.511 [m]";
    rows[12] = "Ap =  0.775 [m]";
    rows[13] = "X0s=  0.300 [m]";
    rows[15] = "Xsmin=-0.294 [m]";
    rows[16] = "Xsmax= 3.216 [m]";
    rows[17] = "Xpmin=-0.061 [m]";
    rows[18] = "Xpmax= 0.715 [m]";
    EXPECT_EQ(data_rows(), rows);

    start(tokens_of({"Enter"}, {"wait:1", "Space", "Right", "Right", "snap:" + scratch.dir + "/paused.png"}, {}));
    ASSERT_FALSE(run());
    const double t = model_clock(screen()) - double(p.Tunit) / div_num;   // the frame drawn
    const int l = force_arrow_length(p.F0, p.wf, float(t));
    ASSERT_LT(l, -10) << "cos(2 t) about -0.5 at t " << t;
    for (const box m : {series_mass(), parallel_mass()}) {
        // A mass that last moved up has its bottom row black: the hatch ends a row short.
        const int x = (m.x0 + m.x1) / 2;
        const auto [top, bottom] = span_of(plat::LIGHTCYAN, x, 0, 479);
        EXPECT_TRUE(top == m.y1 + 2 || top == m.y1 + 3) << top << " under " << m.y1;
        EXPECT_EQ(bottom - top + 1, -l);
        EXPECT_EQ(width_at(plat::LIGHTCYAN, x, top), 1) << "the point against the mass";
    }
    const box cyan = bounds_of(plat::LIGHTCYAN, 0, 0, 450, 436);
    EXPECT_EQ(cyan.x0, 70 - 5) << "nothing cyan but the two arrows' heads";
    EXPECT_EQ(cyan.x1, 320 + 5);
}

TEST(DriveRows, FillTheFreeRowsInOrder) {
    // One row each for F0 and wf with a drive, then each initial velocity not 0; all four
    // take rows of their own, the drive on top; an undriven set at rest writes none.
    const free_rows f3{{8, 19, 22}, {3, 8, 19, 22}};
    const free_rows f4{{8, 21, 25}, {3, 8, 21, 25}};
    const struct {
        const char* what;
        free_rows rows;
        float F0, wf, V0s, V0p;
        std::map<int, std::string> shown;
    } cases[] = {
        {"at rest, undriven", f3, 0, 3, 0, 0, {}},
        {"driven", f3, 1, 3, 0, 0, {{8, "F0 =  1.000 [N]"}, {19, "\u03a9  =  3.000 [rad/s]"}}},
        {"velocities alone", f3, 0, 3, -0.5f, 2,
         {{8, "Vs0= -0.500 [m/s]"}, {19, "Vp0=  2.000 [m/s]"}}},
        {"driven, one velocity", f4, 1, 3, 0, 0.25f,
         {{8, "F0 =  1.000 [N]"}, {21, "\u03a9  =  3.000 [rad/s]"}, {25, "Vp0=  0.250 [m/s]"}}},
        {"all four, F3", f3, 2e7f, 0, 1, -0.25f,
         {{3, "F0 = 2.000e+07 [N]"},
          {8, "\u03a9  =  0.000 [rad/s]"},
          {19, "Vs0=  1.000 [m/s]"},
          {22, "Vp0= -0.250 [m/s]"}}},
        {"all four, F4", f4, 2, 3, 0.5f, -0.25f,
         {{3, "F0 =  2.000 [N]"},
          {8, "\u03a9  =  3.000 [rad/s]"},
          {21, "Vs0=  0.500 [m/s]"},
          {25, "Vp0= -0.250 [m/s]"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::start_surface();
        parameter_set p;
        p.F0 = c.F0;
        p.wf = c.wf;
        p.V0s = c.V0s;
        p.V0p = c.V0p;
        write_drive_rows(p, c.rows);
        EXPECT_EQ(data_rows(), c.shown);
    }
}
