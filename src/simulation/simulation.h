// F3: the animated simulation. main parks simul_win when it returns.
#pragma once

#include <functional>

#include "physics/parameter_set.h"
#include "simulation/scene_layout.h"

namespace zefra {

class open_win;

// Where the machine does not keep pace, F3 adapts the time unit: keep_Tu is given
// the new Tu before the warning that shows it appears.
using time_unit_keeper = std::function<void(float Tu)>;

// Before the start a mass dragged up or down sets its system's initial elongation:
// keep_X0 is given both, as they are then, before the scene is drawn anew with them.
using elongation_keeper = std::function<void(float X0s, float X0p)>;

void simulation(const parameter_set& p, const scene_layout& L, open_win* simul_win,
                open_win* data_win, const time_unit_keeper& keep_Tu,
                const elongation_keeper& keep_X0 = {});

}  // namespace zefra
