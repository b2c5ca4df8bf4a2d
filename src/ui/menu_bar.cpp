/*
 * Fills the strip or writes over it; menu_prompt() erases nothing, so clear old text first.
 */
#include "ui/menu_bar.h"

#include "platform/graphics.h"

namespace zefra {

void clear_menu_bar() {
    plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
    plat::bar(1, 1, 640, 16);
}

void menu_prompt(const char* text) {
    plat::setcolor(plat::WHITE);
    plat::outtextxy(10, 5, text);
}

}  // namespace zefra
