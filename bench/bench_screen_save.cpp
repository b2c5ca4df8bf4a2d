// Saving and restoring the whole screen, as F2 does around its dialog: four bands
// of 640x121 packed two pixels to a byte, out to the heap and back.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "ui/screen_class.h"

using namespace zefra;

namespace {

void start_surface() {
    plat::headless::options o;
    o.throw_at_end = true;
    plat::headless::start(o, {});
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
    // A screen of every colour, so no packing shortcut on uniform pixels helps.
    std::uint32_t r = 1;
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x) {
            r = r * 1103515245u + 12345u;
            plat::putpixel(x, y, static_cast<int>((r >> 16) & 15));
        }
}

void BM_SaveRestoreWholeScreen(benchmark::State& state) {
    start_surface();
    for (auto _ : state) {
        screen_class screen;
        screen.save();
        screen.restore();
        benchmark::DoNotOptimize(plat::framebuffer()[0]);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 *
                            plat::screen_width * plat::screen_height);
}
BENCHMARK(BM_SaveRestoreWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
