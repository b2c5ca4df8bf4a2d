#include "ui/main_menu.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "ui/catalog.h"
#include "ui/menu_bar.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"

namespace zefra {

namespace {

struct label {
    int x;
    const char* text;
    int colour;
    bool words;   // a meaning, in the chosen language; the key names stay
};

// All on the strip's text row y 5; key names white, their meaning light grey, each
// meaning ending before the next key's name.
const label labels[] = {
    {10, "F1", plat::WHITE, false},
    // TRANSLATORS: room 8 (the menu bar from x 30 to F2 at x 100)
    {30, N_("AIUTO."), plat::LIGHTGRAY, true},
    {100, "F2", plat::WHITE, false},
    // TRANSLATORS: room 13 (the menu bar from x 120 to F3 at x 230)
    {120, N_("PARAMETRI."), plat::LIGHTGRAY, true},
    {230, "F3", plat::WHITE, false},
    // TRANSLATORS: room 16 (the menu bar from x 250 to F4 at x 380)
    {250, N_("SIMULAZIONE."), plat::LIGHTGRAY, true},
    {380, "F4", plat::WHITE, false},
    // TRANSLATORS: room 11 (the menu bar from x 400 to ESC at x 490)
    {400, N_("GRAFICI."), plat::LIGHTGRAY, true},
    {490, "ESC", plat::WHITE, false},
    // TRANSLATORS: room 14 (the menu bar from x 520 to the screen's edge)
    {520, N_("USCITA."), plat::LIGHTGRAY, true},
};

// The page's bar: every key of the menu, F5 (the regime card) included.
const bar_key menu_keys[] = {
    // TRANSLATORS: room 14 (a button of the page's bar beside the picture, after the key)
    {"F1", "F1", N_("Aiuto")},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {"F2", "F2", N_("Parametri")},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {"F3", "F3", N_("Simulazione")},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {"F4", "F4", N_("Grafici")},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {"F5", "F5", N_("Regime")},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {"ESC", "Esc", N_("Uscita")},
};

}  // namespace

int command() {
    const plat::tap_screen screen;
    std::int16_t a1;
    std::int16_t a2;

    clear_menu_bar();
    for (const label& l : labels) {
        plat::setcolor(l.colour);
        plat::outtextxy(l.x, 5, l.words ? tr(l.text) : l.text);
    }
    // A key's name and its meaning are one button, up to the next key's name.
    const int count = static_cast<int>(sizeof labels / sizeof labels[0]);
    for (int i = 0; i < count; ++i) {
        if (labels[i].words) continue;
        int next = i + 1;
        while (next < count && labels[next].words) ++next;
        strip_button(labels[i].x, next < count ? labels[next].x - 1 : 639, labels[i].text);
    }
    bar_keys(menu_keys);
    describe_main_menu();

    for (;;) {
        a1 = static_cast<std::int16_t>(plat::getch());
        if (a1 == plat::key::extended) {
            a2 = static_cast<std::int16_t>(plat::getch());
            // F1..F4, and F5 (the regime card, not named on the bar): the command
            // writes its own prompt into the bare strip.
            if (a2 >= plat::ext::f1 && a2 <= plat::ext::f5) {
                clear_menu_bar();
                return a2;
            }
        } else if (a1 == plat::key::esc) {
            // The exit question covers the bar itself.
            return plat::key::esc;
        }
        // Anything else is not a menu key: no sound, no redraw.
    }
}

}  // namespace zefra
