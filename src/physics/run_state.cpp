#include "physics/run_state.h"

namespace zefra {

run_state run_state_of(const parameter_set& p) {
    run_state R;
    R.set = p;
    R.model = compute_model(p);
    R.E0 = starting_energy_of(R.model, p);
    R.regimes = regime_quantities_of(R.model, p);
    R.energy_grows = p.mu < 0;
    return R;
}

}  // namespace zefra
