// Windows, the main menu bar and the selection arrow, on the headless surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "support/headless_run.h"
#include "support/log.h"
#include "support/pixels.h"
#include "support/surface.h"
#include "ui/arrow_class.h"
#include "ui/main_menu.h"
#include "ui/open_win.h"

using namespace zefra;

namespace {

using plat::headless::script_step;
using test_support::screen;
using test_support::difference;
using test_support::ext;
using test_support::key;
using test_support::screen_t;
using test_support::start_surface;
using test_support::text_mask;

int px(const screen_t& s, int x, int y) { return s[static_cast<std::size_t>(y) * plat::screen_width + x]; }

// INTERLEAVE_FILL anchored to the screen: CC on even rows, 33 on odd ones.
int hatch(int x, int y, int colour) {
    return test_support::pattern_pixel(plat::INTERLEAVE_FILL, colour, x, y);
}

// What a bar in the current fill style paints, probed on a scratch corner
// (x 600..607, y 470..477) of a freshly started surface.
std::vector<int> fill_probe() {
    plat::bar(600, 470, 607, 477);
    std::vector<int> v;
    for (int y = 470; y <= 477; ++y)
        for (int x = 600; x <= 607; ++x) v.push_back(plat::getpixel(x, y));
    return v;
}
std::vector<int> fill_of(int pattern, int colour) {
    start_surface();
    plat::setfillstyle(pattern, colour);
    return fill_probe();
}

// ---------------------------------------------------------------- windows

struct window_case {
    const char* what;
    int x0, y0, x1, y1;
    const char* title;
    int tx, ty;   // where the title's first glyph stands
};

const window_case window_cases[] = {
    {"SimulationWindow", 1, 17, 450, 480, "ZEFRA 1.3  -  SIMULAZIONE E GRAFICI", 85, 21},
    {"DataWindow", 457, 17, 637, 480, "ZEFRA 1.3 - DATI", 483, 21},
    {"ParameterDialog", 200, 200, 550, 400, "PARAMETRI MODIFICABILI", 287, 204},
    // Wider than its window: starts left of x0 and even left of the screen.
    {"TitleWiderThanTheWindow", 0, 60, 20, 120, "ABCDEFGHIJ", -30, 64},
};

void PrintTo(const window_case& w, std::ostream* os) { *os << w.what; }

class WindowLook : public ::testing::TestWithParam<window_case> {};

TEST_P(WindowLook, ActiveWindowPixels) {
    const window_case& w = GetParam();
    start_surface();
    screen_t title = text_mask(w.tx, w.ty, w.title);
    open_win win(w.x0, w.y0, w.x1, w.y1, w.title);
    screen_t s = screen();

    // Title band between the frame's inner rows (y0+2..y0+14): the red hatch,
    // the green square at x0+5..x0+15, y0+2..y0+13, the title in white.
    for (int y = w.y0 + 2; y <= w.y0 + 14; ++y)
        for (int x = std::max(0, w.x0 + 2); x <= w.x1 - 2; ++x) {
            int want;
            if (px(title, x, y) == plat::WHITE) want = plat::WHITE;
            else if (x >= w.x0 + 5 && x <= w.x0 + 15 && y <= w.y0 + 13) want = plat::GREEN;
            else want = hatch(x, y, plat::RED);
            ASSERT_EQ(px(s, x, y), want) << x << "," << y;
        }
    // Title pixels appear only where the font puts them.
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x)
            if (px(s, x, y) == plat::WHITE) { ASSERT_EQ(px(title, x, y), plat::WHITE) << x << "," << y; }

    // Separator at y0+15 across the window, grey.
    for (int x = std::max(0, w.x0); x <= w.x1; ++x) EXPECT_EQ(px(s, x, w.y0 + 15), plat::LIGHTGRAY) << x;

