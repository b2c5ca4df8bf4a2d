// The drawing work of one animation frame, and the two whole-screen operations.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/graphics.h"
#include "platform/headless/headless.h"

namespace {

// Each benchmark calls this before its timed loop, so installing the backend and opening the
// surface stay out of the measurement.
void start_surface() {
    plat::install_backend(&plat::headless::backend_table());
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
}

// A zigzag spring hanging from (x, top): ten points, nine segments, `length` pixels
// long, alternating 34 pixels either side of its axis between its two straight ends.
void spring(int x, int top, int length) {
    plat::moveto(x, top);
    // Odd k goes left, even k right. Multiplying before dividing spreads the rounding: at length
    // 96 the points fall at 10, 21, 32 up to 85, where 96 / 9 taken first would stop at 80.
    for (int k = 1; k <= 8; ++k) plat::lineto(k % 2 ? x - 34 : x + 34, top + length * k / 9);
    plat::lineto(x, top + length);
}

// Nothing is cleared as a whole: the old springs and texts are drawn again in black, so previous
// and old_time must be exactly what the last frame drew, or remnants stay.
void frame(int length, int previous, const char* old_time, const char* new_time) {
    const int axes[4][2] = {{70, 60}, {70, 160}, {300, 160}, {340, 160}};
    plat::setlinestyle(plat::SOLID_LINE, 1, plat::NORM_WIDTH);
    for (const auto& a : axes) {
        plat::setcolor(plat::BLACK);
        spring(a[0], a[1], previous);
        plat::setcolor(plat::WHITE);
        spring(a[0], a[1], length);
    }
    // The two masses move by the strips their edges sweep: 53 x 4 pixels each.
    const int masses[2] = {44, 294};
    for (int left : masses) {
        plat::setfillstyle(plat::EMPTY_FILL, 0);
        // With lengths 96 and 104 the strips cover rows 356-359 and 364-367, so erasing one never
        // touches the other.
        plat::bar(left, 260 + previous, left + 52, 263 + previous);
        plat::setfillstyle(plat::INTERLEAVE_FILL, plat::LIGHTGRAY);
        plat::bar(left, 260 + length, left + 52, 263 + length);
    }
    plat::setcolor(plat::BLACK);
    plat::outtextxy(340, 445, old_time);
    plat::outtextxy(340, 466, old_time);
    plat::setcolor(plat::YELLOW);
    plat::outtextxy(340, 445, new_time);
    plat::outtextxy(340, 466, new_time);
}

void BM_AnimationFrame(benchmark::State& state) {
    start_surface();
    int n = 0;
    char previous_time[16] = "  0.00", time[16];
    for (auto _ : state) {
        // Even n gives length 96 and previous 104, odd n the reverse, so each frame erases what
        // the one before it drew.
        const int length = 100 + (n % 2 ? 4 : -4);
        const int previous = 100 + (n % 2 ? -4 : 4);
        std::snprintf(time, sizeof time, "%6.2f", n * 0.02);
        frame(length, previous, previous_time, time);
        std::snprintf(previous_time, sizeof previous_time, "%s", time);
        ++n;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnimationFrame);

void BM_FullScreenBar(benchmark::State& state) {
    start_surface();
    const int pattern = static_cast<int>(state.range(0));
    plat::setfillstyle(pattern, plat::BLUE);
    for (auto _ : state) {
        plat::bar(0, 0, 639, 479);
        benchmark::ClobberMemory();
    }
    // Counts one byte per pixel, 307200 for each call.
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FullScreenBar)->Arg(plat::SOLID_FILL)->Arg(plat::BKSLASH_FILL);

void BM_Clearviewport(benchmark::State& state) {
    start_surface();
    for (auto _ : state) {
        plat::clearviewport();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_Clearviewport);

// The title screen's twinkle: one call per pixel.
void BM_Putpixel(benchmark::State& state) {
    start_surface();
    unsigned seed = 1;
    for (auto _ : state) {
        // Unsigned arithmetic wraps, so the sequence is the same in every run. Seed 1 becomes
        // 1103527590: pixel (254, 234), colour 4. The top four bits keep the colour within 0 to
        // 15.
        seed = seed * 1103515245u + 12345u;
        plat::putpixel(static_cast<int>((seed >> 8) % 640), static_cast<int>((seed >> 4) % 480),
                       static_cast<int>(seed >> 28));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Putpixel);

}  // namespace

BENCHMARK_MAIN();
