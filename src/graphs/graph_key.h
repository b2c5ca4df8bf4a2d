// The key box of a graph, at the top right of the grid: its frame and its entries, a
// stroke from x 410 to 460 in a curve's colour with its text from x 470.
#pragma once

namespace zefra {

constexpr int key_left = 400, key_top = 50, key_right = 630;

// The box from (key_left,key_top) to (key_right,bottom), cleared first: whatever the graph drew there
// is gone.
void open_key_box(int bottom);

// A solid stroke of colour at stroke_y and, in the same colour, text at text_y.
void key_entry(int colour, int stroke_y, int text_y, const char* text);

}  // namespace zefra
