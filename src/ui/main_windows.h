// The two windows main keeps for the whole run: the simulation window on the left
// and the data window on the right. F4 puts its full-width graph window in the
// simulation window's place; whoever holds the pair frees whatever is open.
#pragma once

#include <memory>

#include "ui/open_win.h"

namespace zefra {

struct main_windows {
    std::unique_ptr<open_win> simul;   // (1,17)-(450,480), or the graph window (1,17)-(639,480)
    std::unique_ptr<open_win> data;    // (457,17)-(637,480)

    // Both erased, the simulation window first.
    void close();
};

// Both windows drawn active and parked, simulation window first: the screen of the
// main menu. A heap that cannot give them ends the program.
main_windows open_main_windows();

// The pair drawn active, as after a graph, simulation window first.
main_windows new_main_windows();

// The simulation window erased and the graph window drawn, active, in its place.
void replace_by_graph_window(main_windows& w);

}  // namespace zefra
