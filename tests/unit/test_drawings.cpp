// The spring, the mass block and the support, pixel for pixel on the headless surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "drawings/ground.h"
#include "drawings/k_class_name.h"
#include "drawings/m_class_name.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "support/pixels.h"
#include "support/surface.h"

using namespace zefra;

namespace {

using test_support::bounds_of;
using test_support::box;
using test_support::screen;
using test_support::screen_t;

class Drawings : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::start_surface();
        ASSERT_EQ(plat::graphresult(), 0);
    }
};

// The screen-anchored fill patterns: colour c where bit 7 - x mod 8 of row y mod 8 is set.
int hatch(int pattern, int c, int x, int y) { return test_support::pattern_pixel(pattern, c, x, y); }

// ---- spring ----------------------------------------------------------------------

struct spring_case {
    int l, step, w, height;
};

// b = 35: step = (l - 70) / 6 truncated, w = sqrt(35^2 - step^2) truncated, and the
// drawn height 70 + 6 step, up to 5 pixels off the requested length.
const spring_case spring_table[] = {
    {40, -5, 34, 40},  {64, -1, 34, 64},  {65, 0, 35, 70},   {69, 0, 35, 70},
    {75, 0, 35, 70},   {76, 1, 34, 76},   {100, 5, 34, 100}, {130, 10, 33, 130},
    {200, 21, 28, 196}, {250, 30, 18, 250}, {280, 35, 0, 280}, {285, 35, 0, 280},
};

TEST_F(Drawings, SpringShapeFollowsItsLength) {
    for (const spring_case& c : spring_table) {
        SCOPED_TRACE(c.l);
        plat::clearviewport();
        k_class_name k(200, 100, float(c.l), 0);
        EXPECT_EQ(k.b, 35);
        EXPECT_EQ(k.step, c.step);
        EXPECT_EQ(k.w, c.w);
        // White from the attachment point down to the end of the second lead, the
        // zigzag spanning x0 - w .. x0 + w; the bottom point is on the axis.
        box b = bounds_of(plat::WHITE);
        EXPECT_EQ(b.x0, 200 - c.w);
        EXPECT_EQ(b.x1, 200 + c.w);
        EXPECT_EQ(b.y0, 100);
        EXPECT_EQ(b.y1, 100 + c.height);
        EXPECT_EQ(plat::getpixel(200, 100 + c.height), plat::WHITE);
        // The first slanted piece goes left.
        EXPECT_EQ(plat::getpixel(200 - c.w, 135 + c.step), plat::WHITE);
    }
}

TEST_F(Drawings, CollapsedZigzagIsOneHorizontalLine) {
    k_class_name k(200, 100, 70.0f, 0);
    for (int x = 165; x <= 235; ++x) EXPECT_EQ(plat::getpixel(x, 135), plat::WHITE) << x;
    EXPECT_EQ(plat::getpixel(164, 135), plat::BLACK);
    EXPECT_EQ(plat::getpixel(236, 135), plat::BLACK);
}

TEST_F(Drawings, SpringBeyondItsWireIsStraight) {
    // Past step 35 the slanted piece cannot keep its length: a vertical line, never
    // the root of a negative number.
    for (int l : {286, 400, -146, -400}) {
        SCOPED_TRACE(l);
        plat::clearviewport();
        k_class_name k(200, 100, float(l), 0);
        EXPECT_EQ(k.w, 0);
        box b = bounds_of(plat::WHITE);
        EXPECT_EQ(b.x0, 200);
        EXPECT_EQ(b.x1, 200);
    }
    k_class_name k(200, 100, 400.0f, 0);
    EXPECT_EQ(k.step, 55);
    for (int y = 100; y <= 479; ++y) ASSERT_EQ(plat::getpixel(200, y), plat::WHITE) << y;
}

TEST_F(Drawings, SpringAtTheEdgesOfTheSixteenBitRange) {
    // Lengths the saturated pixel sums of a runaway motion produce: the points stop
    // at the range's edge instead of wrapping back onto the screen.
    k_class_name k(200, 100, 100.0f, 0);
    for (int l : {32767, -32768, 32767, 100}) {
        k.new_length(200, 100, l);
        EXPECT_EQ(k.w, l == 100 ? 34 : 0);
    }
    k.new_length(200, 32767, 32767);
    k.new_length(200, -32768, -32768);
    k.new_length(200, 100, 100);
    // Only the last picture is left: each erase repeated the exact old polyline.
    screen_t last = screen();
    plat::clearviewport();
    k_class_name fresh(200, 100, 100.0f, 0);
    EXPECT_EQ(screen(), last);
}

TEST_F(Drawings, NewLengthErasesTheOldSpring) {
    k_class_name k(150, 60, 200.0f, 0);
    k.new_length(150, 60, 200);   // the same place: erased and drawn again
    screen_t same = screen();
    plat::clearviewport();
    k_class_name ref(150, 60, 200.0f, 0);
    EXPECT_EQ(screen(), same);

    // Elsewhere and shorter: nothing of the old zigzag stays.
    k.new_length(170, 80, 100);
    EXPECT_EQ(k.x0, 170);
    EXPECT_EQ(k.y0, 80);
    EXPECT_EQ(k.l, 100.0f);
    EXPECT_EQ(k.step, 5);
    EXPECT_EQ(k.w, 34);
    screen_t moved = screen();
    plat::clearviewport();
    k_class_name(170, 80, 100.0f, 0);
    // ref's lines were drawn over the same pixels as k's first picture and erased
    // with it.
    EXPECT_EQ(screen(), moved);
}

