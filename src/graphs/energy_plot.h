// Graph 5: the kinetic, stored and dissipated energy of both systems against time.
// Zero lies at y 430, the larger E0 six squares above it at y 190, so that nothing of
// a damped motion reaches the key in the top right corner; a growing energy (mu < 0)
// has four squares more above, a Q below 0 one square below.
#pragma once

#include <cstdint>

#include "graphs/graph_frame.h"
#include "graphs/graph_spec.h"
#include "physics/energy.h"

namespace zefra {

// The plot's band, top and bottom rows, and the bottom of the key's box (graph_key.h),
// lower when mu < 0 names the growing energy.
constexpr int energy_top_y = 70, energy_bottom_y = 470;
constexpr int energy_legend_bottom(bool growing) { return growing ? 170 : 160; }

struct energy_scale {
    double E0;             // the larger of the two E0 [J]
    double pix_per_joule;  // 0 where E0 is 0 or no number: every curve on the zero line
};

energy_scale energy_scale_of(const starting_energy& E0);

// The frame, with E0's value in joules; the growing energy is named when mu < 0.
void draw_energy_frame(const graph_frame& f, const energy_scale& s);
// The axis's name and E0's value of the frame, written again over the curves that a
// growing energy (mu < 0) draws through them.
void draw_energy_names_over_curves(const graph_frame& f, const energy_scale& s);

// The three strokes: K solid, U dashed (8 pixels on, 8 off), Q dotted (a dot every
// 8 pixels). Each is counted along its curve's path, the pixels the line from one
// sample's point to the next sets, as a line style is counted along a line: however
// steep a stretch, it carries a mark every 8 pixels of its length at least.
enum class energy_stroke { solid, dashed, dotted };

// Whether the n-th pixel of a path (0 the first) is set in stroke k.
bool stroke_on(energy_stroke k, long n);

// Where one curve's path has come to: its last sample's point (none before the first
// sample, or after one that is no number) and the path pixels run so far.
struct energy_pen {
    bool down = false;
    int x = 0, y = 0;
    long run = 0;
};

// The six curves' pens, K, U and Q of each system.
struct energy_pens {
    energy_pen series[3], parallel[3];
};

// The row of an energy in joules on the plot, y 430 for 0; outside the grid's rows
// 70 to 470 where the energy is beyond them (16 bits saturated).
int energy_row(const energy_scale& s, double joules);

// Carries one curve's path on to the point of a sample at column x: a dot of five
// pixels at every path pixel that the stroke sets, within the grid's rows only.
void energy_curve_to(energy_pen& pen, energy_stroke k, int x, double joules,
                     const energy_scale& s, int colour);

// The energies of a sample at time pixel ti, every curve carried on to them.
void energy_sample(const graph_frame& f, const energy_scale& s, energy_pens& pens,
                   std::int16_t ti, const energy_pair& e);

// The key: the two colours and the three strokes, K solid, U dashed, Q dotted; the
// growing energy named when mu < 0.
void draw_energy_legend(bool growing);


// Its row (graph_spec.h): the frame on the scale of E0, the six curves, a tap on the
// column of a sample over the grid, and the cursor with K, U and Q of both systems.
std::unique_ptr<graph_plot> open_energy_plot(const graph_frame& f, const run_state& R);
cursor_taps energy_taps(const graph_frame& f, const std::vector<traced_sample>& samples);
cursor_view energy_cursor(const run_state& R, const graph_frame& f,
                          const std::vector<traced_sample>& samples);

}  // namespace zefra
