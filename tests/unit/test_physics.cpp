// The model of the two spring-mass systems: derived values as stored floats, the regime
// decision, the closed-form motion against a numerical integration, and the parameter
// sets the commands refuse.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "physics/energy.h"
#include "physics/model_class.h"
#include "physics/refused_parameters.h"
#include "physics/run_state.h"
#include "support/parameter_sets.h"

using namespace zefra;

namespace {

constexpr double g = 9.8;

using test_support::defaults;
using test_support::negative_damping;
using test_support::overdamped;
using test_support::parallel_critical;
using test_support::series_critical;
using test_support::underdamped;

std::string text(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The regime of one system as a letter: u, c, o; '?' when the flags are not one of them.
char regime(float SW1, float SW2, float SW3) {
    if (SW1 == 1 && SW2 == 0 && SW3 == 0) return 'u';
    if (SW1 == 0 && SW2 == 1 && SW3 == 0) return 'c';
    if (SW1 == 0 && SW2 == 0 && SW3 == 1) return 'o';
    return '?';
}

std::string regimes(const model_class& M) {
    return {regime(M.SW1s, M.SW2s, M.SW3s), regime(M.SW1p, M.SW2p, M.SW3p)};
}

// Everything the two commands evaluate at one instant.
struct sample {
    float sim_s1, sim_s2, sim_p;      // simulation form
    float pair_s, pair_p, vs, vp;     // graph form
};

sample sample_at(const model_class& M, float t) {
    const frame_exponentials x = frame_exponentials_at(M, t);
    const series_springs s = series_spring_elongations(M, x, t);
    const float E = graph_decay(M, t);
    return {s.Dl1st, s.Dl2st, parallel_elongation(M, x, t), series_elongation(M, E, t),
            parallel_elongation(M, E, t), series_velocity(M, E, t), parallel_velocity(M, E, t)};
}

// The graphs keep E in single precision: once eps t passes 126 ln 2 it is denormal and
// loses digits, beyond 150 ln 2 it is 0 (see
// Motion.GraphDecayUnderflowsButTheCurveFollowsTheMotion).
bool graph_decay_is_normal(const model_class& M, float t) {
    return double(M.eps) * t < 126 * std::log(2.0);
}

struct named_set {
    const char* name;
    parameter_set p;
    const char* regimes;   // series, parallel
};

const std::vector<named_set>& motion_sets() {
    static const std::vector<named_set> sets = {
        {"undamped defaults", defaults(), "uu"},
        {"underdamped", underdamped(), "uu"},
        {"overdamped", overdamped(), "oo"},
        {"series critical", series_critical(), "cu"},
        {"parallel critical", parallel_critical(), "oc"},
        {"negative damping", negative_damping(), "uu"},
    };
    return sets;
}

// ---- derived quantities ---------------------------------------------------------------

TEST(ModelValues, StoredFloatsOfTheWorkedExamples) {
    struct row {
        const char* set;
        parameter_set p;
        float model_class::*member;
        const char* name;
        const char* shown;   // printed with seven decimals
    };
    const row rows[] = {
        {"defaults", defaults(), &model_class::ks, "ks", "6.6666665"},
        {"defaults", defaults(), &model_class::kp, "kp", "30.0000000"},
        {"defaults", defaults(), &model_class::ws, "ws", "2.5819888"},
        {"defaults", defaults(), &model_class::wp, "wp", "5.4772258"},
        {"defaults", defaults(), &model_class::eps, "eps", "0.0000000"},
        {"defaults", defaults(), &model_class::alfas, "alfas", "2.5819888"},
        {"defaults", defaults(), &model_class::alfap, "alfap", "5.4772258"},
        {"defaults", defaults(), &model_class::fases, "fases", "0.0000000"},
        {"defaults", defaults(), &model_class::fasep, "fasep", "0.0000000"},
        {"defaults", defaults(), &model_class::Cs, "Cs", "1.0000000"},
        {"defaults", defaults(), &model_class::Cp, "Cp", "1.0000000"},
        {"defaults", defaults(), &model_class::C1s, "C1s", "1.0000000"},
        {"defaults", defaults(), &model_class::C2s, "C2s", "1.0000000"},
        {"defaults", defaults(), &model_class::C1p, "C1p", "1.0000000"},
        {"defaults", defaults(), &model_class::C2p, "C2p", "1.0000000"},
        {"mu 20", overdamped(), &model_class::eps, "eps", "10.0000000"},
        {"mu 20", overdamped(), &model_class::alfas, "alfas", "9.6609182"},
        {"mu 20", overdamped(), &model_class::C1s, "C1s", "2.0350983"},
        {"mu 20", overdamped(), &model_class::C2s, "C2s", "-0.0350983"},
        {"mu 20", overdamped(), &model_class::alfap, "alfap", "8.3666000"},
        {"mu 20", overdamped(), &model_class::C1p, "C1p", "2.1952286"},
        {"mu 20", overdamped(), &model_class::C2p, "C2p", "-0.1952286"},
        {"critical", series_critical(), &model_class::ks, "ks", "1.0000000"},
        {"critical", series_critical(), &model_class::ws, "ws", "1.0000000"},
        {"critical", series_critical(), &model_class::eps, "eps", "1.0000000"},
        {"critical", series_critical(), &model_class::wp, "wp", "2.0000000"},
        {"critical", series_critical(), &model_class::alfap, "alfap", "1.7320508"},
        {"critical", series_critical(), &model_class::fasep, "fasep", "0.5235988"},
        {"critical", series_critical(), &model_class::Cp, "Cp", "1.1547005"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.set) + " " + r.name);
        const model_class M = compute_model(r.p);
        EXPECT_EQ(text("%.7f", M.*r.member), r.shown);
    }
}

// Each of these is one rounding of its closed form to single precision: worked out
// here from the parameters alone (k1 k2 / (k1 + k2), square roots, 1 + eps / alfa) in
// long double, the stored float must be the float nearest to it, to the last bit.
TEST(ModelValues, StoredFloatsAreTheClosedFormsRoundedOnce) {
    struct row {
        const char* set;
        parameter_set p;
        float model_class::*member;
        const char* name;
        long double closed_form;
    };
    const long double ks = 10.0L * 20 / 30;            // defaults: 20/3 N/m
    const long double pi = 3.141592653589793238462643383279L;
    const row rows[] = {
        {"defaults", defaults(), &model_class::ks, "ks", ks},
        {"defaults", defaults(), &model_class::ws, "ws", std::sqrt(ks)},
        {"defaults", defaults(), &model_class::wp, "wp", std::sqrt(30.0L)},
        {"defaults", defaults(), &model_class::alfas, "alfas", std::sqrt(ks)},   // eps 0
        {"defaults", defaults(), &model_class::alfap, "alfap", std::sqrt(30.0L)},
        {"mu 20", overdamped(), &model_class::alfas, "alfas", std::sqrt(100 - ks)},
        {"mu 20", overdamped(), &model_class::C1s, "C1s", 1 + 10 / std::sqrt(100 - ks)},
        {"mu 20", overdamped(), &model_class::alfap, "alfap", std::sqrt(70.0L)},
        {"mu 20", overdamped(), &model_class::C1p, "C1p", 1 + 10 / std::sqrt(70.0L)},
        {"critical", series_critical(), &model_class::eps, "eps", 1},
        {"critical", series_critical(), &model_class::ws, "ws", 1},
        {"critical", series_critical(), &model_class::alfap, "alfap", std::sqrt(3.0L)},
        {"critical", series_critical(), &model_class::fasep, "fasep", pi / 6},   // atan(1/sqrt 3)
        {"critical", series_critical(), &model_class::Cp, "Cp", std::sqrt(4.0L / 3)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.set) + " " + r.name);
        EXPECT_EQ(compute_model(r.p).*r.member, static_cast<float>(r.closed_form));
    }
}