    // Frame three pixels thick, centred on the edges, so one pixel outside; the
    // bottom edges at y 480 show only their upper row.
    const int my = (w.y0 + w.y1) / 2;
    const int mx = (w.x0 + w.x1) / 2;
    for (int d = -1; d <= 1; ++d) {
        if (w.x0 + d >= 0) { EXPECT_EQ(px(s, w.x0 + d, my), plat::LIGHTGRAY) << d; }
        EXPECT_EQ(px(s, w.x1 + d, my), plat::LIGHTGRAY) << d;
        EXPECT_EQ(px(s, mx, w.y0 + d), plat::LIGHTGRAY) << d;
        if (w.y1 + d < plat::screen_height) { EXPECT_EQ(px(s, mx, w.y1 + d), plat::LIGHTGRAY) << d; }
    }
    if (w.x0 - 2 >= 0) { EXPECT_EQ(px(s, w.x0 - 2, my), plat::BLACK); }
    if (w.x1 + 2 < plat::screen_width) { EXPECT_EQ(px(s, w.x1 + 2, my), plat::BLACK); }
    EXPECT_EQ(px(s, mx, w.y0 - 2), plat::BLACK);

    // Interior black, right up to the frame's inner rows.
    for (int y = w.y0 + 16; y <= w.y1 - 2 && y < plat::screen_height; ++y)
        for (int x = std::max(0, w.x0 + 2); x <= w.x1 - 2; ++x) ASSERT_EQ(px(s, x, y), plat::BLACK);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLook, ::testing::ValuesIn(window_cases),
                         [](const ::testing::TestParamInfo<window_case>& i) { return std::string(i.param.what); });

class Window : public ::testing::Test {
protected:
    static constexpr int x0 = 200, y0 = 200, x1 = 550, y1 = 400;
    const char* title = "PARAMETRI MODIFICABILI";
    void SetUp() override { start_surface(); }
};

TEST_F(Window, ParkedBarIsGreyHatchWithTitleAndNoSquare) {
    screen_t title_px = text_mask(287, 204, title);
    open_win win(x0, y0, x1, y1, title);
    screen_t active = screen();
    win.parq_win();
    screen_t s = screen();

    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x) {
            int want = px(active, x, y);   // outside the band nothing changes
            if (y >= y0 && y <= y0 + 15 && x >= x0 && x <= x1)
                want = px(title_px, x, y) == plat::WHITE ? plat::WHITE : hatch(x, y, plat::LIGHTGRAY);
            ASSERT_EQ(px(s, x, y), want) << x << "," << y;
        }
    EXPECT_EQ(px(s, x0 - 1, y0 + 8), plat::LIGHTGRAY);   // the frame's outer column stays
    EXPECT_EQ(px(s, 400, y0 - 1), plat::LIGHTGRAY);
}

TEST_F(Window, RecallAfterParkGivesBackTheNewWindow) {
    open_win win(x0, y0, x1, y1, title);
    screen_t fresh = screen();
    win.parq_win();
    win.recall_win();
    EXPECT_EQ(difference(screen(), fresh), "");
    EXPECT_EQ(plat::getpixel(210, 207), plat::GREEN);
}

TEST_F(Window, ClearKeepsFrameTitleAndTheRowUnderTheSeparator) {
    open_win win(x0, y0, x1, y1, title);
    screen_t before = screen();
    plat::setfillstyle(plat::SOLID_FILL, plat::YELLOW);
    plat::bar(x0 + 2, y0 + 16, x1 - 2, y1 - 2);
    win.clear();
    screen_t s = screen();
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x) {
            int want = px(before, x, y);
            if (x >= x0 + 2 && x <= x1 - 2 && y == y0 + 16) want = plat::YELLOW;
            ASSERT_EQ(px(s, x, y), want) << x << "," << y;
        }
}

TEST_F(Window, DestructorErasesOnePixelBeyondEverySide) {
    plat::setfillstyle(plat::SOLID_FILL, plat::WHITE);
    plat::bar(0, 0, 639, 479);
    auto* win = new open_win(x0, y0, x1, y1, title);
    delete win;
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x) {
            bool inside = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
            ASSERT_EQ(plat::getpixel(x, y), inside ? plat::BLACK : plat::WHITE) << x << "," << y;
        }
}

