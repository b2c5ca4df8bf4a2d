// The samples every graph of F4 traces: both systems' elongation and velocity at
// t = 0, dt, 2 dt... over 14 units of time, as the floats the plots are made from;
// and the same numbers as a table (CSV) for a spreadsheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphs/graph_frame.h"
#include "physics/model_class.h"
#include "physics/parameter_set.h"
#include "physics/run_state.h"

namespace zefra {

struct graph_sample {
    float Dl1st, vst;   // series: elongation [m], velocity [m/s]
    float Dlpt, vpt;    // parallel
};

// M with its regime decided.
graph_sample graph_sample_at(const model_class& M, float t);
// The sample of a run: a driven set's from its driven motion (the series elongation
// the pair's rest As plus the offset), any other's from the model as above.
graph_sample graph_sample_at(const run_state& R, float t);

// One sample as the graphs trace it: its time, both systems' values and their offsets
// in pixels (40 a display unit; beyond 16 bits saturated, so out of every bound), and
// its time in pixels from the time origin.
struct traced_sample {
    float t;
    graph_sample s;
    std::int16_t ti, Dl1si, vsi, Dlpi, vpi;
};

// The frame's num_iter samples from f.t on, each t the float sum of the one before
// and dt; f.t ends past the last.
std::vector<traced_sample> trace_samples(const run_state& R, graph_frame& f);

// The table in the spreadsheet's convention of the language (Italian: ';' between
// cells and the decimal comma; English: ',' and the point), UTF-8, rows ended by LF:
// a title line, the set's names with their units and its values (as --params reads
// them back), the columns' names, then one row a sample: t, then elongation and
// velocity of the series and of the parallel system, then the energies K, U, Q of
// the series and of the parallel system (physics/energy.h), for a driven set then
// the work W of the force on each (Ws, Wp), SI units, each float in
// the shortest text that reads back to it. A set the graphs refuse gives the header alone.
std::string graph_samples_csv(const run_state& R);

// The parts every table of the graphs shares: its title line and the set's names and
// values; a line of column names; a line of cells, each float's shortest text.
std::string table_head(const parameter_set& p);
std::string table_columns(const std::vector<const char*>& names);
std::string table_row(const std::vector<float>& cells);

// The shortest text that strtof reads back as exactly v: the fewest significant
// digits, plain or with an exponent, whichever is shorter ("0.12", "7.77747e-08"), as
// C++17's to_chars writes a float (which the page's library lacks).
std::string shortest_float(float v);

}  // namespace zefra
