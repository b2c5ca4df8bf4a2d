// Where F3's scene stands on the screen, in pixels: fixed for the whole run, owned by main.
#pragma once

#include <cstdint>

namespace zefra {

struct scene_layout {
    std::int16_t xs0 = 70;     // x of the series system
    std::int16_t ys10 = 60;    // level of the supports of both systems
    std::int16_t l0 = 100;     // drawn rest length of one spring
    std::int16_t ys20 = 160;   // ys10 + l0: top of the second series spring
    std::int16_t xp10 = 300;   // x of the first parallel spring
    std::int16_t xp20 = 340;   // x of the second parallel spring
    std::int16_t yp0 = 160;    // ys20: top of both parallel springs
};

}  // namespace zefra
