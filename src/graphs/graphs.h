// F4: the graph menu and the four graphs. Returns true when a graph was drawn;
// simul_win then points to the full-width graph window, which main replaces.
#pragma once

#include "physics/parameter_set.h"

class open_win;

bool graphs(parameter_set& p, open_win*& simul_win, open_win* data_win);
