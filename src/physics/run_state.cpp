#include "physics/run_state.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "physics/parameter_table.h"

namespace zefra {

namespace {

driven_motion motion_of(const regime_numbers& n, const parameter_set& p, double eps,
                        double y0, double v0) {
    return driven_motion(n.regime, p.m, n.w0, eps, y0, v0, p.F0, p.wf);
}

// The energy at t = 0 of a mass y0 [m] from rest, moving at v0 [m/s], on a spring k.
double energy_at_start(double m, double k, double y0, double v0) {
    return m * v0 * v0 / 2 + k * y0 * y0 / 2;
}

}  // namespace

run_state run_state_of(const parameter_set& p) {
    run_state R;
    R.set = p;
    R.model = compute_model(p);
    R.E0 = starting_energy_of(R.model, p);
    R.regimes = regime_quantities_of(R.model, p);
    R.energy_grows = p.mu < 0;
    if (driven(p)) {
        const model_class& M = R.model;
        // The series pair moves as one: its offset is the pair's.
        const double ys = double(p.Dl0s) - M.As, yp = double(p.Dl0p) - M.Ap;
        R.driven = driven_pair{motion_of(R.regimes.series, p, M.eps, ys, p.V0s),
                               motion_of(R.regimes.parallel, p, M.eps, yp, p.V0p)};
        R.E0 = {energy_at_start(p.m, M.ks, ys, p.V0s), energy_at_start(p.m, M.kp, yp, p.V0p)};
        // The card's E0 is the one graph 5 and the table start from: with a push it
        // holds the mass's K as well as the springs' U.
        R.regimes.series.E0 = R.E0.series;
        R.regimes.parallel.E0 = R.E0.parallel;
    }
    return R;
}

std::optional<elongation_span> driven_span(const run_state& R) {
    if (!R.driven) return std::nullopt;
    // graph_frame's step and count: 100 samples a unit of time, 14 units, at most
    // 32767 samples (a float sum that stops growing ends the count there).
    const float Tu = R.set.Tunit;
    const float dt = float(double(Tu) / 100);
    const double q = double(float(14.0 * Tu)) / dt;
    if (!(q >= 1)) return std::nullopt;
    const int count = q >= 32767.0 ? 32767 : int(std::trunc(q));
    const double inf = std::numeric_limits<double>::infinity();
    elongation_span s{inf, -inf, inf, -inf};
    const auto take = [inf](float x, double* lo, double* hi) {
        if (!std::isfinite(x)) {
            *lo = -inf;
            *hi = inf;
            return;
        }
        *lo = std::fmin(*lo, x);
        *hi = std::fmax(*hi, x);
    };
    const driven_pair& d = *R.driven;
    float t = 0;
    for (int i = 0; i < count; ++i) {
        take(float(double(R.model.As) + d.series.displacement(t)), &s.Xsmin, &s.Xsmax);
        take(float(double(R.model.Ap) + d.parallel.displacement(t)), &s.Xpmin, &s.Xpmax);
        t = float(double(t) + dt);
    }
    return s;
}

display_quantities display_quantities_of(const run_state& R) {
    display_quantities q = display_quantities_of(R.model, R.set);
    if (const std::optional<elongation_span> s = driven_span(R)) {
        q.Xsmin = s->Xsmin;
        q.Xsmax = s->Xsmax;
        q.Xpmin = s->Xpmin;
        q.Xpmax = s->Xpmax;
        q.swing_s = s->Xsmax - s->Xsmin;
        q.swing_p = s->Xpmax - s->Xpmin;
    }
    return q;
}

}  // namespace zefra
