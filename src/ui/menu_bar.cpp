#include "ui/menu_bar.h"

#include "platform/graphics.h"
#include "platform/pointer.h"
#include "ui/strip_taps.h"

namespace zefra {

void clear_menu_bar() {
    plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
    plat::bar(1, 1, 640, 16);
    // What the strip showed is gone, and so are its buttons.
    plat::clear_tap_areas(0, 0, 640, 16);
}

void menu_prompt(const char* text) {
    plat::setcolor(plat::WHITE);
    plat::outtextxy(10, 5, text);
    strip_keys(10, text);
}

}  // namespace zefra
