/*
 * Carries a frame of colour numbers to the window in two steps. upload_frame converts it into the
 * streaming texture through a palette already in that texture's pixel format; show_frame then
 * scales the texture into the rectangle that fit_picture computes, and presents. An unchanged
 * frame can be shown again without another upload. The format is picked once, when the texture is
 * created, and upload_frame reads it back from the texture.
 */
#include "platform/sdl/present.h"

#include <cstring>

#include "platform/palette.h"

namespace plat::sdl {

const std::uint32_t (&palette_argb)[16] = palette_argb_words.word;

void convert_frame(const std::uint8_t* colours, void* pixels, int pitch, const std::uint32_t* palette) {
    auto* row_bytes = static_cast<unsigned char*>(pixels);
    // Source rows are packed, while destination rows advance by pitch, which may exceed the row's
    // own bytes; any padding is left untouched.
    for (int y = 0; y < frame_height; ++y, row_bytes += pitch, colours += frame_width) {
        std::uint32_t row[frame_width];
        for (int x = 0; x < frame_width; ++x) row[x] = palette[colours[x] & 15];
        // Through a local row: the texture's memory may not be aligned for uint32_t.
        std::memcpy(row_bytes, row, sizeof row);
    }
}

bool palette_in(Uint32 format, std::uint32_t palette[16]) {
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        // RGB888 has the same layout with its top byte ignored, so the ARGB words serve both. The
        // size must come from palette_argb, a reference to an array; the parameter palette is only
        // a pointer.
        std::memcpy(palette, palette_argb, sizeof palette_argb);
        return true;
    }
    // FOURCC codes are ruled out first because they don't encode a pixel size the way packed
    // formats do.
    if (SDL_ISPIXELFORMAT_FOURCC(format) || SDL_BYTESPERPIXEL(format) != 4) return false;
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    if (f == nullptr) return false;
    for (int i = 0; i < 16; ++i)
        palette[i] = SDL_MapRGBA(f, static_cast<Uint8>(palette_argb[i] >> 16),
                                 static_cast<Uint8>(palette_argb[i] >> 8),
                                 static_cast<Uint8>(palette_argb[i]), 255);
    SDL_FreeFormat(f);
    return true;
}

Uint32 frame_format(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_ARGB8888;
    // A format counts only if the renderer lists it and palette_in can express it, so the choice
    // can't make upload_frame fail later for want of a palette.
    const auto offered = [&info](Uint32 format) {
        std::uint32_t unused[16];
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == format) return palette_in(format, unused);
        return false;
    };
    // ABGR8888 is the bytes R, G, B, A in memory, GL_RGBA as it stands; the ARGB words
    // would be reordered by the driver at every upload (0.37 ms a frame against
    // 0.11 under Mesa's software rasteriser).
    if (std::strcmp(info.name, "opengl") == 0 && offered(SDL_PIXELFORMAT_ABGR8888))
        return SDL_PIXELFORMAT_ABGR8888;
    if (std::strcmp(info.name, "software") == 0) {
        const Uint32 window = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer));
        if (offered(window)) return window;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

SDL_Texture* create_frame_texture(SDL_Renderer* renderer) {
    SDL_Texture* t = SDL_CreateTexture(renderer, frame_format(renderer), SDL_TEXTUREACCESS_STREAMING,
                                       frame_width, frame_height);
    // Opaque: an alpha channel would make every copy a blend.
    if (t != nullptr && SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

bool upload_frame(SDL_Texture* texture, const std::uint8_t* colours) {
    // One cache for all textures, rebuilt when the format differs from the last one. palette_in
    // fails before writing anything, so after a failure the cached palette still matches format.
    static Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    static std::uint32_t palette[16] = {};
    static bool ready = false;
    Uint32 f = 0;
    if (SDL_QueryTexture(texture, &f, nullptr, nullptr, nullptr) != 0) return false;
    if (!ready || f != format) {
        if (!palette_in(f, palette)) {
            SDL_SetError("no palette for %s", SDL_GetPixelFormatName(f));
            return false;
        }
        format = f;
        ready = true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    convert_frame(colours, pixels, pitch, palette);
    SDL_UnlockTexture(texture);
    return true;
}

picture_fit fit_picture(int width, int height) {
    picture_fit fit;
    if (width <= 0 || height <= 0) {
        fit.whole = false;
        return fit;
    }
    // Cross-multiplying compares the shapes without fractions. 1280x1000: 3840 <= 4000, so width
    // limits, h = 960, and the picture sits 20 pixels down at whole factor 2. 1000x700: 3000 >
    // 2800, so height limits, w = 933, x = 33; 933 is no multiple of 640, so whole is false and
    // factor is 1 + 1 = 2.
    int w = width, h = height;
    if (width * 3 <= height * 4) h = width * 3 / 4;
    else w = height * 4 / 3;
    fit.area = {(width - w) / 2, (height - h) / 2, w, h};
    fit.whole = w % frame_width == 0 && h == w / frame_width * frame_height;
    fit.factor = w / frame_width + (fit.whole ? 0 : 1);
    if (fit.factor < 1) fit.factor = 1;
    return fit;
}

namespace {

// The frame at `factor` times its size with sharp pixels, in the render target
// *upscaled; nullptr when the renderer has no targets or no memory for one.
SDL_Texture* upscaled_frame(SDL_Renderer* renderer, SDL_Texture* texture, int factor,
                            SDL_Texture** upscaled) {
    if (!SDL_RenderTargetSupported(renderer)) return nullptr;
    int w = 0;
    // A failed query leaves w at 0, which no factor matches, so the target is made anew. Width
    // alone identifies the size, as height follows from the same factor.
    if (*upscaled != nullptr && SDL_QueryTexture(*upscaled, nullptr, nullptr, &w, nullptr) != 0) w = 0;
    if (w != factor * frame_width) {
        if (*upscaled != nullptr) SDL_DestroyTexture(*upscaled);
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
        *upscaled = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET,
                                      factor * frame_width, factor * frame_height);
        // *upscaled is null here, not dangling, so the next call simply tries again.
        if (*upscaled == nullptr) return nullptr;
        SDL_SetTextureBlendMode(*upscaled, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(*upscaled, SDL_ScaleModeLinear);
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    if (SDL_SetRenderTarget(renderer, *upscaled) != 0) return nullptr;
    const bool copied = SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0;
    // Back to the window even when the copy failed; otherwise show_frame would clear and draw into
    // the target.
    SDL_SetRenderTarget(renderer, nullptr);
    return copied ? *upscaled : nullptr;
}

}  // namespace

bool show_frame(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Texture** upscaled) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return false;
    const picture_fit fit = fit_picture(width, height);
    SDL_Texture* source = texture;
    // Factor 1 without whole means a window smaller than the frame: it is scaled down directly,
    // with no intermediate target.
    if (!fit.whole && fit.factor > 1) {
        // Without a target the frame itself is smoothed: blurred, but all there.
        if (SDL_Texture* big = upscaled_frame(renderer, texture, fit.factor, upscaled)) source = big;
    }
    // Set at each show, since upscaled_frame may have left the texture on nearest, even when it
    // then failed.
    if (source == texture)
        SDL_SetTextureScaleMode(texture, fit.whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    bool ok = SDL_RenderClear(renderer) == 0;
    // The copy is tried even if the clear failed, and either failure makes the result false.
    if (fit.area.w > 0) ok = SDL_RenderCopy(renderer, source, nullptr, &fit.area) == 0 && ok;
    SDL_RenderPresent(renderer);
    return ok;
}

}  // namespace plat::sdl
