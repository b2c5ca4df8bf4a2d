// One parameter set with all that follows from it for a command: the model, the
// starting energies, the regime's numbers. Made once where the set changes and handed
// down by const&, so that no command computes the motion again; what a later
// parameter adds to the motion goes into the set and into this value together.
#pragma once

#include <optional>

#include "physics/driven_motion.h"
#include "physics/energy.h"
#include "physics/model_class.h"
#include "physics/parameter_set.h"

namespace zefra {

// Each system's motion about its rest position under the drive, or after a push.
struct driven_pair {
    driven_motion series, parallel;
};

struct run_state {
    parameter_set set;            // m and mu among them: the energies need both
    model_class model;
    starting_energy E0;           // J, each system at t = 0
    regime_quantities regimes;    // as the F5 card shows them
    bool energy_grows;            // mu < 0: Q falls below 0, K + U rises above E0
    // A driven set's motion (driven() of parameter_table.h: a push or a force), and
    // its E0 is then m v0^2 / 2 + k y0^2 / 2 of each system; empty otherwise, the set
    // moving as model_class releases it.
    std::optional<driven_pair> driven;
};

// Defined for every set, a refused one too (its numbers then mean nothing): the
// commands check the set before they show any of them.
run_state run_state_of(const parameter_set& p);

// The lowest and highest elongation of each system [m] over the graphs' 14 Tu: the
// samples t = 0, dt, 2 dt... of graphs/graph_samples.h (dt = Tu / 100, each t the
// float sum of the one before and dt), each a float as the graphs plot it. A sample
// that is no finite number makes its system's span infinite both ways. Empty for a
// set with no such samples (Tu not a positive finite float) or no drive.
struct elongation_span {
    double Xsmin, Xsmax, Xpmin, Xpmax;
};
std::optional<elongation_span> driven_span(const run_state& R);

// The data windows' numbers of a run: those of the model's free release
// (display_quantities_of of model_class.h), but for a driven set the extremes and
// the full swings (As, Ap) of its samples, driven_span: a resonance's swing keeps
// growing and is not the release's mirror about the rest position.
display_quantities display_quantities_of(const run_state& R);

// The energies at t, E the graphs' float decay (graph_decay).
energy_pair energies_at(const run_state& R, float E, float t);
// The same at the graphs' own decay for t.
energy_pair energies_at(const run_state& R, float t);

}  // namespace zefra
