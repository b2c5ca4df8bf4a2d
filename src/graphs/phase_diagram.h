// Graph 3: velocity against position on a square grid of 10 x 10 units.
#pragma once

#include "graphs/graph_frame.h"

namespace zefra {

// In the graph window. Leaves the colour YELLOW.
void draw_phase_diagram_frame(const graph_frame& f);

}  // namespace zefra
