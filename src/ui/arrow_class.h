// The red selection arrow of the parameter dialog, pointing left.
#pragma once

#include <cstdint>

namespace zefra {

class arrow_class {
public:
    std::int16_t x0;        // reference point
    std::int16_t y0;
    std::int16_t poly[6];   // tip, upper back corner, lower back corner
    std::int16_t dim;       // 10

    arrow_class(int x, int y);
    void move(int x, int y);
    void deactive();        // hollow: two sides only
    void active();
};

}  // namespace zefra
