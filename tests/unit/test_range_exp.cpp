// The program's one exponential: ordinary inside the double range, 0 outside, silent.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "physics/range_exp.h"

using namespace zefra;

namespace {

// Both bounds are exclusive: the table expects 0 at upper and lower themselves, and an ordinary
// result one double nearer to 0.
constexpr double upper = 709.7822265625;
constexpr double lower = -708.39599609375;
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(RangeExp, ZeroOutsideTheDoubleRangeAndOrdinaryInside) {
    struct row {
        double x;
        bool zero;
    };
    const row rows[] = {
        {800, true},
        {-800, true},
        {upper, true},
        {lower, true},
        {std::nextafter(upper, inf), true},
        {std::nextafter(lower, -inf), true},
        {inf, true},
        {-inf, true},
        {std::numeric_limits<double>::quiet_NaN(), true},
        {-std::numeric_limits<double>::quiet_NaN(), true},
        {709, false},
        {-708, false},
        {std::nextafter(upper, 0.0), false},   // the largest result: just under DBL_MAX
        {std::nextafter(lower, 0.0), false},   // the smallest: still a normal double
        {0, false},
        {1, false},
        {-103.97, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.x);
        // Library calls never reset errno to 0, so a value left by one row would fail the rows
        // after it.
        errno = 0;
        const double y = range_exp(r.x);
        EXPECT_EQ(errno, 0);
        if (r.zero) {
            EXPECT_EQ(y, 0.0);
            // -0.0 == 0.0 holds, so the sign needs a check of its own.
            EXPECT_FALSE(std::signbit(y));
        } else {
            // Equal to the last bit, with no tolerance; std::exp runs after errno was read, so it
            // cannot disturb that check.
            EXPECT_EQ(y, std::exp(r.x));
            EXPECT_TRUE(std::isnormal(y));
        }
    }
}

TEST(RangeExp, LeavesAnEarlierErrnoAlone) {
    // Starting from a nonzero value catches a call that clears errno, which the table's rows,
    // starting from 0, cannot show.
    errno = EDOM;
    range_exp(800);
    range_exp(-800);
    range_exp(std::numeric_limits<double>::quiet_NaN());
    range_exp(2);
    EXPECT_EQ(errno, EDOM);
}

}  // namespace
