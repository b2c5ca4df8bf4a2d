#include "physics/run_state.h"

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

}  // namespace zefra
