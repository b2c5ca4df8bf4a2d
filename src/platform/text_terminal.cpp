#include "platform/text_terminal.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

namespace plat {

void text_grid::put(std::uint8_t glyph) {
    if (col_ >= cols) {
        col_ = 0;
        line_feed();
    }
    cells_[row_ * cols + col_] = glyph;
    ++col_;
}

void text_grid::line_feed() {
    if (row_ < rows - 1) {
        ++row_;
        return;
    }
    std::memmove(cells_, cells_ + cols, static_cast<std::size_t>(cols) * (rows - 1));
    blank(rows - 1, 0, rows - 1, cols - 1);
}

void text_grid::blank(int from_row, int from_col, int to_row, int to_col) {
    for (int r = from_row; r <= to_row; ++r) {
        const int c0 = r == from_row ? from_col : 0;
        const int c1 = r == to_row ? to_col : cols - 1;
        for (int c = c0; c <= c1; ++c) cells_[r * cols + c] = ' ';
    }
}

namespace {

constexpr int cols = text_grid::cols;
constexpr int rows = text_grid::rows;

int clamp(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

}  // namespace

void text_terminal::control(unsigned char b) {
    switch (b) {
    case '\r': grid_.carriage_return(); break;
    case '\n': grid_.line_feed(); break;
    case '\b': {
        int c = std::min(grid_.col(), cols - 1);
        grid_.move_to(grid_.row(), c > 0 ? c - 1 : 0);
        break;
    }
    case '\t':  // stops every 8 columns; the last column holds
        grid_.move_to(grid_.row(), std::min((grid_.col() / 8 + 1) * 8, cols - 1));
        break;
    case 0x1b: state_ = state::escape; break;
    default: break;  // bell and the other control bytes show nothing
    }
}

void text_terminal::feed_byte(unsigned char b) {
    switch (state_) {
    case state::ground: ground(b); return;
    case state::escape:
        if (b == '[') {
            state_ = state::csi;
            params_.clear();
            params_.push_back(-1);
            private_csi_ = false;
        } else if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') {
            // OSC, DCS, SOS, PM, APC: a string up to BEL or ESC backslash.
            state_ = state::string;
            string_length_ = 0;
        } else if (b == '(' || b == ')' || b == '*' || b == '+' || b == '#' || b == '%') {
            state_ = state::escape_extra;  // one more byte names the set
        } else {
            state_ = state::ground;
        }
        return;
    case state::escape_extra: state_ = state::ground; return;
    case state::string: string_byte(b); return;
    case state::string_escape:
        if (b == '\\') {
            state_ = state::ground;
        } else {
            // ESC ends the string, and its next byte starts a sequence of its own.
            state_ = state::escape;
            feed_byte(b);
        }
        return;
    case state::csi: csi(b); return;
    }
}

void text_terminal::string_byte(unsigned char b) {
    if (b == 0x07) {
        state_ = state::ground;
    } else if (b == 0x1b) {
        state_ = state::string_escape;
    } else if (b == 0x18 || b == 0x1a) {
        state_ = state::ground;  // CAN, SUB: the sequence is cancelled
    } else if (b < 0x20 && b != '\t') {
        // A string holds no line ends: one that meets a line end was never closed,
        // and the line end acts as it would anywhere.
        state_ = state::ground;
        control(b);
    } else if (++string_length_ >= longest_string) {
        state_ = state::ground;
    }
}

void text_terminal::ground(unsigned char b) {
    utf8::decoder::step s = utf8_.feed(b);
    if (s == utf8::decoder::step::cut_short) {
        // A sequence cut short shows as one unknown character; b starts afresh.
        grid_.put('?');
        s = utf8_.feed(b);
    }
    if (s == utf8::decoder::step::pending) return;
    if (s == utf8::decoder::step::invalid) {
        grid_.put('?');
        return;
    }
    const char32_t u = utf8_.code_point();
    if (u < 0x20 || u == 0x7F) {
        control(static_cast<unsigned char>(u));
    } else if (u < 0x80) {
        grid_.put(static_cast<std::uint8_t>(u));
    } else {
        const int g = unicode_to_cp437(u);
        grid_.put(static_cast<std::uint8_t>(g > 0 ? g : '?'));
    }
}

int text_terminal::param(std::size_t i, int fallback) const {
    if (i >= params_.size() || params_[i] <= 0) return fallback;
    return params_[i];
}

void text_terminal::csi(unsigned char b) {
    if (b >= '0' && b <= '9') {
        int& p = params_.back();
        if (p < 0) p = 0;
        if (p < 10000) p = p * 10 + (b - '0');
        return;
    }
    if (b == ';') {
        if (params_.size() < 16) params_.push_back(-1);
        return;
    }
    if (b == '?' || b == '>' || b == '<' || b == '=') {
        private_csi_ = true;
        return;
    }
    if (b >= 0x20 && b <= 0x2F) return;  // intermediate bytes
    if (b < 0x40 || b > 0x7E) {
        // A control byte inside the sequence: drop the sequence, act on the byte.
        state_ = state::ground;
        ground(b);
        return;
    }
    state_ = state::ground;
    if (private_csi_) return;
    const int row = grid_.row();
    const int cur_col = std::min(grid_.col(), cols - 1);
    switch (b) {
    case 'K': {
        const int mode = params_[0] < 0 ? 0 : params_[0];
        if (mode == 0) grid_.blank(row, cur_col, row, cols - 1);
        else if (mode == 1) grid_.blank(row, 0, row, cur_col);
        else if (mode == 2) grid_.blank(row, 0, row, cols - 1);
        break;
    }
    case 'J': {
        const int mode = params_[0] < 0 ? 0 : params_[0];
        if (mode == 0) grid_.blank(row, cur_col, rows - 1, cols - 1);
        else if (mode == 1) grid_.blank(0, 0, row, cur_col);
        else if (mode == 2 || mode == 3) grid_.blank(0, 0, rows - 1, cols - 1);
        break;
    }
    case 'H':
    case 'f':
        grid_.move_to(clamp(param(0, 1) - 1, rows - 1), clamp(param(1, 1) - 1, cols - 1));
        break;
    case 'A': grid_.move_to(clamp(row - param(0, 1), rows - 1), cur_col); break;
    case 'B': grid_.move_to(clamp(row + param(0, 1), rows - 1), cur_col); break;
    case 'C': grid_.move_to(row, clamp(cur_col + param(0, 1), cols - 1)); break;
    case 'D': grid_.move_to(row, clamp(cur_col - param(0, 1), cols - 1)); break;
    default: break;  // colours (m) and the rest change nothing we show
    }
}

}  // namespace plat
