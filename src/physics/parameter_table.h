// The parameters as one table: the name each reader and writer of a set uses,
// the other spellings the readers take, the unit, the member of the set and what a
// command asks of the value. A new parameter is a member of parameter_set and a row
// here (and its line in ui/parameter_lines.cpp, which holds the screens' texts).
#pragma once

#include <cstddef>
#include <string_view>

#include "physics/parameter_set.h"

namespace zefra {

// In the order of the editor's list, which every table of a set keeps.
enum class parameter_name { k1, k2, m, X0s, X0p, Xu, Vu, Tu, mu, Vs0, Vp0, F0, wf };
constexpr std::size_t parameter_count = 13;
// The first nine rows, those of the free motion from rest: every set has them. The
// drive's four follow them.
constexpr std::size_t free_parameter_count = 9;

enum class parameter_group {
    free_motion,   // the nine: springs, mass, initial elongations, units, damping
    drive,         // the initial velocities and the force: written only when driven
};

// What a command asks of a value besides a finite number.
enum class admitted {
    any,                  // the initial elongations
    positive,             // the mass, the springs, the units of length and time
    positive_for_speeds,  // the unit of speed, where the command draws speeds
    damping,              // mu: not so negative that the series system stops oscillating
    not_negative,         // the force's angular frequency
};

struct parameter_row {
    parameter_name which;
    const char* name;          // in set files, pictures, addresses and tables: "Xs0"
    const char* aliases[4];    // the other spellings taken (unused ones null)
    const char* unit;          // "N/m"
    float parameter_set::*value;
    admitted rule;
    parameter_group group;
};

extern const parameter_row parameter_rows[parameter_count];

// A set is driven when one of the drive's four is not 0 (a negative zero counts as
// 0). Only a driven set writes them: every file, address and picture of a set
// without them stays as it was before there was a drive.
bool driven(const parameter_set& P);

// How many rows, from the first, a set is written with: the nine, or all of them
// for a driven set.
std::size_t written_rows(const parameter_set& P);

// Those rows, for a loop over them.
struct row_run {
    const parameter_row* first;
    const parameter_row* past;
    const parameter_row* begin() const { return first; }
    const parameter_row* end() const { return past; }
};
row_run rows_written(const parameter_set& P);

const parameter_row& row_of(parameter_name n);

// The row a name or one of its aliases stands for, byte for byte (k1, not K1);
// null for any other text.
const parameter_row* row_named(std::string_view spelling);

}  // namespace zefra
