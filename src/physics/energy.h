// Where the energy of each system goes: kinetic, stored about the rest position and
// dissipated by the damping, from the same samples the graphs are drawn from.
#pragma once

#include "physics/model_class.h"
#include "physics/parameter_set.h"

namespace zefra {

struct energy_parts {
    double K;   // kinetic m v^2 / 2 [J]
    double U;   // stored k (x - rest)^2 / 2: the springs' and the height's together [J]
    double Q;   // dissipated since t = 0, E0 + W - K - U [J]; below 0 when mu < 0
    double W = 0;   // work of the driving force since t = 0 [J]; 0 for a free motion
};

struct energy_pair {
    energy_parts series, parallel;
};

// E0 = K + U of each system at t = 0, as energies_at evaluates them.
struct starting_energy {
    double series, parallel;
};

starting_energy starting_energy_of(const model_class& M, const parameter_set& p);

// The energies at t of a set's motion: physics/run_state.h (the run state holds the
// model, m, mu and E0 they are made of).

}  // namespace zefra
