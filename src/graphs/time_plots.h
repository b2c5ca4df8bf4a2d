// Graphs 1 and 2: position and velocity against time, on a grid of 14 x 10 units.
#pragma once

#include "graphs/graph_frame.h"
#include "graphs/graph_kind.h"
#include "graphs/graph_spec.h"

namespace zefra {

// In the graph window, drawn with the colour WHITE. g is graph_kind::positions or
// velocities. Leaves the colour YELLOW.
void draw_time_plot_frame(const graph_frame& f, graph_kind g);

// The grid every time plot stands on, x(t), v(t) and the energy alike: one light grey
// square per display unit, 14 across from x 40 to 600 and 10 down from y 70 to 470.
void draw_time_grid(const graph_frame& f);


// The rows of graphs 1 and 2 (graph_spec.h): the frame and the dots of both systems, a
// tap on the column of a sample over the grid, and the cursor (x(t)'s with its measures
// in graph_measures.h).
std::unique_ptr<graph_plot> open_positions_plot(const graph_frame& f, const run_state& R);
std::unique_ptr<graph_plot> open_velocities_plot(const graph_frame& f, const run_state& R);
cursor_taps time_plot_taps(const graph_frame& f, const std::vector<traced_sample>& samples);
cursor_view velocities_cursor(const run_state& R, const graph_frame& f,
                              const std::vector<traced_sample>& samples);

}  // namespace zefra
