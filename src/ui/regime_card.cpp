#include "ui/regime_card.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "physics/model_class.h"
#include "physics/refused_parameters.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/lack_of_memory.h"
#include "ui/catalog.h"
#include "ui/fitted_number.h"
#include "ui/menu_bar.h"
#include "ui/open_win.h"
#include "ui/refusal.h"
#include "ui/screen_class.h"
#include "ui/strip_taps.h"
#include "platform/pointer.h"

namespace zefra {

namespace {

// Window points (textxy adds the title bar): labels from x 16, their units from x 176,
// the series values from x 240 and the parallel ones from x 400. A "%.7g" value is at
// most 14 characters (112 pixels), so each stays in its column and the last inside
// the frame (x 598).
constexpr int label_x = 16, unit_x = 176, series_x = 240, parallel_x = 400;
constexpr int first_row_y = 44, row_step = 16;

// Seven digits tell a float apart from its neighbours; a value that is no finite
// number, or belongs to another regime, shows as dashes.
void value_text(char (&out)[32], double v, bool applies = true) {
    const std::string text = applies && std::isfinite(v) ? printed_number('g', 0, 7, v) : "---";
    std::snprintf(out, sizeof out, "%s", text.c_str());
}

// With no damping at all (mu = 0) the Italian card keeps its underdamped word; a
// language whose textbooks say "undamped" there has an entry of its own.
const char* regime_text(damping_regime r, bool undamped) {
    switch (r) {
    case damping_regime::under:
        // TRANSLATORS: room 19 (a value column of the F5 card, x 400 to its frame:
        // the regime when mu = 0, undamped; the Italian word is the underdamped one
        // with a blank after it, which the card does not show)
        if (undamped) return tr("sottosmorzato ");
        // TRANSLATORS: room 19 (a value column of the F5 card, x 400 to its frame)
        return tr("sottosmorzato");
    // TRANSLATORS: room 19
    case damping_regime::critical: return tr("critico");
    // TRANSLATORS: room 19
    case damping_regime::over: return tr("sovrasmorzato");
    }
    return "";
}

void print_row(open_win& card, int row, const char* label, const char* unit,
               const char* series, const char* parallel, int value_colour = plat::WHITE) {
    const int y = first_row_y + row * row_step;
    plat::setcolor(plat::LIGHTGRAY);
    card.textxy(label_x, y, label);
    card.textxy(unit_x, y, unit);
    plat::setcolor(value_colour);
    card.textxy(series_x, y, series);
    card.textxy(parallel_x, y, parallel);
}

void draw_card(open_win& card, const run_state& R) {
    const parameter_set& P = R.set;
    const model_class& M = R.model;
    const regime_quantities& q = R.regimes;
    const regime_numbers &s = q.series, &p = q.parallel;
    const bool s_under = s.regime == damping_regime::under;
    const bool p_under = p.regime == damping_regime::under;

    char line[96];   // two "%.7g" values of 14 characters and the words
    std::snprintf(line, sizeof line, "m = %s [kg]      \xE6 = %s [N*s/m]",
                  printed_number('g', 0, 7, double(P.m)).c_str(),
                  printed_number('g', 0, 7, double(P.mu)).c_str());
    plat::setcolor(plat::WHITE);
    card.textxy(label_x, 8, line);
    plat::setcolor(plat::RED);
    // TRANSLATORS: room 20 (the F5 card's series column, x 240 to 400)
    card.textxy(series_x, 28, tr("SERIE"));
    plat::setcolor(plat::GREEN);
    // TRANSLATORS: room 19 (the F5 card's parallel column, x 400 to its frame)
    card.textxy(parallel_x, 28, tr("PARALLELO"));

    char a[32], b[32];
    // The labels have 19 columns, a blank before the units at x 176.
    const bool undamped = P.mu == 0.0f;
    // TRANSLATORS: room 19 (a label of the F5 card)
    print_row(card, 0, tr("regime"), "", regime_text(s.regime, undamped),
              regime_text(p.regime, undamped), plat::YELLOW);
    value_text(a, s.k), value_text(b, p.k);
    print_row(card, 1, "k", "[N/m]", a, b);
    value_text(a, s.w0), value_text(b, p.w0);
    print_row(card, 2, "w0 = \xFB(k/m)", "[rad/s]", a, b);
    value_text(a, M.eps), value_text(b, M.eps);
    print_row(card, 3, "eps = \xE6/(2m)", "[1/s]", a, b);
    value_text(a, s.alfa), value_text(b, p.alfa);
    // TRANSLATORS: room 19 (a label of the F5 card: the damped angular frequency)
    print_row(card, 4, tr("alfa"), "[1/s]", a, b);
    // The damped period only where the system oscillates, the time constants only
    // where it does not.
    value_text(a, s.Td, s_under), value_text(b, p.Td, p_under);
    // TRANSLATORS: room 19 (a label of the F5 card)
    print_row(card, 5, tr("Td = 2*pi/alfa"), "[s]", a, b);
    value_text(a, s.tau1, !s_under), value_text(b, p.tau1, !p_under);
    // TRANSLATORS: room 19 (a label of the F5 card)
    print_row(card, 6, tr("tau1 = 1/(eps-alfa)"), "[s]", a, b);
    value_text(a, s.tau2, !s_under), value_text(b, p.tau2, !p_under);
    // TRANSLATORS: room 19 (a label of the F5 card)
    print_row(card, 7, tr("tau2 = 1/(eps+alfa)"), "[s]", a, b);
    value_text(a, s.muc), value_text(b, p.muc);
    print_row(card, 8, "\xE6" "c = 2\xFB(k*m)", "[N*s/m]", a, b);
    value_text(a, s.mu_minus_muc), value_text(b, p.mu_minus_muc);
    print_row(card, 9, "\xE6 - \xE6" "c", "[N*s/m]", a, b);
    value_text(a, s.mu_over_muc), value_text(b, p.mu_over_muc);
    print_row(card, 10, "\xE6 / \xE6" "c", "", a, b);
    value_text(a, s.E0), value_text(b, p.E0);
    // TRANSLATORS: room 19 (a label of the F5 card: the energy at t = 0)
    print_row(card, 11, tr("E0 iniziale"), "[J]", a, b);
    // The decrement and the energy's share a period later only where there is a period.
    value_text(a, s.decrement, s_under), value_text(b, p.decrement, p_under);
    print_row(card, 12, "delta = eps*Td", "", a, b);
    value_text(a, s.energy_left, s_under), value_text(b, p.energy_left, p_under);
    // TRANSLATORS: room 19 (a label of the F5 card: exp(-2 eps Td), the share of the
    // energy one damped period later)
    print_row(card, 13, tr("E dopo Td / E"), "", a, b);

    plat::setcolor(plat::LIGHTGRAY);
    // TRANSLATORS: room 67 (the F5 card's last lines, x 16 to its frame)
    card.textxy(label_x, 284, tr("CRITICO solo se eps e w0 coincidono in singola precisione:"));
    // TRANSLATORS: room 67
    card.textxy(label_x, 300, tr("un \xE6 appena diverso da \xE6" "c d\x85 un altro regime."));
    if (R.energy_grows) {
        plat::setcolor(plat::LIGHTRED);
        // TRANSLATORS: room 67
        card.textxy(label_x, 316, tr("\xE6 < 0: l'energia cresce a ogni periodo, non si dissipa."));
    }
}

// The parameters the regime depends on (k1, k2, m, mu); the initial elongations and
// the display units play no part in it.
std::optional<refusal> refused_for_the_card(const parameter_set& P) {
    parameter_set model_only;
    model_only.k1 = P.k1;
    model_only.k2 = P.k2;
    model_only.m = P.m;
    model_only.mu = P.mu;
    return refused_parameters(model_only, command_kind::simulation);
}

}  // namespace

void regime_card(const run_state& R) {
    const parameter_set& P = R.set;
    screen_class screen;
    screen.save();

    const std::optional<refusal> r = refused_for_the_card(P);
    std::unique_ptr<open_win> w(new (std::nothrow) open_win(
        regime_card_x0, regime_card_y0, regime_card_x1, r ? regime_refusal_y1 : regime_card_y1,
        // TRANSLATORS: room 66 (the title bar of the 560-pixel F5 card)
        tr("REGIME DEI DUE SISTEMI")));
    if (w == nullptr) plat::end_for_lack_of_memory("for the regime card");

    if (r) {
        // As F3 and F4 say it: the parameter, the values allowed, the way to F2, a key.
        show_refusal(*w, *r);
    } else {
        draw_card(*w, R);
        // TRANSLATORS: room 78 (the menu bar from x 10)
        menu_prompt(tr("Premere un tasto qualsiasi per continuare..."));
        static const bar_key close_key[] = {
            // TRANSLATORS: room 14 (a button of the page's bar: the card goes)
            {"SPACE", "", N_("Chiudi")},
        };
        const plat::tap_screen taps;
        bar_keys(close_key);
        plat::getch();
    }

    w.reset();
    screen.restore();
}

}  // namespace zefra