TEST(ModelValues, CriticalDampingLeavesNoUndefinedConstant) {
    // alfas is 0: the phase, amplitude and weights of the series system divide by it.
    const model_class M = compute_model(series_critical());
    EXPECT_EQ(M.alfas, 0.0f);
    for (float v : {M.fases, M.Cs, M.C1s, M.C2s}) EXPECT_TRUE(std::isfinite(v)) << v;
    const model_class P = compute_model(parallel_critical());
    EXPECT_EQ(P.alfap, 0.0f);
    for (float v : {P.fasep, P.Cp, P.C1p, P.C2p}) EXPECT_TRUE(std::isfinite(v)) << v;
}

TEST(RegimeQuantities, StartingEnergyIsTheSpringsOwn) {
    // E0 = k (X0 - rest)^2 / 2 with rest = m g / k: the mass starts at rest.
    parameter_set at_rest;
    at_rest.Dl0s = compute_model(at_rest).As;
    at_rest.Dl0p = compute_model(at_rest).Ap;
    parameter_set pulled;   // heavier, both pairs stretched beyond their rest
    pulled.m = 2;
    pulled.Dl0s = 3;
    pulled.Dl0p = -0.5f;
    for (const parameter_set& p : {defaults(), at_rest, pulled, overdamped()}) {
        const double ks = double(p.k1) * p.k2 / (double(p.k1) + p.k2), kp = double(p.k1) + p.k2;
        const double ds = p.Dl0s - p.m * g / ks, dp = p.Dl0p - p.m * g / kp;
        const regime_quantities q = regime_quantities_of(compute_model(p), p);
        EXPECT_NEAR(q.series.E0, ks * ds * ds / 2, 1e-6 * (1 + ks * ds * ds)) << p.Dl0s;
        EXPECT_NEAR(q.parallel.E0, kp * dp * dp / 2, 1e-6 * (1 + kp * dp * dp)) << p.Dl0p;
    }
}

TEST(RegimeQuantities, FollowTheDecidedRegime) {
    struct row {
        parameter_set p;
        damping_regime series, parallel;
    };
    const row rows[] = {
        {defaults(), damping_regime::under, damping_regime::under},
        {series_critical(), damping_regime::critical, damping_regime::under},
        {parallel_critical(), damping_regime::over, damping_regime::critical},
        {overdamped(), damping_regime::over, damping_regime::over},
    };
    for (const row& r : rows) {
        const regime_quantities q = regime_quantities_of(compute_model(r.p), r.p);
        EXPECT_EQ(q.series.regime, r.series);
        EXPECT_EQ(q.parallel.regime, r.parallel);
        // mu meets the critical damping 2 sqrt(k m) exactly where the regime is critical.
        if (r.series == damping_regime::critical) {
            EXPECT_NEAR(q.series.mu_over_muc, 1, 1e-6);
        }
        if (r.parallel == damping_regime::critical) {
            EXPECT_NEAR(q.parallel.mu_over_muc, 1, 1e-6);
        }
        EXPECT_TRUE(std::isnan(q.series.Td) == (r.series == damping_regime::critical));
    }
}

// ---- what the data windows print ------------------------------------------------------

TEST(DisplayQuantities, PrintedWithThreeDecimals) {
    parameter_set at_rest;   // series pair released at its rest position
    at_rest.Dl0s = compute_model(at_rest).As;
    struct row {
        const char* set;
        parameter_set p;
        const char* Ts;
        const char* Tp;
        const char* As;   // the full swings, as labelled "As = " and "Ap = "
        const char* Ap;
        const char* Xsmin;
        const char* Xsmax;
        const char* Xpmin;
        const char* Xpmax;
        const char* Xsreg;
        const char* Xpreg;
        const char* Avs;
        const char* Avp;
    };
    const row rows[] = {
        {"defaults", defaults(), " 2.433", " 1.147", " 2.940", " 0.653", " 0.000", " 2.940",
         " 0.000", " 0.653", " 1.470", " 0.327", " 7.591", " 3.578"},
        {"mu 20", overdamped(), " 2.433", " 1.147", " 1.940", " 0.453", " 0.500", " 2.440",
         " 0.100", " 0.553", " 1.470", " 0.327", " 5.009", " 2.483"},
        {"X0s at rest", at_rest, " 2.433", " 1.147", " 0.000", " 0.653", " 1.470", " 1.470",
         " 0.000", " 0.653", " 1.470", " 0.327", " 0.000", " 3.578"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.set);
        const model_class M = compute_model(r.p);
        const display_quantities q = display_quantities_of(M, r.p);
        EXPECT_EQ(text("%6.3f", M.Ts), r.Ts);
        EXPECT_EQ(text("%6.3f", M.Tp), r.Tp);
        EXPECT_EQ(text("%6.3f", q.swing_s), r.As);
        EXPECT_EQ(text("%6.3f", q.swing_p), r.Ap);
        EXPECT_EQ(text("%6.3f", q.Xsmin), r.Xsmin);
        EXPECT_EQ(text("%6.3f", q.Xsmax), r.Xsmax);
        EXPECT_EQ(text("%6.3f", q.Xpmin), r.Xpmin);
        EXPECT_EQ(text("%6.3f", q.Xpmax), r.Xpmax);
        EXPECT_EQ(text("%6.3f", q.Xsreg), r.Xsreg);
        EXPECT_EQ(text("%6.3f", q.Xpreg), r.Xpreg);
        EXPECT_EQ(text("%6.3f", q.Avs), r.Avs);
        EXPECT_EQ(text("%6.3f", q.Avp), r.Avp);
    }
}

