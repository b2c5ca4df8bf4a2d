// The graphics surface, pixel by pixel: lines and their styles, fills and their
// patterns, polygons, ellipses, circles, text, image blocks, clipping and modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/surface_internal.h"
#include "support/pixels.h"

namespace {

using pixel_set = std::set<std::pair<int, int>>;

// Googletest builds a new fixture for each test, but the surface's state lives behind the plat
// functions and not in this class. It is the initgraph call in SetUp that gives each test its
// starting state, so a test can leave colours, styles or pixels changed without tidying up.
class Surface : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless table goes in before initgraph, so the mode is opened on that backend. A
        // failed ASSERT here ends SetUp, and googletest then skips the test body, so no test draws
        // on a surface that did not open.
        plat::install_backend(&plat::headless::backend_table());
        int driver = 0, mode = 0;
        plat::initgraph(&driver, &mode, "");
        ASSERT_EQ(plat::graphresult(), 0);
    }

    // Every non-black pixel of the screen.
    static pixel_set lit() {
        // The set is ordered by x and then y, so a comparison does not depend on the order of
        // drawing. Colour is not kept, and a pixel painted black cannot be told from one left
        // alone: tests that care about either use getpixel or screen().
        pixel_set out;
        const std::uint8_t* fb = plat::framebuffer();
        for (int y = 0; y < plat::screen_height; ++y)
            for (int x = 0; x < plat::screen_width; ++x)
                if (fb[y * plat::screen_width + x]) out.insert({x, y});
        return out;
    }

    // Returns a copy with the colours, not a pointer into the framebuffer, so a picture taken here
    // stays as it was when the test clears the screen and draws the second one to compare.
    static std::vector<std::uint8_t> screen() {
        const std::uint8_t* fb = plat::framebuffer();
        return {fb, fb + plat::screen_width * plat::screen_height};
    }
};

// ---- state and colours ---------------------------------------------------------

TEST_F(Surface, StartsInTheDefaultState) {
    EXPECT_FALSE(plat::in_text_mode());
    EXPECT_EQ(plat::getcolor(), plat::WHITE);
    EXPECT_EQ(plat::getmaxx(), 639);
    EXPECT_EQ(plat::getmaxy(), 479);
    EXPECT_STREQ(plat::grapherrormsg(0), "No error");
    EXPECT_NE(plat::grapherrormsg(-99), nullptr);
    // Has to come before the first drawing below. The checks after it use the fill, the line and
    // the current position with nothing set by the test, so they show the defaults themselves.
    EXPECT_TRUE(lit().empty());
    // Default fill: solid white. Default line: solid, one pixel, from (0, 0).
    plat::bar(10, 10, 10, 10);
    EXPECT_EQ(plat::getpixel(10, 10), 15);
    plat::lineto(0, 3);
    EXPECT_EQ(lit(), (pixel_set{{10, 10}, {0, 0}, {0, 1}, {0, 2}, {0, 3}}));
}

// Each setting is first moved off its default and pixels are drawn, so that a value which survives
// the trip through text mode shows up in the checks that follow.
TEST_F(Surface, SetgraphmodeClearsAndRestoresTheDefaults) {
    plat::setcolor(3);
    plat::setfillstyle(plat::BKSLASH_FILL, 4);
    plat::setlinestyle(plat::DOTTED_LINE, 1, plat::THICK_WIDTH);
    plat::moveto(50, 50);
    plat::bar(0, 0, 100, 100);
    plat::restorecrtmode();
    EXPECT_TRUE(plat::in_text_mode());
    plat::setgraphmode(plat::getgraphmode());
    EXPECT_FALSE(plat::in_text_mode());
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(plat::getcolor(), 15);
    // Columns 200 to 207 are one whole period of an 8-pixel pattern, since 200 is a multiple of 8.
    // A hatch left over from before would leave at least one hole in the eight expected pixels.
    plat::bar(200, 200, 207, 200);   // solid white, not the hatch
    plat::lineto(4, 0);              // from (0, 0), one pixel wide, not dotted
    EXPECT_EQ(lit(), (pixel_set{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {200, 200}, {201, 200},
                                {202, 200}, {203, 200}, {204, 200}, {205, 200}, {206, 200},
                                {207, 200}}));
}

// The given number is masked with 15: 24 becomes 8, 31 becomes 15, and -1, with all its bits set,
// becomes 15. The mask is checked on each way a colour gets in: the line colour, putpixel and the
// fill.
TEST_F(Surface, ColoursKeepTheirLowFourBits) {
    const struct { int given, shown; } cases[] = {{24, 8}, {15, 15}, {16, 0}, {31, 15}, {-1, 15}, {4, 4}};
    for (const auto& c : cases) {
        plat::setcolor(c.given);
        EXPECT_EQ(plat::getcolor(), c.shown) << c.given;
        // The screen is not cleared between cases, so for 16 this line has to write colour 0 over
        // the 15 left by the case before. Black is a colour that gets drawn, not a request to draw
        // nothing.
        plat::line(5, 5, 5, 5);
        EXPECT_EQ(plat::getpixel(5, 5), c.shown) << c.given;
        plat::putpixel(6, 6, c.given);
        EXPECT_EQ(plat::getpixel(6, 6), c.shown) << c.given;
        plat::setfillstyle(plat::SOLID_FILL, c.given);
        plat::bar(7, 7, 7, 7);
        EXPECT_EQ(plat::getpixel(7, 7), c.shown) << c.given;
    }
}

TEST_F(Surface, DirtyFlagFollowsDrawing) {
    // Reading the flag also resets it, which is why the second call in a row returns false. This
    // first call throws away whatever SetUp left in it.
    plat::take_dirty();
    EXPECT_FALSE(plat::take_dirty());
    plat::putpixel(1, 1, 2);
    EXPECT_TRUE(plat::take_dirty());
    EXPECT_FALSE(plat::take_dirty());
    plat::line(0, 0, 5, 5);
    EXPECT_TRUE(plat::take_dirty());
    plat::clearviewport();
    EXPECT_TRUE(plat::take_dirty());
}

TEST_F(Surface, ClearviewportBlanksAndMovesToTheOrigin) {
    plat::bar(0, 0, 639, 479);
    plat::moveto(300, 300);
    plat::clearviewport();
    EXPECT_TRUE(lit().empty());
    // If the position had stayed at (300, 300), this would draw a long slanted line. Three pixels
    // on row 0 show that clearing moved it to the origin.
    plat::lineto(2, 0);
    EXPECT_EQ(lit(), (pixel_set{{0, 0}, {1, 0}, {2, 0}}));
}

// ---- lines ---------------------------------------------------------------------

