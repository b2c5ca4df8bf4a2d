// The window's icon: the same picture as the desktop's 64 px icon, cut from the
// title screen when the program is built.
#pragma once

struct SDL_Window;

namespace plat::sdl {

constexpr int window_icon_side = 64;
// window_icon_side squared pixels, row by row, 4 bytes each (R, G, B, A).
extern const unsigned char window_icon_rgba[window_icon_side * window_icon_side * 4];

// Gives the window its icon; a window system that takes none is no error.
void set_window_icon(SDL_Window* window);

}  // namespace plat::sdl
