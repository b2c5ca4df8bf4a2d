#include "graphs/curve_tracing.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/pixel.h"
#include "graphs/energy_plot.h"
#include "graphs/graph_key.h"
#include "graphs/graph_measures.h"
#include "graphs/graph_samples.h"
#include "graphs/time_cursor.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "ui/catalog.h"
#include "ui/menu_bar.h"

namespace zefra {

namespace {

// |offset| against the float bound, the magnitude taken in int so that a
// saturated -32768 stays out of bounds.
bool within(std::int16_t offset, float bound) {
    return std::abs(static_cast<int>(offset)) <= bound;
}

bool strictly_within(std::int16_t offset, float bound) {
    return std::abs(static_cast<int>(offset)) < bound;
}

// The key of x(t), v(t) and the two phase diagrams.
void draw_legend() {
    open_key_box(legend_box.bottom);
    // TRANSLATORS: room 20 (the graph's key, x 470 to the box's edge at x 630)
    key_entry(plat::RED, 70, 70, tr("Zefra in serie."));
    // TRANSLATORS: room 20
    key_entry(plat::GREEN, 90, 90, tr("Zefra in parallelo"));
    // TRANSLATORS: room 20
    key_entry(plat::WHITE, 110, 110, tr("Assi di riferimento."));
}

}  // namespace

void trace_curves(model_class& M, graph_frame& f, const parameter_set& p, graph_kind g,
                  phase_time_box& box) {
    // Kept for the measuring cursor of the closing wait.
    const std::vector<traced_sample> samples = trace_samples(M, f, p);
    // Graph 5 only: the starting energies and the scale they set.
    const bool energy = g == graph_kind::energy;
    const starting_energy E0 = energy ? starting_energy_of(M, p) : starting_energy{0, 0};
    const energy_scale scale = energy_scale_of(E0);
    energy_pens pens;
    for (int i = 1; i <= static_cast<int>(samples.size()); ++i) {
        const traced_sample& s = samples[static_cast<std::size_t>(i - 1)];
        const std::int16_t Dl1si = s.Dl1si, Dlpi = s.Dlpi, vsi = s.vsi, vpi = s.vpi, ti = s.ti;

        switch (g) {
        case graph_kind::positions:
        case graph_kind::velocities: {
            const bool positions = g == graph_kind::positions;
            const std::int16_t xs = positions ? Dl1si : vsi;
            const std::int16_t xp = positions ? Dlpi : vpi;
            const std::int16_t x = plat::add_pixels(f.x0_pix, ti);
            if (within(xs, f.Dxmax_pix)) plot_dot(x, f.y0s_pix + xs, plat::RED);
            if (within(xp, f.Dxmax_pix)) plot_dot(x, f.y0s_pix + xp, plat::GREEN);
            break;
        }
        case graph_kind::phase_diagram:
            // A series sample at exactly 200 pixels of position is left out.
            if (within(vsi, f.Dxmax_pix) && strictly_within(Dl1si, f.Dxmax_pix))
                plot_dot(plat::to_pixel(static_cast<double>(f.x0_pix + Dl1si) + f.Dxmax_pix),
                         f.y0v_pix + vsi, plat::RED);
            if (within(vpi, f.Dxmax_pix) && within(Dlpi, f.Dxmax_pix))
                plot_dot(plat::to_pixel(static_cast<double>(f.x0_pix + Dlpi) + f.Dxmax_pix),
                         f.y0v_pix + vpi, plat::GREEN);
            break;
        case graph_kind::phase_in_time:
            phase_time_sample(box, f, i, ti, Dl1si, vsi, Dlpi, vpi);
            break;
        case graph_kind::energy:
            energy_sample(f, scale, pens, ti, energies_at(M, p, E0, s.t));
            break;
        }
    }

    if (g == graph_kind::phase_in_time) phase_time_final_pass(box, f);

    if (energy && p.mu < 0) draw_energy_names_over_curves(f, scale);
    if (energy) draw_energy_legend(p.mu < 0);
    else draw_legend();

    // TRANSLATORS: room 78 (the menu bar from x 10)
    menu_prompt(tr("Premere un tasto qualsiasi ..."));
    wait_with_cursor(graph_taps(g, f, samples), static_cast<int>(samples.size()),
                     [&] { return graph_cursor(g, M, f, p, samples); });
}

}  // namespace zefra
