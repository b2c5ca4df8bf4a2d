// The nine parameters as one table: the name each reader and writer of a set uses,
// the other spellings the readers take, the unit, the member of the set and what a
// command asks of the value. A new parameter is a member of parameter_set and a row
// here (and its line in ui/parameter_lines.cpp, which holds the screens' texts).
#pragma once

#include <cstddef>
#include <string_view>

#include "physics/parameter_set.h"

namespace zefra {

// In the order of the editor's list, which every table of a set keeps.
enum class parameter_name { k1, k2, m, X0s, X0p, Xu, Vu, Tu, mu };
constexpr std::size_t parameter_count = 9;

// What a command asks of a value besides a finite number.
enum class admitted {
    any,                  // the initial elongations
    positive,             // the mass, the springs, the units of length and time
    positive_for_speeds,  // the unit of speed, where the command draws speeds
    damping,              // mu: not so negative that the series system stops oscillating
};

struct parameter_row {
    parameter_name which;
    const char* name;          // in set files, pictures, addresses and tables: "Xs0"
    const char* aliases[4];    // the other spellings taken (unused ones null)
    const char* unit;          // "N/m"
    float parameter_set::*value;
    admitted rule;
};

extern const parameter_row parameter_rows[parameter_count];

const parameter_row& row_of(parameter_name n);

// The row a name or one of its aliases stands for, byte for byte (k1, not K1);
// null for any other text.
const parameter_row* row_named(std::string_view spelling);

}  // namespace zefra
