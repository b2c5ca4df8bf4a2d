#include "shell/zefra_main.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphs/graph_samples.h"
#include "graphs/graph_menu.h"
#include "physics/parameter_set.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/picture_notes.h"
#include "platform/pointer.h"
#include "shell/help_file.h"
#include "shell/title_screen.h"
#include "simulation/simulation.h"
#include "ui/catalog.h"
#include "ui/main_menu.h"
#include "ui/main_windows.h"
#include "ui/menu_bar.h"
#include "ui/parameter.h"
#include "ui/prepared_set.h"
#include "ui/regime_card.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"

namespace zefra {

namespace {

void clear_and_park(main_windows& w) {
    w.data->clear();
    w.simul->clear();
    w.data->parq_win();
    w.simul->parq_win();
}

// Esc at the menu: only a lower-case "s" confirms.
bool exit_confirmed() {
    static const bar_key answers[] = {
        // TRANSLATORS: room 14 (the page's bar at the exit question: the button that confirms)
        {"s", "", N_("S\x8d")},
        // TRANSLATORS: room 14 (the page's bar at the exit question: the button that stays)
        {"n", "", N_("No")},
    };
    const plat::tap_screen screen;
    clear_menu_bar();
    // TRANSLATORS: room 78 (the menu bar from x 10; s stays the key that confirms)
    menu_prompt(tr("Confermi uscita [s/n] ?"));
    bar_keys(answers);
    describe_exit_question();
    return plat::getch() == 's';
}

// No place holds the help as a readable file: the text screen says so, and where
// it was looked for, until the next key.
void help_missing() {
    // TRANSLATORS: room 79 (a line of the 80-column text screen; names the help files looked for)
    plat::printf("%s\n", tr("Guida non disponibile: nessun file zefra.hlp leggibile in"));
    const std::vector<std::string> places = help_places();
    for (std::size_t i = 0; i + 1 < places.size(); ++i) plat::printf("  %s\n", places[i].c_str());
    plat::printf("  %s%s\n", places.back().c_str(),
                 // TRANSLATORS: room 77 (the last place looked in, when it has no name)
                 places.back().empty() ? tr("la cartella corrente")
                                       // TRANSLATORS: room 40 (after the current folder's name)
                                       : tr(" (la cartella corrente)"));
}

void help(main_windows& w) {
    static const bar_key pager_keys[] = {
        // TRANSLATORS: room 14 (the page's bar in the help: the next page)
        {"SPACE", "", N_("Avanti")},
        // TRANSLATORS: room 14 (the page's bar in the help: its end)
        {"q", "", N_("Fine")},
    };
    // The text screen has no buttons of its own: a tap is the space bar.
    const plat::tap_screen screen;
    bar_keys(pager_keys);
    w.close();
    plat::restorecrtmode();
    // Whatever the shell prints stays on the text screen until the next key. The
    // pager ends at the end of the text (-e) instead of padding its last page with
    // blank lines, which would push a message off.
    std::string folder, file;
    if (find_help(&folder, &file)) plat::page_help(folder.c_str(), file.c_str());
    else help_missing();
    plat::getch();
    plat::setgraphmode(plat::getgraphmode());
    w = open_main_windows();
}

// Installed for the run; gone on every way out of it (a scripted run's end unwinds).
struct picture_sources {
    explicit picture_sources(const parameter_set& P) {
        plat::set_picture_notes([&P] { return prepared::notes(P); });
        plat::set_table_source([&P] { return graph_samples_csv(P); });
    }
    ~picture_sources() { plat::clear_picture_sources(); }
    picture_sources(const picture_sources&) = delete;
    picture_sources& operator=(const picture_sources&) = delete;
};

}  // namespace

int zefra_main() { return zefra_main_from(parameter_set{}); }

int zefra_main_from(const parameter_set& start) {
    parameter_set P = start;   // the defaults, or a set prepared before the start
    const scene_layout L;    // fixed scene
    int gdriver = 0;         // automatic detection
    int gmode = 0;

    plat::initgraph(&gdriver, &gmode, "");
    int errorcode = plat::graphresult();
    if (errorcode != 0) {
        std::printf("Graphics error: %s\n", plat::grapherrormsg(errorcode));
        std::printf("Press any key to halt:");
        std::fflush(stdout);
        plat::terminal_getch();
        plat::exit(1);
    }

    // Every picture written from now on names the set it shows; the runner's csv:
    // and F12 on a graph take the samples of the set of the moment.
    const picture_sources sources(P);

    title_screen();

    // Freed on every way out, also when a scripted run ends inside a command.
    main_windows w = open_main_windows();

    std::int16_t no_exit = 1;
    do {
        switch (command()) {
        case plat::key::esc:
            if (exit_confirmed()) no_exit = 0;
            break;
        case plat::ext::f1:
            help(w);
            break;
        case plat::ext::f2:
            parameter(P);
            break;
        case plat::ext::f3:
            simulation(
                P, L, w.simul.get(), w.data.get(), [&P](float Tu) { P.Tunit = Tu; },
                [&P](float X0s, float X0p) { P.Dl0s = X0s, P.Dl0p = X0p; });
            w.simul->parq_win();
            break;
        case plat::ext::f4:
            // The graph window covers both; the normal pair comes back empty.
            if (graphs(P, w)) {
                w.close();
                w = new_main_windows();
            }
            clear_and_park(w);
            break;
        case plat::ext::f5:
            regime_card(P);
            break;
        }
    } while (no_exit != 0);

    w.close();
    plat::restorecrtmode();
    return 0;
}

}  // namespace zefra
