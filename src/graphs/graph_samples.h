// The samples every graph of F4 traces: both systems' elongation and velocity at
// t = 0, dt, 2 dt... over 14 units of time, as the floats the plots are made from;
// and the same numbers as a table (CSV) for a spreadsheet.
#pragma once

#include <string>

#include "physics/model_class.h"
#include "physics/parameter_set.h"

namespace zefra {

struct graph_sample {
    float Dl1st, vst;   // series: elongation [m], velocity [m/s]
    float Dlpt, vpt;    // parallel
};

// M with its regime decided.
graph_sample graph_sample_at(const model_class& M, float t);

// Header lines naming the set and the units, then one row a sample: t, then
// elongation and velocity of the series and of the parallel system, SI units, each
// float with the nine significant digits that give it back exactly. A set the graphs
// refuse gives the header alone.
std::string graph_samples_csv(const parameter_set& p);

}  // namespace zefra
