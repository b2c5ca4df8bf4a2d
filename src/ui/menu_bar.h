// The menu bar, the strip (1,1)-(640,16) at the top of the screen: the main menu
// draws its labels there, and every command writes its one-line prompt there.
#pragma once

namespace zefra {

// Solid blue over the whole strip, its buttons gone; leaves the fill SOLID BLUE.
void clear_menu_bar();

// A prompt in white at (10, 5), over whatever the strip shows, each key it names in
// brackets a button (ui/strip_taps.h); leaves the colour WHITE.
void menu_prompt(const char* text);

}  // namespace zefra
