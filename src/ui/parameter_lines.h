// The screens' texts of each parameter, beside its row of physics/parameter_table.h
// and in the same order: the name the screens print, its line in the F2 dialog and
// its row in the data window.
#pragma once

#include <cstdint>
#include <string>

#include "physics/parameter_table.h"

namespace zefra {

struct parameter_line {
    parameter_name which;
    const char* shown;            // code page 437, as the refusals print it: "X0s", "\xE6"
    std::int16_t editor_y;        // the F2 dialog's line, window point (10, y)
    const char* editor_label;     // before its "%f" value: "k1   = "; N_() where a language names it otherwise
    const char* prompt;           // N_(): the F2 prompt's words, 12 columns
    int data_row;                 // console row in the data window; 0 where not shown
};

extern const parameter_line parameter_lines[parameter_count];

const parameter_line& line_of(parameter_name n);

// "[N/m]": the unit as the screens print it.
std::string bracketed_unit(parameter_name n);

}  // namespace zefra
