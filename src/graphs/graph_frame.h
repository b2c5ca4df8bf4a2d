// The plot geometry every graph of F4 shares, and the full-width graph window.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "physics/parameter_set.h"

namespace zefra {

struct main_windows;

struct graph_frame {
    float div_num;           // samples per display unit of time
    float pix_for_unit;      // pixels of one Xu, Vu or Tu: the grid spacing
    float Tunit_num;         // display units of time along the time axis
    float Dtmax_pix;         // length of the time axis [pixels], 560
    float Dxmax_pix;         // zero line to either end of a value axis [pixels], 200
    float dt;                // time between two samples [s]
    float t;                 // time of the next sample [s]
    float Dtmax;             // time span of the plots [s]
    std::int16_t num_iter;   // samples traced, 1399 or 1400 for any sensible Tunit
    std::int16_t x0_pix;     // time origin of graphs 1, 2; left edge of graph 3
    std::int16_t y0s_pix;    // zero line of graphs 1, 2
    std::int16_t y0v_pix;    // position axis of graph 3
    std::int16_t x0o_pix;    // origin of the box of graph 4
    std::int16_t y0o_pix;
    float cosfi, sinfi;      // direction of the oblique position axis of graph 4
};

graph_frame make_graph_frame(const parameter_set& p);

// trunc(Dtmax / dt), kept within 0..32767 whatever the unit of time made of the
// quotient (an infinite Dtmax or a dt that underflowed to 0).
std::int16_t sample_count(float Dtmax, float dt);

// Replaces the simulation window by the graph window (1,17)-(639,480) and fills the
// plot area (4,34)-(635,477) with colour 24, which shows as dark grey. A window
// that cannot be had ends the program. Leaves the colour WHITE and solid thin lines.
void open_graph_window(main_windows& w);

// The grey grid of a plot, a square per display unit: columns from the frame's x0 to
// x0 + width, rows from y0 - Dxmax to y0 + Dxmax [pixels]. The bounds are floats and
// inclusive, so the last column and row close the grid.
void draw_unit_grid(const graph_frame& f, double y0, double width);

// |offset| against a plot's float bound, the magnitude taken in int so that a
// saturated -32768 stays out of bounds.
inline bool within(std::int16_t offset, float bound) {
    return std::abs(static_cast<int>(offset)) <= bound;
}

inline bool strictly_within(std::int16_t offset, float bound) {
    return std::abs(static_cast<int>(offset)) < bound;
}

// A dot of five pixels (a plus) at (x, y), outline and inside both in colour c.
void plot_dot(int x, int y, int c);

}  // namespace zefra
