// The data-window rows both commands show: console rows 4 to 18 at column 60
// (x 472 on, inside the data window); row 8 stays empty.
#pragma once

#include "physics/model_class.h"

void write_model_rows(const parameter_set& p, const model_class& M,
                      const display_quantities& d);

// Moves the console cursor to column 60 of a row of the data window.
void data_row(int row);
