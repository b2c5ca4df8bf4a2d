#include "ui/data_rows.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/console.h"
#include "ui/fitted_number.h"
#include "ui/parameter_lines.h"

namespace zefra {

derived_values derived_values_of(const run_state& R) {
    return {R.model.Ts, R.model.Tp, display_quantities_of(R)};
}

derived_values derived_values_of(const run_state& R, const refusal& r) {
    if (model_defined(r)) return derived_values_of(R);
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

namespace {

// The parameters of the rows first..last, from the top; a label is the name in three
// columns and "= " ("X0s= ", "m  = ").
void parameter_values(const parameter_set& p, int first, int last) {
    for (int row = first; row <= last; ++row)
        for (const parameter_line& l : parameter_lines) {
            if (l.data_row != row) continue;
            std::string label = l.shown;
            label.resize(3, ' ');
            label += "= ";
            data_value(row, label.c_str(), p.*row_of(l.which).value, bracketed_unit(l.which).c_str());
        }
}

}  // namespace

void write_model_rows(const parameter_set& p, const derived_values& v) {
    const display_quantities& d = v.d;
    parameter_values(p, 4, 8);
    data_value(9, "Ts = ", v.Ts, "[s]");
    data_value(10, "Tp = ", v.Tp, "[s]");
    data_value(11, "As = ", d.swing_s, "[m]");   // the full swing, not the rest
    data_value(12, "Ap = ", d.swing_p, "[m]");
    parameter_values(p, 13, 14);
    data_value(15, "Xsmin=", d.Xsmin, "[m]");
    data_value(16, "Xsmax=", d.Xsmax, "[m]");
    data_value(17, "Xpmin=", d.Xpmin, "[m]");
    data_value(18, "Xpmax=", d.Xpmax, "[m]");
}

void write_drive_rows(const parameter_set& p, const free_rows& rows) {
    struct shown {
        const char* label;
        double value;
        const char* unit;
    } items[4];
    int n = 0;
    if (p.F0 != 0) {
        items[n++] = {"F0 = ", p.F0, "[N]"};
        items[n++] = {"\xEA  = ", p.wf, "[rad/s]"};   // the drive's angular frequency
    }
    if (p.V0s != 0) items[n++] = {"Vs0= ", p.V0s, "[m/s]"};
    if (p.V0p != 0) items[n++] = {"Vp0= ", p.V0p, "[m/s]"};
    const int* row = n == 4 ? rows.all_four : rows.row;
    for (int i = 0; i < n; ++i) data_value(row[i], items[i].label, items[i].value, items[i].unit);
}

}  // namespace zefra
