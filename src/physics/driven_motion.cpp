#include "physics/driven_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/range_exp.h"

namespace zefra {

namespace {

using complex = std::complex<double>;

// exp(c t) through the program's one exponential: its modulus takes the range test.
complex exp_of(complex c, double t) {
    const double modulus = range_exp(c.real() * t);
    const double angle = c.imag() * t;
    return {modulus * std::cos(angle), modulus * std::sin(angle)};
}

// The integral of s^n exp(d s) from 0 to t, n 0 or 1. Near d t = 0 the closed forms
// lose their digits to the cancellation of exp(d t) against 1 (and at d = 0, the
// undamped resonance, divide by 0), so there the power series, whose terms fall by
// |d t| / k at least: forty of them leave nothing of the double for |d t| < 1/2.
complex integral_of(int n, complex d, double t) {
    const complex dt = d * t;
    if (std::abs(dt) < 0.5) {
        // sum over k of d^k t^(k+n+1) / (k! (k+n+1))
        complex power = std::pow(t, n + 1);   // d^k t^(k+n+1) / k!
        complex sum = 0;
        for (int k = 0; k < 40; ++k) {
            sum += power / double(k + n + 1);
            power *= dt / double(k + 1);
        }
        return sum;
    }
    const complex e = exp_of(d, t);
    if (n == 0) return (e - 1.0) / d;
    return ((dt - 1.0) * e + 1.0) / (d * d);
}

}  // namespace

steady_state steady_state_of(double m, double w0, double eps, double F0, double wf) {
    steady_state s;
    // w0^2 - wf^2 as a product keeps its digits near resonance.
    const double detuning = (w0 - wf) * (w0 + wf);
    const double friction = 2 * eps * wf;
    s.growing = detuning == 0 && friction == 0;
    s.A = s.growing ? std::numeric_limits<double>::infinity()
                    : (F0 / m) / std::hypot(detuning, friction);
    s.phi = std::atan2(friction, detuning);
    return s;
}

double resonance_frequency(double w0, double eps) {
    const double square = w0 * w0 - 2 * eps * eps;
    return square > 0 ? std::sqrt(square) : std::numeric_limits<double>::quiet_NaN();
}

double equivalent_stiffness(double m, double T, double eps) {
    const double w = 2 * std::acos(-1.0) / T;
    return m * (w * w) + m * (eps * eps);
}

std::vector<resonance_sample> resonance_curves(const model_class& M, double m, double F0,
                                               int samples) {
    std::vector<resonance_sample> curve;
    if (samples < 1) return curve;
    const double top = 3 * std::max(double(M.ws), double(M.wp));
    curve.reserve(std::size_t(samples) + 1);
    for (int n = 0; n <= samples; ++n) {
        const double wf = top * n / samples;
        const steady_state s = steady_state_of(m, M.ws, M.eps, F0, wf);
        const steady_state p = steady_state_of(m, M.wp, M.eps, F0, wf);
        curve.push_back({wf, s.A, s.phi, p.A, p.phi});
    }
    return curve;
}

driven_motion::driven_motion(damping_regime regime, double m, double w0, double eps, double y0,
                             double v0, double F0, double wf)
    : steady_(steady_state_of(m, w0, eps, F0, wf)), F0_(F0), wf_(wf) {
    const complex i(0, 1);
    // The particular motion and its value and velocity at t = 0.
    double yp0 = 0, vp0 = 0;
    if (F0 != 0 && steady_.growing) {
        // B t sin(w0 t) = Re(-i B t exp(i w0 t)); its velocity
        // B sin(w0 t) + B w0 t cos(w0 t). Both 0 at t = 0.
        const double B = F0 / (2 * m * w0);
        y_.add(-i * B, i * w0, 1);
        v_.add(-i * B, i * w0, 0);
        v_.add(B * w0, i * w0, 1);
    } else if (F0 != 0) {
        // A cos(wf t - phi) = Re(A exp(-i phi) exp(i wf t)).
        const complex a = std::polar(steady_.A, -steady_.phi);
        y_.add(a, i * wf, 0);
        v_.add(i * wf * a, i * wf, 0);
        yp0 = steady_.A * std::cos(steady_.phi);
        vp0 = steady_.A * wf * std::sin(steady_.phi);
    }
    // The free motion from what is left of the start.
    const double yh0 = y0 - yp0;
    const double vh0 = v0 - vp0;
    const double alfa = std::sqrt(std::fabs(eps * eps - w0 * w0));
    switch (regime) {
    case damping_regime::under: {
        // exp(-eps t) (c1 cos(alfa t) + c2 sin(alfa t)) = Re((c1 - i c2) exp((-eps + i alfa) t))
        const complex c(-eps, alfa);
        const complex a(yh0, -(vh0 + eps * yh0) / alfa);
        y_.add(a, c, 0);
        v_.add(a * c, c, 0);
        break;
    }
    case damping_regime::critical: {
        // exp(-eps t) (c1 + c2 t); velocity exp(-eps t) (c2 - eps c1 - eps c2 t)
        const double c2 = vh0 + eps * yh0;
        y_.add(yh0, -eps, 0);
        y_.add(c2, -eps, 1);
        v_.add(c2 - eps * yh0, -eps, 0);
        v_.add(-eps * c2, -eps, 1);
        break;
    }
    case damping_regime::over: {
        // C1 exp(l1 t) + C2 exp(l2 t), l1 = -eps + alfa written w0^2 / (eps + alfa)
        // so that it keeps its digits under strong damping (eps > w0 > 0 here).
        const double l1 = -(w0 * w0) / (eps + alfa);
        const double l2 = -eps - alfa;
        const double C1 = (vh0 - l2 * yh0) / (2 * alfa);
        const double C2 = (l1 * yh0 - vh0) / (2 * alfa);
        y_.add(C1, l1, 0);
        y_.add(C2, l2, 0);
        v_.add(C1 * l1, l1, 0);
        v_.add(C2 * l2, l2, 0);
        break;
    }
    }
}

double driven_motion::terms::at(double t) const {
    double sum = 0;
    for (int k = 0; k < count; ++k) {
        const term& u = list[k];
        const complex value = u.a * exp_of(u.c, t) * (u.n == 1 ? t : 1.0);
        sum += value.real();
    }
    return sum;
}

double driven_motion::displacement(double t) const { return y_.at(t); }

double driven_motion::velocity(double t) const { return v_.at(t); }

double driven_motion::work(double t) const {
    if (F0_ == 0) return 0;
    // F0 cos(wf s) Re(a s^n exp(c s)) = (F0 / 2) Re(a s^n (exp((c + i wf) s) + exp((c - i wf) s))),
    // cos being real; each half integrates in closed form.
    const complex i(0, 1);
    double sum = 0;
    for (int k = 0; k < v_.count; ++k) {
        const term& u = v_.list[k];
        const complex both = integral_of(u.n, u.c + i * wf_, t) + integral_of(u.n, u.c - i * wf_, t);
        sum += (u.a * both).real();
    }
    return F0_ / 2 * sum;
}

}  // namespace zefra
