// The data-window rows both commands show: console rows 4 to 18 at column 60
// (x 472 on, inside the data window); row 8 stays empty.
#pragma once

#include "physics/model_class.h"
#include "physics/parameter_set.h"
#include "physics/refused_parameters.h"
#include "physics/run_state.h"

namespace zefra {

// What the rows show besides the parameters.
struct derived_values {
    double Ts, Tp;            // undamped periods [s]
    display_quantities d;
};
derived_values derived_values_of(const run_state& R);
// For a set the command refuses: the model's values where it is defined; where a
// mass or a spring is refused none is computed and every derived row shows dashes.
derived_values derived_values_of(const run_state& R, const refusal& r);

void write_model_rows(const parameter_set& p, const derived_values& v);

// The rows a command leaves free, from the top; a driven set with both initial
// velocities, the only one that shows four values, has rows of its own.
struct free_rows {
    int row[3];
    int all_four[4];
};

// With a drive (F0 != 0) its amplitude and angular frequency, then each initial
// velocity that is not 0, one to a row of `rows` in that order. Nothing for an
// undriven set at rest.
void write_drive_rows(const parameter_set& p, const free_rows& rows);

// One row: the label, the value as "%6.3f" ("   ---" when it is no finite number,
// so that an undefined quantity never prints as "inf" or "nan"), a blank, the unit.
// A value too wide for the row's 20 cells takes the exponent form ("1.000e+06").
void data_value(int row, const char* label, double value, const char* unit);

}  // namespace zefra
