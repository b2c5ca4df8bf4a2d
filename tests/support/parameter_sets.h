// Parameter sets with a name, for the tests and the benchmarks: one of each regime
// and the edges between them.
#pragma once

#include "physics/parameter_set.h"

namespace test_support {
using namespace zefra;   // the program's types in the fixtures

inline parameter_set defaults() { return parameter_set{}; }

inline parameter_set overdamped() {   // mu 20: eps 10 above both ws and wp
    parameter_set p;
    p.mu = 20;
    p.Dl0s = 0.5f;
    p.Dl0p = 0.1f;
    return p;
}

inline parameter_set series_critical() {   // eps = ws = 1 exactly; parallel wp = 2
    parameter_set p;
    p.k1 = p.k2 = 2;
    p.m = 1;
    p.mu = 2;
    p.Dl0s = 3;
    p.Dl0p = -1;
    return p;
}

inline parameter_set parallel_critical() {   // eps = wp = 2 exactly; series overdamped
    parameter_set p = series_critical();
    p.mu = 4;
    return p;
}

inline parameter_set underdamped() {
    parameter_set p;
    p.mu = 3;
    p.Dl0s = 2;
    p.Dl0p = 1;
    return p;
}

inline parameter_set negative_damping() {   // -ws < eps < 0: an oscillation that grows
    parameter_set p;
    p.mu = -1;
    p.Dl0s = 1;
    p.Dl0p = 0.5f;
    return p;
}

}  // namespace test_support
