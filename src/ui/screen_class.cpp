#include "ui/screen_class.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/lack_of_memory.h"

namespace zefra {

screen_class::screen_class() {
    buf[0] = buf[1] = buf[2] = buf[3] = nullptr;
    maxx = static_cast<std::int16_t>(plat::getmaxx());
    maxy = static_cast<std::int16_t>(plat::getmaxy());
}

screen_class::~screen_class() {
    for (void*& block : buf) {
        plat::free(block);
        block = nullptr;
    }
}

// Four full-width bands of yincr + 1 rows (0-120, 121-241, 242-362, 363-479 on
// the 640x480 screen); band 0 is the largest, so its size serves all four blocks.
void screen_class::save() {
    std::int16_t ystart = 0;
    std::int16_t yincr = static_cast<std::int16_t>((maxy + 1) / 4);
    std::int16_t yend = yincr;
    std::int16_t block;
    int bytes = plat::imagesize(0, ystart, maxx, yend);
    // A band too large for one image block cannot be held either.
    if (bytes < 0) plat::end_for_lack_of_memory("in save_screen()");
    std::uint16_t size = static_cast<std::uint16_t>(bytes);

    for (block = 0; block < 4; block++) {
        buf[block] = plat::malloc(size);
        if (buf[block] == nullptr) plat::end_for_lack_of_memory("in save_screen()");   // the blocks already had go with the program
        plat::getimage(0, ystart, maxx, yend < maxy ? yend : maxy, buf[block]);
        ystart = static_cast<std::int16_t>(yend + 1);
        yend = static_cast<std::int16_t>(yend + yincr + 1);
    }
}

void screen_class::restore() {
    std::int16_t ystart = 0;
    std::int16_t yincr = static_cast<std::int16_t>((maxy + 1) / 4);
    std::int16_t yend = yincr;
    std::int16_t block;

    for (block = 0; block < 4; block++) {
        plat::putimage(0, ystart, buf[block], plat::COPY_PUT);
        plat::free(buf[block]);
        buf[block] = nullptr;
        ystart = static_cast<std::int16_t>(yend + 1);
        yend = static_cast<std::int16_t>(yend + yincr + 1);
    }
}

}  // namespace zefra
