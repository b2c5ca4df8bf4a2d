// The five graphs of F4, as its menu offers them under the keys "1" to "5".
#pragma once

#include <optional>

namespace zefra {

enum class graph_kind {
    positions,       // 1: x(t)
    velocities,      // 2: v(t)
    phase_diagram,   // 3: v against x
    phase_in_time,   // 4: v against x along a time axis, in an oblique view
    energy,          // 5: K, U and Q against t
};

// The graph a key at the menu chooses; none for every other key.
inline std::optional<graph_kind> graph_of_key(int key) {
    switch (key) {
    case '1': return graph_kind::positions;
    case '2': return graph_kind::velocities;
    case '3': return graph_kind::phase_diagram;
    case '4': return graph_kind::phase_in_time;
    case '5': return graph_kind::energy;
    default: return std::nullopt;
    }
}

}  // namespace zefra
