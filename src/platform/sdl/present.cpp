#include "platform/sdl/present.h"

#include <cstring>

namespace plat::sdl {

const std::uint32_t palette_argb[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA,  // black, blue, green, cyan
    0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,  // red, magenta, brown, light grey
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,  // dark grey, light blue, light green, light cyan
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,  // light red, light magenta, yellow, white
};

void convert_frame(const std::uint8_t* colours, void* argb, int pitch) {
    auto* row_bytes = static_cast<unsigned char*>(argb);
    for (int y = 0; y < frame_height; ++y, row_bytes += pitch, colours += frame_width) {
        std::uint32_t row[frame_width];
        for (int x = 0; x < frame_width; ++x) row[x] = palette_argb[colours[x] & 15];
        // Through a local row: the texture's memory may not be aligned for uint32_t.
        std::memcpy(row_bytes, row, sizeof row);
    }
}

SDL_Texture* create_frame_texture(SDL_Renderer* renderer) {
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                             frame_width, frame_height);
}

bool upload_frame(SDL_Texture* texture, const std::uint8_t* colours) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    convert_frame(colours, pixels, pitch);
    SDL_UnlockTexture(texture);
    return true;
}

void show_frame(SDL_Renderer* renderer, SDL_Texture* texture) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

}  // namespace plat::sdl
