// Library zefra_sdl_present: SDL2 alone and the palette; no part of the program.
//
// Turning the 640x480 colour numbers into a picture on an SDL renderer: the palette,
// the conversion into a streaming texture and the copy to the window. Nothing here
// knows about keys, time or the program; the window backend and the presentation
// benchmark share it.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace plat::sdl {

constexpr int frame_width = 640;
constexpr int frame_height = 480;

// plat::palette as 0xAARRGGBB (SDL_PIXELFORMAT_ARGB8888), opaque.
extern const std::uint32_t palette_argb[16];

// Writes frame_width x frame_height colour numbers as ARGB8888 rows `pitch` bytes
// apart. Only the low four bits of each number count.
void convert_frame(const std::uint8_t* colours, void* argb, int pitch);

// A streaming texture the size of the frame; nullptr with SDL's error.
SDL_Texture* create_frame_texture(SDL_Renderer* renderer);

// Locks the texture, converts into it and unlocks it. False with SDL's error.
bool upload_frame(SDL_Texture* texture, const std::uint8_t* colours);

// Clears the window to black (the bars around the scaled picture), copies the
// texture into the renderer's logical 640x480 area and presents.
void show_frame(SDL_Renderer* renderer, SDL_Texture* texture);

}  // namespace plat::sdl
