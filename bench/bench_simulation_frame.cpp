// One frame of the F3 animation on the headless surface: the whole frame (physics,
// the six drawings, the two time texts, clock and keyboard poll) and its two halves.
// The animation is paced to 50 frames per Tu: this is what a frame costs of the
// Tu/50 seconds it has (20 ms at Tu 1); the rest of it is the paced wait.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "drawings/ground.h"
#include "physics/model_class.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "simulation/animation.h"

using namespace zefra;

namespace {

// A surface whose keyboard stays quiet for a virtual eternity: kbhit finds no key
// and only advances the virtual clock.
void start_surface() {
    std::vector<plat::headless::script_step> steps;
    // A wait may last a day at most: a hundred of them, some 400 million frames.
    for (int day = 0; day < 100; ++day) plat::headless::parse_token("wait:86400", &steps);
    plat::headless::parse_token("Esc", &steps);
    plat::headless::options o;
    o.throw_at_end = true;
    plat::headless::start(o, steps);
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
}

// The defaults: both systems undamped, the series mass swinging 97 pixels.
struct scene {
    parameter_set p;
    scene_layout L;
    model_class M;
    moving_drawings d;
    float dt;

    scene() : M(compute_model(p)), dt(float(double(p.Tunit) / div_num)) {
        start_surface();
        ground(L.xs0, L.ys10);
        ground(L.xp10, L.ys10);
        ground(L.xp20, L.ys10);
        d.Ks_1 = std::make_unique<k_class_name>(L.xs0, L.ys10, float(L.l0), 0);
        d.Ks_2 = std::make_unique<k_class_name>(L.xs0, L.ys10 + L.l0, float(L.l0), 0);
        d.Ms = std::make_unique<m_class_name>(L.xs0, L.ys10 + 2 * L.l0, 26);
        d.Kp_1 = std::make_unique<k_class_name>(L.xp10, L.yp0, float(L.l0), 0);
        d.Kp_2 = std::make_unique<k_class_name>(L.xp20, L.yp0, float(L.l0), 0);
        d.Mp = std::make_unique<m_class_name>((L.xp10 + L.xp20) / 2, L.yp0 + L.l0, 26);
    }
};

void BM_WholeFrame(benchmark::State& state) {
    scene s;
    frame_sequence frame(s.M, s.L, s.d, s.p.Xunit, s.dt);
    const long start_ticks = plat::clock();
    int escapes = 0;
    for (auto _ : state) {
        frame.draw(double(plat::clock() - start_ticks) / plat::ticks_per_second);
        // The run's poll: a key waiting is read (none comes here).
        if (plat::kbhit() && plat::getch() == plat::key::esc) ++escapes;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(escapes);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeFrame);

void BM_FramePhysics(benchmark::State& state) {
    scene s;
    float t = 0;
    for (auto _ : state) {
        frame_pixels px = frame_elongations(s.M, t, s.p.Xunit);
        benchmark::DoNotOptimize(px);
        t = float(double(s.dt) + t);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramePhysics);

// The drawing half replays the pixel values of four series periods, so the springs
// and masses move as in the animation.
void BM_FrameDrawing(benchmark::State& state) {
    scene s;
    std::vector<frame_pixels> frames;
    std::vector<float> times;
    float t = 0;
    for (int i = 0; i < 500; ++i) {
        frames.push_back(frame_elongations(s.M, t, s.p.Xunit));
        t = float(double(s.dt) + t);
        times.push_back(t);
    }
    time_panel panel;
    std::size_t i = 0;
    for (auto _ : state) {
        redraw_mechanisms(s.d, s.L, frames[i]);
        panel.erase();
        panel.show_model_time(times[i]);
        panel.show_real_time(times[i]);
        i = (i + 1) % frames.size();
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameDrawing);

}  // namespace

BENCHMARK_MAIN();
