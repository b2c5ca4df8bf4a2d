#include "ui/regime_card.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "physics/driven_motion.h"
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
#include "ui/screen_text.h"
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

// One row of the card: its label, its unit and both systems' values, as drawn.
struct card_row {
    std::string label, unit, series, parallel;
    int colour = plat::WHITE;
};

std::string value_text(double v, bool applies = true) {
    char out[32];
    value_text(out, v, applies);
    return out;
}

// The card's numbers as the picture shows them, and as its text says them.
struct card_contents {
    std::string head;              // m and mu
    std::string drive;             // F0 and wf; empty for a set with no force
    std::vector<card_row> rows;
    bool mu_negative = false;
};

// The steady swing the force drives one system into, and its resonance: the rows a
// driven set adds.
void add_drive_rows(card_contents& c, const parameter_set& P, const model_class& M) {
    const double m = P.m, eps = M.eps, F0 = std::fabs(double(P.F0));
    struct system {
        double w0;
        steady_state now;
        double wr, Ar;
    };
    system sys[2];
    const double w0s[2] = {M.ws, M.wp};
    for (int k = 0; k < 2; ++k) {
        system& y = sys[k];
        y.w0 = w0s[k];
        // A negative force is a positive one half a period on: the same amplitude.
        y.now = steady_state_of(m, y.w0, eps, F0, P.wf);
        y.wr = resonance_frequency(y.w0, eps);
        y.Ar = std::isnan(y.wr) ? NAN : steady_state_of(m, y.w0, eps, F0, y.wr).A;
    }
    const auto add = [&c](const char* label, const char* unit, std::string a, std::string b) {
        c.rows.push_back({label, unit, std::move(a), std::move(b)});
    };
    // TRANSLATORS: room 19 (a label of the F5 card: the steady amplitude at the force's wf)
    add(tr("A(wf) a regime"), "[m]", value_text(sys[0].now.A), value_text(sys[1].now.A));
    // TRANSLATORS: room 19 (a label of the F5 card: the lag of the swing behind the force)
    add(tr("phi(wf) ritardo"), "[rad]", value_text(sys[0].now.phi), value_text(sys[1].now.phi));
    const auto peak = [](double wr) {
        // TRANSLATORS: room 19 (a value column of the F5 card: eps >= w0/sqrt(2), the
        // amplitude falls from wf = 0 on)
        return std::isnan(wr) ? std::string(tr("nessun picco")) : value_text(wr);
    };
    // TRANSLATORS: room 19 (a label of the F5 card: the driving frequency of the peak)
    add(tr("wr del picco"), "[rad/s]", peak(sys[0].wr), peak(sys[1].wr));
    // TRANSLATORS: room 19 (a label of the F5 card: the amplitude at the peak)
    add(tr("A(wr) al picco"), "[m]", value_text(sys[0].Ar), value_text(sys[1].Ar));
    // Undamped, the quality has no finite value.
    add("Q = w0/(2*eps)", "", value_text(sys[0].w0 / (2 * eps), eps != 0),
        value_text(sys[1].w0 / (2 * eps), eps != 0));
}

card_contents contents_of(const run_state& R) {
    const parameter_set& P = R.set;
    const model_class& M = R.model;
    const regime_quantities& q = R.regimes;
    const regime_numbers &s = q.series, &p = q.parallel;
    const bool s_under = s.regime == damping_regime::under;
    const bool p_under = p.regime == damping_regime::under;
    card_contents c;
    char line[96];   // two "%.7g" values of 14 characters and the words
    std::snprintf(line, sizeof line, "m = %s [kg]      \xE6 = %s [N*s/m]",
                  printed_number('g', 0, 7, double(P.m)).c_str(),
                  printed_number('g', 0, 7, double(P.mu)).c_str());
    c.head = line;
    c.mu_negative = R.energy_grows;
    const auto add = [&c](const char* label, const char* unit, std::string a, std::string b) {
        c.rows.push_back({label, unit, std::move(a), std::move(b)});
    };
    // The labels have 19 columns, a blank before the units at x 176.
    const bool undamped = P.mu == 0.0f;
    // TRANSLATORS: room 19 (a label of the F5 card)
    c.rows.push_back({tr("regime"), "", regime_text(s.regime, undamped), regime_text(p.regime, undamped),
                      plat::YELLOW});
    add("k", "[N/m]", value_text(s.k), value_text(p.k));
    add("w0 = \xFB(k/m)", "[rad/s]", value_text(s.w0), value_text(p.w0));
    add("eps = \xE6/(2m)", "[1/s]", value_text(M.eps), value_text(M.eps));
    // TRANSLATORS: room 19 (a label of the F5 card: the damped angular frequency)
    add(tr("alfa"), "[1/s]", value_text(s.alfa), value_text(p.alfa));
    // The damped period only where the system oscillates, the time constants only
    // where it does not.
    // TRANSLATORS: room 19 (a label of the F5 card)
    add(tr("Td = 2*pi/alfa"), "[s]", value_text(s.Td, s_under), value_text(p.Td, p_under));
    // TRANSLATORS: room 19 (a label of the F5 card)
    add(tr("tau1 = 1/(eps-alfa)"), "[s]", value_text(s.tau1, !s_under), value_text(p.tau1, !p_under));
    // TRANSLATORS: room 19 (a label of the F5 card)
    add(tr("tau2 = 1/(eps+alfa)"), "[s]", value_text(s.tau2, !s_under), value_text(p.tau2, !p_under));
    add("\xE6" "c = 2\xFB(k*m)", "[N*s/m]", value_text(s.muc), value_text(p.muc));
    add("\xE6 - \xE6" "c", "[N*s/m]", value_text(s.mu_minus_muc), value_text(p.mu_minus_muc));
    add("\xE6 / \xE6" "c", "", value_text(s.mu_over_muc), value_text(p.mu_over_muc));
    // TRANSLATORS: room 19 (a label of the F5 card: the energy at t = 0)
    add(tr("E0 iniziale"), "[J]", value_text(s.E0), value_text(p.E0));
    // The decrement and the energy's share a period later only where there is a period.
    add("delta = eps*Td", "", value_text(s.decrement, s_under), value_text(p.decrement, p_under));
    // TRANSLATORS: room 19 (a label of the F5 card: exp(-2 eps Td), the share of the
    // energy one damped period later)
    add(tr("E dopo Td / E"), "", value_text(s.energy_left, s_under), value_text(p.energy_left, p_under));
    if (P.F0 != 0) {
        std::snprintf(line, sizeof line, "F0 = %s [N]      wf = %s [rad/s]",
                      printed_number('g', 0, 7, double(P.F0)).c_str(),
                      printed_number('g', 0, 7, double(P.wf)).c_str());
        c.drive = line;
        add_drive_rows(c, P, M);
    }
    return c;
}

