// What showing one 640x480 frame costs the window backend: the colour-number to
// ARGB conversion alone, then conversion + texture upload, then the whole present
// (upload, clear, copy scaled into the window, present).
// Runs without a display: SDL's offscreen video driver, or the dummy one where the
// offscreen driver is missing. SDL_VIDEODRIVER set by the caller wins.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/present.h"

namespace {

using plat::sdl::frame_height;
using plat::sdl::frame_width;

// A screen of the program's kind: every colour, in runs and single pixels.
std::vector<std::uint8_t> sample_screen() {
    std::vector<std::uint8_t> s(static_cast<std::size_t>(frame_width) * frame_height);
    for (int y = 0; y < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x)
            s[static_cast<std::size_t>(y) * frame_width + x] =
                static_cast<std::uint8_t>(((x / 8) ^ (y / 4) ^ (x * 7 + y)) & 15);
    return s;
}

struct sdl_window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Texture* upscaled = nullptr;
    const char* driver = "";
    std::string renderer_name;

    static bool init_video() {
        if (std::getenv("SDL_VIDEODRIVER") != nullptr) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        for (const char* d : {"offscreen", "dummy"}) {
            ::setenv("SDL_VIDEODRIVER", d, 1);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        }
        return false;
    }

    // software: SDL's software renderer into the window, as the window backend has
    // it by default; otherwise SDL_RENDER_DRIVER's choice or the driver's first (with
    // SDL_VIDEODRIVER=x11 on a display, OpenGL). frame_format false: ARGB8888 instead
    // of the format the renderer takes as it is.
    bool open(int width, int height, bool software, bool own_format = true) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        if (software) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (!init_video()) return false;
        driver = SDL_GetCurrentVideoDriver();
        window = SDL_CreateWindow("bench", 0, 0, width, height, 0);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) return false;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) renderer_name = info.name;
        texture = own_format ? plat::sdl::create_frame_texture(renderer)
                             : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, frame_width, frame_height);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        return texture != nullptr;
    }

    std::string label() const {
        Uint32 format = 0;
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
        return std::string(driver) + ", " + renderer_name + ", " + SDL_GetPixelFormatName(format);
    }

    ~sdl_window() {
        if (upscaled) SDL_DestroyTexture(upscaled);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
};

void BM_convert(benchmark::State& state) {
    const std::vector<std::uint8_t> screen = sample_screen();
    std::vector<std::uint32_t> argb(screen.size());
    for (auto _ : state) {
        plat::sdl::convert_frame(screen.data(), argb.data(), frame_width * 4);
        benchmark::DoNotOptimize(argb.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(screen.size()));
}
BENCHMARK(BM_convert);

// Conversion, upload and the copy to a 640x480 window, flushed so that the renderer
// has really taken the pixels; no present. Arguments: software (1) or the driver's
// renderer (0), and the renderer's own texture format (1) or ARGB8888 (0).
void BM_upload(benchmark::State& state) {
    sdl_window w;
    if (!w.open(frame_width, frame_height, state.range(0) != 0, state.range(1) != 0)) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<std::uint8_t> screen = sample_screen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::sdl::upload_frame(w.texture, screen.data()));
        SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
        SDL_RenderFlush(w.renderer);
    }
    state.SetLabel(w.label());
}
BENCHMARK(BM_upload)->ArgNames({"software", "own_format"})->Args({1, 1})->Args({1, 0})->Args({0, 1})->Args({0, 0});

// Arguments: the window's width and height (640x480 the smallest, 1280x960 the usual
// one, 1000x750 between two whole factors: drawn at 2 and smoothed down), and 1 for
// the software renderer, 0 for the driver's choice.
void BM_present(benchmark::State& state) {
    sdl_window w;
    if (!w.open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0)) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<std::uint8_t> screen = sample_screen();
    for (auto _ : state) {
        plat::sdl::upload_frame(w.texture, screen.data());
        plat::sdl::show_frame(w.renderer, w.texture, &w.upscaled);
    }
    state.SetLabel(w.label());
}
BENCHMARK(BM_present)
    ->ArgNames({"w", "h", "software"})
    ->Args({640, 480, 1})
    ->Args({1280, 960, 1})
    ->Args({1000, 750, 1})
    ->Args({1280, 960, 0})
    ->Args({1000, 750, 0});

}  // namespace

BENCHMARK_MAIN();
