// What the measuring cursor shows on each graph of F4, made from the samples the
// curve tracing kept: the readout's quantities, where the cursor stands on the
// screen, and on x(t) the maxima and the measured period and decrement beside the
// model's.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graphs/graph_frame.h"
#include "graphs/graph_key.h"
#include "graphs/graph_kind.h"
#include "graphs/graph_samples.h"
#include "graphs/time_cursor.h"
#include "physics/model_class.h"
#include "physics/parameter_set.h"

namespace zefra {

// The key's box of x(t), v(t) and the phase diagrams, drawn last.
constexpr screen_box legend_box{key_left, key_top, key_right, 130};

// Where a tap puts the cursor on graph g (its row's taps, graph_spec.h).
cursor_taps graph_taps(graph_kind g, const graph_frame& f, const std::vector<traced_sample>& samples);

// A time graph's taps: the column x0_pix + ti of each sample, over the rows top to
// bottom of its plot.
cursor_taps time_graph_taps(const graph_frame& f, const std::vector<traced_sample>& samples,
                            int top, int bottom);

// No taps: on the phase diagrams a tap goes back.
cursor_taps no_taps(const graph_frame& f, const std::vector<traced_sample>& samples);

// One quantity of the samples, for the readout.
cursor_series series_of(const char* label, const char* unit,
                        const std::vector<traced_sample>& samples, float graph_sample::*value);

// A time graph's cursor over these series: the dotted line in the columns of `taps`,
// the key's box left out. A new time graph takes the cursor with its own series of the
// same samples.
cursor_view time_graph_cursor(const cursor_taps& taps, const std::vector<traced_sample>& samples,
                              std::vector<cursor_series> series);

// Where a phase graph shows one sample of each system: the series' spot, then the
// parallel's.
using phase_spots = std::pair<screen_spot, screen_spot> (*)(const graph_frame& f, const traced_sample& s);

// A phase graph's cursor: the times, the readout of both systems' position and
// velocity, and a ring on each curve at the spots of the sample.
cursor_view phase_graph_cursor(const graph_frame& f, const std::vector<traced_sample>& samples,
                               phase_spots spots);

// The cursor of graph g (its row's cursor, graph_spec.h). M with its regime decided.
cursor_view graph_cursor(graph_kind g, const run_state& R, const graph_frame& f,
                         const std::vector<traced_sample>& samples);

// x(t)'s: the positions, the maxima ringed and the measured period and decrement.
cursor_view positions_cursor(const run_state& R, const graph_frame& f,
                             const std::vector<traced_sample>& samples);

// The box of x(t)'s measured period and decrement and the stiffness the period
// implies, at (52,98)-(398,179); a driven set's box goes on to (398,212) with the
// steady amplitude measured beside the model's A(wf).
constexpr screen_box measured_box{52, 98, 398, 179};
constexpr screen_box driven_measured_box{52, 98, 398, 212};

}  // namespace zefra
