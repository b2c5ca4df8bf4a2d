#include "ui/open_win.h"

#include <cstdint>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"

namespace zefra {

namespace {

// Screen arithmetic wraps at 16 bits like the rest of the window's coordinates.
std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

// Centred on the window and 4 pixels below its top edge; a title wider than the
// window starts left of x0 (and may start left of the screen).
void draw_title(const open_win& w) {
    std::int16_t len = i16(static_cast<int>(std::strlen(w.name)));
    std::int16_t x = i16(i16(w.x0 + w.x1) / 2 - i16(4 * len));
    std::int16_t y = i16(w.y0 + 4);
    plat::setcolor(plat::WHITE);
    plat::outtextxy(x, y, w.name);
}

}  // namespace

open_win::open_win(int xleft, int yleft, int xright, int yright, const char* name1) {
    x0 = i16(xleft);
    y0 = i16(yleft);
    x1 = i16(xright);
    y1 = i16(yright);
    width = 15;
    name = name1;

    plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
    plat::bar(x0, y0, x1, y1);
    recall_win();
}

open_win::~open_win() {
    // The thick frame reaches one pixel outside the rectangle on every side.
    plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
    plat::bar(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
}

// Title bar rows y0..y0+15 in red hatch with the green square (x0+5..x0+15,
// y0+2..y0+13), the 3-pixel frame, the separator at y0+15, the title.
// Leaves colour WHITE, fill SOLID GREEN, solid normal-width lines.
void open_win::recall_win() {
    plat::setfillstyle(plat::INTERLEAVE_FILL, plat::RED);
    plat::bar(x0, y0, x1, i16(y0 + width));
    plat::setfillstyle(plat::SOLID_FILL, plat::GREEN);
    plat::bar(i16(x0 + 5), i16(y0 + 2), i16(x0 + 15), i16(y0 + width - 2));
    plat::setcolor(plat::LIGHTGRAY);
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::THICK_WIDTH);
    plat::rectangle(x0, y0, x1, y1);
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::NORM_WIDTH);
    plat::line(x0, i16(y0 + width), x1, i16(y0 + width));
    draw_title(*this);
}

// The grey hatch covers the square, the separator and the frame's inner rows
// within the title band. Leaves colour WHITE, fill INTERLEAVE LIGHTGRAY.
void open_win::parq_win() {
    plat::setfillstyle(plat::INTERLEAVE_FILL, plat::LIGHTGRAY);
    plat::bar(x0, y0, x1, i16(y0 + width));
    draw_title(*this);
}

// A row every 14 pixels and a column every 7, not the 8x16 cell: the callers choose
// their points so that the cells come out where they want them. A cell off the
// console leaves the cursor alone.
void open_win::pos(int x, int y) {
    std::int16_t row = i16(i16(y0 + width + y) / 14);
    std::int16_t column = i16(i16(x0 + x) / 7);
    plat::gotoxy(column, row);
}

void open_win::textxy(int x, int y, const char* txt) {
    plat::outtextxy(i16(x0 + x), i16(y0 + width + y), txt);
}

// Keeps the frame (2 px inside the edges), the title bar and the row y0+16 under
// the separator. Leaves fill EMPTY BLACK.
void open_win::clear() {
    plat::setfillstyle(plat::EMPTY_FILL, plat::BLACK);
    plat::bar(i16(x0 + 2), i16(y0 + width + 2), i16(x1 - 2), i16(y1 - 2));
}

}  // namespace zefra
