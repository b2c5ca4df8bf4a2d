// Shared between the platform's own files and the backends; not for the program.
#pragma once

#include <cstdint>

namespace plat::internal {

constexpr int text_cols = 80;
constexpr int text_rows = 25;

std::uint8_t* text_cells();                 // 80x25 code page 437 characters, mutable
std::uint8_t* pixels();                     // the 640x480 colour numbers, mutable
// The console cursor back to column 1, row 1 (every mode switch).
void console_home();
void clear_text_screen();
// The text screen as 640x400 colour numbers (light grey glyphs on black).
void render_text_screen(std::uint8_t* out);

}  // namespace plat::internal
