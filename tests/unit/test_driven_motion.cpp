// The driven motion in closed form against a numerical integration in long double,
// its energy balance with the work of the force, and the steady state's amplitude and
// lag against the curve they describe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "physics/driven_motion.h"
#include "physics/model_class.h"

using namespace zefra;

namespace {

struct driven_case {
    const char* name;
    float k1, k2, m, mu;   // the parallel system of this set is the one driven
    double y0, v0, F0, wf;
};

void PrintTo(const driven_case& c, std::ostream* os) { *os << c.name; }

// The parallel system's regime, w0 and eps as the model decides them.
struct system_of_set {
    damping_regime regime;
    double k, w0, eps;
};

system_of_set parallel_of(const driven_case& c) {
    parameter_set p;
    p.k1 = c.k1;
    p.k2 = c.k2;
    p.m = c.m;
    p.mu = c.mu;
    const model_class M = compute_model(p);
    const damping_regime r = M.SW1p != 0   ? damping_regime::under
                             : M.SW2p != 0 ? damping_regime::critical
                                           : damping_regime::over;
    return {r, M.kp, M.wp, M.eps};
}

// y'' = -2 eps y' - w0^2 y + (F0 / m) cos(wf t), with the work W' = F0 cos(wf t) y' and
// the dissipated Q' = mu y'^2 alongside, by the classical Runge-Kutta method in long
// double: its error, about (w0 h)^4 over the run, is far below a float's.
struct integrated {
    long double y, v, W, Q;
};

struct integrator {
    long double m, w0, eps, F0, wf;

    integrated rate(long double t, const integrated& s) const {
        const long double force = F0 * std::cos(wf * t);
        return {s.v, -2 * eps * s.v - w0 * w0 * s.y + force / m, force * s.v,
                2 * eps * m * s.v * s.v};
    }

    integrated step(long double t, const integrated& s, long double h) const {
        auto plus = [](const integrated& a, const integrated& b, long double f) {
            return integrated{a.y + f * b.y, a.v + f * b.v, a.W + f * b.W, a.Q + f * b.Q};
        };
        const integrated k1 = rate(t, s);
        const integrated k2 = rate(t + h / 2, plus(s, k1, h / 2));
        const integrated k3 = rate(t + h / 2, plus(s, k2, h / 2));
        const integrated k4 = rate(t + h, plus(s, k3, h));
        return {s.y + h / 6 * (k1.y + 2 * k2.y + 2 * k3.y + k4.y),
                s.v + h / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v),
                s.W + h / 6 * (k1.W + 2 * k2.W + 2 * k3.W + k4.W),
                s.Q + h / 6 * (k1.Q + 2 * k2.Q + 2 * k3.Q + k4.Q)};
    }
};

// Every kind of motion the drive makes: each regime, with and without a push, below,
// at and above w0 (w0 of the parallel system is sqrt(30) = 5.477 rad/s for k 10 + 20,
// m 1), the undamped resonance, beats, a constant force and a negative damping.
const driven_case cases[] = {
    {"free underdamped, pushed", 10, 20, 1, 0.4f, 0.2, 1.5, 0, 0},
    {"underdamped, drive below w0", 10, 20, 1, 0.4f, 0, 0, 3, 2},
    {"underdamped, drive at w0", 10, 20, 1, 0.4f, 0.1, -0.5, 3, 5.477225575},
    {"underdamped, drive above w0", 10, 20, 1, 0.4f, 0.1, 0, 3, 12},
    {"undamped resonance", 10, 20, 1, 0, 0, 0, 2, double(float(std::sqrt(30.0)))},
    {"undamped beats", 10, 20, 1, 0, 0, 0, 2, 5.2},
    {"undamped, pushed and driven", 10, 20, 1, 0, -0.3, 2, 1, 3},
    {"constant force", 10, 20, 1, 1, 0.05, 0, 4, 0},
    {"critically damped, driven", 2, 2, 1, 4, 0.3, 0, 2, 1.5},
    {"critically damped, pushed", 2, 2, 1, 4, 0, 3, 0, 0},
    {"overdamped, driven and pushed", 10, 20, 1, 20, 0.2, -1, 5, 4},
    {"strongly overdamped, driven", 10, 20, 1, 400, 0.1, 0, 50, 1},
    {"negative damping, driven", 10, 20, 1, -0.2f, 0.1, 0, 1, 3},
};

class driven_against_integration : public ::testing::TestWithParam<driven_case> {};

