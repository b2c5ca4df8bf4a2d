// F3: the animated simulation. main parks simul_win when it returns.
#pragma once

#include <optional>

#include "physics/run_state.h"
#include "simulation/scene_layout.h"

namespace zefra {

class open_win;

// What F3 changed of the set, for main to keep.
struct simulation_result {
    // Where the machine did not keep pace, the time unit F3 adapted it to [s]. A
    // picture of the warning that shows it already carries it.
    std::optional<float> Tunit;
    // A mass dragged before the start: both initial elongations as they are then
    // [m]. F3 ends there, before the scene is drawn anew with them: main keeps them
    // and opens F3 again with the new set.
    struct elongations {
        float Dl0s, Dl0p;
    };
    std::optional<elongations> dragged;
};

simulation_result simulation(const run_state& R, const scene_layout& L, open_win* simul_win,
                             open_win* data_win);

}  // namespace zefra
