// F3: the animated simulation. main parks simul_win when it returns.
#pragma once

#include "physics/parameter_set.h"
#include "simulation/scene_layout.h"

namespace zefra {

class open_win;

void simulation(parameter_set& p, const scene_layout& L, open_win* simul_win,
                open_win* data_win);

}  // namespace zefra
