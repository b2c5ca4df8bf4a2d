// Graph 5: the kinetic, stored and dissipated energy of both systems against time.
// Zero lies at y 430, the larger E0 six squares above it at y 190, so that nothing of
// a damped motion reaches the key in the top right corner; a growing energy (mu < 0)
// has four squares more above, a Q below 0 one square below.
#pragma once

#include <cstdint>

#include "graphs/graph_frame.h"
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

// The energies of sample i (1 on) at time pixel ti.
void energy_sample(const graph_frame& f, const energy_scale& s, int i, std::int16_t ti,
                   const energy_pair& e);

// The key: the two colours and the three strokes, K solid, U dashed, Q dotted; the
// growing energy named when mu < 0.
void draw_energy_legend(bool growing);

}  // namespace zefra
