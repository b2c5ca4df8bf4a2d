// F3's energy bars, shown and hidden with E: for each system K, U and Q as bars on
// the scale of its E0, in the data window below Tu (y 372 to 475, x 462 to 632).
#pragma once

#include "physics/energy.h"

namespace zefra {

constexpr int energy_bar_width = 16;
constexpr int energy_bar_base = 460;    // the bars stand on y 460, their lowest row 459
constexpr int energy_bar_full = 64;     // E0's height [pixels]
constexpr int energy_bar_room = 72;     // the most a bar is drawn (an energy that grows)

// The left edges of K, U, Q: the series' from x 470, the parallel's from x 558.
constexpr int energy_bar_x(bool parallel, int which) {
    return (parallel ? 558 : 470) + which * 24;
}

// A driven set's four bars K, U, Q, W, narrower: the series' from x 466, the
// parallel's from x 550, 20 pixels apart.
constexpr int driven_bar_width = 14;
constexpr int driven_bar_x(bool parallel, int which) { return (parallel ? 550 : 466) + which * 20; }

// A part of E0 in whole pixels, truncated, within 0..energy_bar_room; 0 where E0 is
// 0 or the quotient no number.
int energy_bar_height(double part, double E0);

// The heading, the initials and E0's line of both systems, and clears the bars.
// Driven: four bars a system, and the line is E0 + W, the energy brought in so far.
void draw_energy_bar_frame(bool driven = false);

// The six bars of one instant, over what the last frame drew. Driven, eight, each
// on the scale of its system's E0 + W at the instant (K + U + Q make it up; W's bar
// the force's share of it, none while the force has taken more than it gave).
void draw_energy_bars(const energy_pair& e, const starting_energy& E0, bool driven = false);

// Blanks the whole part of the data window the bars take.
void erase_energy_bars();

}  // namespace zefra