TEST_F(Window, MainScreenNeighboursSurviveEachOthersErasure) {
    auto* simul = new open_win(1, 17, 450, 480, "ZEFRA 1.3  -  SIMULAZIONE E GRAFICI");
    auto* data = new open_win(457, 17, 637, 480, "ZEFRA 1.3 - DATI");
    delete simul;
    for (int x : {456, 457, 458}) EXPECT_EQ(plat::getpixel(x, 300), plat::LIGHTGRAY) << x;
    EXPECT_EQ(plat::getpixel(451, 300), plat::BLACK);
    delete data;
    EXPECT_EQ(plat::getpixel(457, 300), plat::BLACK);
}

TEST_F(Window, PosUsesFourteenRowsAndSevenColumnsPerPixelStep) {
    struct {
        int x0, y0, x, y, col, row;
    } cases[] = {
        {200, 200, 10, 5, 30, 15},    // the first parameter line
        {200, 200, 10, 110, 30, 23},  // the last one
        {200, 200, 50, 130, 35, 24},  // the prompt row
        {457, 17, 3, 40, 65, 5},
    };
    for (const auto& c : cases) {
        open_win win(c.x0, c.y0, c.x0 + 100, c.y0 + 100, "W");
        win.pos(c.x, c.y);
        EXPECT_EQ(plat::wherex(), c.col) << c.x << "," << c.y;
        EXPECT_EQ(plat::wherey(), c.row) << c.x << "," << c.y;
    }
    // Row 0 does not exist: the cursor stays at the last cell.
    open_win win(0, 0, 100, 100, "W");
    win.pos(0, -10);
    EXPECT_EQ(plat::wherex(), 65);
    EXPECT_EQ(plat::wherey(), 5);
}

TEST_F(Window, TextxyDrawsFromTheInteriorOriginUnclipped) {
    screen_t want = text_mask(200 + 330, 200 + 15 + 4, "ABCDEFGH");
    open_win win(x0, y0, x1, y1, title);
    plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
    plat::bar(x0 - 1, y0 - 1, x1 + 1, y1 + 1);   // only the text is left to compare
    plat::setcolor(plat::WHITE);
    win.textxy(330, 4, "ABCDEFGH");              // runs over the right frame at 549..551
    EXPECT_EQ(difference(screen(), want), "");
}

// Each routine leaves the drawing state the next one counts on.
TEST(WindowState, EachOperationLeavesItsColourAndFill) {
    const std::vector<int> green = fill_of(plat::SOLID_FILL, plat::GREEN);
    const std::vector<int> grey = fill_of(plat::INTERLEAVE_FILL, plat::LIGHTGRAY);
    const std::vector<int> empty = fill_of(plat::EMPTY_FILL, plat::BLACK);

    start_surface();
    {
        open_win w(10, 30, 300, 200, "W");
        EXPECT_EQ(plat::getcolor(), plat::WHITE);
        EXPECT_EQ(fill_probe(), green);
        // One-pixel lines: a horizontal line touches only its own row.
        plat::line(600, 460, 620, 460);
        EXPECT_EQ(plat::getpixel(610, 459), plat::BLACK);
        EXPECT_EQ(plat::getpixel(610, 461), plat::BLACK);
        EXPECT_EQ(plat::getpixel(610, 460), plat::WHITE);
    }
    start_surface();
    {
        open_win w(10, 30, 300, 200, "W");
        w.parq_win();
        EXPECT_EQ(plat::getcolor(), plat::WHITE);
        EXPECT_EQ(fill_probe(), grey);
    }
    start_surface();
    {
        open_win w(10, 30, 300, 200, "W");
        w.parq_win();
        w.recall_win();
        EXPECT_EQ(plat::getcolor(), plat::WHITE);
        EXPECT_EQ(fill_probe(), green);
    }
    start_surface();
    {
        open_win w(10, 30, 300, 200, "W");
        w.clear();
        EXPECT_EQ(fill_probe(), empty);
    }
}

