#include "physics/parameter_table.h"

namespace zefra {

// X0s and X0p as the editor's prompts spell them; the letter mu as UTF-8 (micro
// sign and Greek), Latin-1 and code page 437.
const parameter_row parameter_rows[parameter_count] = {
    {parameter_name::k1, "k1", {}, "N/m", &parameter_set::k1, admitted::positive},
    {parameter_name::k2, "k2", {}, "N/m", &parameter_set::k2, admitted::positive},
    {parameter_name::m, "m", {}, "kg", &parameter_set::m, admitted::positive},
    {parameter_name::X0s, "Xs0", {"X0s"}, "m", &parameter_set::Dl0s, admitted::any},
    {parameter_name::X0p, "Xp0", {"X0p"}, "m", &parameter_set::Dl0p, admitted::any},
    {parameter_name::Xu, "Xu", {}, "m", &parameter_set::Xunit, admitted::positive},
    {parameter_name::Vu, "Vu", {}, "m/s", &parameter_set::Vunit, admitted::positive_for_speeds},
    {parameter_name::Tu, "Tu", {}, "s", &parameter_set::Tunit, admitted::positive},
    {parameter_name::mu, "mu", {"\xC2\xB5", "\xCE\xBC", "\xB5", "\xE6"}, "N*s/m", &parameter_set::mu,
     admitted::damping},
};

const parameter_row& row_of(parameter_name n) { return parameter_rows[static_cast<std::size_t>(n)]; }

const parameter_row* row_named(std::string_view spelling) {
    for (const parameter_row& r : parameter_rows) {
        if (spelling == r.name) return &r;
        for (const char* alias : r.aliases)
            if (alias != nullptr && spelling == alias) return &r;
    }
    return nullptr;
}

}  // namespace zefra
