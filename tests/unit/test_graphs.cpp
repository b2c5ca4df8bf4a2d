// F4 in process on the headless backend: the graph frame, the data window and the
// menu, refusals, keys, the frames of the four graphs at their pixels, the curves
// for a few parameter sets beyond the golden screens, the table of the graphs, and the
// end of the heap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/pixel.h"
#include "graphs/energy_plot.h"
#include "graphs/graph_frame.h"
#include "graphs/graph_menu.h"
#include "graphs/graph_samples.h"
#include "graphs/graph_spec.h"
#include "graphs/phase_diagram.h"
#include "graphs/phase_time.h"
#include "graphs/time_plots.h"
#include "physics/energy.h"
#include "physics/model_class.h"
#include "physics/parameter_set.h"
#include "physics/refused_parameters.h"
#include "ui/refusal.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "support/log.h"
#include "support/script.h"
#include "support/surface.h"
#include "ui/main_windows.h"
#include "ui/open_win.h"

using namespace zefra;

namespace {

using plat::getpixel;

constexpr int BLACK = 0, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, LIGHTGRAY = 7,
              DARKGRAY = 8, YELLOW = 14, WHITE = 15;

const char* const simul_title = "ZEFRA 1.3  -  SIMULAZIONE E GRAFICI";

void start_run(const std::vector<std::string>& tokens, bool throw_at_end = true) {
    test_support::start_surface(test_support::steps(tokens), throw_at_end);
    plat::clearviewport();
}

// A rectangle of the screen, both corners included.
struct area {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

const area plot_area{4, 34, 635, 477};
const area legend_box{400, 50, 630, 130};

// Extent of the pixels of one colour in the plot area, the legend box left out.
struct extent {
    int xmin = 10000, xmax = -1, ymin = 10000, ymax = -1;
    long count = 0;
};

extent colour_extent(int c) {
    extent e;
    for (int y = plot_area.y0; y <= plot_area.y1; ++y)
        for (int x = plot_area.x0; x <= plot_area.x1; ++x) {
            if (legend_box.contains(x, y) || getpixel(x, y) != c) continue;
            e.xmin = std::min(e.xmin, x);
            e.xmax = std::max(e.xmax, x);
            e.ymin = std::min(e.ymin, y);
            e.ymax = std::max(e.ymax, y);
            ++e.count;
        }
    return e;
}

bool column_has(int x, int c, int y0 = plot_area.y0, int y1 = plot_area.y1) {
    for (int y = y0; y <= y1; ++y)
        if (!legend_box.contains(x, y) && getpixel(x, y) == c) return true;
    return false;
}

// True when `text` in colour c stands at (x, y): drawing it again changes nothing,
// and it has pixels of its own there.
::testing::AssertionResult text_at(int x, int y, const char* text, int c) {
    std::vector<std::uint8_t> before = test_support::screen();
    int own = 0;
    for (int yy = y; yy < y + 8; ++yy)
        for (int xx = x; xx < x + 8 * static_cast<int>(std::strlen(text)); ++xx)
            if (getpixel(xx, yy) == c) ++own;
    plat::setcolor(c);
    plat::outtextxy(x, y, text);
    if (test_support::screen() != before)
        return ::testing::AssertionFailure() << "\"" << text << "\" not at (" << x << ", " << y
                                             << ") in colour " << c;
    if (own == 0) return ::testing::AssertionFailure() << "nothing at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

struct pixel_case {
    int x, y, colour;
    const char* what;
};

void expect_pixels(const std::vector<pixel_case>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(getpixel(c.x, c.y), c.colour) << c.what << " at (" << c.x << ", " << c.y << ")";
}

// The main screen as main leaves it before F4: both windows parked.
class GraphsTest : public ::testing::Test {
protected:
    main_windows w;

    // Main's own pair; the windows of an earlier run go first.
    void open_windows() {
        w.close();
        w = open_main_windows();
    }

    // Runs F4 on a fresh screen with the keys given.
    bool run(const parameter_set& p, const std::vector<std::string>& keys) {
        start_run(keys);
        open_windows();
        parameter_set q = p;
        return graphs(run_state_of(q), w);
    }

    // Chooses graph car and closes it with Space.
    bool run_graph(const parameter_set& p, char car) {
        return run(p, {std::string(1, car), "Space"});
    }
};

// ---- the graph frame --------------------------------------------------------

// The frame's scales and origins are held by the golden screens of every graph; the
// sample count is the one value here that no default screen shows.
TEST(GraphFrame, SampleCountOfEachTimeUnit) {
    parameter_set p;
    // 14 Tu / (Tu / 100) in single precision comes out just under 1400 for some units.
    const struct {
        float Tunit;
        int num_iter;
    } cases[] = {{1, 1400}, {0.5f, 1400}, {2, 1400}, {0.3f, 1400}, {0.1f, 1399}, {0.2f, 1399}};
    for (const auto& c : cases) {
        p.Tunit = c.Tunit;
        EXPECT_EQ(make_graph_frame(p).num_iter, c.num_iter) << "Tunit " << c.Tunit;
    }
}

TEST(GraphFrame, SampleCountStaysWithinSixteenBits) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float Dtmax, dt;
        int count;
    } cases[] = {
        {14, 0.01f, 1400},  {inf, 1e36f, 32767}, {1e-44f, 0, 32767}, {1e6f, 1, 32767},
        {32766.5f, 1, 32766}, {nan, 1, 0},       {-14, 0.01f, 0},    {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sample_count(c.Dtmax, c.dt), c.count) << c.Dtmax << " / " << c.dt;
    // The largest finite unit of time the editor could hold still gives a bounded loop.
    parameter_set p;
    p.Tunit = FLT_MAX;
    EXPECT_EQ(make_graph_frame(p).num_iter, 32767);
}

// Truncation toward zero, saturating beyond 16 bits: the edges of the range and of
// zero, where a conversion that rounds or floors would move a pixel.
TEST(GraphFrame, PixelsTruncateTowardZeroAndSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        int pixel;
    } cases[] = {
        {0.0, 0},           {-0.0, 0},          {0.999999, 0},        {-0.999999, 0},
        {1.5, 1},           {-1.5, -1},         {-2.5, -2},           {199.99, 199},
        {32767.999, 32767}, {32768.0, 32767},   {-32768.999, -32768}, {-32769.0, -32768},
        {1e300, 32767},     {-1e300, -32768},   {inf, 32767},         {-inf, -32768},
        {std::numeric_limits<double>::quiet_NaN(), 32767},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::to_pixel(c.v), c.pixel) << c.v;
}

TEST(GraphFrame, BoxCornersOfGraphFour) {
    const box_corners b = make_box_corners(make_graph_frame(parameter_set{}));
    const struct {
        const char* name;
        int value, expected;
    } cases[] = {
        {"Dxmax_pix1", b.Dxmax_pix1, 100}, {"Dtmax_pix1", b.Dtmax_pix1, 280},
        {"x11", b.x11, 63},   {"y11", b.y11, 220}, {"x21", b.x21, 63},   {"y21", b.y21, 320},
        {"x31", b.x31, 63},   {"y31", b.y31, 420}, {"x12", b.x12, 236},  {"y12", b.y12, 120},
        {"x22", b.x22, 236},  {"y22", b.y22, 220}, {"x32", b.x32, 236},  {"y32", b.y32, 320},
        {"x13", b.x13, 516},  {"y13", b.y13, 120}, {"x23", b.x23, 516},  {"y23", b.y23, 220},
        {"x33", b.x33, 516},  {"y33", b.y33, 320}, {"x34", b.x34, 429},  {"y34", b.y34, 370},
        {"x35", b.x35, 342},  {"y35", b.y35, 420},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

// ---- data window, menu, keys, refusals -------------------------------------------

// The data window's rows (console row, text) for the default parameters.
const std::vector<std::pair<int, std::string>> default_rows = {
    {4, "k1 = 10.000 [N/m]"},   {5, "k2 = 20.000 [N/m]"},   {6, "m  =  1.000 [kg]"},
    {7, "\xC2\xB5  =  0.000 [N*s/m]"},                      {9, "Ts =  2.433 [s]"},
    {10, "Tp =  1.147 [s]"},    {11, "As =  2.940 [m]"},    {12, "Ap =  0.653 [m]"},
    {13, "X0s=  0.000 [m]"},    {14, "X0p=  0.000 [m]"},    {15, "Xsmin= 0.000 [m]"},
    {16, "Xsmax= 2.940 [m]"},   {17, "Xpmin= 0.000 [m]"},   {18, "Xpmax= 0.653 [m]"},
    {19, "Avs= 7.591 [m/s]"},   {20, "Avp= 3.578 [m/s]"},   {22, "Xu= 0.600 [m]"},
    {23, "Vu= 2.000 [m/s]"},    {24, "Tu= 1.000 [s]"},
};

TEST_F(GraphsTest, DataWindowRowsForTheDefaults) {
    EXPECT_FALSE(run(parameter_set{}, {"Esc"}));
    const std::vector<std::pair<int, std::string>>& expected = default_rows;
    EXPECT_EQ(test_support::data_row_writes(), expected);
}

TEST_F(GraphsTest, TimeRowIsOneDivisionComputedBackFromTheFrame) {
    parameter_set p;
    p.Tunit = 0.1f;   // 1.4 / 560 * 40 is 0.0999999..., shown as 0.100
    EXPECT_FALSE(run(p, {"Esc"}));
    EXPECT_EQ(test_support::data_row_writes().back(), std::make_pair(24, std::string("Tu= 0.100 [s]")));
}

TEST_F(GraphsTest, DataWindowNamesTheDriveInItsFreeRows) {
    // Rows 8, 21 and 25, which the graphs' rows leave free; the rest as for the defaults.
    parameter_set p;
    p.F0 = 1.5f;
    p.wf = 4;
    p.V0p = -0.5f;
    EXPECT_FALSE(run(p, {"Esc"}));
    std::vector<std::pair<int, std::string>> expected = default_rows;
    // The swings and extremes are the driven samples' over 14 s.
    for (auto& [row, text] : expected) {
        if (row == 11) text = "As =  2.939 [m]";
        if (row == 12) text = "Ap =  1.098 [m]";
        if (row == 16) text = "Xsmax= 2.939 [m]";
        if (row == 17) text = "Xpmin=-0.223 [m]";
        if (row == 18) text = "Xpmax= 0.874 [m]";
    }
    expected.emplace_back(8, "F0 =  1.500 [N]");
    expected.emplace_back(21, "\u03a9  =  4.000 [rad/s]");
    expected.emplace_back(25, "Vp0= -0.500 [m/s]");
    EXPECT_EQ(test_support::data_row_writes(), expected);
}

// Values too wide for a row's 20 cells take the exponent form, the rest keep theirs;
// no row reaches the frame (column 80).
TEST_F(GraphsTest, DataWindowRowsOfValuesTooWideForThem) {
    parameter_set p;
    p.k1 = 1e6f;
    p.Vunit = FLT_MAX;
    p.Xunit = 1234567890.0f;   // "123456792.000" would still fit
    EXPECT_FALSE(run(p, {"Esc"}));
    const std::vector<std::pair<int, std::string>> rows = test_support::data_row_writes();
    const std::map<int, std::string> last(rows.begin(), rows.end());
    EXPECT_EQ(last.at(4), "k1 = 1.000e+06 [N/m]");
    EXPECT_EQ(last.at(5), "k2 = 20.000 [N/m]");
    EXPECT_EQ(last.at(22), "Xu=1.235e+09 [m]");
    EXPECT_EQ(last.at(23), "Vu=3.403e+38 [m/s]");
    for (const auto& [row, text] : rows)
        EXPECT_LE(test_support::code_points(text).size(), 20u) << row << ": " << text;
}

TEST_F(GraphsTest, MenuInTheParkedSimulationWindowDataWindowActive) {
    EXPECT_FALSE(run(parameter_set{}, {"Esc"}));
    // Window point (x, y) is screen (1 + x, 32 + y).
    const struct {
        int x, y;
        const char* text;
        int colour;
    } lines[] = {
        {20, 40, "ELABORAZIONE GRAFICA", GREEN},
        {20, 60, "Nella finestra dati sono mostrati i risultati dei", LIGHTGRAY},
        {20, 80, "calcoli sui dati impostati riguardo il sistema.", LIGHTGRAY},
        {50, 120, "GRAFICI POSSIBILI:", YELLOW},
        {50, 140, "[1] Grafico delle x(t).", WHITE},
        {50, 160, "[2] Grafico delle v(t).", WHITE},
        {50, 180, "[3] Diagramma delle fasi.", WHITE},
        {50, 200, "[4] Diagramma delle fasi nel tempo.", WHITE},
        {50, 220, "[5] Grafico dell'energia.", WHITE},
        {50, 240, "[6] Curve di risonanza.", WHITE},
        {40, 260, "Premere il tasto corrispondente alla scelta...", YELLOW},
        {20, 300, "Con un tasto diverso da [1], [2], [3], [4], [5] o [6]", LIGHTGRAY},
        {20, 320, "si ritorna al men\x97 principale...", LIGHTGRAY},
    };
    for (const auto& l : lines) EXPECT_TRUE(text_at(1 + l.x, 32 + l.y, l.text, l.colour));
    // The u with the grave accent is a glyph of its own, not a blank.
    int accent = 0;
    for (int y = 332; y < 340; ++y)
        for (int x = 21 + 8 * 17; x < 21 + 8 * 18; ++x) accent += getpixel(x, y) == LIGHTGRAY;
    EXPECT_GT(accent, 0);
    // Green square of the active title bar: on the data window, gone from the other.
    EXPECT_EQ(getpixel(457 + 10, 17 + 7), GREEN);
    EXPECT_NE(getpixel(1 + 10, 17 + 7), GREEN);
}

// Each graph's row stands at the index of its kind, under its own key at the menu.
TEST(GraphTable, RowsStandAtTheirKindUnderTheirKeys) {
    int index = 0;
    for (const graph_spec& g : graph_specs()) {
        EXPECT_EQ(static_cast<int>(g.kind), index);
        EXPECT_EQ(&spec_of(g.kind), &g);
        EXPECT_EQ(g.key, '1' + index);
        EXPECT_EQ(graph_of_key(g.key), g.kind);
        EXPECT_EQ(g.menu_line[1], g.key) << g.menu_line;
        ++index;
    }
    for (int key : {int('0'), int('9'), int('a'), int(' '), 0, 27, 255}) EXPECT_FALSE(graph_of_key(key)) << key;
}

TEST_F(GraphsTest, KeysOtherThanOneToSixDrawNoGraph) {
    for (const char* key : {"Esc", "Enter", "0", "7", "x", "Space"}) {
        start_run({key, "Esc"});
        open_windows();
        const open_win* before = w.simul.get();
        parameter_set p;
        EXPECT_FALSE(graphs(run_state_of(p), w)) << key;
        EXPECT_EQ(w.simul.get(), before) << key;
        EXPECT_EQ(plat::getch(), plat::key::esc) << key << ": the key after it is still waiting";
    }
}

TEST_F(GraphsTest, ExtendedKeyAtTheMenuLeavesItsSecondCode) {
    EXPECT_FALSE(run(parameter_set{}, {"F1"}));
    EXPECT_EQ(plat::getch(), plat::ext::f1);
}

// The closing wait reads an extended key whole (the cursor keys are extended keys):
// no second code is left for the main menu.
TEST_F(GraphsTest, ExtendedKeyAtTheClosingPromptIsReadWhole) {
    EXPECT_TRUE(run(parameter_set{}, {"1", "Down", "Esc"}));
    EXPECT_EQ(plat::getch(), plat::key::esc);
}

TEST_F(GraphsTest, ClosingPromptAndGraphWindow) {
    EXPECT_TRUE(run_graph(parameter_set{}, '1'));
    EXPECT_TRUE(text_at(10, 5, "Premere un tasto qualsiasi ...", WHITE));
    // The graph window spans the screen: its frame at x 639, its title centred.
    EXPECT_EQ(w.simul->x0, 1);
    EXPECT_EQ(w.simul->x1, 639);
    EXPECT_EQ(w.simul->y1, 480);
    EXPECT_EQ(getpixel(639, 300), LIGHTGRAY);
    EXPECT_TRUE(text_at(320 - 4 * 35, 21, simul_title, WHITE));
}

TEST_F(GraphsTest, RefusedParametersListTheirValuesAndShowTheReason) {
    parameter_set p;
    p.Vunit = 0;
    // The first key answers the message; the second is left for the menu.
    EXPECT_FALSE(run(p, {"1", "Esc"}));
    EXPECT_EQ(plat::getch(), plat::key::esc);
    // The rows of the set refused: a unit leaves the model defined.
    std::vector<std::pair<int, std::string>> expected = default_rows;
    for (auto& row : expected)
        if (row.first == 23) row.second = "Vu= 0.000 [m/s]";
    EXPECT_EQ(test_support::data_row_writes(), expected);
    EXPECT_TRUE(text_at(61, 102, "PARAMETRO NON VALIDO: Vu", YELLOW));
    EXPECT_TRUE(text_at(61, 122, "VALORI AMMESSI: Vu > 0", YELLOW));
    EXPECT_TRUE(text_at(61, 182, "Utilizzare [F2] per eventuali modifiche...", YELLOW));
    EXPECT_TRUE(text_at(10, 5, "Premere un tasto qualsiasi per continuare...", WHITE));
    EXPECT_EQ(getpixel(1 + 10, 17 + 7), GREEN) << "the simulation window is the active one";
    EXPECT_NE(getpixel(457 + 10, 17 + 7), GREEN) << "the data window stays parked";

    // A refused spring: the model's rows show dashes, never "inf" or "nan".
    p = parameter_set{};
    p.k1 = 0;
    EXPECT_FALSE(run(p, {"1"}));
    const std::vector<std::pair<int, std::string>> no_spring = {
        {4, "k1 =  0.000 [N/m]"},   {5, "k2 = 20.000 [N/m]"},   {6, "m  =  1.000 [kg]"},
        {7, "\xC2\xB5  =  0.000 [N*s/m]"},                      {9, "Ts =    --- [s]"},
        {10, "Tp =    --- [s]"},    {11, "As =    --- [m]"},    {12, "Ap =    --- [m]"},
        {13, "X0s=  0.000 [m]"},    {14, "X0p=  0.000 [m]"},    {15, "Xsmin=   --- [m]"},
        {16, "Xsmax=   --- [m]"},   {17, "Xpmin=   --- [m]"},   {18, "Xpmax=   --- [m]"},
        {19, "Avs=   --- [m/s]"},   {20, "Avp=   --- [m/s]"},   {22, "Xu= 0.600 [m]"},
        {23, "Vu= 2.000 [m/s]"},    {24, "Tu= 1.000 [s]"},
    };
    EXPECT_EQ(test_support::data_row_writes(), no_spring);
    EXPECT_TRUE(text_at(61, 102, "PARAMETRO NON VALIDO: k1", YELLOW));
}

// Any display unit the editor can hold: refused with the message, or drawn; never
// a division by zero, a crash or undefined behaviour (run this under UBSan).
TEST_F(GraphsTest, AnyDisplayUnitIsRefusedOrDrawn) {
    const float units[] = {0, -1, -0.0f, 1e-30f, 1e30f, FLT_MAX, 1e-44f};
    for (int which = 0; which < 3; ++which)
        for (float u : units)
            for (char car : {'1', '2', '3', '4'}) {
                parameter_set p;
                (which == 0 ? p.Xunit : which == 1 ? p.Vunit : p.Tunit) = u;
                const bool refused = refused_parameters(p, command_kind::graphs).has_value();
                const bool drawn = run_graph(p, car);
                EXPECT_NE(drawn, refused) << "unit " << which << " = " << u << ", graph " << car;
                if (refused)
                    EXPECT_TRUE(text_at(61, 182, "Utilizzare [F2] per eventuali modifiche...", YELLOW));
                else
                    EXPECT_TRUE(text_at(470, 110, "Assi di riferimento.", WHITE));
            }
}

// ---- the frames, drawn alone --------------------------------------------------

class FrameTest : public GraphsTest {
protected:
    graph_frame f = make_graph_frame(parameter_set{});
    void SetUp() override {
        start_run({});
        open_windows();
    }
};

TEST_F(FrameTest, TimePlotOfPositions) {
    open_graph_window(w);
    draw_time_plot_frame(f, graph_kind::positions);
    EXPECT_EQ(plat::getcolor(), YELLOW);
    std::vector<pixel_case> cases = {
        {4, 34, DARKGRAY, "plot area corner"},   {635, 477, DARKGRAY, "plot area corner"},
        {3, 100, BLACK, "left of the plot area"}, {636, 100, BLACK, "right of the plot area"},
        {300, 300, DARKGRAY, "inside a square"}, {620, 100, DARKGRAY, "no line past x 600"},
        {601, 190, DARKGRAY, "grid ends at x 600"}, {39, 190, DARKGRAY, "grid starts at x 40"},
        {300, 69, DARKGRAY, "grid starts at y 70"}, {300, 471, DARKGRAY, "grid ends at y 470"},
        // time axis, white, with the yellow unit of time over x 520..560
        {41, 270, WHITE, "time axis"},   {519, 270, WHITE, "time axis"},
        {520, 270, YELLOW, "Tu bar"},    {540, 270, YELLOW, "Tu bar"},   {560, 270, YELLOW, "Tu bar"},
        {561, 270, WHITE, "time axis"},  {600, 270, WHITE, "time axis end"},
        {601, 270, DARKGRAY, "no arrowhead"}, {590, 262, DARKGRAY, "no arrowhead"},
        {520, 265, YELLOW, "Tu tick"},   {520, 275, YELLOW, "Tu tick"},
        {560, 265, YELLOW, "Tu tick"},   {560, 275, YELLOW, "Tu tick"},
        // value axis, white, arrowhead at the bottom, yellow unit over y 110..150
        {40, 70, WHITE, "value axis top"}, {40, 109, WHITE, "value axis"},
        {40, 110, YELLOW, "Xu bar"},     {40, 130, YELLOW, "Xu bar"},   {40, 150, YELLOW, "Xu bar"},
        {40, 151, WHITE, "value axis"},  {40, 470, WHITE, "value axis bottom"},
        {40, 471, DARKGRAY, "below the value axis"},
        {35, 110, YELLOW, "Xu tick"},    {45, 110, YELLOW, "Xu tick"},
        {35, 150, YELLOW, "Xu tick"},    {45, 150, YELLOW, "Xu tick"},
        {34, 110, DARKGRAY, "Xu tick end"}, {34, 150, DARKGRAY, "Xu tick end"},
        {30, 460, WHITE, "arrowhead"},   {35, 465, WHITE, "arrowhead"},
        {50, 460, WHITE, "arrowhead"},   {45, 465, WHITE, "arrowhead"},
        {30, 80, DARKGRAY, "no arrowhead at the top"},
    };
    for (int x = 80; x <= 600; x += 40) {
        cases.push_back({x, 100, LIGHTGRAY, "vertical grid line"});
        cases.push_back({x, 470, LIGHTGRAY, "bottom grid line"});
        cases.push_back({x + 1, 100, DARKGRAY, "beside a vertical grid line"});
    }
    for (int y = 70; y <= 470; y += 40) {
        if (y == 270) continue;
        cases.push_back({300, y, LIGHTGRAY, "horizontal grid line"});
        cases.push_back({300, y + 1, DARKGRAY, "below a horizontal grid line"});
    }
    expect_pixels(cases);
    EXPECT_TRUE(text_at(60, 50, "GRAFICO TEMPORALE DELLE POSIZIONI", WHITE));
    EXPECT_TRUE(text_at(60, 90, "x(t)", WHITE));
    EXPECT_TRUE(text_at(580, 290, "t", WHITE));
    EXPECT_TRUE(text_at(20, 130, "Xu", YELLOW));
    EXPECT_TRUE(text_at(540, 250, "Tu", YELLOW));
}

TEST_F(FrameTest, TimePlotOfVelocitiesDiffersOnlyInItsThreeTexts) {
    open_graph_window(w);
    draw_time_plot_frame(f, graph_kind::positions);
    std::vector<std::uint8_t> positions = test_support::screen();
    open_graph_window(w);
    draw_time_plot_frame(f, graph_kind::velocities);
    EXPECT_TRUE(text_at(60, 50, "GRAFICO TEMPORALE DELLE VELOCITA'", WHITE));
    EXPECT_TRUE(text_at(60, 90, "v(t)", WHITE));
    EXPECT_TRUE(text_at(20, 130, "Vu", YELLOW));
    std::vector<std::uint8_t> velocities = test_support::screen();
    const area texts[] = {{60, 50, 60 + 8 * 33, 57}, {60, 90, 91, 97}, {20, 130, 35, 137}};
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x) {
            bool in_text = false;
            for (const auto& a : texts) in_text = in_text || a.contains(x, y);
            std::size_t k = static_cast<std::size_t>(y) * plat::screen_width + x;
            if (!in_text) {
                ASSERT_EQ(positions[k], velocities[k]) << x << ", " << y;
            }
        }
}

TEST_F(FrameTest, PhaseDiagram) {
    open_graph_window(w);
    draw_phase_diagram_frame(f);
    EXPECT_EQ(plat::getcolor(), YELLOW);
    std::vector<pixel_case> cases = {
        {4, 34, DARKGRAY, "plot area corner"},  {635, 477, DARKGRAY, "plot area corner"},
        {480, 100, DARKGRAY, "no line past x 440"}, {441, 190, DARKGRAY, "grid ends at x 440"},
        {39, 190, DARKGRAY, "grid starts at x 40"}, {300, 471, DARKGRAY, "grid ends at y 470"},
        // position axis and its arrowhead at the right, yellow unit over x 360..400
        {40, 270, WHITE, "position axis start"}, {359, 270, WHITE, "position axis"},
        {360, 270, YELLOW, "Xu bar"},  {380, 270, YELLOW, "Xu bar"},  {400, 270, YELLOW, "Xu bar"},
        {401, 270, WHITE, "position axis"},  {440, 270, WHITE, "position axis end"},
        {441, 270, DARKGRAY, "right of the position axis"},
        {430, 260, WHITE, "arrowhead"}, {435, 265, WHITE, "arrowhead"},
        {430, 280, WHITE, "arrowhead"}, {435, 275, WHITE, "arrowhead"},
        {360, 265, YELLOW, "Xu tick"},  {360, 275, YELLOW, "Xu tick"},
        {400, 265, YELLOW, "Xu tick"},  {400, 275, YELLOW, "Xu tick"},
        // velocity axis at x 240, arrowhead at the bottom
        {240, 70, WHITE, "velocity axis top"}, {240, 200, WHITE, "velocity axis"},
        {240, 470, WHITE, "velocity axis bottom"}, {240, 471, DARKGRAY, "below it"},
        {230, 460, WHITE, "arrowhead"}, {250, 460, WHITE, "arrowhead"},
        {235, 465, WHITE, "arrowhead"}, {245, 465, WHITE, "arrowhead"},
        // the unit of velocity covers the grid line at x 40 between y 110 and 150
        {40, 109, LIGHTGRAY, "grid line"}, {40, 110, YELLOW, "Vu bar"},
        {40, 150, YELLOW, "Vu bar"},    {40, 151, LIGHTGRAY, "grid line"},
        {35, 110, YELLOW, "Vu tick"},   {45, 150, YELLOW, "Vu tick"},
    };
    for (int x = 40; x <= 440; x += 40) {
        cases.push_back({x, 100, x == 240 ? WHITE : LIGHTGRAY, "vertical line"});
        cases.push_back({x + 1, 100, DARKGRAY, "beside a vertical line"});
    }
    for (int y = 70; y <= 470; y += 40) {
        cases.push_back({300, y, y == 270 ? WHITE : LIGHTGRAY, "horizontal line"});
        cases.push_back({300, y + 1, DARKGRAY, "below a horizontal line"});
    }
    expect_pixels(cases);
    EXPECT_TRUE(text_at(65, 50, "DIAGRAMMA DELLE FASI DEL SISTEMA", WHITE));
    EXPECT_TRUE(text_at(60, 90, "v(t)", WHITE));
    EXPECT_TRUE(text_at(420, 290, "x(t)", WHITE));
    EXPECT_TRUE(text_at(20, 130, "Vu", YELLOW));
    EXPECT_TRUE(text_at(380, 250, "Xu", YELLOW));
}

TEST_F(FrameTest, PhaseDiagramInTime) {
    open_graph_window(w);
    phase_time_box box = draw_phase_time_frame(f);
    ASSERT_NE(box.orbitas, nullptr);
    ASSERT_NE(box.orbitap, nullptr);
    EXPECT_EQ(plat::getcolor(), LIGHTGRAY);
    // WIDE_DOT: a dot where x % 8 == 0 on rows y % 8 == 0 and 4, x % 8 == 4 on rows 2, 6.
    expect_pixels({
        {296, 160, MAGENTA, "side wall dot"},  {300, 162, MAGENTA, "side wall dot"},
        {297, 160, BLACK, "side wall between dots"}, {300, 160, BLACK, "side wall between dots"},
        {120, 300, MAGENTA, "back wall dot"},  {121, 300, BLACK, "back wall between dots"},
        {64, 228, MAGENTA, "back wall near its left edge"},
        {56, 224, DARKGRAY, "left of the back wall"}, {528, 160, DARKGRAY, "right of the side wall"},
        {240, 112, DARKGRAY, "above the side wall"}, {300, 400, DARKGRAY, "the floor has no fill"},
        // corners and edges, light grey
        {63, 220, LIGHTGRAY, "x11 y11"}, {63, 420, LIGHTGRAY, "x31 y31"},
        {236, 120, LIGHTGRAY, "x12 y12"}, {236, 320, LIGHTGRAY, "x32 y32"},
        {516, 120, LIGHTGRAY, "x13 y13"}, {516, 320, LIGHTGRAY, "x33 y33"},
        {63, 320, LIGHTGRAY, "x21 y21, edge over the position axis"},
        {236, 220, LIGHTGRAY, "x22 y22"},
        {429, 370, LIGHTGRAY, "x34 y34"}, {342, 420, LIGHTGRAY, "x35 y35"},
        {341, 420, LIGHTGRAY, "front edge of the floor"}, {200, 420, LIGHTGRAY, "front edge"},
        {341, 421, DARKGRAY, "below the front edge"}, {430, 370, DARKGRAY, "x = 0 line ends at x34"},
        {63, 300, LIGHTGRAY, "back wall left edge"}, {236, 200, LIGHTGRAY, "shared edge"},
        {400, 120, LIGHTGRAY, "top edge of the side wall"}, {516, 200, LIGHTGRAY, "far edge"},
        {400, 320, LIGHTGRAY, "bottom edge of the side wall"},
        {400, 220, LIGHTGRAY, "v = 0 on the side wall"}, {300, 370, LIGHTGRAY, "x = 0 on the floor"},
        {150, 370, LIGHTGRAY, "x = 0 on the floor over the velocity axis end"},
        // the white axes
        {150, 172, WHITE, "velocity axis top"}, {150, 250, WHITE, "velocity axis"},
        {150, 165, DARKGRAY, "above the velocity axis"},
        {150, 270, WHITE, "origin"}, {300, 270, WHITE, "time axis over the side wall"},
        {430, 270, WHITE, "time axis end"}, {431, 270, BLACK, "side wall after the time axis"},
    });
    EXPECT_TRUE(getpixel(100, 298) == WHITE || getpixel(100, 299) == WHITE) << "position axis";
    EXPECT_TRUE(text_at(60, 80, "DIAGRAMMA DELLE FASI NEL TEMPO", WHITE));
    EXPECT_TRUE(text_at(440, 270, "t", WHITE));
    EXPECT_TRUE(text_at(110, 160, "v(t)", WHITE));
    EXPECT_TRUE(text_at(23, 320, "x(t)", WHITE));
}

// One sample of graph 4 on a black screen: the point kept and its three shadows.
TEST_F(FrameTest, PhaseTimeSampleAtAndBeyondTheBounds) {
    const struct {
        int ti, X, V;
        bool inside;
        orbit_point point, back, side, floor;
    } cases[] = {
        {0, 0, 0, true, {150, 270}, {150, 270}, {236, 220}, {150, 370}},
        {100, 200, 200, true, {113, 220}, {63, 220}, {286, 120}, {113, 420}},
        {100, -200, -200, true, {286, 320}, {236, 320}, {286, 320}, {286, 320}},
        {558, 37, -51, true, {412, 304}, {133, 304}, {515, 245}, {412, 379}},
        // ti / 2 and -V / 2 on the side wall are integer halvings, toward zero
        {101, 0, 51, true, {200, 244}, {150, 244}, {286, 195}, {200, 370}},
        {100, 201, 0, false, {}, {}, {}, {}},
        {100, 0, -201, false, {}, {}, {}, {}},
        {100, -32768, 0, false, {}, {}, {}, {}},
        {100, 0, 32767, false, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        plat::clearviewport();
        phase_time_box box;
        box.orbitas.reset(static_cast<orbit_point*>(plat::malloc(sizeof(orbit_point))));
        box.orbitap.reset(static_cast<orbit_point*>(plat::malloc(sizeof(orbit_point))));
        box.orbitas[0] = box.orbitap[0] = {-1, -1};
        f.num_iter = 1;
        phase_time_sample(box, f, 1, c.ti, c.X, c.V, 0, 0);
        const orbit_point s = box.orbitas[0], p = box.orbitap[0];
        const std::string what = "ti " + std::to_string(c.ti) + " X " + std::to_string(c.X) +
                                 " V " + std::to_string(c.V);
        EXPECT_EQ(p.x, c.ti / 2 + 150) << "the parallel sample (0, 0) is stored too";
        if (!c.inside) {
            EXPECT_EQ(s.x, 0) << what;
            EXPECT_EQ(s.y, 0) << what;
            int grey = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) grey += getpixel(x, y) == LIGHTGRAY;
            EXPECT_EQ(grey, 3) << what << ": only the shadows of the parallel sample";
            continue;
        }
        EXPECT_EQ(s.x, c.point.x) << what;
        EXPECT_EQ(s.y, c.point.y) << what;
        EXPECT_EQ(getpixel(c.back.x, c.back.y), LIGHTGRAY) << what << " back wall";
        EXPECT_EQ(getpixel(c.side.x, c.side.y), LIGHTGRAY) << what << " side wall";
        EXPECT_EQ(getpixel(c.floor.x, c.floor.y), LIGHTGRAY) << what << " floor";
    }
}

// ---- the curves -------------------------------------------------------------------

// The default curves of graphs 1 to 4, their extents and the legend over them, are
// held by the golden screens g1 to g4 of tests/e2e/scripts/graphs.txt.

TEST_F(GraphsTest, StrongDampingCreepsTowardsRestWithoutAJump) {
    // eps = 200/s: both masses creep from the natural length towards rest, at first at
    // the same speed m g / mu; in 14 s the series one moves 20 px (slow exponent
    // 0.017 1/s), the parallel one 14 px (0.075 1/s). The float exp(-eps t) runs out
    // near t = 0.52 s (x 60): the curves go on from there as before, with no jump to
    // the rest positions (series 97 px, parallel 21 px below the zero line).
    parameter_set p;
    p.mu = 400;
    ASSERT_TRUE(run_graph(p, '1'));
    EXPECT_EQ(getpixel(40, 270), GREEN);
    const extent red = colour_extent(RED), green = colour_extent(GREEN);
    EXPECT_EQ(red.ymax, 270 + 20 + 1);
    EXPECT_EQ(green.ymax, 270 + 14 + 1);
    EXPECT_GE(red.ymin, 269);
    EXPECT_GE(green.ymin, 269);
    // Where the two have parted (the green covers the red until about x 200), the
    // lowest red row of each column steps down by at most one pixel from the column
    // before.
    int last = -1;
    for (int x = 250; x <= 599; ++x) {
        int lowest = -1;
        for (int y = 269; y <= 292; ++y)
            if (getpixel(x, y) == RED) lowest = y;
        ASSERT_GE(lowest, 0) << "no red at x " << x;
        if (last >= 0) {
            ASSERT_GE(lowest, last) << x;
            ASSERT_LE(lowest, last + 1) << x;
        }
        last = lowest;
    }
    for (int x = 41; x <= 599; ++x) ASSERT_TRUE(column_has(x, GREEN, 269, 286)) << x;
}

TEST_F(GraphsTest, CurveLeavingThePlotShowsGaps) {
    // Xu = 0.2 m: the series mass swings to 588 px; only offsets up to 200 are drawn.
    parameter_set p;
    p.Xunit = 0.2f;
    ASSERT_TRUE(run_graph(p, '1'));
    EXPECT_EQ(colour_extent(RED).ymax, 471);
    int gaps = 0;
    for (int x = 40; x < 600; ++x) gaps += !column_has(x, RED);
    EXPECT_GT(gaps, 100);
}

// Xu = 0.5 m and X0 = 2.5 m put the start exactly 200 px from the zero line.
TEST_F(GraphsTest, OffsetOfExactlyTwoHundredPixels) {
    parameter_set series;
    series.k1 = series.k2 = 20;   // equal springs share the elongation exactly
    series.Xunit = 0.5f;
    series.Dl0s = 2.5f;
    parameter_set parallel = series;
    parallel.Dl0s = 0;
    parallel.Dl0p = 2.5f;

    ASSERT_TRUE(run_graph(series, '1'));
    EXPECT_EQ(getpixel(40, 471), RED) << "graph 1 draws the bound";

    // Graph 3 leaves out the series dot at the bound, and only that one.
    ASSERT_TRUE(run_graph(series, '3'));
    EXPECT_FALSE(column_has(441, RED));
    EXPECT_TRUE(column_has(440, RED)) << "199 px is drawn";
    ASSERT_TRUE(run_graph(parallel, '3'));
    EXPECT_EQ(getpixel(441, 270), GREEN);

    // Graph 4 draws it, at the box corner x21 y21.
    ASSERT_TRUE(run_graph(series, '4'));
    EXPECT_EQ(getpixel(62, 320), RED);
}

// ---- graph 5's strokes ---------------------------------------------------------------

// A curve's points as the graph computes them, y of the plot (nothing where the
// energy is no number), rebuilt here apart from the drawing.
struct curve_point {
    bool known;
    int x, y;
};
using curve_points = std::vector<curve_point>;

// Draws one curve alone on a black screen through its points, as graph 5 draws each.
void draw_curve_alone(energy_stroke k, const std::vector<int>& x, const std::vector<double>& joules,
                      const energy_scale& s) {
    plat::clearviewport();
    energy_pen pen;
    for (std::size_t i = 0; i < x.size(); ++i) energy_curve_to(pen, k, x[i], joules[i], s, RED);
}

curve_points points_of(const std::vector<int>& x, const std::vector<double>& joules,
                       const energy_scale& s) {
    curve_points pts;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double up = joules[i] * s.pix_per_joule;
        if (std::isnan(up)) pts.push_back({false, 0, 0});
        else pts.push_back({true, x[i], 430 - plat::to_pixel(up)});
    }
    return pts;
}

struct path_marks {
    long length = 0;          // path pixels within the grid's rows 70 to 470
    int longest_unmarked = 0; // the longest run of them with no red pixel on them
};

// Walks the path through the points with Bresenham's line, each point to the next,
// and finds its unmarked runs; a run ends where the path leaves the grid's rows or a
// point that is no number breaks it.
path_marks walk_path(const curve_points& pts) {
    path_marks m;
    int run = 0;
    const auto visit = [&](int x, int y) {
        if (y < 70 || y > 470) {
            run = 0;
            return;
        }
        ++m.length;
        run = getpixel(x, y) == RED ? 0 : run + 1;
        m.longest_unmarked = std::max(m.longest_unmarked, run);
    };
    curve_point last{false, 0, 0};
    for (const curve_point& p : pts) {
        if (!p.known) {
            run = 0;
            last = p;
            continue;
        }
        if (!last.known) {
            visit(p.x, p.y);
        } else {
            int x = last.x, y = last.y;
            const int dx = std::abs(p.x - x), dy = -std::abs(p.y - y);
            const int sx = p.x > x ? 1 : -1, sy = p.y > y ? 1 : -1;
            int err = dx + dy;
            while (x != p.x || y != p.y) {
                const int e2 = 2 * err;
                if (e2 >= dy) {
                    err += dy;
                    x += sx;
                }
                if (e2 <= dx) {
                    err += dx;
                    y += sy;
                }
                visit(x, y);
            }
        }
        last = p;
    }
    return m;
}

// Every stretch of every curve carries a mark at least every 24 pixels of its length,
// however steep: the U of both systems falls from E0 to 0 in half a second with
// mu = 1.5, and a stiff light mass swings many times between two samples.
TEST(EnergyStrokes, EveryCurveMarkedAlongItsPath) {
    const auto set = [](float k1, float m, float mu) {
        parameter_set p;
        p.k1 = k1;
        p.m = m;
        p.mu = mu;
        return p;
    };
    const struct {
        const char* what;
        parameter_set p;
    } cases[] = {
        {"the defaults with mu = 1.5", set(10, 1, 1.5f)},
        {"examples/underdamped.zefra", set(10, 1, 1)},
        {"stiff and light, aliased", set(1000000, 0.001f, 0.01f)},
        {"a growing energy leaving the grid", set(10, 1, -0.1f)},
    };
    const char* const names[] = {"Ks", "Us", "Qs", "Kp", "Up", "Qp"};
    start_run({});
    for (const auto& c : cases) {
        const run_state R = run_state_of(c.p);
        graph_frame f = make_graph_frame(c.p);
        const std::vector<traced_sample> samples = trace_samples(R, f);
        const energy_scale scale = energy_scale_of(R.E0);
        std::vector<int> x;
        std::vector<double> joules[6];
        for (const traced_sample& s : samples) {
            x.push_back(plat::add_pixels(f.x0_pix, s.ti));
            const energy_pair e = energies_at(R, s.t);
            const double parts[] = {e.series.K, e.series.U, e.series.Q,
                                    e.parallel.K, e.parallel.U, e.parallel.Q};
            for (int k = 0; k < 6; ++k) joules[k].push_back(parts[k]);
        }
        for (int k = 0; k < 6; ++k) {
            const energy_stroke stroke = static_cast<energy_stroke>(k % 3);
            draw_curve_alone(stroke, x, joules[k], scale);
            const path_marks m = walk_path(points_of(x, joules[k], scale));
            const std::string what = std::string(c.what) + ", " + names[k];
            ASSERT_GT(m.length, 40) << what;
            EXPECT_LT(m.longest_unmarked, 24) << what;
            // Still three strokes: K solid, U and Q leave pixels of their path bare.
            if (stroke == energy_stroke::solid) EXPECT_EQ(m.longest_unmarked, 0) << what;
            else EXPECT_GT(m.longest_unmarked, 2) << what;
        }
    }
}

// Random curves: steps of 0 to 3 columns, slopes from flat to 16-bit jumps past the
// grid's rows and back, values that are no number. Whatever the curve, each stroke
// marks its path within 24 pixels, K all of it, and nothing is drawn beyond the grid's
// rows 70 to 470 but a dot's arm.
TEST(EnergyStrokes, RandomCurvesKeepTheirMarks) {
    start_run({});
    const energy_scale scale{240, 1};   // a joule a pixel: the value is the height above y 430
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        std::vector<int> x;
        std::vector<double> joules;
        int column = 40;
        double up = 0;
        for (int i = 0; i < 300; ++i) {
            column += static_cast<int>(rng() % 4);
            switch (rng() % 16) {
            case 0: up = std::ldexp(static_cast<double>(rng() % 2001) - 1000, static_cast<int>(rng() % 8)); break;
            case 1: up = (rng() % 2 ? 1 : -1) * 1e9; break;
            case 2: up = NAN; break;
            default:
                if (std::isnan(up)) up = 0;
                up += static_cast<double>(rng() % 81) - 40;
            }
            x.push_back(column);
            joules.push_back(up);
        }
        for (energy_stroke k : {energy_stroke::solid, energy_stroke::dashed, energy_stroke::dotted}) {
            draw_curve_alone(k, x, joules, scale);
            const path_marks m = walk_path(points_of(x, joules, scale));
            const std::string what = "seed " + std::to_string(seed) + ", stroke " +
                                     std::to_string(static_cast<int>(k));
            EXPECT_LT(m.longest_unmarked, k == energy_stroke::solid ? 1 : 24) << what;
            int outside = 0;
            for (int y = 0; y < 480; ++y)
                for (int xx = 0; xx < 640; ++xx)
                    outside += (y < 69 || y > 471) && getpixel(xx, y) != BLACK;
            EXPECT_EQ(outside, 0) << what;
        }
    }
}

// ---- the heap -------------------------------------------------------------------------

// Allocations on the way to graph 4: the graph window, then orbitas, then orbitap.
class GraphsHeapTest : public GraphsTest, public ::testing::WithParamInterface<int> {};

TEST_P(GraphsHeapTest, NoHeapForTheGraphEndsTheProgram) {
    const int n = GetParam();
    EXPECT_EXIT(
        {
            ::dup2(2, 1);   // the message goes to the terminal: read it with stderr
            start_run({"4", "Space"}, false);
            open_windows();
            parameter_set p;
            plat::fail_allocation_after(n);
            graphs(run_state_of(p), w);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(1), "not enough heap space");
}

INSTANTIATE_TEST_SUITE_P(WindowThenBothOrbits, GraphsHeapTest, ::testing::Values(1, 2, 3));

TEST_F(GraphsTest, GraphFourTakesNoMoreThanThreeBlocks) {
    start_run({"4", "Space"});
    open_windows();
    parameter_set p;
    plat::fail_allocation_after(4);
    EXPECT_TRUE(graphs(run_state_of(p), w));
    plat::fail_allocation_after(0);
}

}  // namespace
