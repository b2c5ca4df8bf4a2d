// The driving force on a mass: a light cyan arrow in the free space under the block,
// pointing down while the force pulls the mass down (x positive down) and up while it
// pushes it up, 40 pixels long at the force's full amplitude F0, so that it breathes
// with cos(wf t) and its phase can be set against the motion's. Under the block it
// crosses neither the mass's hatch nor a spring, so erasing it in black takes nothing
// of another drawing.
#pragma once

#include <cstdint>

namespace zefra {

constexpr int force_arrow_full = 40;   // pixels at |F| = F0

// The arrow's signed length at model time t [s]: 40 F0 cos(wf t) / |F0| pixels to the
// nearest pixel (the whole 40 at half a period too), positive down; 0 without a drive
// (F0 = 0) and where cos(wf t) leaves less than half a pixel, when nothing is drawn.
std::int16_t force_arrow_length(float F0, float wf, float t);

class force_arrow {
public:
    std::int16_t x0;       // the shaft's column: the middle of the mass
    std::int16_t y0;       // the bottom row of the mass block the arrow hangs under
    std::int16_t length;   // signed, positive down [pixels]

    // Drawn at once, as the other drawings are when they are created.
    force_arrow(int x, int mass_bottom, int l);
    void erase() const;
    void place(int x, int mass_bottom, int l);
};

}  // namespace zefra
