// The sampling loop that finishes every graph: both systems over 14 units of time,
// then the legend, the closing prompt and the closing wait, in which the cursor keys
// measure on the graph (time_cursor.h) and any other key ends it.
#pragma once

#include "graphs/graph_frame.h"
#include "graphs/graph_kind.h"
#include "graphs/graph_spec.h"
#include "physics/run_state.h"

namespace zefra {

// plot: graph g's, opened on its frame (graph_spec.h). Advances f.t past the last
// sample.
void trace_curves(const run_state& R, graph_frame& f, graph_kind g, graph_plot& plot);

// The key of x(t), v(t) and the two phase diagrams.
void draw_motion_legend();

}  // namespace zefra
