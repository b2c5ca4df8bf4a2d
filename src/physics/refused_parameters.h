// Parameter sets a command cannot show a motion for: no mass or spring, damping so
// negative that the series system no longer oscillates about its rest position, a
// display unit that divides by zero or flips the picture, or a value that is no
// number at all, or a force of negative angular frequency. The editor takes any number; the commands ask here first.
#pragma once

#include <optional>

#include "physics/parameter_set.h"
#include "physics/parameter_table.h"

namespace zefra {

// The simulation shows no speed: only the graphs need a unit for it.
enum class units_in_use { length_and_time, also_speed };

struct refusal {
    parameter_name which;
    // The value is NaN or infinite. Otherwise it is not above `bound`.
    bool not_finite;
    // The values allowed are those above it, the bound itself is not: 0 for the
    // masses, springs and units; for mu the largest value refused, in its unit (N*s/m).
    float bound;
    // The bound itself is allowed too: wf >= 0.
    bool bound_allowed = false;
};

// Empty when the command can run. Of several bad values, the one highest in the
// editor's list is named.
std::optional<refusal> refused_parameters(const parameter_set& p, units_in_use u);

// False when the refused value is a mass or a spring: the model's quantities then
// divide by zero or take roots of negatives and mean nothing. A unit, an initial
// elongation or the damping leave the periods, rest positions and swings defined.
bool model_defined(const refusal& r);

}  // namespace zefra
