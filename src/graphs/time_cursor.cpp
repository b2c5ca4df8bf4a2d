#include "graphs/time_cursor.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/catalog.h"
#include "ui/fitted_number.h"
#include "platform/screen_text.h"
#include "platform/utf8.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"

namespace zefra {

namespace {

// The readout's rows. One line stands in the strip between the window's title bar and
// the graph's title, y 37 to 44; two fill the band above the title, y 34 to 41 and 42
// to 49, both the whole width: clear of the plot, the title at y 50 and the key's box.
constexpr int readout_x = 8;
constexpr int readout_right = plat::screen_width - readout_x;
constexpr int readout_y = 37;
constexpr int readout_two_y[2] = {34, 42};

// Light cyan is none of the graphs' colours: it stands out on the red and the green
// dots, the dark grey plot, the grey grid and the white axes alike.
constexpr int cursor_colour = plat::LIGHTCYAN;
constexpr int ring_radius = 3;

std::string number_text(double v, int decimals) {
    if (!std::isfinite(v)) return "---";
    return fitted_number(v, 0, decimals, 10);
}

// A piece of the screen kept to be put back when the cursor moves on.
struct saved_area {
    int left, top;
    std::vector<unsigned char> block;
};

saved_area save_area(int left, int top, int right, int bottom) {
    saved_area s{left, top, {}};
    const int size = plat::imagesize(left, top, right, bottom);
    if (size <= 0) return s;
    s.block.resize(static_cast<std::size_t>(size));
    plat::getimage(left, top, right, bottom, s.block.data());
    return s;
}

void restore(const saved_area& s) {
    if (!s.block.empty()) plat::putimage(s.left, s.top, s.block.data(), plat::COPY_PUT);
}

// The dotted line at column x from top to bottom, broken where a box lies over it.
void cursor_line(const cursor_view& v, int x, std::vector<saved_area>* saved) {
    plat::setcolor(cursor_colour);
    plat::setlinestyle(plat::DOTTED_LINE, 0, plat::NORM_WIDTH);
    int y = v.top;
    while (y <= v.bottom) {
        // Pass over the rows a box covers.
        bool covered = false;
        for (const screen_box& b : v.covers)
            if (b.contains(x, y)) {
                y = b.bottom + 1;
                covered = true;
            }
        if (covered) continue;
        int end = v.bottom;
        for (const screen_box& b : v.covers)
            if (x >= b.left && x <= b.right && b.top > y) end = std::min(end, b.top - 1);
        saved->push_back(save_area(x, y, x, end));
        plat::line(x, y, x, end);
        y = end + 1;
    }
    plat::setlinestyle(plat::SOLID_LINE, 0, plat::NORM_WIDTH);
}

// Draws the cursor at sample i and keeps what it covers, first things first.
std::vector<saved_area> show_cursor(const cursor_view& v, int i) {
    std::vector<saved_area> saved;
    const std::vector<std::string> lines = readout_lines(v, i);
    for (std::size_t n = 0; n < lines.size() && n < 2; ++n) {
        const int y = lines.size() == 1 ? readout_y : readout_two_y[n];
        saved.push_back(save_area(readout_x, y, readout_right, y + 7));
        plat::setcolor(cursor_colour);
        plat::outtextxy(readout_x, y, lines[n].c_str());
    }
    if (static_cast<std::size_t>(i) < v.column.size()) cursor_line(v, v.column[i], &saved);
    for (const std::vector<screen_spot>& curve : v.curves) {
        if (static_cast<std::size_t>(i) >= curve.size() || !curve[i].shown) continue;
        const screen_spot s = curve[i];
        saved.push_back(save_area(s.x - ring_radius, s.y - ring_radius, s.x + ring_radius,
                                  s.y + ring_radius));
        plat::setcolor(cursor_colour);
        plat::circle(s.x, s.y, ring_radius);
    }
    return saved;
}

void hide_cursor(const std::vector<saved_area>& saved) {
    // Last saved first: where two overlap, the screen under both comes back.
    for (auto s = saved.rbegin(); s != saved.rend(); ++s) restore(*s);
}

}  // namespace

std::optional<int> cursor_step(int ext_code, int index, int count) {
    int to;
    switch (ext_code) {
    case plat::ext::right: to = index + 1; break;
    case plat::ext::left: to = index - 1; break;
    case plat::ext::pgdn: to = index + 10; break;
    case plat::ext::pgup: to = index - 10; break;
    case plat::ext::home: to = 0; break;
    case plat::ext::end: to = count - 1; break;
    default: return std::nullopt;
    }
    return std::max(0, std::min(to, count - 1));
}

std::vector<std::string> readout_lines(const cursor_view& v, int i, int room, int room2) {
    std::vector<std::string> items;
    if (i < 0 || static_cast<std::size_t>(i) >= v.t.size()) return {};
    items.push_back(std::string(v.abscissa) + " = " + number_text(v.t[i], 3) + " " + v.abscissa_unit);
    for (const cursor_series& s : v.series) {
        const double value = static_cast<std::size_t>(i) < s.values.size() ? s.values[i] : NAN;
        items.push_back(std::string(s.label) + " = " + number_text(value, 4) + " " + s.unit);
    }
    // The widest spacing that keeps one line; two blanks between the items of two.
    for (const char* gap : {"   ", "  ", " "}) {
        std::string line;
        for (const std::string& item : items) line += (line.empty() ? "" : gap) + item;
        if (static_cast<int>(line.size()) <= room) return {line};
    }
    std::vector<std::string> lines(1);
    for (const std::string& item : items) {
        std::string& line = lines.back();
        const std::string longer = line.empty() ? item : line + "  " + item;
        const int limit = lines.size() == 1 ? room : room2;
        if (static_cast<int>(longer.size()) <= limit || line.empty()) line = longer;
        else if (lines.size() == 1) lines.push_back(item);
        else break;   // no third line: what follows is left out
    }
    for (std::string& line : lines) {
        const int limit = &line == &lines.front() ? room : room2;
        if (static_cast<int>(line.size()) > limit) line.resize(static_cast<std::size_t>(limit));
    }
    return lines;
}

namespace {

// A tap on a column puts the cursor on the first sample drawn there.
void tap_columns(const cursor_taps& taps) {
    std::int16_t last = 0;
    for (std::size_t i = 0; i < taps.column.size(); ++i) {
        if (i > 0 && taps.column[i] == last) continue;
        last = taps.column[i];
        plat::choice_area(last, taps.top, last, taps.bottom, static_cast<int>(i));
    }
}

// The page's bar on a graph with the cursor, and on one without.
const bar_key cursor_keys[] = {
    {"LEFT", "\u2190", nullptr},
    {"RIGHT", "\u2192", nullptr},
    {"PGUP", "\u21de", nullptr},
    {"PGDN", "\u21df", nullptr},
    // TRANSLATORS: room 14 (a button of the page's bar: back to the menu)
    {"ESC", "", N_("Indietro")},
};
const bar_key back_key[] = {
    {"ESC", "", N_("Indietro")},
};

}  // namespace

void wait_with_cursor(const cursor_taps& taps, int count,
                      const std::function<cursor_view()>& make_view) {
    int index = 0;
    std::optional<cursor_view> v;
    std::vector<saved_area> saved;
    tap_columns(taps);
    if (taps.column.empty()) bar_keys(back_key);
    else bar_keys(cursor_keys);
    // The graph's own text, said as it was drawn; the cursor's readout joins it.
    const plat::screen_text graph_text = plat::described();
    for (;;) {
        const int key = plat::getch();
        std::optional<int> to;
        if (key == plat::key::chosen) {
            const int column = plat::take_choice();
            if (column >= 0 && column < count) to = column;
        } else {
            if (key != plat::key::extended) break;
            const int code = plat::getch();
            to = count > 0 ? cursor_step(code, index, count) : std::nullopt;
        }
        if (!to) break;
        if (!v) {
            v = make_view();
            if (v->first_shown) v->first_shown();
        }
        hide_cursor(saved);
        index = *to;
        saved = show_cursor(*v, index);
        plat::screen_text said = graph_text;
        const std::vector<std::string> readout = readout_lines(*v, index, 1000, 1000);
        std::string line;
        for (const std::string& l : readout) line += (line.empty() ? "" : "   ") + l;
        for (std::size_t at; (at = line.find("   ")) != std::string::npos;) line.replace(at, 3, ", ");
        line = plat::utf8::from_cp437(line);
        said.lines.push_back(line);
        for (const std::string& m : v->measured) said.lines.push_back(plat::utf8::from_cp437(squeezed(m)));
        said.status = line;
        plat::describe(said);
    }
}

}  // namespace zefra
