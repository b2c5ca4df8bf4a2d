#include "ui/parameter_lines.h"

#include "ui/catalog.h"

namespace zefra {

// The F2 dialog's lines stand at irregular heights, and its labels are not all of
// one width (Xs0 and the mu are a column short): as they have always been drawn.
// The drive's four make the dialog's second page, on the rows of the first four.
const parameter_line parameter_lines[parameter_count] = {
    // TRANSLATORS: room 12 (the F2 prompt's words, before the typed number)
    {parameter_name::k1, "k1", 5, "k1   = ", N_("Nuova k1: "), 4},
    // TRANSLATORS: room 12
    {parameter_name::k2, "k2", 20, "k2   = ", N_("Nuova k2: "), 5},
    // TRANSLATORS: room 12
    {parameter_name::m, "m", 35, "m    = ", N_("Nuova m: "), 6},
    {parameter_name::X0s, "X0s", 45,
     // TRANSLATORS: room 6 (the F2 line of the series' initial extension, before its value)
     N_("Xs0 = "),
     // TRANSLATORS: room 12
     N_("Nuova X0s: "), 13},
    {parameter_name::X0p, "X0p", 55,
     // TRANSLATORS: room 6 (the F2 line of the parallel's initial extension)
     N_("Xp0 = "),
     // TRANSLATORS: room 12
     N_("Nuova X0p: "), 14},
    // TRANSLATORS: room 12
    {parameter_name::Xu, "Xu", 65, "Xu   = ", N_("Nuova Xu: "), 0},
    // TRANSLATORS: room 12
    {parameter_name::Vu, "Vu", 80, "Vu   = ", N_("Nuova Vu: "), 0},
    // TRANSLATORS: room 12
    {parameter_name::Tu, "Tu", 95, "Tu   = ", N_("Nuovo Tu: "), 0},
    // TRANSLATORS: room 12
    {parameter_name::mu, "\xE6", 110, "\xE6   = ", N_("Nuovo \xE6: "), 7},
    // TRANSLATORS: room 12
    {parameter_name::Vs0, "Vs0", 5, "Vs0 = ", N_("Nuova Vs0: "), 0},
    // TRANSLATORS: room 12
    {parameter_name::Vp0, "Vp0", 20, "Vp0 = ", N_("Nuova Vp0: "), 0},
    // TRANSLATORS: room 12
    {parameter_name::F0, "F0", 35, "F0  = ", N_("Nuova F0: "), 0},
    // The refusals name it wf: the graphics font they are drawn in has no omega.
    // TRANSLATORS: room 12 (the force's angular frequency, the letter omega)
    {parameter_name::wf, "wf", 45, "\xEA   = ", N_("Nuova \xEA: "), 0},
};

const parameter_line& line_of(parameter_name n) {
    return parameter_lines[static_cast<std::size_t>(n)];
}

std::string bracketed_unit(parameter_name n) { return std::string("[") + row_of(n).unit + "]"; }

}  // namespace zefra
