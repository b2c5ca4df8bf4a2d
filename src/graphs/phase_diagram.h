// Graph 3: velocity against position on a square grid of 10 x 10 units.
#pragma once

#include "graphs/graph_frame.h"
#include "graphs/graph_spec.h"

namespace zefra {

// In the graph window. Leaves the colour YELLOW.
void draw_phase_diagram_frame(const graph_frame& f);


// Its row (graph_spec.h): the frame and the dots of both systems; no taps; the cursor
// rings each system's point.
std::unique_ptr<graph_plot> open_phase_diagram_plot(const graph_frame& f, const run_state& R);
cursor_view phase_diagram_cursor(const run_state& R, const graph_frame& f,
                                 const std::vector<traced_sample>& samples);

}  // namespace zefra