void draw_card(open_win& card, const card_contents& c) {
    plat::setcolor(plat::WHITE);
    card.textxy(label_x, 8, c.head.c_str());
    // A driven set's line of the force puts everything below it a row lower.
    const int drop = c.drive.empty() ? 0 : row_step;
    if (drop) card.textxy(label_x, 8 + row_step, c.drive.c_str());
    plat::setcolor(plat::RED);
    // TRANSLATORS: room 20 (the F5 card's series column, x 240 to 400)
    card.textxy(series_x, 28 + drop, tr("SERIE"));
    plat::setcolor(plat::GREEN);
    // TRANSLATORS: room 19 (the F5 card's parallel column, x 400 to its frame)
    card.textxy(parallel_x, 28 + drop, tr("PARALLELO"));
    int y = first_row_y + drop;
    for (const card_row& r : c.rows) {
        plat::setcolor(plat::LIGHTGRAY);
        card.textxy(label_x, y, r.label.c_str());
        card.textxy(unit_x, y, r.unit.c_str());
        plat::setcolor(r.colour);
        card.textxy(series_x, y, r.series.c_str());
        card.textxy(parallel_x, y, r.parallel.c_str());
        y += row_step;
    }
    plat::setcolor(plat::LIGHTGRAY);
    // The notes a row under the last (y 284 on the undriven card).
    const int notes = y + row_step;
    // TRANSLATORS: room 67 (the F5 card's last lines, x 16 to its frame)
    card.textxy(label_x, notes, tr("CRITICO solo se eps e w0 coincidono in singola precisione:"));
    // TRANSLATORS: room 67
    card.textxy(label_x, notes + 16, tr("un \xE6 appena diverso da \xE6" "c d\x85 un altro regime."));
    if (c.mu_negative) {
        plat::setcolor(plat::LIGHTRED);
        // TRANSLATORS: room 67
        card.textxy(label_x, notes + 32, tr("\xE6 < 0: l'energia cresce a ogni periodo, non si dissipa."));
    }
}

// The card's text: the same rows as a table, its head row naming both systems.
void describe_card(const card_contents& c) {
    screen_words w(tr("REGIME DEI DUE SISTEMI"));
    w.line(c.head);
    if (!c.drive.empty()) w.line(c.drive);
    // TRANSLATORS: room 200 (the head of the card's first column in its text for a screen reader, not drawn)
    w.row({tr("grandezza"), tr("SERIE"), tr("PARALLELO")});
    for (const card_row& r : c.rows) w.row({r.unit.empty() ? r.label : r.label + " " + r.unit, r.series, r.parallel});
    w.line(std::string(tr("CRITICO solo se eps e w0 coincidono in singola precisione:")) + " " +
           tr("un \xE6 appena diverso da \xE6" "c d\x85 un altro regime."));
    if (c.mu_negative) w.line(tr("\xE6 < 0: l'energia cresce a ogni periodo, non si dissipa."));
    w.line(tr("Premere un tasto qualsiasi per continuare..."));
    w.say();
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
    // A driven set's card is six rows taller (its force's line and five rows), the
    // window 96 pixels higher and 20 lower.
    const bool driven = !r && P.F0 != 0;
    std::unique_ptr<open_win> w(new (std::nothrow) open_win(
        regime_card_x0, driven ? regime_card_y0 - 80 : regime_card_y0, regime_card_x1,
        r ? regime_refusal_y1 : driven ? regime_card_y1 + 20 : regime_card_y1,
        // TRANSLATORS: room 66 (the title bar of the 560-pixel F5 card)
        tr("REGIME DEI DUE SISTEMI")));
    if (w == nullptr) plat::end_for_lack_of_memory("for the regime card");

    if (r) {
        // As F3 and F4 say it: the parameter, the values allowed, the way to F2, a key.
        show_refusal(*w, *r);
    } else {
        const card_contents c = contents_of(R);
        draw_card(*w, c);
        // TRANSLATORS: room 78 (the menu bar from x 10)
        menu_prompt(tr("Premere un tasto qualsiasi per continuare..."));
        static const bar_key close_key[] = {
            // TRANSLATORS: room 14 (a button of the page's bar: the card goes)
            {"SPACE", "", N_("Chiudi")},
        };
        const plat::tap_screen taps;
        bar_keys(close_key);
        describe_card(c);
        plat::getch();
    }

    w.reset();
    screen.restore();
}

}  // namespace zefra
