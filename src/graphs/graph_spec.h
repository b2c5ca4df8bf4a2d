// Each graph of F4 as one row of a table indexed by its kind: its key and line at the
// menu, its frame and the plot that traces the samples on it, where a tap puts the
// measuring cursor and what the cursor shows. A new graph is its own file, holding the
// functions of its row, and that row in graph_spec.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphs/graph_frame.h"
#include "graphs/graph_kind.h"
#include "graphs/graph_samples.h"
#include "graphs/time_cursor.h"
#include "physics/run_state.h"

namespace zefra {

// A graph being traced: made when its frame is drawn, given each sample in turn, and
// finished after the last one.
class graph_plot {
public:
    virtual ~graph_plot() = default;
    // Sample i, 1 to num_iter.
    virtual void sample(int i, const traced_sample& s) = 0;
    // After the last sample: what the graph draws over its curves, then its key.
    virtual void finish() = 0;
};

struct graph_spec {
    graph_kind kind;
    int key;                  // its key at the menu, '1' to '6'
    const char* menu_line;    // its line at the menu, "[1] ...", untranslated
    const char* bar_word;     // its button in the page's bar beside the key, untranslated
    const char* axes;         // its axes and units as the screen's text says them, untranslated
    // Draws the frame in the graph window.
    std::unique_ptr<graph_plot> (*open)(const graph_frame& f, const run_state& R);
    // Where a tap puts the cursor: no columns where a tap goes back.
    cursor_taps (*taps)(const graph_frame& f, const std::vector<traced_sample>& samples);
    cursor_view (*cursor)(const run_state& R, const graph_frame& f,
                          const std::vector<traced_sample>& samples);
    // The table (CSV) F12 and csv: write while the graph is shown.
    std::string (*table)(const run_state& R);
};

// The rows in the menu's order, the row of kind k at index k.
struct graph_rows {
    const graph_spec* first;
    const graph_spec* last;
    const graph_spec* begin() const { return first; }
    const graph_spec* end() const { return last; }
};
graph_rows graph_specs();

const graph_spec& spec_of(graph_kind g);

// The graph a key at the menu chooses; none for every other key.
std::optional<graph_kind> graph_of_key(int key);

}  // namespace zefra