TEST(DisplayQuantities, DefaultRestElongations) {
    const model_class M = compute_model(defaults());
    EXPECT_EQ(text("%6.3f", M.As), " 1.470");
    EXPECT_EQ(text("%6.3f", M.Ap), " 0.327");
    EXPECT_EQ(text("%6.3f", M.A1), " 0.980");
    EXPECT_EQ(text("%6.3f", M.A2), " 0.490");
}

// ---- regime decision ------------------------------------------------------------------

TEST(Regime, DecidedOnTheStoredFloats) {
    parameter_set just_over = series_critical();
    just_over.mu = std::nextafterf(2.0f, 3.0f);   // eps one ulp above ws = 1
    parameter_set just_under = series_critical();
    just_under.mu = std::nextafterf(2.0f, 0.0f);
    struct row {
        const char* name;
        parameter_set p;
        const char* regimes;
    };
    const row rows[] = {
        {"defaults", defaults(), "uu"},
        {"mu 20", overdamped(), "oo"},
        {"series critical", series_critical(), "cu"},
        {"parallel critical", parallel_critical(), "oc"},
        {"just above critical", just_over, "ou"},
        {"just below critical", just_under, "uu"},
        {"negative damping", negative_damping(), "uu"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(regimes(compute_model(r.p)), r.regimes);
    }
}

TEST(Regime, NeighboursOfCriticalFollowTheCriticalMotion) {
    // Near critical damping alfa is tiny and the constants large (C1, C2 about +-2000,
    // the phase near pi/2); the motion must still be the critical one to within rounding.
    const model_class C = compute_model(series_critical());
    for (float mu : {std::nextafterf(2.0f, 3.0f), std::nextafterf(2.0f, 0.0f)}) {
        parameter_set p = series_critical();
        p.mu = mu;
        const model_class M = compute_model(p);
        SCOPED_TRACE(regimes(M));
        for (int n = 0; n <= 1400; ++n) {
            const float t = n * 0.01f;
            const sample a = sample_at(M, t);
            const sample c = sample_at(C, t);
            EXPECT_NEAR(a.pair_s, c.pair_s, 2e-3) << t;
            EXPECT_NEAR(a.vs, c.vs, 2e-3) << t;
            EXPECT_NEAR(a.sim_s1 + a.sim_s2, c.sim_s1 + c.sim_s2, 2e-3) << t;
        }
    }
}

// ---- the motion -----------------------------------------------------------------------

TEST(Motion, StartsAtTheInitialElongationAndAtRest) {
    for (const named_set& s : motion_sets()) {
        SCOPED_TRACE(s.name);
        const model_class M = compute_model(s.p);
        ASSERT_EQ(regimes(M), s.regimes);
        const sample x = sample_at(M, 0.0f);
        // f(0) = 1 up to the rounding of the stored constants (cos(fase) C, C1 + C2).
        const double tol = 1e-6 * (std::fabs(M.As) + std::fabs(s.p.Dl0s) + 1);
        EXPECT_NEAR(x.sim_s1, M.Dl10st, tol);
        EXPECT_NEAR(x.sim_s2, M.Dl20st, tol);
        EXPECT_NEAR(x.pair_s, double(M.Dl10st) + M.Dl20st, tol);
        EXPECT_NEAR(x.sim_p, s.p.Dl0p, tol);
        EXPECT_NEAR(x.pair_p, s.p.Dl0p, tol);
        EXPECT_NEAR(x.vs, 0.0, tol * (std::fabs(M.eps) + M.ws));
        EXPECT_NEAR(x.vp, 0.0, tol * (std::fabs(M.eps) + M.wp));
    }
}

TEST(Motion, CriticalStartIsExact) {
    const model_class M = compute_model(series_critical());
    const sample x = sample_at(M, 0.0f);
    EXPECT_EQ(x.sim_s1, M.Dl10st);
    EXPECT_EQ(x.sim_s2, M.Dl20st);
    EXPECT_EQ(x.vs, 0.0f);
}

TEST(Motion, CriticalSeriesElongationInClosedForm) {
    // As + (X0s - As) e^-t (1 + t)
    const parameter_set p = series_critical();
    const model_class M = compute_model(p);
    for (int n = 0; n <= 1400; ++n) {
        const float t = n * 0.01f;
        const double want = M.As + (p.Dl0s - double(M.As)) * std::exp(-double(t)) * (1 + t);
        const sample x = sample_at(M, t);
        EXPECT_NEAR(x.pair_s, want, 4e-6) << t;
        EXPECT_NEAR(double(x.sim_s1) + x.sim_s2, want, 4e-6) << t;
    }
}

TEST(Motion, SimulationAndGraphFormsAgree) {
    for (const named_set& s : motion_sets()) {
        SCOPED_TRACE(s.name);
        const model_class M = compute_model(s.p);
        for (int n = 0; n <= 1400; ++n) {
            const float t = n * 0.01f;
            const sample x = sample_at(M, t);
            const double scale = (std::fabs(M.As) + std::fabs(s.p.Dl0s)) *
                                 std::fmax(1.0, std::exp(-double(M.eps) * t));
            if (!graph_decay_is_normal(M, t)) break;
            EXPECT_NEAR(double(x.sim_s1) + x.sim_s2, x.pair_s, 1e-6 * scale) << t;
            EXPECT_NEAR(x.sim_p, x.pair_p, 1e-6 * scale) << t;
        }
    }
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The graphs take elongation and velocity of a sample from one evaluation of the
// cosine and sine of the phase: the floats must be those of each taken alone, in every
// regime and where the float decay has left its normal range (the strong set).
TEST(Motion, GraphStateIsTheElongationAndVelocityTakenApart) {
    std::vector<named_set> sets = motion_sets();
    parameter_set strong = overdamped();
    strong.mu = 2000;
    sets.push_back({"strongly overdamped", strong, "oo"});
    for (const named_set& s : sets) {
        SCOPED_TRACE(s.name);
        const model_class M = compute_model(s.p);
        float t = 0;
        for (int n = 0; n <= 1400; ++n, t = float(double(t) + 0.01f)) {
            const float E = graph_decay(M, t);
            const graph_state gs = graph_state_at(M, spring_system::series, E, t);
            const graph_state gp = graph_state_at(M, spring_system::parallel, E, t);
            ASSERT_TRUE(same_bits(gs.elongation, series_elongation(M, E, t))) << t;
            ASSERT_TRUE(same_bits(gs.velocity, series_velocity(M, E, t))) << t;
            ASSERT_TRUE(same_bits(gp.elongation, parallel_elongation(M, E, t))) << t;
            ASSERT_TRUE(same_bits(gp.velocity, parallel_velocity(M, E, t))) << t;
        }
    }
}

// What the shared evaluation relies on: the C library's sincos gives the bits of cos
// and sin taken apart, over the phases the graphs reach and far beyond (where the
// argument reduction takes its slow path).
TEST(Motion, SincosGivesTheBitsOfCosAndSinApart) {
    double (*volatile cos_alone)(double) = std::cos;
    double (*volatile sin_alone)(double) = std::sin;
    std::uint64_t state = 88172645463325252u;
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Magnitudes from 2^-30 to 2^40, either sign.
        const double unit = double(state >> 11) / 9007199254740992.0;
        const double x = std::ldexp(1.0 + unit, int(state % 71) - 30) * ((state & 1) ? -1 : 1);
        double s = 0, c = 0;
        ::sincos(x, &s, &c);
        const double ca = cos_alone(x), sa = sin_alone(x);
        ASSERT_EQ(std::memcmp(&c, &ca, sizeof c), 0) << x;
        ASSERT_EQ(std::memcmp(&s, &sa, sizeof s), 0) << x;
    }
}

TEST(Motion, VelocitiesAreTheDerivativesOfTheElongations) {
    for (const named_set& s : motion_sets()) {
        SCOPED_TRACE(s.name);
        const model_class M = compute_model(s.p);
        for (float t : {0.05f, 0.3f, 1.1f, 2.7f, 5.0f, 9.3f}) {
            const float t0 = t - 1e-3f, t1 = t + 1e-3f;
            const double h = double(t1) - t0;
            const double ds = (double(series_elongation(M, graph_decay(M, t1), t1)) -
                               series_elongation(M, graph_decay(M, t0), t0)) / h;
            const double dp = (double(parallel_elongation(M, graph_decay(M, t1), t1)) -
                               parallel_elongation(M, graph_decay(M, t0), t0)) / h;
            const float E = graph_decay(M, t);
            const double vs = series_velocity(M, E, t), vp = parallel_velocity(M, E, t);
            EXPECT_NEAR(vs, ds, 1e-3 * std::fmax(1.0, std::fabs(vs))) << t;
            EXPECT_NEAR(vp, dp, 1e-3 * std::fmax(1.0, std::fabs(vp))) << t;
        }
    }
}

// m x'' + mu x' + k x = m g by the classical Runge-Kutta method, in double precision
// from the parameters (not from the model's stored floats).
struct rk4 {
    double m, mu, k, x, v;
    double accel(double x_, double v_) const { return (m * g - mu * v_ - k * x_) / m; }
    void step(double h) {
        const double a1 = accel(x, v);
        const double x2 = x + 0.5 * h * v, v2 = v + 0.5 * h * a1;
        const double a2 = accel(x2, v2);
        const double x3 = x + 0.5 * h * v2, v3 = v + 0.5 * h * a2;
        const double a3 = accel(x3, v3);
        const double x4 = x + h * v3, v4 = v + h * a3;
        const double a4 = accel(x4, v4);
        x += h / 6 * (v + 2 * v2 + 2 * v3 + v4);
        v += h / 6 * (a1 + 2 * a2 + 2 * a3 + a4);
    }
};

TEST(Motion, ClosedFormMatchesNumericalIntegrationOver14Units) {
    for (const named_set& s : motion_sets()) {
        SCOPED_TRACE(s.name);
        const parameter_set& p = s.p;
        const model_class M = compute_model(p);
        const double k1 = p.k1, k2 = p.k2;
        rk4 series{p.m, p.mu, k1 * k2 / (k1 + k2), p.Dl0s, 0};
        rk4 parallel{p.m, p.mu, k1 + k2, p.Dl0p, 0};
        const double h = 1.0 / 1024;   // 16 steps between samples
        const int samples = 14 * 64;   // Tu = 1: 14 s, every 1/64 s
        for (int n = 0; n <= samples; ++n) {
            const float t = float(n) / 64;
            const sample x = sample_at(M, t);
            // The stored constants carry single-precision rounding; a growing oscillation
            // grows its absolute error with it.
            const double grow = std::fmax(1.0, std::exp(-double(M.eps) * t));
            const double tol_s = 1e-5 * (M.As + std::fabs(p.Dl0s - double(M.As)) * grow);
            const double tol_p = 1e-5 * (M.Ap + std::fabs(p.Dl0p - double(M.Ap)) * grow);
            EXPECT_NEAR(double(x.sim_s1) + x.sim_s2, series.x, tol_s) << t;
            EXPECT_NEAR(x.sim_p, parallel.x, tol_p) << t;
            if (graph_decay_is_normal(M, t)) {
                EXPECT_NEAR(x.pair_s, series.x, tol_s) << t;
                EXPECT_NEAR(x.vs, series.v, tol_s * M.ws) << t;
                EXPECT_NEAR(x.pair_p, parallel.x, tol_p) << t;
                EXPECT_NEAR(x.vp, parallel.v, tol_p * M.wp) << t;
            }
            for (int i = 0; i < 16; ++i) {
                series.step(h);
                parallel.step(h);
            }
        }
    }
}

TEST(Motion, SpringsShareTheSeriesElongationAndSettleAtTheirOwnRest) {
    const parameter_set p = overdamped();
    const model_class M = compute_model(p);
    const sample start = sample_at(M, 0.0f);
    // The stiffer spring 2 takes the smaller share: 2:1 for k1 = 10, k2 = 20.
    EXPECT_NEAR(start.sim_s1, 2 * start.sim_s2, 1e-6);
    const sample late = sample_at(M, 60.0f);   // slow exponent eps - alfas = 0.34 1/s
    EXPECT_NEAR(late.sim_s1, M.A1, 1e-6);
    EXPECT_NEAR(late.sim_s2, M.A2, 1e-6);
    EXPECT_NEAR(late.sim_p, M.Ap, 1e-6);
}

TEST(Motion, ReleasedAtRestStaysAtRest) {
    for (const named_set& s : motion_sets()) {
        parameter_set p = s.p;
        p.Dl0s = compute_model(p).As;
        p.Dl0p = compute_model(p).Ap;
        SCOPED_TRACE(s.name);
        const model_class M = compute_model(p);
        const double grow = std::fmax(1.0, std::exp(-double(M.eps) * 14));
        for (int n = 0; n <= 1400; ++n) {
            const float t = n * 0.01f;
            const sample x = sample_at(M, t);
            // Up to the rounding of Dl10st + Dl20st against A1 + A2.
            EXPECT_NEAR(x.pair_s, M.As, 1e-6 * M.As * grow) << t;
            EXPECT_NEAR(double(x.sim_s1) + x.sim_s2, M.As, 1e-6 * M.As * grow) << t;
            EXPECT_NEAR(x.pair_p, M.Ap, 1e-6 * M.Ap * grow) << t;
        }
    }
}

TEST(Motion, GraphDecayUnderflowsButTheCurveFollowsTheMotion) {
    // eps 1000, ws 2.58: the slow exponent is about ws^2 / (2 eps) = 0.0033 1/s, so the
    // true motion has hardly started when the single-precision E becomes 0. The graph
    // forms then take the combined exponents and agree with the simulation form, which
    // still holds E in double there.
    parameter_set p;
    p.mu = 2000;
    p.Dl0s = 3;
    p.Dl0p = 1;
    const model_class M = compute_model(p);
    ASSERT_EQ(regimes(M), "oo");
    const double threshold = 150 * std::log(2.0);   // 103.97: E below half the least denormal
    int checked_before = 0, checked_after = 0;
    for (int n = 0; n <= 2000; ++n) {
        const float t = 0.1f + n * 1e-5f;
        const double et = double(M.eps) * t;
        const sample x = sample_at(M, t);
        if (et < threshold - 1e-3) {
            EXPECT_GT(graph_decay(M, t), 0.0f) << t;
            ++checked_before;
        } else if (et > threshold + 1e-3) {
            ++checked_after;
            EXPECT_EQ(graph_decay(M, t), 0.0f) << t;
            EXPECT_NEAR(x.pair_s, double(x.sim_s1) + x.sim_s2, 1e-6 * p.Dl0s) << t;
            EXPECT_NEAR(x.pair_p, x.sim_p, 1e-6 * p.Dl0p) << t;
            EXPECT_GT(double(x.pair_s) - M.As, 1.0) << t;   // still near the start
        }
    }
    EXPECT_GT(checked_before, 100);
    EXPECT_GT(checked_after, 100);
}

TEST(Motion, OverflowingWeightTimesSettledDecayIsTheMotionNotNaN) {
    // eps 100, alfa about 99.97: where alfa t lies between ln(DBL_MAX / C1) and the
    // exponential's upper limit, C1 exp(alfa t) is infinite while E is already 0. The
    // slow exponent is only 0.033 1/s: at t = 7.1 s the offset from rest is still
    // e^-0.24 = 0.79 of the initial one, in both forms.
    parameter_set p;
    p.mu = 200;
    p.Dl0s = 3;
    p.Dl0p = 1;
    const model_class M = compute_model(p);
    ASSERT_EQ(regimes(M), "oo");
    for (float alfa : {M.alfas, M.alfap}) {
        const float t = 709.5f / alfa;
        const double at = double(alfa) * t;
        ASSERT_GT(at, std::log(DBL_MAX / 2.0));
        ASSERT_LT(at, 709.78);
        const sample x = sample_at(M, t);
        for (float v : {x.sim_s1, x.sim_s2, x.sim_p, x.pair_s, x.pair_p, x.vs, x.vp})
            ASSERT_TRUE(std::isfinite(v)) << v;
        EXPECT_NEAR(x.pair_s, double(x.sim_s1) + x.sim_s2, 1e-6 * p.Dl0s);
        EXPECT_NEAR(x.pair_p, x.sim_p, 1e-6 * p.Dl0p);
        EXPECT_GT((double(x.pair_s) - M.As) / (p.Dl0s - double(M.As)), 0.5);
        EXPECT_LT(x.vs, 0.0f);   // creeping up towards rest
    }
}

// ---- strong overdamping against the exact motion --------------------------------------

// One overdamped system in long double from the parameters themselves: exponents
// r1 = -eps + alfa (slow) and r2 = -eps - alfa (fast), released from rest.
struct exact_overdamped {
    long double r1, r2;
    exact_overdamped(long double k, long double m, long double mu) {
        const long double w2 = k / m, eps = mu / (2 * m);
        const long double alfa = std::sqrt(eps * eps - w2);
        r1 = -w2 / (eps + alfa);   // eps - alfa without the cancellation
        r2 = -eps - alfa;
    }
    long double factor(long double t) const {
        return (r1 * std::exp(r2 * t) - r2 * std::exp(r1 * t)) / (r1 - r2);
    }
    long double velocity_factor(long double t) const {
        return r1 * r2 * (std::exp(r2 * t) - std::exp(r1 * t)) / (r1 - r2);
    }
};

// A value in pixels as the screens truncate it.
long pixels(double value, double unit, double per_unit) {
    return long(std::trunc(value / unit * per_unit));
}

// Within a pixel of the reference, in the same truncation.
::testing::AssertionResult within_a_pixel(const char* what, float t, double value,
                                          long double exact, double unit, double per_unit) {
    const long a = pixels(value, unit, per_unit);
    const long b = pixels(double(exact), unit, per_unit);
    if (std::labs(a - b) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at t " << t << ": " << a << " px, exact "
                                         << b << " px (" << value << " m, exact "
                                         << double(exact) << ")";
}

TEST(StrongOverdamping, EverySampleAndFrameWithinAPixelOfTheExactMotion) {
    const float mus[] = {20, 50, 200, 2000};
    const struct {
        float X0s, X0p;
    } starts[] = {{0, 0}, {0.5f, 0.1f}, {8, 3}, {-2, -1}};
    constexpr double g = 9.8;
    for (float mu : mus)
        for (const auto& x0 : starts) {
            parameter_set p;
            p.mu = mu;
            p.Dl0s = x0.X0s;
            p.Dl0p = x0.X0p;
            SCOPED_TRACE("mu " + std::to_string(mu) + " X0s " + std::to_string(x0.X0s) +
                         " X0p " + std::to_string(x0.X0p));
            const model_class M = compute_model(p);
            ASSERT_EQ(regimes(M), "oo");
            const long double k1 = p.k1, k2 = p.k2, m = p.m;
            const long double ks = k1 * k2 / (k1 + k2), kp = k1 + k2;
            const exact_overdamped series(ks, m, mu), parallel(kp, m, mu);
            const long double As = m * g / ks, Ap = m * g / kp;
            const long double A1 = m * g / k1, A2 = m * g / k2;
            const long double D10 = k2 / kp * x0.X0s, D20 = k1 / kp * x0.X0s;

            // The graphs: 14 units of time at Tu 1 and 10, t accumulated as they do,
            // 40 pixels a unit (Xu 0.6 m, Vu 2 m/s).
            for (float Tu : {1.0f, 10.0f}) {
                const float dt = float(double(Tu) / 100);
                bool lost = false;
                float t = 0;
                for (int i = 1; i <= 1400; ++i, t = t + dt) {
                    const float E = graph_decay(M, t);
                    lost = lost || !(E >= FLT_MIN);
                    const long double fs = series.factor(t), fp = parallel.factor(t);
                    ASSERT_TRUE(within_a_pixel("graph x series", t, series_elongation(M, E, t),
                                               As + (x0.X0s - As) * fs, p.Xunit, 40));
                    ASSERT_TRUE(within_a_pixel("graph x parallel", t, parallel_elongation(M, E, t),
                                               Ap + (x0.X0p - Ap) * fp, p.Xunit, 40));
                    ASSERT_TRUE(within_a_pixel("graph v series", t, series_velocity(M, E, t),
                                               (x0.X0s - As) * series.velocity_factor(t),
                                               p.Vunit, 40));
                    ASSERT_TRUE(within_a_pixel("graph v parallel", t, parallel_velocity(M, E, t),
                                               (x0.X0p - Ap) * parallel.velocity_factor(t),
                                               p.Vunit, 40));
                    if (E >= FLT_MIN) {
                        // Where E is a normal float the sample is the written formula's.
                        const double at = double(M.alfas) * t;
                        const double f = (double(M.C1s) * std::exp(at) + double(M.C2s) * std::exp(-at)) *
                                         ((double(M.SW3s) * 0.5f) * E);
                        const double off = ((double(M.Dl10st) + M.Dl20st) - M.A1) - M.A2;
                        ASSERT_EQ(series_elongation(M, E, t), float(f * off + (double(M.A1) + M.A2)))
                            << t;
                    }
                }
                EXPECT_TRUE(lost) << "Tu " << Tu << ": the float decay stays normal";
            }

            // The animation: frames of Tu / 50 at Tu 1, 20 pixels a unit, until well past
            // the double range of exp(-eps t).
            const float dt = float(double(p.Tunit) / 50);
            const float t_end = 2 * 710 / M.eps + 5;
            bool lost = false;
            for (float t = 0; t < t_end; t = float(double(dt) + t)) {
                const frame_exponentials x = frame_exponentials_at(M, t);
                lost = lost || x.E == 0;
                const series_springs s = series_spring_elongations(M, x, t);
                const long double fs = series.factor(t);
                ASSERT_TRUE(within_a_pixel("spring 1", t, s.Dl1st, A1 + (D10 - A1) * fs, p.Xunit, 20));
                ASSERT_TRUE(within_a_pixel("spring 2", t, s.Dl2st, A2 + (D20 - A2) * fs, p.Xunit, 20));
                ASSERT_TRUE(within_a_pixel("parallel", t, parallel_elongation(M, x, t),
                                           Ap + (x0.X0p - Ap) * parallel.factor(t), p.Xunit, 20));
                if (x.E != 0) {
                    const double f = (double(M.C1s) * x.E1s + double(M.C2s) * x.E2s) *
                                     ((double(M.SW3s) * 0.5f) * x.E);
                    ASSERT_EQ(s.Dl1st, float(f * (double(M.Dl10st) - M.A1) + M.A1)) << t;
                }
            }
            EXPECT_TRUE(lost) << "the animation's exp(-eps t) stays in the double range";
        }
}

TEST(Motion, GrowingFactorDropsToRestPastTheExponentialLimit) {
    // Negative damping, eps = -0.5: E = exp(0.5 t) leaves the double range at
    // t = 1419.56 s and is 0 from there on, in both forms.
    parameter_set p = negative_damping();
    const model_class M = compute_model(p);
    ASSERT_EQ(M.eps, -0.5f);
    const sample growing = sample_at(M, 1418.0f);
    EXPECT_GT(std::fabs(double(growing.sim_s1)), 1e30);
    const sample dropped = sample_at(M, 1420.0f);
    EXPECT_EQ(dropped.sim_s1, M.A1);
    EXPECT_EQ(dropped.sim_s2, M.A2);
    EXPECT_EQ(dropped.sim_p, M.Ap);
    EXPECT_EQ(dropped.pair_s, float(double(M.A1) + M.A2));
    EXPECT_EQ(dropped.pair_p, M.Ap);
    EXPECT_EQ(dropped.vs, 0.0f);
    EXPECT_EQ(dropped.vp, 0.0f);
}

// ---- parameter sets the commands refuse -----------------------------------------------

TEST(RefusedParameters, TableOfCases) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    auto with = [](auto change) {
        parameter_set p;
        change(p);
        return p;
    };
    // k1 = k2 = 2, m = 1: ws = 1, so eps = mu / 2 reaches -ws at mu = -2.
    auto critical_with_mu = [](float mu) {
        parameter_set p = series_critical();
        p.mu = mu;
        return p;
    };
    using n = parameter_name;
    const std::optional<parameter_name> runs;
    struct row {
        const char* name;
        parameter_set p;
        std::optional<parameter_name> simulation;   // the parameter named, none when accepted
        std::optional<parameter_name> graphs;
        bool not_finite;
    };
    const row rows[] = {
        {"defaults", defaults(), runs, runs, false},
        {"m 0", with([](parameter_set& p) { p.m = 0; }), n::m, n::m, false},
        {"m -1", with([](parameter_set& p) { p.m = -1; }), n::m, n::m, false},
        {"m -0", with([](parameter_set& p) { p.m = -0.0f; }), n::m, n::m, false},
        {"m NaN", with([&](parameter_set& p) { p.m = nan; }), n::m, n::m, true},
        {"k1 0", with([](parameter_set& p) { p.k1 = 0; }), n::k1, n::k1, false},
        {"k1 inf", with([&](parameter_set& p) { p.k1 = inf; }), n::k1, n::k1, true},
        {"k2 -5", with([](parameter_set& p) { p.k2 = -5; }), n::k2, n::k2, false},
        {"k1 + k2 = 0", with([](parameter_set& p) { p.k1 = 5; p.k2 = -5; }), n::k2, n::k2, false},
        {"eps = -ws exactly", critical_with_mu(-2.0f), n::mu, n::mu, false},
        {"eps below -ws", critical_with_mu(-3.0f), n::mu, n::mu, false},
        {"eps just above -ws", critical_with_mu(std::nextafterf(-2.0f, 0.0f)), runs, runs, false},
        {"small negative mu", critical_with_mu(-1e-30f), runs, runs, false},
        {"mu -inf", with([&](parameter_set& p) { p.mu = -inf; }), n::mu, n::mu, true},
        {"mu NaN", with([&](parameter_set& p) { p.mu = nan; }), n::mu, n::mu, true},
        {"mu large", with([](parameter_set& p) { p.mu = 1e30f; }), runs, runs, false},
        {"X0s NaN", with([&](parameter_set& p) { p.Dl0s = nan; }), n::X0s, n::X0s, true},
        {"X0p -inf", with([&](parameter_set& p) { p.Dl0p = -inf; }), n::X0p, n::X0p, true},
        {"X0s negative", with([](parameter_set& p) { p.Dl0s = -5; }), runs, runs, false},
        {"Xu 0", with([](parameter_set& p) { p.Xunit = 0; }), n::Xu, n::Xu, false},
        {"Xu -0.6", with([](parameter_set& p) { p.Xunit = -0.6f; }), n::Xu, n::Xu, false},
        {"Tu 0", with([](parameter_set& p) { p.Tunit = 0; }), n::Tu, n::Tu, false},
        {"Tu -1", with([](parameter_set& p) { p.Tunit = -1; }), n::Tu, n::Tu, false},
        {"Tu inf", with([&](parameter_set& p) { p.Tunit = inf; }), n::Tu, n::Tu, true},
        {"Vu 0: only the graphs use it", with([](parameter_set& p) { p.Vunit = 0; }), runs, n::Vu,
         false},
        {"Vu -2", with([](parameter_set& p) { p.Vunit = -2; }), runs, n::Vu, false},
        {"Vu NaN", with([&](parameter_set& p) { p.Vunit = nan; }), runs, n::Vu, true},
        {"tiny units", with([](parameter_set& p) { p.Xunit = p.Vunit = p.Tunit = FLT_MIN; }),
         runs, runs, false},
        {"two faults: the first in the editor's list is named",
         with([](parameter_set& p) { p.m = 0; p.k2 = 0; }), n::k2, n::k2, false},
    };
    for (const row& r : rows) {
        for (units_in_use k : {units_in_use::length_and_time, units_in_use::also_speed}) {
            const std::optional<parameter_name> want =
                k == units_in_use::length_and_time ? r.simulation : r.graphs;
            SCOPED_TRACE(std::string(r.name) +
                         (k == units_in_use::length_and_time ? " (simulation)" : " (graphs)"));
            const std::optional<refusal> got = refused_parameters(r.p, k);
            model_class M = compute_model(r.p);   // defined (if meaningless) for refused sets too
            volatile float sink = sample_at(M, 1.0f).pair_s;
            (void)sink;
            ASSERT_EQ(got.has_value(), want.has_value());
            if (!got) continue;
            EXPECT_EQ(got->which, *want);
            EXPECT_EQ(got->not_finite, r.not_finite);
            // Every bound but the damping's is 0: masses, springs and units above it.
            if (!got->not_finite && got->which != parameter_name::mu) {
                EXPECT_EQ(got->bound, 0.0f);
            }
        }
    }
}

// The damping's bound is the largest mu still refused, -2 m ws up to the rounding of
// the stored floats: that value itself is refused, the next float above it runs.
TEST(RefusedParameters, DampingBoundIsTheLastRefusedValue) {
    auto with = [](float m, float k1, float k2) {
        parameter_set p;
        p.m = m;
        p.k1 = k1;
        p.k2 = k2;
        p.mu = -FLT_MAX;
        return p;
    };
    struct row {
        const char* name;
        parameter_set p;
        double two_m_ws;   // 2 sqrt(m ks), worked out by hand
    };
    const row rows[] = {
        {"defaults", with(1, 10, 20), 2 * std::sqrt(20.0 / 3)},
        {"series critical", with(1, 2, 2), 2},
        {"heavy", with(250, 10, 20), 2 * std::sqrt(250 * 20.0 / 3)},
        {"light", with(1e-6f, 10, 20), 2 * std::sqrt(1e-6 * 20 / 3)},
        {"stiff", with(3, 4e15f, 7e16f), 2 * std::sqrt(3 * 4e15 * 7e16 / (4e15 + 7e16))},
        {"soft", with(0.5f, 1e-12f, 3e-12f), 2 * std::sqrt(0.5 * 1e-12 * 3e-12 / 4e-12)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<refusal> got = refused_parameters(r.p, units_in_use::length_and_time);
        ASSERT_TRUE(got.has_value());
        ASSERT_EQ(got->which, parameter_name::mu);
        EXPECT_FALSE(got->not_finite);
        EXPECT_NEAR(got->bound, -r.two_m_ws, 1e-6 * r.two_m_ws);
        for (units_in_use k : {units_in_use::length_and_time, units_in_use::also_speed}) {
            parameter_set p = r.p;
            p.mu = got->bound;
            EXPECT_TRUE(refused_parameters(p, k).has_value()) << p.mu;
            p.mu = std::nextafterf(got->bound, 0.0f);
            EXPECT_FALSE(refused_parameters(p, k).has_value()) << p.mu;
        }
    }
    // Springs so soft that ks underflows to 0: no negative damping is allowed at all.
    const std::optional<refusal> none =
        refused_parameters(with(1, FLT_TRUE_MIN, FLT_TRUE_MIN), units_in_use::also_speed);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->bound, -FLT_TRUE_MIN);
}

TEST(RefusedParameters, ModelDefinedUnlessAMassOrSpringIsRefused) {
    const struct {
        parameter_name which;
        bool defined;
    } rows[] = {
        {parameter_name::k1, false}, {parameter_name::k2, false}, {parameter_name::m, false},
        {parameter_name::X0s, true}, {parameter_name::X0p, true}, {parameter_name::Xu, true},
        {parameter_name::Vu, true},  {parameter_name::Tu, true},  {parameter_name::mu, true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(model_defined(refusal{r.which, false, 0.0f}), r.defined) << int(r.which);
}

// ---- extreme accepted values ----------------------------------------------------------

TEST(ExtremeValues, EvaluateOver14UnitsWithoutUndefinedBehaviour) {
    // Under the sanitizers this must run clean; NaN and infinite results are allowed.
    const float values[] = {1, 1e30f, 1e-30f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN,
                            std::nextafterf(FLT_MIN, 0), 3.5f};
    const float offsets[] = {0, -1e30f, -FLT_MAX, FLT_MAX, 1e-30f, -3};
    std::vector<parameter_set> sets;
    for (float m : values)
        for (float k : values)
            for (float mu : {0.0f, 1.0f, 1e30f, FLT_MAX, FLT_TRUE_MIN, -1e-30f}) {
                parameter_set p;
                p.m = m;
                p.k1 = k;
                p.k2 = 20;
                p.mu = mu;
                sets.push_back(p);
                p.k2 = k;   // both springs extreme: ks may underflow to 0
                sets.push_back(p);
            }
    for (float x : offsets)
        for (float k2 : values) {
            parameter_set p;
            p.Dl0s = x;
            p.Dl0p = -x;
            p.k2 = k2;
            sets.push_back(p);
        }
    int evaluated = 0;
    for (const parameter_set& p : sets) {
        if (refused_parameters(p, units_in_use::also_speed)) continue;
        ++evaluated;
        model_class M = compute_model(p);
        ASSERT_EQ(regimes(M).find('?'), std::string::npos);
        volatile float sink = 0;
        const display_quantities q = display_quantities_of(M, p);
        sink = sink + float(q.Avs + q.Avp + q.swing_s + q.Xpmax);
        float t = 0;
        const float dt = p.Tunit / 100;
        for (int i = 1; i <= 1400; i += 7) {   // every 7th sample of the graphs
            const sample x = sample_at(M, t);
            sink = sink + x.sim_s1 + x.sim_s2 + x.sim_p + x.pair_s + x.pair_p + x.vs + x.vp;
            t = t + 7 * dt;
        }
    }
    EXPECT_GT(evaluated, 200);
}

}  // namespace

// ---- energy ---------------------------------------------------------------------------

// One system's closed-form motion in long double from the model's stored constants,
// with its own exp(-eps t): the displacement from rest and the velocity, per metre of
// initial offset.
struct exact_motion {
    long double eps, alfa, fase, C, C1, C2;
    damping_regime regime;

    long double factor(long double t) const {
        const long double E = std::exp(-eps * t);
        switch (regime) {
        case damping_regime::under: return C * E * std::cos(alfa * t - fase);
        case damping_regime::critical: return E * (1 + eps * t);
        case damping_regime::over:
            return (C1 * std::exp((alfa - eps) * t) + C2 * std::exp(-(alfa + eps) * t)) / 2;
        }
        return 0;
    }
    long double velocity_factor(long double t) const {
        const long double E = std::exp(-eps * t);
        switch (regime) {
        case damping_regime::under: {
            const long double phi = alfa * t - fase;
            return C * E * (-eps * std::cos(phi) - alfa * std::sin(phi));
        }
        case damping_regime::critical: return -eps * eps * t * E;
        case damping_regime::over:
            return (C1 * (alfa - eps) * std::exp((alfa - eps) * t) -
                    C2 * (alfa + eps) * std::exp(-(alfa + eps) * t)) /
                   2;
        }
        return 0;
    }
};

damping_regime regime_of(float SW1, float SW2) {
    return SW1 != 0 ? damping_regime::under : SW2 != 0 ? damping_regime::critical
                                                       : damping_regime::over;
}

TEST(Energy, EverySampleAgainstTheClosedFormInLongDouble) {
    // For each set the 1400 samples of the graphs (t accumulated as they do): K, U and
    // Q against the long-double motion, K + U + Q = E0, Q never falling and within
    // 0..E0 for mu >= 0 (0 throughout for mu = 0), and Q the integral of mu v^2.
    parameter_set strong = overdamped();
    strong.mu = 2000;
    strong.Dl0s = 8;
    strong.Dl0p = -1;
    parameter_set released = underdamped();   // a mass released away from rest, mu 0
    released.mu = 0;
    const struct {
        const char* name;
        parameter_set p;
        const char* regimes;
    } sets[] = {
        {"defaults (mu 0)", defaults(), "uu"},
        {"mu 0 released", released, "uu"},
        {"underdamped", underdamped(), "uu"},
        {"series critical", series_critical(), "cu"},
        {"parallel critical", parallel_critical(), "oc"},
        {"overdamped", overdamped(), "oo"},
        {"strongly overdamped", strong, "oo"},
        {"negative mu", negative_damping(), "uu"},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.name);
        const parameter_set& p = set.p;
        const model_class M = compute_model(p);
        ASSERT_EQ(regimes(M), set.regimes);
        const starting_energy E0 = starting_energy_of(M, p);
        const regime_quantities card = regime_quantities_of(M, p);
        const run_state R = run_state_of(p);
        // The card's E0, from X0 itself, and the samples' agree to single precision.
        EXPECT_NEAR(E0.series, card.series.E0, 1e-6 * card.series.E0);
        EXPECT_NEAR(E0.parallel, card.parallel.E0, 1e-6 * card.parallel.E0);

        const struct {
            exact_motion motion;
            long double k, offset, E0;
            energy_parts energy_pair::*part;
        } systems[] = {
            {{M.eps, M.alfas, M.fases, M.Cs, M.C1s, M.C2s, regime_of(M.SW1s, M.SW2s)}, M.ks,
             ((double(M.Dl10st) + M.Dl20st) - M.A1) - M.A2, E0.series, &energy_pair::series},
            {{M.eps, M.alfap, M.fasep, M.Cp, M.C1p, M.C2p, regime_of(M.SW1p, M.SW2p)}, M.kp,
             double(M.Dl0p) - M.Ap, E0.parallel, &energy_pair::parallel},
        };
        for (const auto& sys : systems) {
            const long double m = p.m, mu = p.mu;
            auto K_at = [&](long double t) {
                const long double v = sys.motion.velocity_factor(t) * sys.offset;
                return m * v * v / 2;
            };
            auto U_at = [&](long double t) {
                const long double x = sys.motion.factor(t) * sys.offset;
                return sys.k * x * x / 2;
            };
            const long double E0_exact = K_at(0) + U_at(0);
            ASSERT_GT(E0_exact, 0);
            // Single precision: the graphs' decay is a float.
            const double tol = 8 * FLT_EPSILON;

            const float dt = float(double(p.Tunit) / 100);
            float t = 0;
            double Q_before = 0;
            long double dissipated = 0, v2_before = 0;   // the integral of mu v^2, trapezoids
            for (int i = 1; i <= 1400; ++i, t = float(double(t) + dt)) {
                const energy_parts e = energies_at(R, t).*sys.part;
                const long double K = K_at(t), U = U_at(t);
                // A growing energy (mu < 0) is held to the same digits of itself.
                const long double scale = std::fmax(double(E0_exact), double(K + U));
                ASSERT_NEAR(e.K, double(K), tol * scale) << "K at t " << t;
                ASSERT_NEAR(e.U, double(U), tol * scale) << "U at t " << t;
                const long double Q = mu == 0 ? 0 : E0_exact - K - U;
                ASSERT_NEAR(e.Q, double(Q), tol * scale) << "Q at t " << t;
                ASSERT_NEAR(e.K + e.U + e.Q, sys.E0, tol * scale) << "K + U + Q at t " << t;

                const long double v = sys.motion.velocity_factor(t) * sys.offset;
                if (i > 1) dissipated += mu * (v * v + v2_before) / 2 * dt;
                v2_before = v * v;
                if (mu == 0) {
                    ASSERT_EQ(e.Q, 0) << t;
                }
                if (mu >= 0) {
                    ASSERT_GE(e.Q, 0) << t;
                    ASSERT_LE(e.Q, sys.E0 * (1 + tol)) << t;
                    ASSERT_GE(e.Q, Q_before - tol * sys.E0) << "Q falls at t " << t;
                }
                Q_before = e.Q;
            }
            // What the damping took: the last sample's Q, within the trapezoids' error.
            const double Q_end = (energies_at(R, float(double(t) - dt)).*sys.part).Q;
            EXPECT_NEAR(Q_end, double(dissipated),
                        2e-3 * std::fmax(double(E0_exact), std::fabs(double(dissipated))));
        }
    }
}
