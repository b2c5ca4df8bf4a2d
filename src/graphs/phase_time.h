// Graph 4: both motions as curves in an oblique view of (position, velocity, time)
// inside an open box, with grey shadows on the back wall, the side wall and the floor.
#pragma once

#include <cstdint>
#include <memory>

#include "graphs/graph_frame.h"
#include "graphs/graph_spec.h"
#include "platform/console.h"

namespace zefra {

// Corners of the box in screen pixels. First digit: velocity level (1 top, 2 zero,
// 3 bottom); second digit: vertical edge (1 X=+max T=0, 2 X=-max T=0, 3 X=-max T=max,
// 4 X=0 T=max, 5 X=+max T=max).
struct box_corners {
    std::int16_t Dxmax_pix1, Dtmax_pix1;   // half-scale extents of X, V and of T
    std::int16_t x11, y11, x21, y21, x31, y31;
    std::int16_t x12, y12, x22, y22, x32, y32;
    std::int16_t x13, y13, x23, y23, x33, y33;
    std::int16_t x34, y34, x35, y35;
};

box_corners make_box_corners(const graph_frame& f);

// Screen point of one sample; x 0 marks a sample out of the box (every point in it
// has x of at least 63).
struct orbit_point {
    std::int16_t x, y;
};

// The point of a sample at ti with offsets X and V; (0, 0) outside the box.
orbit_point phase_time_point(const graph_frame& f, std::int16_t ti, std::int16_t X,
                             std::int16_t V);

// Heap blocks of one point per sample, freed by the final pass or on any other way
// out of the graph (a run that ends at its closing key).
using orbit_array = std::unique_ptr<orbit_point[], plat::free_block>;

struct phase_time_box {
    orbit_array orbitas;   // series system
    orbit_array orbitap;   // parallel system
};

// Draws the frame in the graph window, which leaves WHITE and solid thin lines, and
// takes the two orbit arrays from the heap; when the heap cannot give them the
// program ends. Leaves the colour LIGHTGRAY.
phase_time_box draw_phase_time_frame(const graph_frame& f);

// Sample i (1..num_iter): stores the point of each system and draws its three
// shadows, or stores (0, 0) when the sample lies outside the box.
void phase_time_sample(phase_time_box& box, const graph_frame& f, int i, std::int16_t ti,
                       std::int16_t Dl1si, std::int16_t vsi, std::int16_t Dlpi,
                       std::int16_t vpi);

// All stored points as dots, green before red for each sample; frees the arrays.
void phase_time_final_pass(phase_time_box& box, const graph_frame& f);


// Its row (graph_spec.h): the frame and the orbit arrays, each sample's shadows, the
// dots in a final pass; no taps; the cursor rings each system's point in the box.
std::unique_ptr<graph_plot> open_phase_time_plot(const graph_frame& f, const run_state& R);
cursor_view phase_time_cursor(const run_state& R, const graph_frame& f,
                              const std::vector<traced_sample>& samples);

}  // namespace zefra
