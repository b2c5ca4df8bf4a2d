// The six graphs of F4, as its menu offers them under the keys "1" to "6"; each
// indexes its row of graph_spec.cpp.
#pragma once

namespace zefra {

enum class graph_kind {
    positions,       // 1: x(t)
    velocities,      // 2: v(t)
    phase_diagram,   // 3: v against x
    phase_in_time,   // 4: v against x along a time axis, in an oblique view
    energy,          // 5: K, U and Q against t
    resonance,       // 6: the steady amplitude and lag against the driving frequency
};

}  // namespace zefra
