#include "ui/command.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "ui/menu_bar.h"

namespace zefra {

namespace {

struct label {
    int x;
    const char* text;
    int colour;
};

// All on the strip's text row y 5; key names white, their meaning light grey.
const label labels[] = {
    {10, "F1", plat::WHITE},        {30, "AIUTO.", plat::LIGHTGRAY},
    {100, "F2", plat::WHITE},       {120, "PARAMETRI.", plat::LIGHTGRAY},
    {230, "F3", plat::WHITE},       {250, "SIMULAZIONE.", plat::LIGHTGRAY},
    {380, "F4", plat::WHITE},       {400, "GRAFICI.", plat::LIGHTGRAY},
    {490, "ESC", plat::WHITE},      {520, "USCITA.", plat::LIGHTGRAY},
};

}  // namespace

int command() {
    std::int16_t a1;
    std::int16_t a2;

    clear_menu_bar();
    for (const label& l : labels) {
        plat::setcolor(l.colour);
        plat::outtextxy(l.x, 5, l.text);
    }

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
