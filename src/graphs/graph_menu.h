// F4: the graph menu and the four graphs. Returns true when a graph was drawn; the
// graph window then stands in the simulation window's place, and main replaces both.
#pragma once

#include "physics/run_state.h"

namespace zefra {

struct main_windows;

bool graphs(const run_state& R, main_windows& w);

}  // namespace zefra
