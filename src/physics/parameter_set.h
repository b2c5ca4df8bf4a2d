// The nine parameters of a run, owned by main and edited in place by F2; main also
// keeps the time unit F3 adapts. Their names and units: physics/parameter_table.h.
#pragma once

namespace zefra {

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
    float V0s = 0;  // Vs0, initial velocity of the series mass [m/s]
    float V0p = 0;  // Vp0, initial velocity of the parallel mass [m/s]
    float F0 = 0;   // amplitude of the driving force [N]
    float wf = 0;   // angular frequency of the driving force [rad/s]
};

}  // namespace zefra
