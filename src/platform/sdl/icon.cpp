#include "platform/sdl/icon.h"

#include <SDL.h>

namespace plat::sdl {

void set_window_icon(SDL_Window* window) {
    // SDL only reads the pixels: it copies them into the window system's own form.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(window_icon_rgba), window_icon_side, window_icon_side, 32,
        window_icon_side * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace plat::sdl
