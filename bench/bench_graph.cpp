// One whole graph on the headless surface: the graph menu, the frame and 1400 samples
// of both systems, the legend and the closing key. Graph 1 is the cheapest curve
// (two dots a sample); graph 4 adds three shadow pixels per system and sample, the
// orbit arrays and the final pass over them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "graphs/graph_menu.h"
#include "physics/parameter_set.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "ui/main_windows.h"

using namespace zefra;

namespace {

void whole_graph(benchmark::State& state, char car) {
    std::vector<plat::headless::script_step> keys;
    plat::headless::parse_token(std::string(1, car), &keys);
    plat::headless::parse_token("Space", &keys);
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
    for (auto _ : state) {
        plat::headless::start(plat::headless::options{}, keys);
        main_windows w = open_main_windows();
        parameter_set p;
        bool drawn = graphs(run_state_of(p), w);
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations() * 1400);   // samples
}

void BM_graph_positions(benchmark::State& state) { whole_graph(state, '1'); }
void BM_graph_phase_in_time(benchmark::State& state) { whole_graph(state, '4'); }

BENCHMARK(BM_graph_positions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_graph_phase_in_time)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
