// Graph 6: the resonance curves, the steady amplitude A and the lag phi of both
// systems against the driving frequency, on a linear axis from 0 to three times the
// larger natural frequency. The amplitude's band lies above, the lag's (0 to pi)
// below, one sample in each pixel column of the 560 from x 40 to x 600.
#pragma once

#include <string>
#include <vector>

#include "graphs/graph_frame.h"
#include "graphs/graph_key.h"
#include "graphs/graph_spec.h"
#include "physics/driven_motion.h"
#include "physics/run_state.h"

namespace zefra {

// Steps of the driving frequency: 561 samples, x 40 to x 600.
constexpr int resonance_steps = 560;

// The rows of both bands: the amplitude's 0 and top (a larger amplitude leaves the plot
// there), the row of the reference amplitude (resonance_scale), the lag's 0 and pi.
constexpr int amplitude_zero_y = 300, amplitude_top_y = 76, amplitude_ref_y = 140;
constexpr int lag_zero_y = 450, lag_pi_y = 360;

// The key's box, drawn last (graph_key.h).
constexpr screen_box resonance_key{key_left, key_top, key_right, 126};

// The curves of the set: the amplitude in metres for the set's force, or per newton
// (m/N) where the set has none (F0 = 0).
struct resonance_view {
    std::vector<resonance_sample> curve;   // As, Ap >= 0
    bool per_newton;
    // The amplitude at amplitude_ref_y: the larger finite peak (or the larger A at 0
    // where no peak rises above it); undamped, where both peaks are infinite, five
    // times the larger A at 0. 0 or no number: every curve on its 0 line.
    double reference;
    double top;                            // the axis's last frequency [rad/s]
};

resonance_view resonance_view_of(const run_state& R);

// The row of an amplitude, the column of a frequency [rad/s], 16 bits saturated.
int amplitude_row(const resonance_view& v, double A);
int lag_row(double phi);
int frequency_column(const resonance_view& v, double w);

// The samples as the table of F12 and csv: writes them on graph 6: the set's header
// rows, then wf [rad/s], As [m], phis [rad], Ap [m], phip [rad] (As, Ap in m/N when
// the set has no force). A set the graphs refuse gives the header alone.
std::string resonance_csv(const run_state& R);

// Its row (graph_spec.h): the frame and both curves at once (the time samples add
// nothing), a tap on a frequency's column, the cursor along the frequency.
std::unique_ptr<graph_plot> open_resonance_plot(const graph_frame& f, const run_state& R);
cursor_taps resonance_taps(const graph_frame& f, const std::vector<traced_sample>& samples);
cursor_view resonance_cursor(const run_state& R, const graph_frame& f,
                             const std::vector<traced_sample>& samples);

}  // namespace zefra
