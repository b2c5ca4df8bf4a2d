// The nine parameters of a run, owned by main and edited in place by F2.
#pragma once

#include <cstdint>

struct parameter_set {
    // Defaults in the order they are set at start.
    float Dl0s = 0;      // X0s, initial elongation of the series pair [m]
    float Dl0p = 0;      // X0p, initial elongation of the parallel pair [m]
    float Xunit = 0.6f;  // display unit of length [m]
    float Vunit = 2;     // display unit of speed [m/s]
    float Tunit = 1;     // display unit of time [s]
    float m = 1;         // mass [kg]
    float k1 = 10;       // stiffness of spring 1 [N/m]
    float k2 = 20;       // stiffness of spring 2 [N/m]
    float mu = 0;        // viscous damping [N*s/m]
};

// Where the simulation scene stands, in screen pixels.
struct scene_layout {
    std::int16_t xs0 = 70;     // x of the series system
    std::int16_t ys10 = 60;    // level of the supports of both systems
    std::int16_t l0 = 100;     // drawn rest length of one spring
    std::int16_t ys20 = 160;   // ys10 + l0: top of the second series spring
    std::int16_t xp10 = 300;   // x of the first parallel spring
    std::int16_t xp20 = 340;   // x of the second parallel spring
    std::int16_t yp0 = 160;    // ys20: top of both parallel springs
};
