// Library zefra_sdl_present: SDL2 alone and the palette; no part of the program.
//
// Turning the 640x480 colour numbers into a picture on an SDL renderer: the palette,
// the conversion into a streaming texture and the scaled copy to the window. Nothing
// here knows about keys, time or the program; the window backend and the presentation
// benchmark share it.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/surface_internal.h"

namespace plat::sdl {

using internal::frame_height;
using internal::frame_width;

// plat::palette as 0xAARRGGBB (SDL_PIXELFORMAT_ARGB8888), opaque.
extern const std::uint32_t (&palette_argb)[16];

// Writes frame_width x frame_height colour numbers as 32-bit pixels, rows `pitch`
// bytes apart, each the entry of `palette` for its low four bits.
void convert_frame(const std::uint8_t* colours, void* pixels, int pitch,
                   const std::uint32_t* palette = palette_argb);

// The 16 colours in a 32-bit pixel format; false for a format of another size.
bool palette_in(Uint32 format, std::uint32_t palette[16]);

// The texture format the renderer takes as it is: OpenGL uploads bytes in R, G, B, A
// order without reordering them, the software renderer copies the window's own
// format without converting it; ARGB8888 elsewhere.
Uint32 frame_format(SDL_Renderer* renderer);

// An opaque streaming texture the size of the frame in frame_format; nullptr with
// SDL's error.
SDL_Texture* create_frame_texture(SDL_Renderer* renderer);

// Locks the texture, converts into it and unlocks it. False with SDL's error.
bool upload_frame(SDL_Texture* texture, const std::uint8_t* colours);

// Where the picture goes in a window of width x height pixels: the largest 4:3
// rectangle that fits, centred. At a whole factor of 640x480 it is drawn with sharp
// pixels; between two, at `factor`, the next whole one above, and then smoothed down
// to the rectangle, so that every screen pixel keeps one width and text stays crisp.
struct picture_fit {
    SDL_Rect area{0, 0, 0, 0};
    int factor = 1;
    bool whole = true;
};
picture_fit fit_picture(int width, int height);

// Clears the window to black (the bars around the picture), copies the texture into
// the rectangle of fit_picture and presents. *upscaled is the render target of the
// sizes between whole factors, made (and made again when the factor changes) here;
// the caller destroys it with the renderer. False with SDL's error.
bool show_frame(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Texture** upscaled);

}  // namespace plat::sdl
