#include "ui/main_menu.h"

#include <cstdint>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/catalog.h"
#include "ui/menu_bar.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"

namespace zefra {

namespace {

struct label {
    int x;           // with the keys alone; 0: not drawn then
    int x_pointer;   // once a pointer has been used
    const char* text;
    int colour;
    bool words;   // a meaning, in the chosen language; the key names stay
    const char* bar_word;   // a key's word on the page's bar
};

// All on the strip's text row y 5; key names white, their meaning light grey, each
// meaning ending before the next key's name. Once a pointer has been used ESC moves
// 20 pixels left and F5 takes the strip's last 76 pixels: a click has no other way
// to the card, which the keys alone find through the help.
const label labels[] = {
    // TRANSLATORS: room 14 (a button of the page's bar beside the picture, after the key)
    {10, 10, "F1", plat::WHITE, false, N_("Aiuto")},
    // TRANSLATORS: room 8 (the menu bar from x 30 to F2 at x 100)
    {30, 30, N_("AIUTO."), plat::LIGHTGRAY, true, nullptr},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {100, 100, "F2", plat::WHITE, false, N_("Parametri")},
    // TRANSLATORS: room 13 (the menu bar from x 120 to F3 at x 230)
    {120, 120, N_("PARAMETRI."), plat::LIGHTGRAY, true, nullptr},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {230, 230, "F3", plat::WHITE, false, N_("Simulazione")},
    // TRANSLATORS: room 16 (the menu bar from x 250 to F4 at x 380)
    {250, 250, N_("SIMULAZIONE."), plat::LIGHTGRAY, true, nullptr},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {380, 380, "F4", plat::WHITE, false, N_("Grafici")},
    // TRANSLATORS: room 8 (the menu bar from x 400 to ESC, at x 470 once a pointer is used)
    {400, 400, N_("GRAFICI."), plat::LIGHTGRAY, true, nullptr},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {490, 470, "ESC", plat::WHITE, false, N_("Uscita")},
    // TRANSLATORS: room 8 (the menu bar from x 500 to F5 at x 564, once a pointer is used)
    {520, 500, N_("USCITA."), plat::LIGHTGRAY, true, nullptr},
    // TRANSLATORS: room 14 (a button of the page's bar)
    {0, 564, "F5", plat::WHITE, false, N_("Regime")},
    // TRANSLATORS: room 7 (the menu bar from x 584 to the screen's edge; the regime card)
    {0, 584, N_("REGIME."), plat::LIGHTGRAY, true, nullptr},
};
constexpr int label_count = static_cast<int>(sizeof labels / sizeof labels[0]);

int x_of(const label& l, bool pointer) { return pointer ? l.x_pointer : l.x; }

// The strip's labels and their buttons; true when it names F5.
bool draw_strip() {
    const bool pointer = plat::pointer_used();
    clear_menu_bar();
    for (const label& l : labels) {
        if (x_of(l, pointer) == 0) continue;
        plat::setcolor(l.colour);
        plat::outtextxy(x_of(l, pointer), 5, l.words ? tr(l.text) : l.text);
    }
    // A key's name and its meaning are one button, up to the next key's name; the
    // last one ends with its meaning's text, and a tap beyond it types the space bar,
    // which the menu passes over (once the pointer has been used there is no beyond:
    // F5 reaches the edge).
    for (int i = 0; i < label_count; ++i) {
        if (labels[i].words || x_of(labels[i], pointer) == 0) continue;
        int next = i + 1;
        while (next < label_count && labels[next].words) ++next;
        int end;
        if (next < label_count && x_of(labels[next], pointer) != 0) {
            end = x_of(labels[next], pointer) - 1;
        } else if (next - 1 > i) {
            const label& words = labels[next - 1];
            end = pointer ? 639 : x_of(words, pointer) + 8 * static_cast<int>(std::strlen(tr(words.text))) - 1;
        } else {
            end = 639;
        }
        strip_button(x_of(labels[i], pointer), end, labels[i].text, labels[i].bar_word);
    }
    // The bar has every key of the menu, F5 too while the strip has no room for it.
    if (!pointer) add_bar_key({"F5", "F5", labels[label_count - 2].bar_word});
    return pointer;
}

}  // namespace

int command() {
    const plat::tap_screen screen;
    std::int16_t key;
    std::int16_t code;

    bool names_f5 = draw_strip();
    describe_main_menu();

    for (;;) {
        key = static_cast<std::int16_t>(plat::getch());
        if (key == plat::key::extended) {
            code = static_cast<std::int16_t>(plat::getch());
            // F1..F4, and F5 (the regime card): the command writes its own prompt into
            // the bare strip.
            if (code >= plat::ext::f1 && code <= plat::ext::f5) {
                clear_menu_bar();
                return code;
            }
        } else if (key == plat::key::esc) {
            // The exit question covers the bar itself.
            return plat::key::esc;
        }
        // Anything else is not a menu key: no sound, no redraw; but the first click
        // or tap anywhere brings F5 onto the strip.
        if (!names_f5 && plat::pointer_used()) names_f5 = draw_strip();
    }
}

}  // namespace zefra
