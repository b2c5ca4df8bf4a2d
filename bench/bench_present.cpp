// What showing one 640x480 frame costs the window backend: the colour-number to
// ARGB conversion alone, then conversion + texture upload, then the whole present
// (upload, clear, copy scaled into the window, present) on SDL's software renderer.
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

    // software: SDL's software renderer; otherwise the driver's first choice (with
    // SDL_VIDEODRIVER=x11 on a display, the renderer the window backend gets).
    bool open(int scale, bool software = true) {
        if (!init_video()) return false;
        driver = SDL_GetCurrentVideoDriver();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        window = SDL_CreateWindow("bench", 0, 0, scale * frame_width, scale * frame_height, 0);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0);
        if (!renderer) return false;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) renderer_name = info.name;
        SDL_RenderSetLogicalSize(renderer, frame_width, frame_height);
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
        texture = plat::sdl::create_frame_texture(renderer);
        return texture != nullptr;
    }

    ~sdl_window() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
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

void BM_upload(benchmark::State& state) {
    sdl_window w;
    if (!w.open(1)) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<std::uint8_t> screen = sample_screen();
    for (auto _ : state) benchmark::DoNotOptimize(plat::sdl::upload_frame(w.texture, screen.data()));
    state.SetLabel(w.driver);
}
BENCHMARK(BM_upload);

// Arguments: the window's size as a multiple of 640x480 (1: the smallest window,
// 2: the usual one), and 1 for the software renderer, 0 for the driver's choice.
void BM_present(benchmark::State& state) {
    sdl_window w;
    if (!w.open(static_cast<int>(state.range(0)), state.range(1) != 0)) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<std::uint8_t> screen = sample_screen();
    for (auto _ : state) {
        plat::sdl::upload_frame(w.texture, screen.data());
        plat::sdl::show_frame(w.renderer, w.texture);
    }
    state.SetLabel(std::string(w.driver) + ", " + w.renderer_name);
}
BENCHMARK(BM_present)->ArgNames({"scale", "software"})->Args({1, 1})->Args({2, 1})->Args({2, 0});

}  // namespace

BENCHMARK_MAIN();
