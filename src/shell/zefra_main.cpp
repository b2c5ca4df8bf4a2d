#include "shell/zefra_main.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphs/graph_samples.h"
#include "graphs/graph_menu.h"
#include "physics/parameter_set.h"
#include "physics/run_state.h"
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

// The letter a question names first in its brackets, its key for yes: s in
// "[s/n]", y in "[y = yes / n = no]"; s where the brackets begin with no letter.
int yes_letter(const char* question) {
    const char* p = std::strchr(question, '[');
    if (p == nullptr) return 's';
    ++p;
    while (*p == ' ') ++p;
    const bool alone = p[0] != '\0' && (p[1] == ' ' || p[1] == '/' || p[1] == ']');
    return alone && std::isalpha(static_cast<unsigned char>(p[0])) ? p[0] : 's';
}

// Esc at the menu. A lower-case "s" confirms in every language, the capital S
// never; where the question names another letter for yes (English y), that
// letter confirms too, in either case.
bool exit_confirmed() {
    const plat::tap_screen screen;
    clear_menu_bar();
    // TRANSLATORS: room 78 (the menu bar from x 10; the letter first in the brackets
    // is the key for yes, in either case: "s" confirms in every language besides it)
    const char* const question = tr("Confermi uscita [s/n] ?");
    // Its letters are the bar's buttons: yes, then no.
    menu_prompt(question);
    describe_exit_question();
    const int key = plat::getch();
    const int yes = std::tolower(yes_letter(question));
    if (key == 's') return true;
    return yes != 's' && (key == yes || key == std::toupper(yes));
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

// Every picture written from now on names R's set; the runner's csv: and F12 on a
// graph take the samples of R.
void hand_over(const run_state& R) {
    plat::set_picture_notes([set = R.set] { return prepared::notes(set); });
    plat::set_table_source([R] { return graph_samples_csv(R); });
}

// While F2 edits the set in place, the pictures and the table follow every value
// stored, as the editor shows it.
void hand_over_while_edited(const parameter_set& P) {
    plat::set_picture_notes([&P] { return prepared::notes(P); });
    plat::set_table_source([&P] { return graph_samples_csv(run_state_of(P)); });
}

// F3 until it ends with no mass dragged: each drag's elongations are kept, and F3
// opens again with the new set, as though the value had been typed.
void simulation_until_started(parameter_set& P, run_state& R, const scene_layout& L,
                              main_windows& w) {
    for (;;) {
        const simulation_result changed = simulation(R, L, w.simul.get(), w.data.get());
        if (changed.Tunit) P.Tunit = *changed.Tunit;
        if (changed.dragged) P.Dl0s = changed.dragged->Dl0s, P.Dl0p = changed.dragged->Dl0p;
        if (!changed.Tunit && !changed.dragged) return;
        R = run_state_of(P);
        hand_over(R);
        if (!changed.dragged) return;
    }
}

// The sources go on every way out of the run (a scripted run's end unwinds).
struct picture_sources {
    explicit picture_sources(const run_state& R) { hand_over(R); }
    ~picture_sources() { plat::clear_picture_sources(); }
    picture_sources(const picture_sources&) = delete;
    picture_sources& operator=(const picture_sources&) = delete;
};

}  // namespace

int zefra_main() { return zefra_main_from(parameter_set{}); }

int zefra_main_from(const parameter_set& start) {
    parameter_set P = start;   // the defaults, or a set prepared before the start
    run_state R = run_state_of(P);   // made anew wherever P changes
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

    const picture_sources sources(R);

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
            hand_over_while_edited(P);
            parameter(P);
            R = run_state_of(P);
            hand_over(R);
            break;
        case plat::ext::f3:
            simulation_until_started(P, R, L, w);
            w.simul->parq_win();
            break;
        case plat::ext::f4:
            // The graph window covers both; the normal pair comes back empty.
            if (graphs(R, w)) {
                w.close();
                w = new_main_windows();
            }
            clear_and_park(w);
            break;
        case plat::ext::f5:
            regime_card(R);
            break;
        }
    } while (no_exit != 0);

    w.close();
    plat::restorecrtmode();
    return 0;
}

}  // namespace zefra
