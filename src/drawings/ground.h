// The fixed support: a hatched block 41 pixels wide and 21 tall whose bottom row is
// the horizontal segment through (x, y), edged there by a thick white line.
#pragma once

namespace zefra {

void ground(int x, int y);

}  // namespace zefra
