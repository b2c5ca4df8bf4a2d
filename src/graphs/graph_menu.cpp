#include "graphs/graph_menu.h"

#include <memory>
#include <optional>
#include <string>

#include "graphs/curve_tracing.h"
#include "graphs/graph_frame.h"
#include "graphs/graph_spec.h"
#include "physics/model_class.h"
#include "physics/refused_parameters.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/picture_notes.h"
#include "platform/pointer.h"
#include "ui/catalog.h"
#include "ui/data_rows.h"
#include "ui/main_windows.h"
#include "ui/open_win.h"
#include "ui/refusal.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"

namespace zefra {

namespace {

// Rows 4 to 24 of the console, column 60: inside the data window (x 472 on); rows 8,
// 21 and 25 for the drive and the initial velocities, and row 3 when all four show.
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
    write_drive_rows(p, {{8, 21, 25}, {3, 8, 21, 25}});
}

// A line of the menu that begins with its key, "[1] ...": drawn, and a tap on it, across
// the window and over the half rows between the lines, types that key.
void graph_line(open_win& w, int x, int y, const char* text) {
    w.textxy(x, y, text);
    if (text[0] != '[' || text[1] == '\0' || text[2] != ']') return;
    const int top = w.y0 + w.width + y;
    plat::tap_area(w.x0, top - 6, w.x1, top + 13, static_cast<unsigned char>(text[1]));
}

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
    // One line a graph, 20 pixels apart from y 140, in the order of their keys.
    int y = 140;
    for (const graph_spec& g : graph_specs()) {
        graph_line(w, 50, y, tr(g.menu_line));
        y += 20;
    }
    plat::setcolor(plat::YELLOW);
    // TRANSLATORS: room 50 (the F4 menu, from x 40)
    w.textxy(40, y, tr("Premere il tasto corrispondente alla scelta..."));
    plat::setcolor(plat::LIGHTGRAY);
    // TRANSLATORS: room 53
    w.textxy(20, y + 40, tr("Con un tasto diverso da [1], [2], [3], [4], [5] o [6]"));
    // TRANSLATORS: room 53
    w.textxy(20, y + 60, tr("si ritorna al men\x97 principale..."));
}

// The page's bar: each graph by its name (its row's word beside its key), and the way
// back.
void graph_menu_bar() {
    static const char key_names[][2] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (const graph_spec& g : graph_specs()) {
        const char* name = key_names[g.key - '1'];
        add_bar_key({name, name, g.bar_word});
    }
    // TRANSLATORS: room 14 (a button of the page's bar: back to the menu)
    add_bar_key({"ESC", "", N_("Indietro")});
}

void describe_graph_menu() {
    screen_words w(tr("ELABORAZIONE GRAFICA"));
    w.line(tr("GRAFICI POSSIBILI:"));
    for (const graph_spec& g : graph_specs()) w.line(tr(g.menu_line));
    w.line(tr("Premere il tasto corrispondente alla scelta..."));
    w.line(std::string(tr("Con un tasto diverso da [1], [2], [3], [4], [5] o [6]")) + " " +
           tr("si ritorna al men\x97 principale..."));
    w.say();
}

// A graph's name, its axes with their units and the keys it takes.
void describe_graph(const graph_spec& g) {
    // The menu's line without its "[1] ".
    screen_words w(std::string(tr(g.menu_line)).substr(4));
    w.line(tr(g.axes));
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
        graph_menu_bar();
        describe_graph_menu();
        // Any other key, and the first code of an extended one, goes back to the menu;
        // the second code of an extended key stays for the main menu.
        g = graph_of_key(plat::getch());
    }
    if (!g) return false;
    const plat::tap_screen graph;
    open_graph_window(w);
    const graph_spec& row = spec_of(*g);
    const std::unique_ptr<graph_plot> plot = row.open(f, R);
    describe_graph(row);
    // F12 saves the table of the samples beside the picture while the graph is shown:
    // the graph's own table, and the time samples again once it is gone.
    plat::set_table_source([R, table = row.table] { return table(R); });
    plat::set_table_on_screen(true);
    trace_curves(R, f, *g, *plot);
    plat::set_table_on_screen(false);
    plat::set_table_source([R] { return graph_samples_csv(R); });
    return true;
}

}  // namespace zefra
