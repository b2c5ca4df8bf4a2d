#include "physics/energy.h"

#include "physics/run_state.h"

namespace zefra {

namespace {

// K and U of one system; Q is left to the caller, who knows E0.
energy_parts stored_parts(const model_class& M, const parameter_set& p, spring_system s,
                          float E, float t) {
    const double k = s == spring_system::series ? M.ks : M.kp;
    const double x = graph_displacement(M, s, E, t);
    const double v = graph_velocity(M, s, E, t);
    return {double(p.m) * v * v / 2, k * x * x / 2, 0};
}

energy_parts with_dissipation(energy_parts e, double E0, float mu) {
    // Without damping the motion keeps its energy: what K + U misses of E0 is the
    // rounding of the samples, not heat.
    if (mu == 0) return e;
    e.Q = E0 - e.K - e.U;
    // With mu > 0 nothing is created; a Q below 0 is the rounding of E0's last digit.
    if (mu > 0 && e.Q < 0) e.Q = 0;
    return e;
}

// K, U and W of one system's driven motion at t, Q from E0 by the balance
// K + U + Q = E0 + W.
energy_parts driven_parts(const driven_motion& d, double m, double k, double E0, float mu,
                          float t) {
    const double y = d.displacement(t), v = d.velocity(t);
    energy_parts e{m * v * v / 2, k * y * y / 2, 0, d.work(t)};
    if (mu == 0) {
        // Undamped, nothing turns into heat: what the balance misses is rounding.
        return e;
    }
    e.Q = E0 + e.W - e.K - e.U;
    if (mu > 0 && e.Q < 0) e.Q = 0;
    return e;
}

}  // namespace

starting_energy starting_energy_of(const model_class& M, const parameter_set& p) {
    const float E = graph_decay(M, 0);
    const energy_parts s = stored_parts(M, p, spring_system::series, E, 0);
    const energy_parts q = stored_parts(M, p, spring_system::parallel, E, 0);
    return {s.K + s.U, q.K + q.U};
}

energy_pair energies_at(const run_state& R, float E, float t) {
    const model_class& M = R.model;
    const parameter_set& p = R.set;
    if (R.driven)
        return {driven_parts(R.driven->series, p.m, M.ks, R.E0.series, p.mu, t),
                driven_parts(R.driven->parallel, p.m, M.kp, R.E0.parallel, p.mu, t)};
    return {with_dissipation(stored_parts(M, p, spring_system::series, E, t), R.E0.series, p.mu),
            with_dissipation(stored_parts(M, p, spring_system::parallel, E, t), R.E0.parallel,
                             p.mu)};
}

energy_pair energies_at(const run_state& R, float t) {
    return energies_at(R, graph_decay(R.model, t), t);
}

}  // namespace zefra
