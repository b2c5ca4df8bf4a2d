#include "ui/refusal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "ui/catalog.h"
#include "ui/data_rows.h"
#include "ui/menu_bar.h"
#include "ui/open_win.h"
#include "ui/parameter_lines.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"
#include "platform/pointer.h"

namespace zefra {

std::optional<refusal> refused_parameters(const parameter_set& p, command_kind k) {
    return refused_parameters(p, k == command_kind::graphs ? units_in_use::also_speed
                                                           : units_in_use::length_and_time);
}

std::string bound_text(float bound) {
    const double b = bound;
    char text[48] = "";
    // The decade of the bound's first digit: where a step of the last digit is taken,
    // also when the nearest decimal has rounded into the next decade.
    std::snprintf(text, sizeof text, "%.16e", b);
    const int decade = std::atoi(std::strchr(text, 'e') + 1);
    // Ten significant digits always land between the bound and the midpoint to the
    // next float up (half a float's step is at least 3e-8 of the value), so the loop
    // ends there at the latest.
    for (int digits = 1; digits <= 17; ++digits) {
        char nearest[48];
        std::snprintf(nearest, sizeof nearest, "%.*e", digits - 1, b);
        double v = std::strtod(nearest, nullptr);
        // Rounded toward the allowed side: one step of the last digit up when the
        // nearest decimal lies below the bound.
        if (v < b) v += std::pow(10.0, decade - (digits - 1));
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        const double back = std::strtod(text, nullptr);
        if (back >= b && float(back) == bound) break;
    }
    return text;
}

refusal_lines lines_of(const refusal& r) {
    const std::string name = line_of(r.which).shown;
    refusal_lines l;
    // The lines stand at x 60 of the 450-pixel simulation window: 48 columns.
    // TRANSLATORS: room 45 (a refusal's first line, before the parameter's name)
    l.line1 = tr("PARAMETRO NON VALIDO: ") + name;
    // TRANSLATORS: room 48 (a refusal's second line)
    l.line2 = r.not_finite ? std::string(tr("VALORI AMMESSI: SOLO NUMERI FINITI"))
                           // TRANSLATORS: room 20 (before "NAME > bound", up to 28 columns)
                           : tr("VALORI AMMESSI: ") + name + (r.bound_allowed ? " >= " : " > ") +
                                 bound_text(r.bound);
    return l;
}

void show_refusal(open_win& simul_win, const refusal& r) {
    const refusal_lines l = lines_of(r);
    show_refusal(simul_win, l.line1.c_str(), l.line2.c_str());
}

void show_refusal(open_win& simul_win, const char* line1, const char* line2) {
    plat::setcolor(plat::YELLOW);
    simul_win.textxy(60, 70, line1);
    if (line2 != nullptr) simul_win.textxy(60, 90, line2);
    // TRANSLATORS: room 48 (x 60 of the 450-pixel simulation window)
    simul_win.textxy(60, 150, tr("Utilizzare [F2] per eventuali modifiche..."));
    // TRANSLATORS: room 78 (the menu bar from x 10)
    menu_prompt(tr("Premere un tasto qualsiasi per continuare..."));
    static const bar_key any_key[] = {
        // TRANSLATORS: room 14 (a button of the page's bar: the key a message waits for)
        {"SPACE", "", N_("Continua")},
    };
    const plat::tap_screen screen;
    bar_keys(any_key);
    std::vector<std::string> said{line1};
    if (line2 != nullptr) said.push_back(line2);
    said.push_back(tr("Utilizzare [F2] per eventuali modifiche..."));
    describe_message(said);
    plat::getch();
}

bool command_refused(const run_state& R, command_kind kind, open_win& simul_win,
                     open_win& data_win, data_window_writer write_data) {
    const std::optional<refusal> r = refused_parameters(R.set, kind);
    if (!r) return false;
    write_data(data_win, R.set, derived_values_of(R, *r));
    simul_win.recall_win();
    simul_win.clear();
    show_refusal(simul_win, *r);
    return true;
}

}  // namespace zefra
