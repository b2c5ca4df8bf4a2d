// The scripted backend's log read back: "T text COL ROW STRING" lines (console text
// as UTF-8) and "T sound HZ" lines. Each reader takes the lines of an in-process run
// by default, or those a zefra-headless child wrote with --log.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/utf8.h"

namespace test_support {

using log_t = std::vector<std::string>;

inline const log_t& run_log() { return plat::headless::log_lines(); }

struct text_event {
    int col, row;
    std::string text;   // UTF-8, as logged
};

inline std::vector<text_event> text_events(const log_t& log = run_log()) {
    std::vector<text_event> ev;
    for (const std::string& l : log) {
        const std::size_t p = l.find(' ');
        if (p == std::string::npos || l.compare(p + 1, 5, "text ") != 0) continue;
        int col = 0, row = 0;
        if (std::sscanf(l.c_str() + p + 6, "%d %d", &col, &row) < 2) continue;
        // The text starts after exactly one blank following the row.
        const std::size_t q = l.find(' ', l.find(' ', p + 6) + 1);
        ev.push_back({col, row, l.substr(q + 1)});
    }
    return ev;
}

// The last text written at (col, row); "" when none was.
inline std::string last_text(int col, int row, const log_t& log = run_log()) {
    std::string last;
    for (const text_event& e : text_events(log))
        if (e.col == col && e.row == row) last = e.text;
    return last;
}

// The data window's rows (console column 60) in the order they were written.
inline std::vector<std::pair<int, std::string>> data_row_writes(const log_t& log = run_log()) {
    std::vector<std::pair<int, std::string>> rows;
    for (const text_event& e : text_events(log))
        if (e.col == 60) rows.emplace_back(e.row, e.text);
    return rows;
}

// The data window as the writes leave it: the last text of each row.
inline std::map<int, std::string> data_rows(const log_t& log = run_log()) {
    std::map<int, std::string> rows;
    for (const auto& [row, text] : data_row_writes(log)) rows[row] = text;
    return rows;
}

// Tones started (at any pitch when hz is 0).
inline int sounds_logged(unsigned hz = 0, const log_t& log = run_log()) {
    const std::string tone = hz == 0 ? " sound " : " sound " + std::to_string(hz);
    int n = 0;
    for (const std::string& l : log)
        if (l.find(tone) != std::string::npos) ++n;
    return n;
}

// UTF-8 to code points, for texts compared cell by cell.
inline std::u32string code_points(const std::string& s) { return plat::utf8::decode(s); }

}  // namespace test_support
