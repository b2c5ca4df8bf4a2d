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
// lower when mu < 0 names the growing energy and, for a driven set, by the line of
// the force's work.
constexpr int energy_top_y = 70, energy_bottom_y = 470;
constexpr int energy_legend_bottom(bool growing, bool driven = false) {
    return (growing ? 170 : 160) + (driven ? 16 : 0);
}

struct energy_scale {
    double E0;             // the larger of the two E0 [J]
    double pix_per_joule;  // 0 where the top is 0 or no number: every curve on the zero line
    // The energy at y 190 [J]: E0, or for a driven set the most that E0 + W reaches
    // over the plot (K, U and Q each stay below it while mu >= 0); E0 then has a row
    // of its own below it.
    double top = E0;
    bool driven = false;
};

energy_scale energy_scale_of(const starting_energy& E0);
// A run's scale: a driven set's from E0 + W at the frame's sample times.
energy_scale energy_scale_of(const run_state& R, const graph_frame& f);

// The frame, with E0's value in joules; the growing energy is named when mu < 0.
void draw_energy_frame(const graph_frame& f, const energy_scale& s);
// The axis's name and E0's value of the frame, written again over the curves that a
// growing energy (mu < 0) draws through them.
void draw_energy_names_over_curves(const graph_frame& f, const energy_scale& s);

// The three strokes: K solid, U dashed (8 pixels on, 8 off), Q dotted (a dot every
// 8 pixels). Each is counted along its curve's path, the pixels the line from one
// sample's point to the next sets, as a line style is counted along a line: however
// steep a stretch, it carries a mark every 8 pixels of its length at least.
// A driven set's W dash-dot (12 on, 4 off, 1 on, 7 off: a mark every 24 at least).
enum class energy_stroke { solid, dashed, dotted, dash_dot };

// Whether the n-th pixel of a path (0 the first) is set in stroke k.
bool stroke_on(energy_stroke k, long n);

// Where one curve's path has come to: its last sample's point (none before the first
// sample, or after one that is no number) and the path pixels run so far.
struct energy_pen {
    bool down = false;
    int x = 0, y = 0;
    long run = 0;
};

// The curves' pens, K, U, Q and (a driven set) W of each system.
struct energy_pens {
    energy_pen series[4], parallel[4];
};

// The row of an energy in joules on the plot, y 430 for 0; outside the grid's rows
// 70 to 470 where the energy is beyond them (16 bits saturated).
int energy_row(const energy_scale& s, double joules);

// Carries one curve's path on to the point of a sample at column x: a dot of five
// pixels at every path pixel that the stroke sets, within the grid's rows only.
void energy_curve_to(energy_pen& pen, energy_stroke k, int x, double joules,
                     const energy_scale& s, int colour);

// The energies of a sample at time pixel ti, every curve carried on to them; W's
// curves only for a driven scale.
void energy_sample(const graph_frame& f, const energy_scale& s, energy_pens& pens,
                   std::int16_t ti, const energy_pair& e);

// The key: the two colours and the three strokes, K solid, U dashed, Q dotted; for a
// driven set W dash-dot; the growing energy named when mu < 0.
void draw_energy_legend(bool growing, bool driven = false);


// Its row (graph_spec.h): the frame on the scale of E0, the six curves, a tap on the
// column of a sample over the grid, and the cursor with K, U and Q of both systems.
std::unique_ptr<graph_plot> open_energy_plot(const graph_frame& f, const run_state& R);
cursor_taps energy_taps(const graph_frame& f, const std::vector<traced_sample>& samples);
cursor_view energy_cursor(const run_state& R, const graph_frame& f,
                          const std::vector<traced_sample>& samples);

}  // namespace zefra
