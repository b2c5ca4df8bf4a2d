/*
 * Paints a graph's key: the box must be opened before its entries, which its fill would erase, and
 * each entry sets its own colour over the box's cyan.
 */
#include "graphs/graph_key.h"

#include "platform/graphics.h"

namespace zefra {

void open_key_box(int bottom) {
    plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
    plat::bar(key_left, key_top, key_right, bottom);
    plat::setcolor(plat::CYAN);
    plat::rectangle(key_left, key_top, key_right, bottom);
}

void key_entry(int colour, int stroke_y, int text_y, const char* text) {
    plat::setcolor(colour);
    plat::line(410, stroke_y, 460, stroke_y);
    plat::outtextxy(470, text_y, text);
}

}  // namespace zefra
