#include "graphs/graph_spec.h"

#include <iterator>

#include "graphs/energy_plot.h"
#include "graphs/graph_measures.h"
#include "graphs/phase_diagram.h"
#include "graphs/phase_time.h"
#include "graphs/resonance_plot.h"
#include "graphs/time_plots.h"
#include "ui/catalog.h"

namespace zefra {

namespace {

// In the order of graph_kind.
constexpr graph_spec rows[] = {
    // TRANSLATORS: room 49 (the F4 menu, from x 50)
    {graph_kind::positions, '1', N_("[1] Grafico delle x(t)."),
     // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 1)
     N_("x(t)"),
     // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
     N_("In orizzontale il tempo t [s], in verticale l'allungamento x [m]: serie in rosso, parallelo in verde."),
     open_positions_plot, time_plot_taps, positions_cursor, graph_samples_csv},
    // TRANSLATORS: room 49
    {graph_kind::velocities, '2', N_("[2] Grafico delle v(t)."),
     // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 2)
     N_("v(t)"),
     // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
     N_("In orizzontale il tempo t [s], in verticale la velocit\x85 v [m/s]: serie in rosso, parallelo in verde."),
     open_velocities_plot, time_plot_taps, velocities_cursor, graph_samples_csv},
    // TRANSLATORS: room 49
    {graph_kind::phase_diagram, '3', N_("[3] Diagramma delle fasi."),
     // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 3)
     N_("Fasi"),
     // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
     N_("In orizzontale l'allungamento x [m], in verticale la velocit\x85 v [m/s]: serie in rosso, parallelo in verde."),
     open_phase_diagram_plot, no_taps, phase_diagram_cursor, graph_samples_csv},
    // TRANSLATORS: room 49
    {graph_kind::phase_in_time, '4', N_("[4] Diagramma delle fasi nel tempo."),
     // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 4)
     N_("Fasi nel tempo"),
     // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
     N_("L'allungamento x [m] e la velocit\x85 v [m/s] lungo l'asse del tempo t [s], in prospettiva."),
     open_phase_time_plot, no_taps, phase_time_cursor, graph_samples_csv},
    // TRANSLATORS: room 49
    {graph_kind::energy, '5', N_("[5] Grafico dell'energia."),
     // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 5)
     N_("Energia"),
     // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
     N_("In orizzontale il tempo t [s], in verticale l'energia [J]: K cinetica, U elastica, Q dissipata, di ciascun sistema."),
     open_energy_plot, energy_taps, energy_cursor, graph_samples_csv},
    // TRANSLATORS: room 49
    {graph_kind::resonance, '6', N_("[6] Curve di risonanza."),
     // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 6)
     N_("Risonanza"),
     // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
     N_("In orizzontale la pulsazione della forza wf [rad/s], in alto l'ampiezza A [m] (per newton, [m/N], senza forza), in basso il ritardo phi [rad]: serie in rosso, parallelo in verde."),
     open_resonance_plot, resonance_taps, resonance_cursor, resonance_csv},
};

}  // namespace

graph_rows graph_specs() {
    return {std::begin(rows), std::end(rows)};
}

const graph_spec& spec_of(graph_kind g) {
    return rows[static_cast<int>(g)];
}

std::optional<graph_kind> graph_of_key(int key) {
    for (const graph_spec& s : rows)
        if (s.key == key) return s.kind;
    return std::nullopt;
}

}  // namespace zefra
