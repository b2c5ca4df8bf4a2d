// The refusal message: the two lines for every parameter a command can refuse, and
// the bound printed so that the condition it states is exactly the one checked.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "physics/refused_parameters.h"
#include "ui/refusal.h"

using namespace zefra;

namespace {

using n = parameter_name;

TEST(RefusalLines, NameTheParameterAndTheValuesAllowed) {
    const struct {
        refusal r;
        const char* line1;
        const char* line2;
    } rows[] = {
        {{n::k1, false, 0}, "PARAMETRO NON VALIDO: k1", "VALORI AMMESSI: k1 > 0"},
        {{n::k2, false, 0}, "PARAMETRO NON VALIDO: k2", "VALORI AMMESSI: k2 > 0"},
        {{n::m, false, 0}, "PARAMETRO NON VALIDO: m", "VALORI AMMESSI: m > 0"},
        {{n::Xu, false, 0}, "PARAMETRO NON VALIDO: Xu", "VALORI AMMESSI: Xu > 0"},
        {{n::Vu, false, 0}, "PARAMETRO NON VALIDO: Vu", "VALORI AMMESSI: Vu > 0"},
        {{n::Tu, false, 0}, "PARAMETRO NON VALIDO: Tu", "VALORI AMMESSI: Tu > 0"},
        {{n::mu, false, -2}, "PARAMETRO NON VALIDO: \xE6", "VALORI AMMESSI: \xE6 > -2"},
        {{n::mu, false, -5.16397762f}, "PARAMETRO NON VALIDO: \xE6",
         "VALORI AMMESSI: \xE6 > -5.1639776"},
        {{n::X0s, true, 0}, "PARAMETRO NON VALIDO: X0s", "VALORI AMMESSI: SOLO NUMERI FINITI"},
        {{n::X0p, true, 0}, "PARAMETRO NON VALIDO: X0p", "VALORI AMMESSI: SOLO NUMERI FINITI"},
        {{n::k1, true, 0}, "PARAMETRO NON VALIDO: k1", "VALORI AMMESSI: SOLO NUMERI FINITI"},
        {{n::mu, true, 0}, "PARAMETRO NON VALIDO: \xE6", "VALORI AMMESSI: SOLO NUMERI FINITI"},
        {{n::wf, false, 0, true}, "PARAMETRO NON VALIDO: wf", "VALORI AMMESSI: wf >= 0"},
        {{n::F0, true, 0}, "PARAMETRO NON VALIDO: F0", "VALORI AMMESSI: SOLO NUMERI FINITI"},
        {{n::Vs0, true, 0}, "PARAMETRO NON VALIDO: Vs0", "VALORI AMMESSI: SOLO NUMERI FINITI"},
    };
    for (const auto& row : rows) {
        const refusal_lines l = lines_of(row.r);
        EXPECT_EQ(l.line1, row.line1);
        EXPECT_EQ(l.line2, row.line2);
    }
}

TEST(RefusalLines, FitTheWindowInCodePage437) {
    // From x 61 the window's inside ends at x 448: 48 glyphs of 8 pixels at the most.
    for (int which = 0; which < int(parameter_count); ++which)
        for (bool not_finite : {false, true})
            for (float bound : {0.0f, -FLT_MAX, -FLT_TRUE_MIN, -5.16397762f, -1.2345678e-30f}) {
                const refusal_lines l = lines_of({parameter_name(which), not_finite, bound, which == int(n::wf)});
                for (const std::string& line : {l.line1, l.line2}) {
                    EXPECT_LE(line.size(), 48u) << line;
                    for (char c : line) {
                        const auto u = static_cast<unsigned char>(c);
                        EXPECT_TRUE((u >= 32 && u < 127) || u == 230) << line;
                    }
                }
            }
}

// The drive's values: any finite velocity and force, any wf from 0 up (a negative
// zero is 0); both commands refuse a negative wf, after the nine's own refusals.
TEST(DriveRefusals, ANegativeFrequencyIsRefusedByBothCommandsAndNothingElseOfTheDrive) {
    const struct {
        const char* what;
        float V0s, F0, wf;
        std::optional<parameter_name> refused;
    } rows[] = {
        {"all 0", 0, 0, 0, std::nullopt},
        {"a negative velocity and force", -3, -2, 1, std::nullopt},
        {"a constant force", 0, 5, 0, std::nullopt},
        {"wf = -0", 0, 1, -0.0f, std::nullopt},
        {"wf just below 0", 0, 1, -FLT_TRUE_MIN, n::wf},
        {"wf < 0 without a force", 0, 0, -1, n::wf},
        {"an infinite force", 0, INFINITY, 1, n::F0},
        {"a velocity that is no number", NAN, 0, 0, n::Vs0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        parameter_set P;
        P.V0s = row.V0s;
        P.F0 = row.F0;
        P.wf = row.wf;
        for (command_kind k : {command_kind::simulation, command_kind::graphs}) {
            const std::optional<refusal> r = refused_parameters(P, k);
            ASSERT_EQ(r.has_value(), row.refused.has_value());
            if (r) {
                EXPECT_EQ(r->which, *row.refused);
            }
        }
    }
    // A bad mass is named before a bad wf: the list's order.
    parameter_set P;
    P.m = 0;
    P.wf = -1;
    EXPECT_EQ(refused_parameters(P, command_kind::simulation)->which, n::m);
}

// What the entry field makes of a typed text: a double, then the stored float.
float typed(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

TEST(BoundText, ShortestDecimalThatReadsBackAsTheBound) {
    const struct {
        float bound;
        const char* text;
    } rows[] = {
        {0, "0"},
        {-2, "-2"},
        {-5.16397762f, "-5.1639776"},          // the defaults: -2 sqrt(20/3), rounded up
        {-0.1f, "-0.1"},                       // the float lies below -0.1: one digit does
        {-1234567.875f, "-1234567.87"},        // -1234567.9 would be below the bound
        {-9.99999997e-07f, "-9.9999999e-07"},  // the nearest 8 digits cross into -1e-06
        {-FLT_TRUE_MIN, "-1e-45"},
        {-FLT_MAX, "-3.4028234e+38"},
    };
    for (const auto& r : rows) EXPECT_EQ(bound_text(r.bound), r.text) << r.bound;
}

TEST(BoundText, TheTextIsRefusedAndEveryFloatAboveItAllowed) {
    // Negative floats across the whole range, denormals to -FLT_MAX.
    std::uint32_t bits = 0x80000001u;
    auto next = [&bits] {
        bits += 0x00012345u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    };
    int checked = 0;
    for (float b = next(); std::isfinite(b) && b < 0; b = next(), ++checked) {
        const std::string text = bound_text(b);
        const double back = std::strtod(text.c_str(), nullptr);
        // Not below the bound, and the same float: the bound is refused when typed...
        ASSERT_GE(back, double(b)) << text;
        ASSERT_EQ(typed(text), b) << text;
        // ... and so every float above the text is above the bound.
        ASSERT_GT(double(std::nextafterf(b, 0.0f)), back) << text;
        ASSERT_LE(text.size(), 15u) << text;
    }
    EXPECT_GT(checked, 10000);
}

}  // namespace