// ---------------------------------------------------------------- menu bar

// The menu bar as it stands on the screen, rows 0 to 16, the labels in white and
// light grey on the blue strip (1,1)-(640,16): a picture cut from the main screen of
// the runner and checked by eye. Below the strip nothing is touched.
screen_t expected_menu() {
    test_support::image strip;
    EXPECT_TRUE(test_support::read_png(test_support::golden_file("menu_bar.png"), &strip));
    EXPECT_EQ(strip.width, plat::screen_width);
    EXPECT_EQ(strip.height, 17);
    screen_t want(plat::screen_width * plat::screen_height, plat::BLACK);
    std::copy(strip.px.begin(), strip.px.end(), want.begin());
    return want;
}

screen_t blank_strip() {
    screen_t want(plat::screen_width * plat::screen_height, plat::BLACK);
    for (int y = 1; y <= 16; ++y)
        for (int x = 1; x < plat::screen_width; ++x) want[y * plat::screen_width + x] = plat::BLUE;
    return want;
}

TEST(Command, EscReturnsWithTheLabelsInPlace) {
    start_surface();
    const screen_t want = expected_menu();
    start_surface({key(plat::key::esc)});
    EXPECT_EQ(command(), plat::key::esc);
    EXPECT_EQ(difference(screen(), want), "");
    EXPECT_EQ(plat::getcolor(), plat::LIGHTGRAY);
    EXPECT_EQ(test_support::sounds_logged(), 0);
}

TEST(Command, FunctionKeysBlankTheBarAndReturnTheirCode) {
    for (int f : {plat::ext::f1, plat::ext::f2, plat::ext::f3, plat::ext::f4, plat::ext::f5}) {
        start_surface({ext(f)});
        EXPECT_EQ(command(), f);
        EXPECT_EQ(difference(screen(), blank_strip()), "") << "F" << f - plat::ext::f1 + 1;
        std::vector<int> blue = fill_probe();
        for (int c : blue) EXPECT_EQ(c, plat::BLUE);   // fill left SOLID BLUE
    }
}

// Keys that are not menu keys do nothing at all: no sound, no redraw.
const std::vector<script_step> ignored_keys = {
    ext(plat::ext::f6), ext(plat::ext::f10), ext(plat::ext::f11), ext(plat::ext::up),
    ext(plat::ext::down), ext(plat::ext::left), ext(plat::ext::right), ext(plat::ext::home),
    ext(plat::ext::del),
    ext(plat::key::esc),                         // an extended key with Esc's code second
    key('a'), key('5'), key(plat::key::enter), key(plat::key::backspace), key(plat::key::tab),
    key(' '),
    key(';'), key('<'), key('='), key('>'),      // F1..F5's second codes, unprefixed
    key('?'),
};

TEST(Command, OtherKeysAreIgnoredSilently) {
    start_surface();
    const screen_t want = expected_menu();
    start_surface(ignored_keys);
    bool ended = false;
    try {
        int r = command();
        ADD_FAILURE() << "returned " << r;
    } catch (const plat::headless::run_ended&) {
        ended = true;   // every key read, still waiting for a menu key
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(difference(screen(), want), "");
    EXPECT_EQ(test_support::sounds_logged(), 0);
}

TEST(Command, AMenuKeyAfterIgnoredOnesStillCounts) {
    std::vector<script_step> keys = ignored_keys;
    keys.push_back(ext(plat::ext::f2));
    start_surface(keys);
    EXPECT_EQ(command(), plat::ext::f2);
    EXPECT_EQ(difference(screen(), blank_strip()), "");
}

// ---------------------------------------------------------------- arrow

// The arrow of the first parameter line: tip (460,230), back edge x 475 from
// y 225 to 235; its erase box is (460,225)-(475,235).
constexpr int ax = 470, ay = 230;

bool in_box(int x, int y, int rx, int ry) { return x >= rx - 10 && x <= rx + 5 && y >= ry - 5 && y <= ry + 5; }

TEST(Arrow, VerticesFollowTheReferencePoint) {
    start_surface();
    arrow_class a(ax, ay);
    const std::int16_t want[6] = {460, 230, 475, 225, 475, 235};
    EXPECT_EQ(a.dim, 10);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.poly[i], want[i]) << i;
    a.move(100, 50);
    const std::int16_t moved[6] = {90, 50, 105, 45, 105, 55};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.poly[i], moved[i]) << i;
}

