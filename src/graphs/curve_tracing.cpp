#include "graphs/curve_tracing.h"

#include <vector>

#include "graphs/graph_key.h"
#include "graphs/graph_measures.h"
#include "graphs/graph_samples.h"
#include "graphs/time_cursor.h"
#include "platform/graphics.h"
#include "ui/catalog.h"
#include "ui/menu_bar.h"

namespace zefra {

void draw_motion_legend() {
    open_key_box(legend_box.bottom);
    // TRANSLATORS: room 20 (the graph's key, x 470 to the box's edge at x 630)
    key_entry(plat::RED, 70, 70, tr("Zefra in serie."));
    // TRANSLATORS: room 20
    key_entry(plat::GREEN, 90, 90, tr("Zefra in parallelo"));
    // TRANSLATORS: room 20
    key_entry(plat::WHITE, 110, 110, tr("Assi di riferimento."));
}

void trace_curves(const run_state& R, graph_frame& f, graph_kind g, graph_plot& plot) {
    // Kept for the measuring cursor of the closing wait.
    const std::vector<traced_sample> samples = trace_samples(R, f);
    for (int i = 1; i <= static_cast<int>(samples.size()); ++i)
        plot.sample(i, samples[static_cast<std::size_t>(i - 1)]);
    plot.finish();

    // TRANSLATORS: room 78 (the menu bar from x 10)
    menu_prompt(tr("Premere un tasto qualsiasi ..."));
    // A graph over another abscissa than the time has a cursor step for each of its
    // own columns.
    const cursor_taps taps = graph_taps(g, f, samples);
    const std::size_t count = taps.column.empty() ? samples.size() : taps.column.size();
    wait_with_cursor(taps, static_cast<int>(count), [&] { return graph_cursor(g, R, f, samples); });
}

}  // namespace zefra