TEST_P(driven_against_integration, motion_work_and_energy_balance) {
    const driven_case& c = GetParam();
    const system_of_set s = parallel_of(c);
    const driven_motion d(s.regime, c.m, s.w0, s.eps, c.y0, c.v0, c.F0, c.wf);
    const integrator f{c.m, s.w0, s.eps, c.F0, c.wf};

    const long double h = 1.0L / 8192;   // a power of two: the sample times fall on steps
    const int steps_per_sample = 1024;   // a sample every 1/8 s, for 12 s
    integrated state{c.y0, c.v0, 0, 0};
    const double E0 = c.m * c.v0 * c.v0 / 2 + double(s.k) * c.y0 * c.y0 / 2;

    // The scale each quantity is held to: its largest size over the run.
    double y_scale = 1e-12, v_scale = 1e-12, e_scale = std::max(E0, 1e-12);
    struct compared {
        double t;
        integrated expected;
    };
    std::vector<compared> samples;
    for (int n = 0; n <= 96; ++n) {
        samples.push_back({n / 8.0, state});
        y_scale = std::max(y_scale, double(std::fabs(state.y)));
        v_scale = std::max(v_scale, double(std::fabs(state.v)));
        e_scale = std::max({e_scale, double(std::fabs(state.W)), double(std::fabs(state.Q))});
        for (int k = 0; k < steps_per_sample; ++k)
            state = f.step((n * steps_per_sample + k) * h, state, h);
    }
    // A float keeps 24 bits: the closed form is held to a few units of it.
    const double tolerance = 1e-7;
    for (const compared& x : samples) {
        SCOPED_TRACE(c.name + std::string(" at t = ") + std::to_string(x.t));
        EXPECT_NEAR(d.displacement(x.t), double(x.expected.y), tolerance * y_scale);
        EXPECT_NEAR(d.velocity(x.t), double(x.expected.v), tolerance * v_scale);
        const double W = d.work(x.t);
        EXPECT_NEAR(W, double(x.expected.W), tolerance * e_scale);
        // What the balance leaves for the damping is what the damping took.
        const double y = d.displacement(x.t), v = d.velocity(x.t);
        const double Q = E0 + W - (c.m * v * v / 2 + double(s.k) * y * y / 2);
        EXPECT_NEAR(Q, double(x.expected.Q), tolerance * e_scale);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, driven_against_integration, ::testing::ValuesIn(cases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(driven_motion, without_drive_or_push_is_the_free_release_of_the_model) {
    // The free release of model_class, the graphs' double samples, for each regime.
    for (const float mu : {0.0f, 0.4f, 21.908902f, 30.0f, -0.2f}) {
        parameter_set p;
        p.mu = mu;
        p.Dl0p = 0.5f;
        const model_class M = compute_model(p);
        const damping_regime r = M.SW1p != 0   ? damping_regime::under
                                 : M.SW2p != 0 ? damping_regime::critical
                                               : damping_regime::over;
        const double y0 = double(p.Dl0p) - M.Ap;
        const driven_motion d(r, p.m, M.wp, M.eps, y0, 0, 0, 0);
        for (float t = 0; t < 14; t += 0.37f) {
            const float E = graph_decay(M, t);
            SCOPED_TRACE("mu " + std::to_string(mu) + " t " + std::to_string(t));
            // The model holds alfa, the phase and the decay as floats: its phase drifts
            // by a few parts in 10^7 of alfa t, its envelope as much of eps t.
            const double scale = std::fabs(y0) * std::max(1.0, std::exp(-double(M.eps) * t)) *
                                 (1 + double(M.wp) * t) * 1e-6;
            EXPECT_NEAR(d.displacement(t), graph_displacement(M, spring_system::parallel, E, t),
                        scale);
            EXPECT_NEAR(d.velocity(t), graph_velocity(M, spring_system::parallel, E, t),
                        scale * M.wp);
            EXPECT_EQ(d.work(t), 0);
        }
    }
}

TEST(driven_motion, steady_state_is_the_curve_and_its_peak) {
    // Amplitude and lag at a few frequencies, and the peak of the sampled curve at
    // sqrt(w0^2 - 2 eps^2) where there is one.
    const double m = 2, w0 = 3;
    for (const double eps : {0.1, 0.5, 1.5, 2.2}) {
        SCOPED_TRACE("eps " + std::to_string(eps));
        const steady_state slow = steady_state_of(m, w0, eps, 4, 0);
        EXPECT_DOUBLE_EQ(slow.A, 4 / m / (w0 * w0));   // the static stretch F0 / k
        EXPECT_EQ(slow.phi, 0);
        const steady_state at = steady_state_of(m, w0, eps, 4, w0);
        EXPECT_DOUBLE_EQ(at.phi, std::acos(0.0));      // a quarter period behind at w0
        EXPECT_DOUBLE_EQ(at.A, 4 / m / (2 * eps * w0));
        EXPECT_GT(steady_state_of(m, w0, eps, 4, 1000).phi, 3.13);   // in antiphase far above

        double best_w = 0, best_A = 0;
        for (double w = 0; w <= 9; w += 1e-4) {
            const double A = steady_state_of(m, w0, eps, 4, w).A;
            if (A > best_A) best_A = A, best_w = w;
        }
        const double peak = resonance_frequency(w0, eps);
        if (eps < w0 / std::sqrt(2.0)) {
            EXPECT_NEAR(peak, best_w, 1e-4);
        } else {
            EXPECT_TRUE(std::isnan(peak));
            EXPECT_EQ(best_w, 0);   // the curve only falls
        }
    }
    const steady_state resonant = steady_state_of(1, 2, 0, 1, 2);
    EXPECT_TRUE(resonant.growing);
    EXPECT_TRUE(std::isinf(resonant.A));
}

TEST(driven_motion, resonance_curves_and_the_equivalent_spring) {
    parameter_set p;   // ws = sqrt(20 / 3), wp = sqrt(30)
    p.mu = 0.4f;
    const model_class M = compute_model(p);
    const auto curve = resonance_curves(M, p.m, 2, 300);
    ASSERT_EQ(curve.size(), 301u);
    EXPECT_EQ(curve.front().wf, 0);
    EXPECT_DOUBLE_EQ(curve.back().wf, 3 * double(M.wp));
    // Each system peaks at its own frequency, the series one below the parallel's.
    auto peak_of = [&](double resonance_sample::*A) {
        return std::max_element(curve.begin(), curve.end(),
                                [&](const auto& a, const auto& b) { return a.*A < b.*A; })
            ->wf;
    };
    const double step = curve[1].wf;
    EXPECT_NEAR(peak_of(&resonance_sample::As), resonance_frequency(M.ws, M.eps), step);
    EXPECT_NEAR(peak_of(&resonance_sample::Ap), resonance_frequency(M.wp, M.eps), step);
    for (const auto& s : curve) {
        EXPECT_GE(s.phis, 0);
        EXPECT_LE(s.phip, std::acos(-1.0));
    }
    // The damped period of the model gives its spring back.
    const double Td = 2 * std::acos(-1.0) / M.alfap;
    EXPECT_NEAR(equivalent_stiffness(p.m, Td, M.eps), 30, 30 * 1e-6);
}

TEST(driven_motion, random_sets_keep_the_balance) {
    // Seeded random sets: K + U + Q - W stays E0 with
    // Q integrated apart, mu v^2 by Simpson's rule on a fine grid.
    std::mt19937 random(20270103);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int n = 0; n < 40; ++n) {
        driven_case c{"random", float(1 + 40 * unit(random)), float(1 + 40 * unit(random)),
                      float(0.2 + 3 * unit(random)), float(8 * unit(random) * unit(random)),
                      unit(random) - 0.5, 4 * unit(random) - 2, 10 * unit(random),
                      12 * unit(random)};
        const system_of_set s = parallel_of(c);
        const driven_motion d(s.regime, c.m, s.w0, s.eps, c.y0, c.v0, c.F0, c.wf);
        const double E0 = c.m * c.v0 * c.v0 / 2 + s.k * c.y0 * c.y0 / 2;
        const double h = 1e-4, mu = 2 * s.eps * c.m;
        double Q = 0, scale = E0 + 1e-9;
        for (int k = 2; k <= 40000; k += 2) {
            // Simpson's rule over each pair of steps: its error, about (h w)^4, is far
            // below the balance's tolerance.
            const double a = d.velocity((k - 2) * h), b = d.velocity((k - 1) * h);
            const double t = k * h, v = d.velocity(t);
            Q += mu * h / 3 * (a * a + 4 * b * b + v * v);
            if (k % 4000 == 0) {
                const double y = d.displacement(t), W = d.work(t);
                scale = std::max({scale, std::fabs(W), Q});
                const double K = c.m * v * v / 2, U = s.k * y * y / 2;
                SCOPED_TRACE("set " + std::to_string(n) + " t " + std::to_string(t));
                EXPECT_NEAR(K + U + Q - W, E0, 1e-6 * scale);
            }
        }
    }
}

}  // namespace
