// Console text: an 80x25 grid of 8x16 cells. Column c covers x 8(c-1)..8(c-1)+7,
// row r covers y 16(r-1)..16(r-1)+15; each character paints its whole cell, light
// grey on black. In text mode the characters go into the text screen's cells.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/surface_internal.h"

namespace plat {
namespace {

using internal::text_cols;
using internal::text_rows;

struct console_cursor {
    int col = 1;
    int row = 1;
    // Graphics mode only: the output ran off the bottom row. Nothing is drawn until
    // the next gotoxy or mode switch; the cursor reports column 1, row 25.
    bool off_bottom = false;
};

console_cursor cursor;

void put_cell(int col, int row, unsigned char ch) {
    if (in_text_mode()) {
        internal::text_cells()[(row - 1) * text_cols + (col - 1)] = ch;
        return;
    }
    const std::uint8_t* glyph = fonts::glyph8x16[ch];
    std::uint8_t* cell = internal::pixels() + (row - 1) * 16 * screen_width + (col - 1) * 8;
    for (int r = 0; r < 16; ++r, cell += screen_width)
        for (int b = 0; b < 8; ++b) cell[b] = ((glyph[r] >> (7 - b)) & 1) ? LIGHTGRAY : BLACK;
}

// The text screen moves up one row; the bottom row comes in blank.
void scroll_text_screen() {
    std::uint8_t* cells = internal::text_cells();
    std::memmove(cells, cells + text_cols, static_cast<std::size_t>((text_rows - 1) * text_cols));
    std::memset(cells + (text_rows - 1) * text_cols, ' ', text_cols);
}

void next_row() {
    cursor.col = 1;
    if (cursor.row < text_rows) {
        ++cursor.row;
    } else if (in_text_mode()) {
        scroll_text_screen();
    } else {
        cursor.off_bottom = true;
    }
}

void write_text(const char* text, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        const char c = text[i];
        if (c == '\n') {
            next_row();
            ++i;
            continue;
        }
        if (c == '\r') {
            cursor.col = 1;
            ++i;
            continue;
        }
        if (cursor.off_bottom) {
            ++i;
            continue;
        }
        // One run: the characters up to a line break or the end of the row.
        const std::size_t start = i;
        const int col = cursor.col, row = cursor.row;
        while (i < length && text[i] != '\n' && text[i] != '\r' && cursor.col <= text_cols) {
            put_cell(cursor.col, cursor.row, static_cast<unsigned char>(text[i]));
            ++cursor.col;
            ++i;
        }
        mark_dirty();
        if (backend().text_written) backend().text_written(col, row, text + start, i - start);
        if (cursor.col > text_cols) next_row();
    }
}

}  // namespace

void gotoxy(int col, int row) {
    if (col < 1 || col > text_cols || row < 1 || row > text_rows) return;
    cursor.col = col;
    cursor.row = row;
    cursor.off_bottom = false;
}

int wherex() { return cursor.col; }
int wherey() { return cursor.row; }

int printf(const char* format, ...) {
    if (!format) return -1;
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return n;
    }
    const char* text = small;
    std::vector<char> large;
    if (static_cast<std::size_t>(n) >= sizeof small) {
        large.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        text = large.data();
    }
    va_end(again);
    write_text(text, static_cast<std::size_t>(n));
    return n;
}

namespace internal {

void console_home() {
    cursor.col = 1;
    cursor.row = 1;
    cursor.off_bottom = false;
}

}  // namespace internal
}  // namespace plat
