// The fixed support: a hatched block 41 pixels wide and 21 tall whose bottom row is
// the horizontal segment through (x, y), edged there by a thick white line.
#pragma once

void ground(int x, int y);
