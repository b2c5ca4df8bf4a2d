#include "shell/zefra_main.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "graphs/graphs.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "physics/parameter_set.h"
#include "shell/help_file.h"
#include "ui/out_of_memory.h"
#include "shell/title_screen.h"
#include "simulation/simulation.h"
#include "ui/command.h"
#include "ui/open_win.h"
#include "ui/parameter.h"

namespace {

const char* const simul_title = "ZEFRA 1.3  -  SIMULAZIONE E GRAFICI";
const char* const data_title = "ZEFRA 1.3 - DATI";

open_win* new_window(int x0, int y0, int x1, int y1, const char* title) {
    open_win* w = new (std::nothrow) open_win(x0, y0, x1, y1, title);
    if (w == nullptr) out_of_memory("the windows");
    return w;
}

// Both windows drawn active and parked at once, simulation window first.
void open_windows(open_win*& simul_win, open_win*& data_win) {
    simul_win = new_window(1, 17, 450, 480, simul_title);
    simul_win->parq_win();
    data_win = new_window(457, 17, 637, 480, data_title);
    data_win->parq_win();
}

void clear_and_park(open_win* simul_win, open_win* data_win) {
    data_win->clear();
    simul_win->clear();
    data_win->parq_win();
    simul_win->parq_win();
}

// Esc at the menu: only a lower-case "s" confirms.
bool exit_confirmed() {
    plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
    plat::bar(1, 1, 640, 16);
    plat::setcolor(plat::WHITE);
    plat::outtextxy(10, 5, "Confermi uscita [s/n] ?");
    return plat::getch() == 's';
}

void help(open_win*& simul_win, open_win*& data_win) {
    delete simul_win;
    delete data_win;
    simul_win = data_win = nullptr;
    plat::restorecrtmode();
    // Whatever the shell prints (a missing help file included) stays on the text
    // screen until the next key. The pager ends at the end of the text (-e) instead
    // of padding its last page with blank lines, which would push a message off.
    plat::system("cat zefra.hlp | more -e", help_folder().c_str());
    plat::getch();
    plat::setgraphmode(plat::getgraphmode());
    open_windows(simul_win, data_win);
}

}  // namespace

int zefra_main() {
    parameter_set P;         // defaults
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

    title_screen();

    open_win* simul_win = nullptr;
    open_win* data_win = nullptr;
    open_windows(simul_win, data_win);

    std::int16_t no_exit = 1;
    do {
        switch (command()) {
        case plat::key::esc:
            if (exit_confirmed()) no_exit = 0;
            break;
        case plat::ext::f1:
            help(simul_win, data_win);
            break;
        case plat::ext::f2:
            parameter(&P.m, &P.k1, &P.k2, &P.Dl0s, &P.Dl0p, &P.Xunit, &P.Vunit, &P.Tunit, &P.mu);
            break;
        case plat::ext::f3:
            simulation(P, L, simul_win, data_win);
            simul_win->parq_win();
            break;
        case plat::ext::f4:
            if (graphs(P, simul_win, data_win)) {
                // The graph window covers both; the normal pair comes back empty.
                delete simul_win;
                delete data_win;
                simul_win = new_window(1, 17, 450, 480, simul_title);
                data_win = new_window(457, 17, 637, 480, data_title);
            }
            clear_and_park(simul_win, data_win);
            break;
        }
    } while (no_exit != 0);

    delete simul_win;
    delete data_win;
    plat::restorecrtmode();
    return 0;
}
