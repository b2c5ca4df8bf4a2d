// F4: the graph menu and the four graphs. Returns true when a graph was drawn; the
// graph window then stands in the simulation window's place, and main replaces both.
#pragma once

#include "physics/parameter_set.h"

namespace zefra {

struct main_windows;

bool graphs(const parameter_set& p, main_windows& w);

}  // namespace zefra
