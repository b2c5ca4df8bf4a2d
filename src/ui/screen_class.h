// The whole graphics screen saved as four horizontal bands in heap blocks.
#pragma once

#include <cstdint>

namespace zefra {

class screen_class {
public:
    void* buf[4];
    std::int16_t maxx;
    std::int16_t maxy;

    screen_class();
    // Frees the bands not put back: a scripted run may end while they are saved.
    ~screen_class();
    screen_class(const screen_class&) = delete;
    screen_class& operator=(const screen_class&) = delete;

    void save();      // ends the program with status 1 when the heap is exhausted
    void restore();   // puts the bands back and frees them
};

}  // namespace zefra
