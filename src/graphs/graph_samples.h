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

// The table in the spreadsheet's convention of the language (Italian: ';' between
// cells and the decimal comma; English: ',' and the point), UTF-8, rows ended by LF:
// a title line, the set's names with their units and its values (as --params reads
// them back), the columns' names, then one row a sample: t, then elongation and
// velocity of the series and of the parallel system, then the energies K, U, Q of
// the series and of the parallel system (physics/energy.h), SI units, each float in
// the shortest text that reads back to it. A set the graphs refuse gives the header alone.
std::string graph_samples_csv(const parameter_set& p);

// The shortest text that strtof reads back as exactly v: the fewest significant
// digits, plain or with an exponent, whichever is shorter ("0.12", "7.77747e-08"), as
// C++17's to_chars writes a float (which the page's library lacks).
std::string shortest_float(float v);

}  // namespace zefra
