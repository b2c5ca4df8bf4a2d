#include "ui/data_rows.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/console.h"
#include "ui/fitted_number.h"

namespace zefra {

derived_values derived_values_of(const model_class& M, const parameter_set& p) {
    return {M.Ts, M.Tp, display_quantities_of(M, p)};
}

derived_values derived_values_of(const parameter_set& p, const refusal& r) {
    if (model_defined(r)) return derived_values_of(compute_model(p), p);
    const double none = std::numeric_limits<double>::quiet_NaN();
    return {none, none, {none, none, none, none, none, none, none, none, none, none}};
}

namespace {

// The rows start at column 60 (x 472); the data window's thick frame begins at x 636
// (its right edge 637 and one pixel either side), so a row has the 20 cells x 472..631.
constexpr int first_column = 60;
constexpr int frame_x = 636;
constexpr int row_cells = (frame_x - (first_column - 1) * 8) / 8;

}  // namespace

void data_value(int row, const char* label, double value, const char* unit) {
    const int room = row_cells - static_cast<int>(std::strlen(label) + 1 + std::strlen(unit));
    const std::string number = std::isfinite(value) ? fitted_number(value, 6, 3, room) : "   ---";
    plat::gotoxy(first_column, row);
    plat::printf("%s%s %s", label, number.c_str(), unit);
}

void write_model_rows(const parameter_set& p, const derived_values& v) {
    const display_quantities& d = v.d;
    data_value(4, "k1 = ", p.k1, "[N/m]");
    data_value(5, "k2 = ", p.k2, "[N/m]");
    data_value(6, "m  = ", p.m, "[kg]");
    data_value(7, "\xE6  = ", p.mu, "[N*s/m]");
    data_value(9, "Ts = ", v.Ts, "[s]");
    data_value(10, "Tp = ", v.Tp, "[s]");
    data_value(11, "As = ", d.swing_s, "[m]");   // the full swing, not the rest
    data_value(12, "Ap = ", d.swing_p, "[m]");
    data_value(13, "X0s= ", p.Dl0s, "[m]");
    data_value(14, "X0p= ", p.Dl0p, "[m]");
    data_value(15, "Xsmin=", d.Xsmin, "[m]");
    data_value(16, "Xsmax=", d.Xsmax, "[m]");
    data_value(17, "Xpmin=", d.Xpmin, "[m]");
    data_value(18, "Xpmax=", d.Xpmax, "[m]");
}

}  // namespace zefra
