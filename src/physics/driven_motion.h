// One system driven by a sinusoidal force, in closed form:
//   m x'' + mu x' + k x = m g + F0 cos(wf t),   x(0) = X0, x'(0) = V0,
// written about the rest position y = x - m g / k:
//   y'' + 2 eps y' + w0^2 y = (F0 / m) cos(wf t).
// The motion is the steady swing A cos(wf t - phi) (or, undamped at resonance, the
// swing that grows as t sin(w0 t)) plus the free motion of the system's regime that
// takes the system from its start onto it. With F0 = 0 and V0 = 0 it is the free
// release of model_class; the program keeps that path for such sets, so that their
// numbers stay those of model_class, and takes this one only for a drive or a push.
#pragma once

#include <array>
#include <complex>
#include <vector>

#include "physics/model_class.h"

namespace zefra {

// The steady state the drive settles into.
struct steady_state {
    double A;       // amplitude of the steady swing [m]; infinite at the undamped resonance
    double phi;     // lag of the swing behind the force [rad]: 0 slow, pi/2 at w0, to pi
                    // fast (in [-pi, 0] for a negative damping)
    bool growing;   // undamped and driven at w0: no steady state, the swing grows as
                    // (F0 / (2 m w0)) t sin(w0 t)
};

// A = (F0 / m) / sqrt((w0^2 - wf^2)^2 + (2 eps wf)^2), phi = atan2(2 eps wf, w0^2 - wf^2).
steady_state steady_state_of(double m, double w0, double eps, double F0, double wf);

// The driving frequency of the amplitude's peak, sqrt(w0^2 - 2 eps^2); NaN where the
// amplitude has no peak above 0 (eps >= w0 / sqrt 2).
double resonance_frequency(double w0, double eps);

// The stiffness a measured period T of the damped swing implies: the swing's angular
// frequency 2 pi / T is sqrt(k / m - eps^2), so k = m (2 pi / T)^2 + m eps^2 [N/m].
double equivalent_stiffness(double m, double T, double eps);

// The steady amplitude and lag of both systems at one driving frequency: a sample of
// the resonance curves.
struct resonance_sample {
    double wf;          // [rad/s]
    double As, phis;    // series: [m], [rad]
    double Ap, phip;    // parallel
};

// samples + 1 samples of both curves, evenly over 0 ... 3 max(ws, wp), for the model's
// w0 and eps and the force's amplitude F0 [N] on the mass m [kg].
std::vector<resonance_sample> resonance_curves(const model_class& M, double m, double F0,
                                               int samples);

class driven_motion {
public:
    // regime as the model decided it for this system (the exact float comparison of
    // eps with w0); w0, eps as the model holds them; y0 the offset from rest at t = 0
    // [m], v0 the velocity at t = 0 [m/s].
    driven_motion(damping_regime regime, double m, double w0, double eps, double y0, double v0,
                  double F0, double wf);

    double displacement(double t) const;   // y(t) = x(t) - rest [m]
    double velocity(double t) const;       // y'(t) [m/s]
    // The work of the force since t = 0, the integral of F0 cos(wf s) y'(s) [J]: with
    // E0 = m v0^2 / 2 + k y0^2 / 2, K + U + Q = E0 + W, Q the energy the damping took.
    double work(double t) const;

    const steady_state& steady() const { return steady_; }

private:
    // Re(a t^n exp(c t)), n 0 or 1: every part of the motion is a sum of such terms.
    struct term {
        std::complex<double> a, c;
        int n;
    };
    struct terms {
        std::array<term, 4> list{};
        int count = 0;
        void add(std::complex<double> a, std::complex<double> c, int n) { list[count++] = {a, c, n}; }
        double at(double t) const;
    };

    steady_state steady_;
    double F0_, wf_;
    terms y_, v_;
};

}  // namespace zefra
