/*
 * Holds the constant table that ties each parameter's spellings and unit to its member of
 * parameter_set, and the lookups over it. Values are reached through the row's member pointer, so
 * one loop can serve any set. The order of the rows carries meaning: row_of indexes by enumerator,
 * and driven and written_rows split the table at free_parameter_count.
 */
#include "physics/parameter_table.h"

namespace zefra {

// X0s and X0p as the editor's prompts spell them; the letter mu as UTF-8 (micro
// sign and Greek), Latin-1 and code page 437; the letter omega of wf as UTF-8 and
// code page 437.
const parameter_row parameter_rows[parameter_count] = {
    {parameter_name::k1, "k1", {}, "N/m", &parameter_set::k1, admitted::positive, parameter_group::free_motion},
    {parameter_name::k2, "k2", {}, "N/m", &parameter_set::k2, admitted::positive, parameter_group::free_motion},
    {parameter_name::m, "m", {}, "kg", &parameter_set::m, admitted::positive, parameter_group::free_motion},
    {parameter_name::X0s, "Xs0", {"X0s"}, "m", &parameter_set::Dl0s, admitted::any, parameter_group::free_motion},
    {parameter_name::X0p, "Xp0", {"X0p"}, "m", &parameter_set::Dl0p, admitted::any, parameter_group::free_motion},
    {parameter_name::Xu, "Xu", {}, "m", &parameter_set::Xunit, admitted::positive, parameter_group::free_motion},
    {parameter_name::Vu, "Vu", {}, "m/s", &parameter_set::Vunit, admitted::positive_for_speeds, parameter_group::free_motion},
    {parameter_name::Tu, "Tu", {}, "s", &parameter_set::Tunit, admitted::positive, parameter_group::free_motion},
    {parameter_name::mu, "mu", {"\xC2\xB5", "\xCE\xBC", "\xB5", "\xE6"}, "N*s/m", &parameter_set::mu,
     admitted::damping, parameter_group::free_motion},
    {parameter_name::Vs0, "Vs0", {"V0s"}, "m/s", &parameter_set::V0s, admitted::any, parameter_group::drive},
    {parameter_name::Vp0, "Vp0", {"V0p"}, "m/s", &parameter_set::V0p, admitted::any, parameter_group::drive},
    {parameter_name::F0, "F0", {}, "N", &parameter_set::F0, admitted::any, parameter_group::drive},
    {parameter_name::wf, "wf", {"omega", "\xCE\xA9", "\xEA"}, "rad/s", &parameter_set::wf, admitted::not_negative,
     parameter_group::drive},
};

bool driven(const parameter_set& P) {
    // Starts at row 9, Vs0, and relies on position, not on the group field: a drive row placed
    // earlier would be missed. NaN differs from 0 and so counts as driven.
    for (std::size_t i = free_parameter_count; i < parameter_count; ++i)
        if (P.*parameter_rows[i].value != 0) return true;
    return false;
}

std::size_t written_rows(const parameter_set& P) { return driven(P) ? parameter_count : free_parameter_count; }

// With only wf = 2 the run has 13 rows, zero-valued Vs0, Vp0 and F0 included. The pointers go into
// the static table, not into P, so the run outlives the set.
row_run rows_written(const parameter_set& P) { return {parameter_rows, parameter_rows + written_rows(P)}; }

// No range check: n must be a declared enumerator, and the rows must keep the enum's order (mu is
// 8, the ninth row).
const parameter_row& row_of(parameter_name n) { return parameter_rows[static_cast<std::size_t>(n)]; }

const parameter_row* row_named(std::string_view spelling) {
    for (const parameter_row& r : parameter_rows) {
        if (spelling == r.name) return &r;
        // Unused slots are null, and comparing a string_view with a null pointer is undefined, so
        // the null test comes first.
        for (const char* alias : r.aliases)
            if (alias != nullptr && spelling == alias) return &r;
    }
    return nullptr;
}

}  // namespace zefra
