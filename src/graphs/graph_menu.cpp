#include "graphs/graph_menu.h"

#include <optional>

#include "graphs/curve_tracing.h"
#include "graphs/energy_plot.h"
#include "graphs/graph_frame.h"
#include "graphs/graph_kind.h"
#include "graphs/phase_diagram.h"
#include "graphs/phase_time.h"
#include "graphs/time_plots.h"
#include "physics/model_class.h"
#include "physics/refused_parameters.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/pointer.h"
#include "ui/catalog.h"
#include "platform/picture_notes.h"
#include "ui/data_rows.h"
#include "ui/main_windows.h"
#include "ui/open_win.h"
#include "ui/refusal.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"

namespace zefra {

namespace {

// Rows 4 to 24 of the console, column 60: inside the data window (x 472 on).
void write_data_window(open_win& data_win, const parameter_set& p, const derived_values& v) {
    const graph_frame f = make_graph_frame(p);
    data_win.clear();
    write_model_rows(p, v);
    data_value(19, "Avs=", v.d.Avs, "[m/s]");
    data_value(20, "Avp=", v.d.Avp, "[m/s]");
    data_value(22, "Xu=", p.Xunit, "[m]");
    data_value(23, "Vu=", p.Vunit, "[m/s]");
    // One division of the time axis, computed back from the frame.
    data_value(24, "Tu=", static_cast<double>(f.Dtmax) / f.Dtmax_pix * f.pix_for_unit, "[s]");
}

// A line of the menu that begins with its key, "[1] ...": drawn, and a tap on it, across
// the window and over the half rows between the lines, types that key.
void graph_line(open_win& w, int x, int y, const char* text) {
    w.textxy(x, y, text);
    if (text[0] != '[' || text[1] == '\0' || text[2] != ']') return;
    const int top = w.y0 + w.width + y;
    plat::tap_area(w.x0, top - 6, w.x1, top + 13, static_cast<unsigned char>(text[1]));
}

// The page's bar: each graph by its name, and the way back.
const bar_key menu_keys[] = {
    // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 1)
    {"1", "1", N_("x(t)")},
    // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 2)
    {"2", "2", N_("v(t)")},
    // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 3)
    {"3", "3", N_("Fasi")},
    // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 4)
    {"4", "4", N_("Fasi nel tempo")},
    // TRANSLATORS: room 14 (a button of the page's bar in F4's menu: graph 5)
    {"5", "5", N_("Energia")},
    // TRANSLATORS: room 14 (a button of the page's bar: back to the menu)
    {"ESC", "", N_("Indietro")},
};

void write_graph_menu(open_win& w) {
    plat::setcolor(plat::GREEN);
    // In the 450-pixel simulation window: 53 columns from x 20, 50 from x 40, 49 from x 50.
    // TRANSLATORS: room 53 (the F4 menu, from x 20 of the simulation window)
    w.textxy(20, 40, tr("ELABORAZIONE GRAFICA"));
    plat::setcolor(plat::LIGHTGRAY);
    // TRANSLATORS: room 53
    w.textxy(20, 60, tr("Nella finestra dati sono mostrati i risultati dei"));
    // TRANSLATORS: room 53
    w.textxy(20, 80, tr("calcoli sui dati impostati riguardo il sistema."));
    plat::setcolor(plat::YELLOW);
    // TRANSLATORS: room 49 (the F4 menu, from x 50)
    w.textxy(50, 120, tr("GRAFICI POSSIBILI:"));
    plat::setcolor(plat::WHITE);
    // TRANSLATORS: room 49
    graph_line(w, 50, 140, tr("[1] Grafico delle x(t)."));
    // TRANSLATORS: room 49
    graph_line(w, 50, 160, tr("[2] Grafico delle v(t)."));
    // TRANSLATORS: room 49
    graph_line(w, 50, 180, tr("[3] Diagramma delle fasi."));
    // TRANSLATORS: room 49
    graph_line(w, 50, 200, tr("[4] Diagramma delle fasi nel tempo."));
    // TRANSLATORS: room 49
    graph_line(w, 50, 220, tr("[5] Grafico dell'energia."));
    plat::setcolor(plat::YELLOW);
    // TRANSLATORS: room 50 (the F4 menu, from x 40)
    w.textxy(40, 240, tr("Premere il tasto corrispondente alla scelta..."));
    plat::setcolor(plat::LIGHTGRAY);
    // TRANSLATORS: room 53
    w.textxy(20, 280, tr("Con un tasto diverso da [1], [2], [3], [4] o [5]"));
    // TRANSLATORS: room 53
    w.textxy(20, 300, tr("si ritorna al men\x97 principale..."));
}

void describe_graph_menu() {
    screen_words w(tr("ELABORAZIONE GRAFICA"));
    w.line(tr("GRAFICI POSSIBILI:"));
    w.line(tr("[1] Grafico delle x(t)."));
    w.line(tr("[2] Grafico delle v(t)."));
    w.line(tr("[3] Diagramma delle fasi."));
    w.line(tr("[4] Diagramma delle fasi nel tempo."));
    w.line(tr("[5] Grafico dell'energia."));
    w.line(tr("Premere il tasto corrispondente alla scelta..."));
    w.line(std::string(tr("Con un tasto diverso da [1], [2], [3], [4] o [5]")) + " " +
           tr("si ritorna al men\x97 principale..."));
    w.say();
}

// A graph's name, its axes with their units and the keys it takes.
void describe_graph(graph_kind g) {
    const char* name = "";
    const char* axes = "";
    switch (g) {
    case graph_kind::positions:
        name = tr("[1] Grafico delle x(t).");
        // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
        axes = tr("In orizzontale il tempo t [s], in verticale l'allungamento x [m]: serie in rosso, parallelo in verde.");
        break;
    case graph_kind::velocities:
        name = tr("[2] Grafico delle v(t).");
        // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
        axes = tr("In orizzontale il tempo t [s], in verticale la velocit\x85 v [m/s]: serie in rosso, parallelo in verde.");
        break;
    case graph_kind::phase_diagram:
        name = tr("[3] Diagramma delle fasi.");
        // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
        axes = tr("In orizzontale l'allungamento x [m], in verticale la velocit\x85 v [m/s]: serie in rosso, parallelo in verde.");
        break;
    case graph_kind::phase_in_time:
        name = tr("[4] Diagramma delle fasi nel tempo.");
        // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
        axes = tr("L'allungamento x [m] e la velocit\x85 v [m/s] lungo l'asse del tempo t [s], in prospettiva.");
        break;
    case graph_kind::energy:
        name = tr("[5] Grafico dell'energia.");
        // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
        axes = tr("In orizzontale il tempo t [s], in verticale l'energia [J]: K cinetica, U elastica, Q dissipata, di ciascun sistema.");
        break;
    }
    screen_words w(std::string(name).substr(4));
    w.line(axes);
    // TRANSLATORS: room 200 (a graph's text for a screen reader, not drawn)
    w.line(tr("Frecce destra e sinistra, PgUp, PgDn, Home, End: il cursore di misura; un altro tasto torna al menu."));
    w.say();
}

}  // namespace

bool graphs(const run_state& R, main_windows& w) {
    const parameter_set& p = R.set;
    // After a refusal main clears and parks both windows.
    if (command_refused(R, command_kind::graphs, *w.simul, *w.data, write_data_window)) return false;

    graph_frame f = make_graph_frame(p);

    write_data_window(*w.data, p, derived_values_of(R));

    w.simul->parq_win();
    w.data->recall_win();
    std::optional<graph_kind> g;
    {
        const plat::tap_screen menu;
        w.simul->clear();
        write_graph_menu(*w.simul);
        bar_keys(menu_keys);
        describe_graph_menu();
        // Any other key, and the first code of an extended one, goes back to the menu;
        // the second code of an extended key stays for the main menu.
        g = graph_of_key(plat::getch());
    }
    if (!g) return false;
    const plat::tap_screen graph;
    open_graph_window(w);
    phase_time_box box;
    switch (*g) {
    case graph_kind::positions:
    case graph_kind::velocities: draw_time_plot_frame(f, *g); break;
    case graph_kind::phase_diagram: draw_phase_diagram_frame(f); break;
    case graph_kind::phase_in_time: box = draw_phase_time_frame(f); break;
    case graph_kind::energy:
        draw_energy_frame(f, energy_scale_of(R.E0));
        break;
    }
    describe_graph(*g);
    // F12 saves the table of the samples beside the picture while the graph is shown.
    plat::set_table_on_screen(true);
    trace_curves(R, f, *g, box);
    plat::set_table_on_screen(false);
    return true;
}

}  // namespace zefra
