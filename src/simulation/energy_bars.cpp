#include "simulation/energy_bars.h"

#include <cmath>

#include "platform/graphics.h"
#include "ui/catalog.h"

namespace zefra {

namespace {

constexpr int area_x0 = 462, area_y0 = 372, area_x1 = 632, area_y1 = 475;
constexpr int bars_top = energy_bar_base - energy_bar_room;   // y 388
constexpr int E0_y = energy_bar_base - energy_bar_full;      // y 396

void blank(int x0, int y0, int x1, int y1) {
    plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
    plat::bar(x0, y0, x1, y1);
}

void draw_system(bool parallel, const energy_parts& e, double E0) {
    const int colour = parallel ? plat::GREEN : plat::RED;
    const double parts[] = {e.K, e.U, e.Q};
    plat::setfillstyle(plat::SOLID_FILL, colour);
    for (int which = 0; which < 3; ++which) {
        const int h = energy_bar_height(parts[which], E0);
        if (h == 0) continue;
        const int x = energy_bar_x(parallel, which);
        plat::bar(x, energy_bar_base - h, x + energy_bar_width - 1, energy_bar_base - 1);
    }
}

void draw_driven_system(bool parallel, const energy_parts& e, double E0) {
    const int colour = parallel ? plat::GREEN : plat::RED;
    const double parts[] = {e.K, e.U, e.Q, e.W};
    const double total = E0 + e.W;
    plat::setfillstyle(plat::SOLID_FILL, colour);
    for (int which = 0; which < 4; ++which) {
        const int h = energy_bar_height(parts[which], total);
        if (h == 0) continue;
        const int x = driven_bar_x(parallel, which);
        plat::bar(x, energy_bar_base - h, x + driven_bar_width - 1, energy_bar_base - 1);
    }
}

void driven_total_line(bool parallel) {
    plat::setcolor(plat::YELLOW);
    plat::line(driven_bar_x(parallel, 0) - 2, E0_y,
               driven_bar_x(parallel, 3) + driven_bar_width + 1, E0_y);
}

// E0's line across one system's three bars: K + U + Q stands there at every instant.
void total_line(bool parallel) {
    const int x = energy_bar_x(parallel, 0);
    plat::setcolor(plat::YELLOW);
    plat::line(x - 4, E0_y, energy_bar_x(parallel, 2) + energy_bar_width + 3, E0_y);
}

}  // namespace

int energy_bar_height(double part, double E0) {
    if (!(E0 > 0)) return 0;
    const double h = part / E0 * energy_bar_full;
    if (!(h > 0)) return 0;   // also NaN; a Q below 0 (mu < 0) has no bar
    if (h >= energy_bar_room) return energy_bar_room;
    return int(std::trunc(h));
}

void draw_energy_bar_frame(bool driven) {
    blank(area_x0, area_y0, area_x1, area_y1);
    if (driven) {
        plat::setcolor(plat::LIGHTGRAY);
        // TRANSLATORS: room 21 (F3's data window below Tu, x 466 to its frame: the heading
        // of the bars K, U, Q, W of a driven set, each to the scale of its system's E0 + W)
        plat::outtextxy(466, 376, tr("ENERGIA E0+W=K+U+Q"));
        const char* initials[] = {"K", "U", "Q", "W"};
        for (bool parallel : {false, true}) {
            plat::setcolor(parallel ? plat::GREEN : plat::RED);
            for (int which = 0; which < 4; ++which)
                plat::outtextxy(driven_bar_x(parallel, which) + 3, energy_bar_base + 5,
                                initials[which]);
            driven_total_line(parallel);
        }
        return;
    }
    plat::setcolor(plat::LIGHTGRAY);
    // TRANSLATORS: room 21 (F3's data window below Tu, x 466 to its frame: the heading
    // of the bars K, U, Q, each to the scale of its system's E0)
    plat::outtextxy(466, 376, tr("ENERGIA (E0 = K+U+Q)"));
    const char* initials[] = {"K", "U", "Q"};
    for (bool parallel : {false, true}) {
        plat::setcolor(parallel ? plat::GREEN : plat::RED);
        for (int which = 0; which < 3; ++which)
            plat::outtextxy(energy_bar_x(parallel, which) + 4, energy_bar_base + 5, initials[which]);
        total_line(parallel);
    }
}

void draw_energy_bars(const energy_pair& e, const starting_energy& E0, bool driven) {
    // Only the bars' columns, so that the initials and the heading stay.
    blank(area_x0, bars_top, area_x1, energy_bar_base - 1);
    if (driven) {
        draw_driven_system(false, e.series, E0.series);
        draw_driven_system(true, e.parallel, E0.parallel);
        driven_total_line(false);
        driven_total_line(true);
        return;
    }
    draw_system(false, e.series, E0.series);
    draw_system(true, e.parallel, E0.parallel);
    // Over the bars: where K + U + Q is a bar's whole, the line stays in sight.
    total_line(false);
    total_line(true);
}

void erase_energy_bars() {
    blank(area_x0, area_y0, area_x1, area_y1);
}

}  // namespace zefra
