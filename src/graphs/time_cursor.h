// The measuring cursor of the graphs: one sample of the traced ones chosen with the
// cursor keys, shown by a dotted line across a time graph or by rings on the curves
// of a phase graph, with a readout line of its time and of the values of both systems
// there. Any graph that keeps its samples can take it: give it the times, one series
// a quantity shown (its label, unit and value at every sample) and where the cursor
// stands on the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zefra {

struct cursor_series {
    const char* label;           // "xs", "vp", ...: a symbol, the same in every language
    const char* unit;            // "m", "m/s", "J"
    std::vector<float> values;   // one a sample
};

// A rectangle of the screen, both corners included.
struct screen_box {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct screen_spot {
    std::int16_t x, y;
    bool shown;                  // false where the curve left the plot at this sample
};

struct cursor_view {
    std::vector<float> t;                 // the samples' times [s], t[0] = 0
    // The readout's first item, the abscissa of t: its symbol and unit ("t", "s"; on
    // the resonance curves the driving frequency, in rad/s).
    const char* abscissa = "t";
    const char* abscissa_unit = "s";
    std::vector<cursor_series> series;    // in the order of the readout
    // A time graph: the screen column of every sample, and the rows the dotted line
    // runs over (the grid); the line leaves out the boxes in `covers`.
    std::vector<std::int16_t> column;
    int top = 0, bottom = 0;
    std::vector<screen_box> covers;
    // A phase graph: a curve's point at every sample, ringed at the cursor.
    std::vector<std::vector<screen_spot>> curves;
    // Drawn once, when the cursor first appears (x(t)'s maxima and measured line).
    std::function<void()> first_shown;
    // What the measured box says, a line for each system, for the screen's text.
    std::vector<std::string> measured;
};

// Where a cursor key moves the cursor from `index` among `count` samples: Right and
// Left one sample, PgDn and PgUp ten, Home and End to the ends, held within the
// samples. None for every other second code of an extended key.
std::optional<int> cursor_step(int ext_code, int index, int count);

// The readout of sample i: "t = 3.140 s", then "xs = 0.2135 m" for each series,
// three decimals for the time and four for the values (the exponent form where that
// would be wider than ten characters, "---" for no finite number). One line of at most
// `room` characters when the items fit it, three blanks apart or fewer; else the items
// that do not fit go on a second line of at most `room2`.
std::vector<std::string> readout_lines(const cursor_view& v, int i, int room = 78, int room2 = 78);

// Where a tap puts the cursor: the screen column of every sample of a time graph and
// the rows of its plot; no columns on the phase diagrams, where a tap goes back.
struct cursor_taps {
    std::vector<std::int16_t> column;
    int top = 0, bottom = 0;
};

// The graph's closing wait with the cursor over `count` samples: the cursor keys move
// it (the first one shows it, from t = 0), any other key ends the graph as before. An
// extended key is read whole, so neither of its codes reaches the main menu. A tap on
// a column of `taps` puts the cursor on the first sample drawn there. The view is made
// at the first cursor key or tap: a graph closed at once spends nothing on it.
void wait_with_cursor(const cursor_taps& taps, int count,
                      const std::function<cursor_view()>& make_view);

}  // namespace zefra
