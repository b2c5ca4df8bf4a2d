// Cost of the model per animation frame (F3) and per graph sample (F4). The frame loop
// runs without pause, so the model's share of a frame sets part of the animation speed.
#include <benchmark/benchmark.h>

#include "physics/model_class.h"
#include "support/parameter_sets.h"

using namespace zefra;

namespace {

// t runs over the 14 display units of a graph and starts again, so that every call
// sees a new instant.
void simulation_frame(benchmark::State& state, parameter_set p) {
    const model_class M = compute_model(p);
    const float dt = p.Tunit / 50;
    float t = 0;
    for (auto _ : state) {
        const frame_exponentials x = frame_exponentials_at(M, t);
        const series_springs s = series_spring_elongations(M, x, t);
        const float Dlpt = parallel_elongation(M, x, t);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(Dlpt);
        t = dt + t;
        if (t > 14) t = 0;
    }
}

void graph_sample(benchmark::State& state, parameter_set p) {
    const model_class M = compute_model(p);
    const float dt = p.Tunit / 100;
    float t = 0;
    for (auto _ : state) {
        const float E = graph_decay(M, t);
        // As the graphs take them: each system's elongation and velocity together.
        const graph_state s = graph_state_at(M, spring_system::series, E, t);
        const graph_state q = graph_state_at(M, spring_system::parallel, E, t);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(q);
        t = t + dt;
        if (t > 14) t = 0;
    }
}

BENCHMARK_CAPTURE(simulation_frame, underdamped, test_support::underdamped());
BENCHMARK_CAPTURE(simulation_frame, overdamped, test_support::overdamped());
BENCHMARK_CAPTURE(graph_sample, underdamped, test_support::underdamped());
BENCHMARK_CAPTURE(graph_sample, overdamped, test_support::overdamped());

}  // namespace

BENCHMARK_MAIN();
