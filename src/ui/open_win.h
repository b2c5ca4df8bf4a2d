// A framed window with a 15-pixel title bar: active (red hatch, green square) or
// parked (grey hatch). It keeps no copy of what it covers and clips nothing.
#pragma once

#include <cstdint>

namespace zefra {

class open_win {
public:
    std::int16_t x0;      // left edge
    std::int16_t y0;      // top edge, the top of the title bar
    std::int16_t x1;      // right edge
    std::int16_t y1;      // bottom edge
    const char* name;     // title; the text is not copied
    std::int16_t width;   // the title bar's HEIGHT in pixels, 15 (the class's own name)

    open_win(int xleft, int yleft, int xright, int yright, const char* name1);
    ~open_win();          // erases the window, frame and one pixel beyond it

    void parq_win();
    void recall_win();
    void pos(int x, int y);                   // console cursor for window point (x, y)
    void textxy(int x, int y, const char* txt);
    void clear();
};

}  // namespace zefra
