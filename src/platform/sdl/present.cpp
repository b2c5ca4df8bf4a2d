#include "platform/sdl/present.h"

#include <cstring>

#include "platform/palette.h"

namespace plat::sdl {

const std::uint32_t palette_argb[16] = {
    opaque_argb(palette[0]),  opaque_argb(palette[1]),  opaque_argb(palette[2]),
    opaque_argb(palette[3]),  opaque_argb(palette[4]),  opaque_argb(palette[5]),
    opaque_argb(palette[6]),  opaque_argb(palette[7]),  opaque_argb(palette[8]),
    opaque_argb(palette[9]),  opaque_argb(palette[10]), opaque_argb(palette[11]),
    opaque_argb(palette[12]), opaque_argb(palette[13]), opaque_argb(palette[14]),
    opaque_argb(palette[15]),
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
