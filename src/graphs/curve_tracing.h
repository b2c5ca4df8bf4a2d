// The sampling loop that finishes every graph: both systems over 14 units of time,
// then the legend, the closing prompt and the closing wait, in which the cursor keys
// measure on the graph (time_cursor.h) and any other key ends it.
#pragma once

#include "graphs/graph_frame.h"
#include "graphs/graph_kind.h"
#include "graphs/phase_time.h"
#include "physics/run_state.h"

namespace zefra {

// box holds the orbit arrays of graph 4 (unused otherwise).
// Advances f.t past the last sample.
void trace_curves(const run_state& R, graph_frame& f, graph_kind g, phase_time_box& box);

}  // namespace zefra