TEST_F(Surface, LinesIncludeBothEndsAndDoNotDependOnTheirOrder) {
    // In the line from (10, 10) to (14, 12) the offsets at i = 1, 2, 3 are 0.5, 1 and 1.5, which
    // round to 1, 1 and 2. The rising line uses the same offsets subtracted from 12, giving 11,
    // 11, 10: the rounding applies to the distance from the left end, not to the final row.
    const struct {
        int x1, y1, x2, y2;
        pixel_set expected;
    } cases[] = {
        {10, 10, 10, 10, {{10, 10}}},
        {10, 10, 13, 10, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {10, 10, 10, 12, {{10, 10}, {10, 11}, {10, 12}}},
        {10, 10, 13, 13, {{10, 10}, {11, 11}, {12, 12}, {13, 13}}},
        // Half-way steps: i * dy / dx rounded half up from the left end.
        {10, 10, 14, 12, {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
        {10, 12, 14, 10, {{10, 12}, {11, 11}, {12, 11}, {13, 10}, {14, 10}}},
        {10, 10, 12, 14, {{10, 10}, {11, 11}, {11, 12}, {12, 13}, {12, 14}}},
    };
    for (const auto& c : cases) {
        plat::clearviewport();
        plat::line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(lit(), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        plat::clearviewport();
        // The same points in the other order have to light the same pixels. Half-way steps would
        // round to the other side if the walk began at whichever end was given first, so the ends
        // must be put in order before stepping.
        plat::line(c.x2, c.y2, c.x1, c.y1);
        EXPECT_EQ(lit(), c.expected) << "reversed " << c.x1 << "," << c.y1;
    }
}

// Lines are written as runs of a row: held against the walk they must equal, one
// pixel a step from the smaller end, the minor axis at i * minor / major rounded half
// up, solid and thick, steep and shallow, on the screen and crossing its edges.
TEST_F(Surface, SolidLinesEqualTheStepByStepWalk) {
    auto walk = [](long x1, long y1, long x2, long y2, std::vector<std::uint8_t>& px) {
        // Puts the smaller x first, or the smaller y when the line is vertical. The rounding below
        // depends on which end is i = 0, so this choice is part of the expected result.
        if (x2 < x1 || (x2 == x1 && y2 < y1)) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const long dx = x2 - x1, ady = std::labs(y2 - y1), sy = y2 < y1 ? -1 : 1;
        const long major = std::max(dx, ady), minor = std::min(dx, ady);
        for (long i = 0; i <= major; ++i) {
            // Whole-number form of rounding i * minor / major half up. With minor 2 and major 4, i
            // = 1 gives (4 + 4) / 8 = 1 and i = 3 gives (12 + 4) / 8 = 2. A single point has major
            // 0 and would divide by zero without the guard.
            const long m = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
            const long x = dx >= ady ? x1 + i : x1 + m;
            const long y = dx >= ady ? y1 + sy * m : y1 + sy * i;
            // Clipping comes last, pixel by pixel, so the part on the screen has the same steps as
            // the unclipped line. A line cut at the edge first and then stepped from the cut could
            // round differently.
            if (x >= 0 && x < 640 && y >= 0 && y < 480) px[y * 640 + x] = 15;
        }
    };
    // A fixed seed makes each run draw the same 3000 lines, so a failure can be repeated. The
    // arithmetic is unsigned because its wrap-around is defined, and the shift drops the low bits,
    // which repeat quickly in this kind of generator.
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int n = 0; n < 3000; ++n) {
        // Mostly on the screen, one in four reaching up to 400 pixels past its edges.
        const int spread = n % 4 == 0 ? 1440 : 640;
        // With a spread of 1440, x runs from -400 to 1039 and y from -480 to 959. With 640, x
        // stays on the screen while y runs from -80 to 559, so these lines can cross the top and
        // bottom edges too.
        const int x1 = next(spread) - (spread - 640) / 2, y1 = next(spread) - (spread - 480) / 2;
        const int x2 = next(spread) - (spread - 640) / 2, y2 = next(spread) - (spread - 480) / 2;
        const bool thick = n % 3 == 0;
        plat::clearviewport();
        plat::setlinestyle(plat::SOLID_LINE, 1, thick ? plat::THICK_WIDTH : plat::NORM_WIDTH);
        plat::line(x1, y1, x2, y2);
        std::vector<std::uint8_t> want(640 * 480, 0);
        // A thick line is expected to be the thin walk made three times, shifted by -1, 0 and 1
        // across its main direction: in y when it is mostly horizontal, in x otherwise. An exact
        // diagonal counts as horizontal here, so its copies are shifted in y.
        const bool horizontal = std::abs(x2 - x1) >= std::abs(y2 - y1);
        for (int o = thick ? -1 : 0; o <= (thick ? 1 : 0); ++o)
            walk(horizontal ? x1 : x1 + o, horizontal ? y1 + o : y1, horizontal ? x2 : x2 + o,
                 horizontal ? y2 + o : y2, want);
        // Compares the whole screen, so a stray pixel far from the line fails as well. ASSERT
        // stops at the first bad line, and the message gives the ends needed to draw it again.
        ASSERT_EQ(screen(), want) << (thick ? "thick " : "") << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST_F(Surface, LinetoDrawsFromTheCurrentPositionAndMovesIt) {
    plat::moveto(20, 20);
    plat::lineto(22, 20);
    // Starts at (22, 20), where the call before ended. A position that had not moved would draw
    // from (20, 20) again and light other pixels on row 21.
    plat::lineto(22, 21);
    EXPECT_EQ(lit(), (pixel_set{{20, 20}, {21, 20}, {22, 20}, {22, 21}}));
}

TEST_F(Surface, ThickLinesAreThreeParallelLines) {
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::THICK_WIDTH);
    plat::line(100, 50, 200, 50);   // mostly horizontal: rows 49..51
    for (int x = 100; x <= 200; ++x)
        for (int y = 48; y <= 52; ++y)
            EXPECT_EQ(plat::getpixel(x, y), (y >= 49 && y <= 51) ? 15 : 0) << x << "," << y;
    EXPECT_EQ(plat::getpixel(99, 50), 0);
    EXPECT_EQ(plat::getpixel(201, 50), 0);

    plat::clearviewport();
    plat::line(300, 100, 300, 200);   // vertical: columns 299..301
    for (int y = 100; y <= 200; ++y)
        for (int x = 298; x <= 302; ++x)
            EXPECT_EQ(plat::getpixel(x, y), (x >= 299 && x <= 301) ? 15 : 0) << x << "," << y;
    EXPECT_EQ(plat::getpixel(300, 99), 0);
    EXPECT_EQ(plat::getpixel(300, 201), 0);

    plat::clearviewport();
    plat::line(10, 10, 20, 40);   // mostly vertical: three lines side by side
    // Taken before the clear and the change of width, because the three thin lines drawn next are
    // compared with it. This line falls 30 rows over 10 columns, so its copies are shifted in x.
    const pixel_set thick = lit();
    plat::clearviewport();
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::NORM_WIDTH);
    for (int o = -1; o <= 1; ++o) plat::line(10 + o, 10, 20 + o, 40);
    EXPECT_EQ(thick, lit());
}

TEST_F(Surface, ThickRectangleReachesOnePixelOutside) {
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::THICK_WIDTH);
    plat::rectangle(100, 100, 200, 150);
    // Each side is thickened across its own direction but not lengthened. The top covers rows 99
    // to 101 for x from 100 to 200, the left side columns 99 to 101 for y from 100 to 150, so (99,
    // 99) belongs to neither and stays black, while (101, 101) belongs to both.
    const struct { int x, y, colour; } cases[] = {
        {100, 99, 15}, {200, 99, 15}, {99, 100, 15}, {99, 150, 15},    // one pixel outside
        {201, 100, 15}, {201, 150, 15}, {150, 151, 15}, {150, 99, 15},
        {101, 101, 15}, {199, 149, 15},                                // one pixel inside
        {99, 99, 0}, {201, 151, 0}, {99, 151, 0}, {201, 99, 0},        // the diagonal corners
        {102, 102, 0}, {150, 125, 0}, {98, 125, 0}, {150, 152, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::getpixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(Surface, OtherLineWidthsAndStylesDrawOnePixelSolid) {
    // Style 7 and width 2 match none of the named values the other tests use. They are expected to
    // fall back to a plain solid line one pixel wide, not to be refused or to draw nothing.
    plat::setlinestyle(7, 0, 2);
    plat::line(10, 10, 20, 10);
    pixel_set expected;
    for (int x = 10; x <= 20; ++x) expected.insert({x, 10});
    EXPECT_EQ(lit(), expected);
}

TEST_F(Surface, DottedLinesRepeatOnOnOffOffFromTheirFirstPixel) {
    plat::setlinestyle(plat::DOTTED_LINE, 1, plat::NORM_WIDTH);
    const struct { int x1, y1, x2, y2; bool vertical; } cases[] = {
        {10, 20, 45, 20, false}, {45, 20, 10, 20, false}, {50, 100, 50, 140, true},
        {50, 140, 50, 100, true},
    };
    for (const auto& c : cases) {
        plat::clearviewport();
        plat::line(c.x1, c.y1, c.x2, c.y2);
        const int first = c.vertical ? std::min(c.y1, c.y2) : std::min(c.x1, c.x2);
        const int last = c.vertical ? std::max(c.y1, c.y2) : std::max(c.x1, c.x2);
        for (int p = first; p <= last; ++p) {
            // The phase is counted from the smaller coordinate, whichever end was given first. For
            // 10 to 45 the last pixel has (45 - 10) % 4 = 3 and is off. A pattern begun at the end
            // given first would light it in the reversed case.
            const bool on = (p - first) % 4 < 2;
            const int px = c.vertical ? c.x1 : p, py = c.vertical ? p : c.y1;
            EXPECT_EQ(plat::getpixel(px, py), on ? 15 : 0) << px << "," << py;
        }
    }
    // A rectangle's sides each start the pattern again.
    plat::clearviewport();
    plat::rectangle(100, 100, 105, 103);
    // A corner is lit if either of its sides lights it. (100, 103) is the fourth pixel of the left
    // side, which is off, but the first of the bottom, which is on. The off pixels of a dotted
    // line must therefore leave what is below them alone.
    const pixel_set expected = {{100, 100}, {101, 100}, {104, 100}, {105, 100},   // top, from the left
                                {105, 101},                                       // right, from the top
                                {100, 103}, {101, 103}, {104, 103}, {105, 103},   // bottom, from the left
                                {100, 101}};                                      // left, from the top
    EXPECT_EQ(lit(), expected);
}

// ---- bars and patterns ---------------------------------------------------------

using test_support::pattern_row;

TEST_F(Surface, BarFillsItsInclusiveBoundsInEitherOrder) {
    // The second case swaps both axes and the third swaps x alone, so each axis has to be put in
    // order by itself. Swapping the two corners as a pair would not be enough.
    const struct { int l, t, r, b; } cases[] = {{10, 20, 12, 22}, {12, 22, 10, 20}, {12, 20, 10, 22}};
    for (const auto& c : cases) {
        plat::clearviewport();
        plat::bar(c.l, c.t, c.r, c.b);
        pixel_set expected;
        for (int x = 10; x <= 12; ++x)
            for (int y = 20; y <= 22; ++y) expected.insert({x, y});
        EXPECT_EQ(lit(), expected) << c.l << "," << c.t << " " << c.r << "," << c.b;
    }
}

TEST_F(Surface, PatternsAreAnchoredToTheScreenAndOpaque) {
    const int patterns[] = {plat::EMPTY_FILL, plat::SOLID_FILL, plat::BKSLASH_FILL,
                            plat::INTERLEAVE_FILL, plat::WIDE_DOT_FILL, 3, 12, -1};
    for (int pattern : patterns) {
        plat::setfillstyle(plat::SOLID_FILL, plat::YELLOW);
        plat::bar(0, 0, 639, 479);   // the pattern's holes must turn black, not stay yellow
        plat::setfillstyle(pattern, plat::RED);
        // Neither edge falls on a multiple of 8: 101 % 8 and 53 % 8 are both 5. A pattern anchored
        // to the bar's own corner would start with row 0, bit 7, where the screen's anchor calls
        // for row 5, bit 2, so the two cannot be confused. The loops look one pixel past each side
        // to catch a bar that is too large.
        plat::bar(101, 53, 130, 70);
        for (int y = 52; y <= 71; ++y)
            for (int x = 100; x <= 131; ++x) {
                int expected = plat::YELLOW;
                if (x >= 101 && x <= 130 && y >= 53 && y <= 70)
                    expected = ((pattern_row(pattern, y % 8) >> (7 - x % 8)) & 1) ? plat::RED : 0;
                ASSERT_EQ(plat::getpixel(x, y), expected) << "pattern " << pattern << " at " << x << "," << y;
            }
    }
}

TEST_F(Surface, BackslashRowsAtKnownPixels) {
    plat::setfillstyle(plat::BKSLASH_FILL, plat::CYAN);
    plat::bar(0, 0, 15, 7);
    // These values are written out instead of taken from pattern_row, so they do not depend on the
    // helper the test above relies on. (8, 0) and (15, 7) repeat columns 0 and 7, which shows the
    // period of 8 pixels.
    const struct { int x, y, colour; } cases[] = {
        {0, 0, 3}, {3, 0, 3}, {4, 0, 0}, {8, 0, 3}, {0, 1, 0}, {1, 1, 3}, {4, 1, 3}, {5, 1, 0},
        {0, 5, 3}, {1, 5, 0}, {5, 5, 3}, {7, 5, 3}, {7, 7, 3}, {0, 7, 3}, {3, 7, 0}, {15, 7, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::getpixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(Surface, BarsSideBySideContinueThePatternWithoutASeam) {
    plat::setfillstyle(plat::INTERLEAVE_FILL, plat::MAGENTA);
    plat::bar(3, 5, 40, 30);
    // The three bars below cover the same rectangle with no overlap. Their cuts at x = 17 and y =
    // 18 are not multiples of 8, so a pattern that restarted with each bar would break there.
    const auto whole = screen();
    plat::clearviewport();
    plat::bar(3, 5, 16, 30);
    plat::bar(17, 5, 40, 17);
    plat::bar(17, 18, 40, 30);
    EXPECT_EQ(screen(), whole);
}

// ---- polygons --------------------------------------------------------------------

TEST_F(Surface, FillpolyFillsTheInsideAndOutlinesInTheLineColour) {
    // The points are x, y pairs and the polygon closes itself after the fourth. On row 130 the
    // left edge is at x = 115, and on row 110 the right edge is at 165, which puts the two black
    // pixels checked below clearly outside.
    const short parallelogram[] = {100, 100, 160, 100, 180, 140, 120, 140};
    plat::setfillstyle(plat::SOLID_FILL, plat::GREEN);
    plat::setcolor(plat::RED);
    plat::fillpoly(4, parallelogram);
    EXPECT_EQ(plat::getpixel(140, 120), plat::GREEN);
    EXPECT_EQ(plat::getpixel(130, 100), plat::RED);   // top edge
    EXPECT_EQ(plat::getpixel(150, 140), plat::RED);   // bottom edge
    EXPECT_EQ(plat::getpixel(100, 100), plat::RED);   // corners
    EXPECT_EQ(plat::getpixel(180, 140), plat::RED);
    EXPECT_EQ(plat::getpixel(105, 130), 0);           // left of the slanted left edge
    EXPECT_EQ(plat::getpixel(175, 110), 0);           // right of the slanted right edge
    // Each inner row reads black, red, green, red, black: no gap between the fill
    // and the outline, no fill outside it.
    for (int y = 101; y <= 139; ++y) {
        std::string runs;
        for (int x = 90; x <= 190; ++x) {
            // Turns a colour into a character: 0, 2 and 4 for black, green and red, a question
            // mark for 1 and 3, and anything above 4 shown as 4. Equal neighbours are merged, so
            // the width of the outline does not matter, while a gap beside the fill would add an
            // extra 0 to the string.
            const char c = "0?2?4"[std::min(plat::getpixel(x, y), 4)];
            if (runs.empty() || runs.back() != c) runs += c;
        }
        EXPECT_EQ(runs, "04240") << "row " << y;
    }
}

TEST_F(Surface, FillpolyStaysInsideShallowSlantedEdges) {
    // The back wall of the phase-in-time box: its top and bottom edges rise 100
    // pixels over 173, so each column crosses them once.
    const short wall[] = {63, 220, 63, 420, 236, 320, 236, 120, 63, 220};
    // The fifth point repeats the first, so the implied closing edge has no length and must do no
    // harm. Columns 63 and 236 are left out of the loop because they are the upright sides, red
    // over their whole height.
    plat::setfillstyle(plat::SOLID_FILL, plat::GREEN);
    plat::setcolor(plat::RED);
    plat::fillpoly(5, wall);
    for (int x = 64; x <= 235; ++x) {
        std::string runs;
        // Read down the columns, not along the rows as in the test above: on these shallow edges
        // one row can hold several outline pixels side by side, while a column meets each edge
        // once.
        for (int y = 100; y <= 440; ++y) {
            const char c = "0?2?4"[std::min(plat::getpixel(x, y), 4)];
            if (runs.empty() || runs.back() != c) runs += c;
        }
        EXPECT_EQ(runs, "04240") << "column " << x;
    }
}

TEST_F(Surface, FillpolyUsesTheFillPatternAnchoredToTheScreen) {
    const short square[] = {16, 16, 47, 16, 47, 47, 16, 47};
    plat::setfillstyle(plat::WIDE_DOT_FILL, plat::BLUE);
    plat::setcolor(plat::BLUE);
    plat::fillpoly(4, square);
    const auto poly = screen();
    plat::clearviewport();
    // The outline takes columns and rows 16 and 47, so the fill proper runs from 17 to 46. A bar
    // of that size and a rectangle around it must give the same screen as the polygon.
    plat::bar(17, 17, 46, 46);
    plat::rectangle(16, 16, 47, 47);
    EXPECT_EQ(screen(), poly);
}

TEST_F(Surface, DrawpolyJoinsThePointsWithoutClosing) {
    const short triangle[] = {10, 10, 50, 10, 50, 50};
    plat::drawpoly(3, triangle);
    EXPECT_EQ(plat::getpixel(30, 10), 15);
    EXPECT_EQ(plat::getpixel(50, 30), 15);
    EXPECT_EQ(plat::getpixel(30, 30), 0);   // on the closing diagonal
    plat::clearviewport();
    // The same three points passed to fillpoly do light (30, 30), so the black pixel above comes
    // from drawpoly leaving the shape open.
    plat::fillpoly(3, triangle);
    EXPECT_EQ(plat::getpixel(30, 30), 15);

    plat::clearviewport();
    // A count of zero or less, or a null array, draws nothing. The screen was cleared just before,
    // so a single pixel from any of these six calls would show.
    plat::drawpoly(0, triangle);
    plat::drawpoly(-5, triangle);
    plat::fillpoly(0, triangle);
    plat::fillpoly(-1, triangle);
    plat::drawpoly(3, nullptr);
    plat::fillpoly(3, nullptr);
    EXPECT_TRUE(lit().empty());
}

// ---- ellipses and circles ---------------------------------------------------------

TEST_F(Surface, FillellipseOfRadiusOneIsAFivePixelPlus) {
    plat::setcolor(plat::YELLOW);
    plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
    plat::fillellipse(50, 50, 1, 1);
    // Of the whole-number points, only the centre and its four neighbours satisfy dx * dx + dy *
    // dy <= 1. The centre has all four neighbours inside and takes the fill colour; the arms are
    // the outline.
    EXPECT_EQ(lit(), (pixel_set{{50, 50}, {49, 50}, {51, 50}, {50, 49}, {50, 51}}));
    EXPECT_EQ(plat::getpixel(50, 50), plat::BLUE);
    EXPECT_EQ(plat::getpixel(49, 50), plat::YELLOW);
    EXPECT_EQ(plat::getpixel(50, 51), plat::YELLOW);
}

// The inside takes the fill style anchored to the screen, clipped at the edges; the
// radii on either side of the surface's table of small ellipses.
TEST_F(Surface, FillellipseIsExactlyTheSetInsideTheEllipse) {
    const struct { int x, y, rx, ry, pattern; } cases[] = {
        {200, 200, 30, 20, plat::SOLID_FILL}, {200, 200, 7, 3, plat::SOLID_FILL},
        {200, 200, 2, 9, plat::SOLID_FILL},   {200, 200, -5, 4, plat::SOLID_FILL},
        {200, 200, 1, 6, plat::SOLID_FILL},   {203, 197, 30, 20, plat::BKSLASH_FILL},
        {200, 200, 70, 45, plat::INTERLEAVE_FILL}, {200, 200, 64, 64, plat::WIDE_DOT_FILL},
        {3, 2, 12, 9, plat::INTERLEAVE_FILL}, {636, 477, 9, 12, plat::BKSLASH_FILL},
        {1, 240, 1, 1, plat::SOLID_FILL},
        // The graphs' dot, on either side of the edges and on both phases of a pattern.
        {0, 0, 1, 1, plat::SOLID_FILL},        {1, 1, 1, 1, plat::INTERLEAVE_FILL},
        {2, 1, -1, 1, plat::INTERLEAVE_FILL},  {638, 478, 1, -1, plat::WIDE_DOT_FILL},
        {639, 479, 1, 1, plat::SOLID_FILL},    {320, 0, 1, 1, plat::SOLID_FILL},
        {0, 240, 1, 1, plat::SOLID_FILL},      {311, 203, 1, 1, plat::BKSLASH_FILL},
    };
    plat::setcolor(plat::YELLOW);
    for (const auto& c : cases) {
        plat::clearviewport();
        plat::setfillstyle(c.pattern, plat::BLUE);
        plat::fillellipse(c.x, c.y, c.rx, c.ry);
        // A negative radius counts as its size, so -5 by 4 is drawn as 5 by 4. The values are
        // widened here so that the products below are worked out in long long.
        const long long rx = c.rx < 0 ? -c.rx : c.rx, ry = c.ry < 0 ? -c.ry : c.ry;
        auto inside = [&](long long dx, long long dy) {
            // The ellipse equation multiplied out, so there is no division and no rounding. For
            // radii 7 and 3 the limit is 441: (5, 2) gives 225 + 196 = 421 and is inside, while
            // (6, 2) gives 324 + 196 = 520 and is outside.
            return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
        };
        for (int dy = -80; dy <= 80; ++dy)
            for (int dx = -80; dx <= 80; ++dx) {
                const int x = c.x + dx, y = c.y + dy;
                if (x < 0 || x > 639 || y < 0 || y > 479) continue;
                int expected = 0;
                if (inside(dx, dy)) {
                    // An inside pixel belongs to the outline if one of its four direct neighbours
                    // is outside the ellipse; diagonal neighbours do not count. The test goes by
                    // the ellipse and not by the screen, so a pixel at the screen's edge whose
                    // hidden neighbour is inside takes the fill, not the outline.
                    const bool edge = !inside(dx - 1, dy) || !inside(dx + 1, dy) ||
                                      !inside(dx, dy - 1) || !inside(dx, dy + 1);
                    expected = edge ? plat::YELLOW : test_support::pattern_pixel(c.pattern, plat::BLUE, x, y);
                }
                ASSERT_EQ(plat::getpixel(x, y), expected)
                    << c.rx << "x" << c.ry << " at " << c.x << "," << c.y << " + " << dx << "," << dy;
            }
    }
}

TEST_F(Surface, FillellipseWithAZeroRadiusDrawsItsSegment) {
    // Flat ellipses have their own expected sets because the inequality of the test above fails
    // for them: with rx = 0 it holds at dx = 0 for every dy, an endless column. What is expected
    // is the segment between the two ends, all in the line colour.
    const struct {
        int rx, ry;
        pixel_set expected;
    } cases[] = {
        {0, 0, {{300, 300}}},
        {0, 2, {{300, 298}, {300, 299}, {300, 300}, {300, 301}, {300, 302}}},
        {3, 0, {{297, 300}, {298, 300}, {299, 300}, {300, 300}, {301, 300}, {302, 300}, {303, 300}}},
        {0, -1, {{300, 299}, {300, 300}, {300, 301}}},
    };
    plat::setcolor(plat::LIGHTRED);
    plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
    for (const auto& c : cases) {
        plat::clearviewport();
        plat::fillellipse(300, 300, c.rx, c.ry);
        EXPECT_EQ(lit(), c.expected) << c.rx << "x" << c.ry;
        for (const auto& p : c.expected) EXPECT_EQ(plat::getpixel(p.first, p.second), plat::LIGHTRED);
    }
}

// The incremental midpoint walk, plotted with clipping: what circle() must show.
pixel_set midpoint_circle(long long cx, long long cy, long long r) {
    pixel_set out;
    // The set absorbs points plotted twice, which happens when x is 0 or equals y. Clipping here
    // lets the walk go on through the parts of the circle that are off the screen.
    auto plot = [&](long long x, long long y) {
        if (x >= 0 && x < 640 && y >= 0 && y < 480) out.insert({static_cast<int>(x), static_cast<int>(y)});
    };
    // For radius 3 the walk starts at (0, 3) with d = -2, then takes (1, 3) with d = 1 and (2, 2)
    // with d = 2, and stops when x passes y. That is one eighth of the circle, and the eight
    // plotted reflections give the rest.
    long long x = 0, y = r, d = 1 - r;
    while (x <= y) {
        plot(cx + x, cy + y); plot(cx - x, cy + y); plot(cx + x, cy - y); plot(cx - x, cy - y);
        plot(cx + y, cy + x); plot(cx - y, cy + x); plot(cx + y, cy - x); plot(cx - y, cy - x);
        // The sign of d tells whether the point half-way between the two candidate rows is inside
        // the circle. If it is, y stays; if not, y drops by one.
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            // Uses y from before the decrement, so these two lines must keep their order. In the
            // radius 3 walk, at (1, 3) with d = 1 this gives 1 + 2 * (1 - 3) + 5 = 2.
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    return out;
}

TEST_F(Surface, CircleIsTheMidpointCircle) {
    const struct { int x, y, r; } cases[] = {
        {320, 240, 1}, {320, 240, 2}, {320, 240, 3}, {320, 240, 5}, {320, 240, 10},
        {320, 240, 37}, {320, 240, 100}, {320, 240, 239}, {5, 5, 30}, {630, 470, 60},
        {320, 100240, 100000},   // only the top of the arc is on the screen
    };
    plat::setcolor(plat::LIGHTGREEN);
    for (const auto& c : cases) {
        plat::clearviewport();
        plat::circle(c.x, c.y, c.r);
        EXPECT_EQ(lit(), midpoint_circle(c.x, c.y, c.r)) << c.x << "," << c.y << " r " << c.r;
    }
    plat::clearviewport();
    // Radius 0 is one pixel at the centre, and so is a negative radius. This differs from
    // fillellipse, where a negative radius counts as its size.
    plat::circle(100, 100, 0);
    plat::circle(200, 200, -7);
    EXPECT_EQ(lit(), (pixel_set{{100, 100}, {200, 200}}));
}

// ---- text -------------------------------------------------------------------------

TEST_F(Surface, TextPaintsOnlyTheGlyphsSetPixels) {
    // Rows of the 8x8 glyphs, top first: what the code page 437 bytes must look like.
    const struct {
        const char* text;
        std::uint8_t rows[8];
    } cases[] = {
        {"A", {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}},
        {"\xE6", {0x00, 0x00, 0x66, 0x66, 0x66, 0x66, 0x7C, 0xC0}},   // micro
        {"\x85", {0x30, 0x18, 0x78, 0x0C, 0x7C, 0xCC, 0x76, 0x00}},   // a grave
    };
    for (const auto& c : cases) {
        // The cast matters for the codes above 127: where plain char is signed, \xE6 is a negative
        // number and would index in front of the glyph table.
        const unsigned char code = static_cast<unsigned char>(c.text[0]);
        // The glyph table is checked against the rows written above before anything is drawn,
        // which separates a wrong glyph from wrong drawing. In each row the highest bit is the
        // leftmost pixel: 0x38 lights columns 2, 3 and 4.
        EXPECT_EQ(0, std::memcmp(plat::fonts::glyph8x8[code], c.rows, 8)) << int(code);
        // The blue ground shows that the clear bits of a glyph are not painted: they must stay
        // blue, inside the 8 by 8 cell as well as around it.
        plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
        plat::bar(90, 90, 120, 110);
        plat::setcolor(plat::WHITE);
        plat::outtextxy(100, 100, c.text);
        for (int y = 90; y <= 110; ++y)
            for (int x = 90; x <= 120; ++x) {
                const bool in_glyph = x >= 100 && x < 108 && y >= 100 && y < 108;
                const bool set = in_glyph && ((c.rows[y - 100] >> (7 - (x - 100))) & 1);
                ASSERT_EQ(plat::getpixel(x, y), set ? plat::WHITE : plat::BLUE)
                    << int(code) << " at " << x << "," << y;
            }
    }
}

TEST_F(Surface, TextAdvancesEightPixelsAndClipsAnywhere) {
    plat::outtextxy(0, 0, "AA");
    const auto a = plat::fonts::glyph8x8[unsigned('A')];
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b) {
            const int expected = ((a[r] >> (7 - b)) & 1) ? 15 : 0;
            EXPECT_EQ(plat::getpixel(b, r), expected);
            EXPECT_EQ(plat::getpixel(8 + b, r), expected);
        }

    // 700 characters from x = -5000: the 626th (index 625) starts at x = 0.
    plat::clearviewport();
    std::string long_text(700, 'A');
    // The B marks the character that should land at x = 0. With A throughout, an error of a whole
    // number of characters in the skipped part would go unseen.
    long_text[625] = 'B';
    plat::outtextxy(-5000, 20, long_text.c_str());
    const auto bglyph = plat::fonts::glyph8x8[unsigned('B')];
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(plat::getpixel(b, 20 + r), ((bglyph[r] >> (7 - b)) & 1) ? 15 : 0);
    // The last character has index 699 and starts at -5000 + 8 * 699 = 592, which is 8 * 74.
    // Column 2 is lit in the top row of an A, so one pixel is enough to show whether a character
    // is there.
    EXPECT_EQ(plat::getpixel(8 * 74 + 2, 20), 15);   // the 700th, x 592..599: its apex
    EXPECT_EQ(plat::getpixel(8 * 75 + 2, 20), 0);    // nothing after it

    plat::clearviewport();
    // The string placed at INT_MAX - 8 below passes the largest int after its first character, so
    // advancing x in a plain int would overflow. At -9 an A covers columns -9 to -2 and just
    // misses the screen.
    const int far[][2] = {{INT_MIN, 0}, {INT_MAX, 0}, {0, INT_MIN}, {0, INT_MAX}, {-5000, 5000}, {-9, 0}};
    for (const auto& p : far) plat::outtextxy(p[0], p[1], "A");
    plat::outtextxy(INT_MAX - 8, INT_MAX - 8, "ABCDEFGH");
    plat::outtextxy(INT_MIN, INT_MIN, "ABCDEFGH");
    plat::outtextxy(0, 0, nullptr);
    EXPECT_TRUE(lit().empty());
    plat::outtextxy(-4, -4, "A");
    plat::outtextxy(636, 476, "A");
    // Only the visible corners of these two.
    EXPECT_FALSE(lit().empty());
    for (const auto& p : lit()) EXPECT_TRUE((p.first < 4 && p.second < 4) || (p.first >= 636 && p.second >= 476));
}

// ---- image blocks -------------------------------------------------------------------

TEST_F(Surface, ImagesizeCountsHeaderAndPackedRows) {
    // The size is 4 header bytes plus the height times the width halved and rounded up. For 640 by
    // 121 that is 4 + 121 * 320 = 38724. A width of 131062 needs 4 + 65531 bytes, but the header
    // stores the width less one, and 131061 does not fit in 16 bits.
    const struct { int l, t, r, b, size; } cases[] = {
        {0, 0, 639, 120, 38724},   // a band of the parameter editor
        {0, 0, 502, 142, 36040},   // the warning window's area
        {0, 0, 639, 479, -1},      // a whole screen does not fit
        {5, 5, 5, 5, 5},
        {0, 0, 1, 0, 5},
        {0, 0, 2, 0, 6},
        {639, 120, 0, 0, 38724},   // reversed bounds
        {INT_MIN, 0, INT_MAX, 0, -1},
        {0, INT_MIN, 0, INT_MAX, -1},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, -1},
        {0, 0, 131061, 0, -1},     // 64 KB would hold it, the 16-bit width could not
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::imagesize(c.l, c.t, c.r, c.b), c.size) << c.l << "," << c.t << " " << c.r << "," << c.b;
}

TEST_F(Surface, GetimagePacksTwoPixelsAByteHighNibbleFirst) {
    plat::putpixel(100, 100, 0xA);
    plat::putpixel(101, 100, 0x3);
    plat::putpixel(102, 100, 0xF);
    plat::putpixel(100, 101, 0x1);
    std::uint8_t block[4 + 2 * 2];
    plat::getimage(100, 100, 102, 101, block);
    // The header holds the width less one and the height less one, each in two bytes with the low
    // byte first: 2 and 1 for a block of 3 by 2. Each row starts on a new byte, so the third pixel
    // sits alone in a high nibble with 0 beside it.
    const std::uint8_t expected[] = {2, 0, 1, 0, 0xA3, 0xF0, 0x10, 0x00};
    EXPECT_EQ(0, std::memcmp(block, expected, sizeof expected));
}

TEST_F(Surface, GetimagePutimageRoundTrip) {
    unsigned seed = 12345;
    for (int y = 100; y < 107; ++y)
        for (int x = 100; x < 113; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Putpixel keeps the low four bits of the shifted seed, so the block holds a mix of
            // colours. The odd width of 13 leaves half a byte over at the end of each row.
            plat::putpixel(x, y, static_cast<int>(seed >> 16));
        }
    const int size = plat::imagesize(100, 100, 112, 106);
    ASSERT_EQ(size, 4 + 7 * 7);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
    plat::getimage(100, 100, 112, 106, block.data());
    std::vector<int> original;
    for (int y = 100; y < 107; ++y)
        for (int x = 100; x < 113; ++x) original.push_back(plat::getpixel(x, y));

    plat::clearviewport();
    plat::putimage(300, 200, block.data(), plat::COPY_PUT);
    std::vector<int> copy;
    for (int y = 200; y < 207; ++y)
        for (int x = 300; x < 313; ++x) copy.push_back(plat::getpixel(x, y));
    EXPECT_EQ(copy, original);
    // Nothing around it: the padding nibble of each row is not drawn.
    for (int y = 199; y <= 207; ++y) {
        // Column 313 is where the padding nibble would land if it were drawn as a fourteenth
        // pixel.
        EXPECT_EQ(plat::getpixel(299, y), 0);
        EXPECT_EQ(plat::getpixel(313, y), 0);
    }

    // Replaces whatever was there.
    plat::setfillstyle(plat::SOLID_FILL, plat::WHITE);
    // With white underneath, a copy that skipped colour 0 would leave white where the block is
    // black. On the cleared screen above, that mistake would not show.
    plat::bar(300, 200, 312, 206);
    plat::putimage(300, 200, block.data(), plat::COPY_PUT);
    copy.clear();
    for (int y = 200; y < 207; ++y)
        for (int x = 300; x < 313; ++x) copy.push_back(plat::getpixel(x, y));
    EXPECT_EQ(copy, original);
}

TEST_F(Surface, ImageBlocksClipAtTheScreenEdges) {
    plat::setfillstyle(plat::SOLID_FILL, plat::CYAN);
    plat::bar(0, 0, 639, 479);
    std::uint8_t block[4 + 2 * 4];
    // Pixels outside the screen are stored as 0 and keep their place in the block. The first two
    // rows are therefore blank, and in the last two the right-hand pair is cyan, packed as 0x33.
    plat::getimage(-2, -2, 1, 1, block);   // 4x4, the top-left 2 rows and columns off screen
    const std::uint8_t expected[] = {3, 0, 3, 0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x33, 0x00, 0x33};
    EXPECT_EQ(0, std::memcmp(block, expected, sizeof expected));

    plat::clearviewport();
    plat::putimage(638, 478, block, plat::COPY_PUT);   // only its top-left 2x2 lands: blank
    plat::putimage(-2, -2, block, plat::COPY_PUT);     // its visible 2x2 is cyan
    EXPECT_EQ(lit(), (pixel_set{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    const int far[] = {INT_MIN, INT_MAX, -70000, 70000};
    for (int a : far)
        for (int b : far) plat::putimage(a, b, block, plat::COPY_PUT);
    plat::putimage(0, 0, nullptr, plat::COPY_PUT);
    // The four corner pixels are still the only ones lit, so neither the far-off copies nor the
    // null block drew anything.
    EXPECT_EQ(lit().size(), 4u);

    // An area too large for a block writes nothing.
    std::uint8_t untouched[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The buffer has 8 bytes, so the refusal has to come before the header is written. The same
    // kind of area gives -1 from imagesize.
    plat::getimage(0, 0, 639, 479, untouched);
    plat::getimage(INT_MIN, INT_MIN, INT_MAX, INT_MAX, untouched);
    EXPECT_EQ(untouched[0], 1);
    EXPECT_EQ(untouched[7], 8);
}

// Blocks of every parity of edge, partly off every side of the screen, against the
// block format read pixel by pixel: what getimage packs, and what putimage puts back.
TEST_F(Surface, ImageBlocksAtEveryParityMatchTheFormat) {
    unsigned seed = 2027;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    // The x / 5 term breaks up the rhythm of the picture. Without it each row would repeat every
    // 16 columns, and a block taken 16 pixels too far to one side would still match.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) plat::putpixel(x, y, (x * 7 + y * 3 + x / 5) & 15);
    std::vector<int> screen;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen.push_back(plat::getpixel(x, y));
    // Reads the saved picture with 0 for anything off the screen, the value getimage is expected
    // to pack there. It does not touch the live surface, so it still gives the original after the
    // screen has been cleared.
    auto at = [&screen](int x, int y) {
        return x < 0 || x > 639 || y < 0 || y > 479 ? 0 : screen[std::size_t(y * 640 + x)];
    };
    for (int n = 0; n < 300; ++n) {
        // The corner runs from -30 to 669 across and from -30 to 509 down, so some blocks cross an
        // edge and some can miss the screen altogether. At most 60 by 12, a block takes no more
        // than 364 bytes, so imagesize does not return -1 here and the cast below holds.
        const int x0 = next(700) - 30, y0 = next(540) - 30;
        const int w = 1 + next(60), h = 1 + next(12);
        const int size = plat::imagesize(x0, y0, x0 + w - 1, y0 + h - 1);
        // Filled with 0xEE so that a byte getimage leaves out reads as colour 14. Zero filling
        // would hide a skipped off-screen pixel, which is expected to be 0.
        std::vector<std::uint8_t> block(std::size_t(size), 0xEE);
        plat::getimage(x0, y0, x0 + w - 1, y0 + h - 1, block.data());
        const int row_bytes = (w + 1) / 2;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int b = block[std::size_t(4 + j * row_bytes + i / 2)];
                // Even columns of the block are in the high nibble and odd ones in the low. The
                // count starts at the block's left edge, not the screen's, so with an odd x0 each
                // pair of pixels has to be put together across the screen's own even and odd
                // columns.
                ASSERT_EQ((i & 1) ? (b & 15) : (b >> 4), at(x0 + i, y0 + j))
                    << "block at " << x0 << "," << y0 << " " << w << "x" << h << ", pixel " << i << "," << j;
            }
        if (w & 1) {
            for (int j = 0; j < h; ++j) ASSERT_EQ(block[std::size_t(4 + j * row_bytes + w / 2)] & 15, 0);
        }

        // Put back elsewhere: exactly its rectangle changes, to the block's pixels.
        const int px = next(700) - 30, py = next(540) - 30;
        plat::clearviewport();
        plat::putimage(px, py, block.data(), plat::COPY_PUT);
        // Looks at the rectangle and a border one pixel wide around it, cut to the screen. The
        // screen was cleared first, so a pixel written outside the rectangle shows unless it is
        // black.
        for (int y = std::max(0, py - 1); y <= std::min(479, py + h); ++y)
            for (int x = std::max(0, px - 1); x <= std::min(639, px + w); ++x) {
                const bool inside = x >= px && x < px + w && y >= py && y < py + h;
                ASSERT_EQ(plat::getpixel(x, y), inside ? at(x0 + x - px, y0 + y - py) : 0)
                    << "put at " << px << "," << py << " " << w << "x" << h << ", screen " << x << "," << y;
            }
        // Puts the picture back for the next round, since the clear and putimage have destroyed
        // it. It comes from the saved copy, so errors cannot build up from one round to the next.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) plat::putpixel(x, y, at(x, y));
    }
}

// ---- far-off coordinates --------------------------------------------------------

TEST_F(Surface, FarOffLinesClipToTheirVisiblePixels) {
    // The distance from INT_MIN to INT_MAX is 2^32 - 1, which does not fit in an int, so the
    // length has to be worked out in a wider type.
    plat::line(INT_MIN, 100, INT_MAX, 100);
    plat::line(320, INT_MAX, 320, INT_MIN);
    for (int x = 0; x < 640; ++x) EXPECT_EQ(plat::getpixel(x, 100), 15) << x;
    for (int y = 0; y < 480; ++y) EXPECT_EQ(plat::getpixel(320, y), 15) << y;
    // The two lines cross at (320, 100), and that pixel is counted once.
    EXPECT_EQ(lit().size(), 640u + 480u - 1u);

    plat::clearviewport();
    plat::line(INT_MAX, INT_MAX, INT_MIN, INT_MIN);   // exactly y = x
    pixel_set diagonal;
    for (int x = 0; x < 480; ++x) diagonal.insert({x, x});
    EXPECT_EQ(lit(), diagonal);

    // dy/dx just under 1/2 across the whole int range: row floor(x / 2) on screen.
    plat::clearviewport();
    // The rise is 2^31 - 1 over a run of 2^32 - 1. By the time the line reaches the screen the
    // slightly smaller slope has cost a quarter of a pixel, so the exact row is about x / 2 - 1/4:
    // 0.25 at x = 1 rounds to 0, and 0.75 at x = 2 rounds to 1. A small error in the clipping
    // would move the odd columns.
    plat::line(INT_MIN, -(1 << 30), INT_MAX, INT_MAX / 2);
    pixel_set half;
    for (int x = 0; x < 640; ++x) half.insert({x, x / 2});
    EXPECT_EQ(lit(), half);

    plat::clearviewport();
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::THICK_WIDTH);
    plat::line(INT_MIN, 200, INT_MAX, 200);
    // Widening these upright lines shifts them by one pixel to each side, past the end of the int
    // range. They and the rectangle's sides lie off the screen, so the count below stays at the
    // three rows of the horizontal line.
    plat::line(INT_MIN, INT_MIN, INT_MIN, INT_MAX);
    plat::line(INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    plat::rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(lit().size(), 3u * 640u);
    for (int x = 0; x < 640; ++x) {
        EXPECT_EQ(plat::getpixel(x, 199), 15) << x;
        EXPECT_EQ(plat::getpixel(x, 201), 15) << x;
    }
    // Thick and dotted near the corners of the int range.
    plat::setlinestyle(plat::DOTTED_LINE, 1, plat::THICK_WIDTH);
    // The exact pixels of these lines are not checked. They have to return without trouble, and
    // the polygon drawn after them then covers what they left.
    plat::line(INT_MAX, INT_MAX, INT_MIN, INT_MIN + 7);
    plat::line(INT_MIN, INT_MAX, INT_MAX, INT_MIN);
    plat::line(-100000, 479, 100000, 0);
    plat::lineto(INT_MIN, INT_MIN);
    plat::lineto(INT_MAX, INT_MIN);
    const short far_poly[] = {SHRT_MIN, SHRT_MIN, SHRT_MAX, SHRT_MIN, SHRT_MAX, SHRT_MAX, SHRT_MIN, SHRT_MAX};
    plat::setfillstyle(plat::BKSLASH_FILL, 2);
    plat::fillpoly(4, far_poly);
    // The polygon reaches past the screen on all sides, so its outline is out of sight and the
    // pattern covers everything. Row 0 of this pattern has its hole at column 4, which must read
    // black even if a line above had lit it.
    EXPECT_EQ(plat::getpixel(0, 0), 2);        // covered by the fill
    EXPECT_EQ(plat::getpixel(4, 0), 0);
}

TEST_F(Surface, FarOffFillsAndEllipsesClip) {
    plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
    plat::bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(plat::getpixel(0, 0), plat::BLUE);
    EXPECT_EQ(plat::getpixel(639, 479), plat::BLUE);
    plat::clearviewport();
    plat::bar(INT_MAX, 10, INT_MIN, 10);   // reversed, one row
    for (int x = 0; x < 640; ++x) EXPECT_EQ(plat::getpixel(x, 10), plat::BLUE);
    EXPECT_EQ(lit().size(), 640u);
    // These two bars stop at -1 and start at 640 and 480, one pixel short of the screen on either
    // side, and must leave the count as it was.
    plat::bar(INT_MIN, INT_MIN, -1, -1);
    plat::bar(640, 480, INT_MAX, INT_MAX);
    EXPECT_EQ(lit().size(), 640u);

    // Ellipses far larger than the screen: all of it inside, no outline visible.
    plat::setcolor(plat::YELLOW);
    // The size of INT_MIN is 2^31, one more than an int can hold. With both radii near 2^31 the
    // product of their squares is about 2^124, too large for 64 bits, so the inequality used for
    // the small cases cannot be worked out directly in long long.
    const int huge[][4] = {{320, 240, INT_MAX, INT_MAX}, {0, 0, INT_MIN, INT_MIN}, {320, 240, INT_MAX, 100000}};
    for (const auto& e : huge) {
        plat::clearviewport();
        plat::fillellipse(e[0], e[1], e[2], e[3]);
        EXPECT_EQ(plat::getpixel(0, 0), plat::BLUE);
        EXPECT_EQ(plat::getpixel(639, 479), plat::BLUE);
        EXPECT_EQ(plat::getpixel(320, 240), plat::BLUE);
    }
    plat::clearviewport();
    plat::fillellipse(320, 240, INT_MAX, 0);   // one row, all of it outline
    for (int x = 0; x < 640; ++x) EXPECT_EQ(plat::getpixel(x, 240), plat::YELLOW);
    EXPECT_EQ(lit().size(), 640u);
    plat::clearviewport();
    // The last two stop just short: -1000 + 999 and INT_MIN + INT_MAX are both -1, one column left
    // of the screen.
    const int off[][4] = {{INT_MIN, INT_MIN, 5, 5}, {INT_MAX, 240, 1000, 3}, {-1000, 240, 999, 999},
                          {INT_MIN, INT_MAX, INT_MAX, INT_MAX}};
    for (const auto& e : off) plat::fillellipse(e[0], e[1], e[2], e[3]);
    EXPECT_TRUE(lit().empty());
    // Centre 1000 pixels left, radius 1000: the rightmost column x = 0 shows.
    plat::fillellipse(-1000, 240, 1000, 1000);
    // On the rows above and below, the point at dx = 1000 is already outside the ellipse, so a
    // single pixel is left.
    EXPECT_EQ(lit(), (pixel_set{{0, 240}}));

    // A circle of radius INT_MAX whose rightmost point is (100, 240).
    plat::clearviewport();
    plat::circle(100 - INT_MAX, 240, INT_MAX);
    EXPECT_EQ(plat::getpixel(100, 240), plat::YELLOW);
    EXPECT_EQ(plat::getpixel(101, 240), 0);
    plat::circle(320, 240, INT_MAX);
    plat::circle(INT_MIN, INT_MIN, INT_MAX);
    // The second circle is centred on the screen, with its whole arc far outside it, and the third
    // reaches no further right than -1. What is lit therefore comes from the first circle, which
    // does not pass column 100.
    for (const auto& p : lit()) EXPECT_LE(p.first, 100);
}

// ---- text screen --------------------------------------------------------------------

TEST_F(Surface, TextScreenIsClearedAndRenderedGreyOnBlack) {
    plat::restorecrtmode();
    EXPECT_TRUE(plat::in_text_mode());
    const std::uint8_t* cells = plat::text_screen();
    for (int i = 0; i < plat::internal::text_cols * plat::internal::text_rows; ++i) ASSERT_EQ(cells[i], ' ');
    plat::internal::text_cells()[0] = 'A';
    // The last cell of the grid, row 24 and column 79 at 80 cells a row. Its code is above 127, so
    // the lookup of the glyph has to treat it as unsigned.
    plat::internal::text_cells()[24 * 80 + 79] = 0xE6;
    // The picture is 80 cells of 8 pixels by 25 cells of 16. The value 99 is neither of the two
    // colours expected, so a pixel the renderer misses fails the last loop.
    std::vector<std::uint8_t> out(640 * 400, 99);
    plat::internal::render_text_screen(out.data());
    const struct { int col, row; unsigned char code; } cases[] = {{0, 0, 'A'}, {79, 24, 0xE6}, {1, 0, ' '}};
    for (const auto& c : cases)
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 8; ++b) {
                const bool set = (plat::fonts::glyph8x16[c.code][r] >> (7 - b)) & 1;
                ASSERT_EQ(out[(c.row * 16 + r) * 640 + c.col * 8 + b], set ? 7 : 0);
            }
    for (std::uint8_t p : out) ASSERT_TRUE(p == 0 || p == 7);
    // The surface is in text mode already when it is closed, and closing must leave it there.
    plat::closegraph();
    EXPECT_TRUE(plat::in_text_mode());
}

}  // namespace