TEST(Arrow, FilledRedWithWhiteBorderInsideItsBox) {
    start_surface();
    plat::setfillstyle(plat::SOLID_FILL, plat::YELLOW);
    plat::bar(0, 0, 639, 479);
    arrow_class a(ax, ay);
    for (int y = ay - 5; y <= ay + 5; ++y) EXPECT_EQ(plat::getpixel(475, y), plat::WHITE) << y;
    EXPECT_EQ(plat::getpixel(460, 230), plat::WHITE);
    for (int x = 464; x <= 473; ++x) EXPECT_EQ(plat::getpixel(x, 230), plat::RED) << x;
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x)
            if (!in_box(x, y, ax, ay)) { ASSERT_EQ(plat::getpixel(x, y), plat::YELLOW) << x << "," << y; }
    EXPECT_EQ(plat::getcolor(), plat::WHITE);
}

TEST(Arrow, HollowShowsTheUpperSlantAndTheBackEdgeOnly) {
    start_surface();
    plat::setfillstyle(plat::SOLID_FILL, plat::YELLOW);
    plat::bar(0, 0, 639, 479);
    arrow_class a(ax, ay);
    a.deactive();
    for (int y = ay - 5; y <= ay + 5; ++y) EXPECT_EQ(plat::getpixel(475, y), plat::WHITE) << y;
    EXPECT_EQ(plat::getpixel(460, 230), plat::WHITE);
    for (int y = 225; y <= 229; ++y) {   // the upper slant crosses every row above the axis
        int white = 0;
        for (int x = 460; x <= 474; ++x) white += plat::getpixel(x, y) == plat::WHITE;
        EXPECT_GT(white, 0) << y;
    }
    for (int y = 231; y <= 235; ++y)     // no lower slant
        for (int x = 460; x <= 474; ++x) EXPECT_EQ(plat::getpixel(x, y), plat::BLACK) << x << "," << y;
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x) {
            int c = plat::getpixel(x, y);
            if (in_box(x, y, ax, ay)) { ASSERT_TRUE(c == plat::WHITE || c == plat::BLACK) << x << "," << y; }
            else ASSERT_EQ(c, plat::YELLOW) << x << "," << y;
        }
    // Fill left SOLID BLACK.
    for (int c : fill_probe()) EXPECT_EQ(c, plat::BLACK);
}

TEST(Arrow, ActiveAfterDeactiveAndMoveInPlaceEqualTheNewArrow) {
    start_surface();
    arrow_class a(ax, ay);
    const screen_t fresh = screen();
    a.deactive();
    a.active();
    EXPECT_EQ(difference(screen(), fresh), "");
    a.deactive();
    a.move(ax, ay);
    EXPECT_EQ(difference(screen(), fresh), "");
}

TEST(Arrow, MoveErasesTheOldPlaceAndDrawsTheSameShapeAtTheNew) {
    start_surface();
    arrow_class a(ax, ay);
    const screen_t at_first = screen();
    a.move(ax, ay + 16);
    const screen_t s = screen();
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x) {
            int want = (y >= 16) ? px(at_first, x, y - 16) : plat::BLACK;
            ASSERT_EQ(px(s, x, y), want) << x << "," << y;
        }
}

}  // namespace