TEST_F(Drawings, NewLengthUsesTheCurrentLineStyle) {
    k_class_name k(200, 100, 100.0f, 0);
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::THICK_WIDTH);
    k.new_length(200, 100, 100);
    // The leads are three pixels wide now.
    EXPECT_EQ(plat::getpixel(199, 110), plat::WHITE);
    EXPECT_EQ(plat::getpixel(201, 110), plat::WHITE);
}

TEST_F(Drawings, StubRunsRightAtTheBottom) {
    k_class_name k(200, 100, 100.0f, 12);
    for (int x = 200; x <= 212; ++x) EXPECT_EQ(plat::getpixel(x, 200), plat::WHITE) << x;
    EXPECT_EQ(plat::getpixel(213, 200), plat::BLACK);
}

// ---- mass ------------------------------------------------------------------------------

struct rows {
    int first, last;
};

// The hatched rows (inclusive ranges) from x left to right; everything around black.
void expect_block_rows(int left, int right, std::vector<rows> hatched) {
    int top = hatched.front().first, bottom = hatched.front().last;
    for (const rows& r : hatched) {
        top = std::min(top, r.first);
        bottom = std::max(bottom, r.last);
    }
    for (int y = top - 6; y <= bottom + 6; ++y)
        for (int x = left - 4; x <= right + 4; ++x) {
            bool in = false;
            for (const rows& r : hatched) in = in || (y >= r.first && y <= r.last);
            in = in && x >= left && x <= right;
            const int want = in ? hatch(plat::INTERLEAVE_FILL, plat::LIGHTGRAY, x, y) : 0;
            ASSERT_EQ(plat::getpixel(x, y), want) << "x " << x << " y " << y;
        }
}

TEST_F(Drawings, MassCoversItsInclusiveBounds) {
    m_class_name m(70, 260, 26);
    EXPECT_EQ(m.dim, 26);
    expect_block_rows(44, 96, {{260, 286}});
    box b = bounds_of(plat::LIGHTGRAY);
    EXPECT_EQ(b.x0, 44);
    EXPECT_EQ(b.x1, 96);
    EXPECT_EQ(b.y0, 260);
    EXPECT_EQ(b.y1, 286);
}

TEST_F(Drawings, MassMovesByRepaintingTheSweptStrips) {
    struct step {
        int y;                  // the move
        std::vector<rows> hatched;
    };
    // Down 3: rows 260-263 cleared (the new top row included), 286-289 filled. Back up:
    // 286-289 cleared (the new bottom row included), 260-263 filled. In place: the top
    // row cleared once and the bottom row refilled. By dim or more at once the filled
    // strip spans the gap as well, and what it left behind stays after the next move.
    const step moves[] = {
        {263, {{264, 289}}},
        {260, {{260, 285}}},
        {260, {{261, 286}}},
        {300, {{286, 326}}},
        {250, {{250, 300}}},
        {200, {{200, 250}, {277, 300}}},
    };
    m_class_name m(70, 260, 26);
    for (const step& s : moves) {
        SCOPED_TRACE(s.y);
        m.move(70, s.y);
        EXPECT_EQ(m.x0, 70);
        EXPECT_EQ(m.y0, s.y);
        expect_block_rows(44, 96, s.hatched);
    }
}

TEST_F(Drawings, MassMovedSidewaysPaintsAtItsOldPlace) {
    m_class_name m(70, 260, 26);
    m.move(150, 260);
    EXPECT_EQ(m.x0, 150);
    expect_block_rows(44, 96, {{261, 286}});
    m.move(150, 262);   // now painted from the recorded x: 124..176
    for (int x = 124; x <= 176; ++x) EXPECT_EQ(plat::getpixel(x, 288), hatch(plat::INTERLEAVE_FILL, 7, x, 288));
    EXPECT_EQ(plat::getpixel(123, 288), 0);
    EXPECT_EQ(plat::getpixel(177, 289), 0);
}

TEST_F(Drawings, MassFarOffTheScreenIsClipped) {
    m_class_name m(70, 260, 26);
    m.move(70, 32767);
    m.move(70, -32768);
    m.move(32767, 100);
    m.move(-32768, 100);
    // Nothing outside the block's columns was touched.
    for (int y = 0; y < plat::screen_height; ++y) {
        EXPECT_EQ(plat::getpixel(43, y), 0);
        EXPECT_EQ(plat::getpixel(97, y), 0);
    }
}

// ---- support -------------------------------------------------------------------------------

TEST_F(Drawings, TwoSupportsShareAColumn) {
    ground(300, 60);
    ground(340, 60);
    for (int y = 38; y <= 63; ++y)
        for (int x = 278; x <= 362; ++x) {
            int want = 0;
            if (x >= 280 && x <= 360) {
                if (y >= 59 && y <= 61) want = plat::WHITE;   // the thick bottom edge
                else if (y >= 40 && y <= 58) want = hatch(plat::BKSLASH_FILL, plat::LIGHTGRAY, x, y);
            }
            ASSERT_EQ(plat::getpixel(x, y), want) << "x " << x << " y " << y;
        }
    // ground leaves a thick white line style behind it.
    plat::line(100, 100, 120, 100);
    EXPECT_EQ(plat::getpixel(110, 99), plat::WHITE);
    EXPECT_EQ(plat::getpixel(110, 101), plat::WHITE);
}

}  // namespace
