// The text screen as a terminal: what a pager or a shell writes to a dumb 80x25
// terminal (UTF-8 shown as code page 437), plus the few VT100 sequences a pager
// sends anyway (erase line and screen, cursor moves). Every other sequence is
// swallowed so that no escape byte lands on the screen. Pure code: it writes the
// cells it is given and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/utf8.h"

namespace plat {

// 80x25 cells of code page 437 glyphs with a cursor: glyphs at the cursor, carriage
// return, line feed with scrolling at the bottom. A glyph in the 80th column leaves
// the cursor past it until the next glyph, which starts the next row.
class text_grid {
public:
    static constexpr int cols = 80;
    static constexpr int rows = 25;

    explicit text_grid(std::uint8_t* cells) : cells_(cells) {}

    void put(std::uint8_t glyph);
    void carriage_return() { col_ = 0; }
    void line_feed();
    void new_line() {
        carriage_return();
        line_feed();
    }
    // Inclusive cell range in reading order, blanked.
    void blank(int from_row, int from_col, int to_row, int to_col);

    int row() const { return row_; }
    int col() const { return col_; }  // cols: the line is full, the next glyph wraps
    void move_to(int row, int col) {
        row_ = row;
        col_ = col;
    }

private:
    std::uint8_t* cells_;
    int row_ = 0;
    int col_ = 0;
};

class text_terminal {
public:
    // Longest string sequence (OSC, DCS, SOS, PM, APC) waited out for its end: a
    // longer one was never going to end, and what follows is shown again.
    static constexpr std::size_t longest_string = 4096;

    explicit text_terminal(std::uint8_t* cells) : grid_(cells) {}

    void feed(const unsigned char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) feed_byte(bytes[i]);
    }

private:
    enum class state { ground, escape, escape_extra, csi, string, string_escape };

    text_grid grid_;
    state state_ = state::ground;
    std::vector<int> params_;
    bool private_csi_ = false;   // CSI ? ... / CSI > ...: modes we do not keep
    std::size_t string_length_ = 0;
    utf8::decoder utf8_;

    void feed_byte(unsigned char b);
    void ground(unsigned char b);
    void control(unsigned char b);
    void string_byte(unsigned char b);
    void csi(unsigned char b);
    int param(std::size_t i, int fallback) const;
};

}  // namespace plat
