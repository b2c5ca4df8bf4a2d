// Shared between the platform's own files and the backends; not for the program.
#pragma once

#include <cstdint>

namespace plat::internal {

constexpr int text_cols = 80;
constexpr int text_rows = 25;
// The frame a display shows (shown_frame): colour numbers, one byte a pixel.
constexpr int frame_width = 640;
constexpr int frame_height = 480;

std::uint8_t* text_cells();                 // 80x25 code page 437 characters, mutable
std::uint8_t* pixels();                     // the 640x480 colour numbers, mutable
// The console cursor back to column 1, row 1 (every mode switch).
void console_home();
void clear_text_screen();
// The text screen as 640x400 colour numbers (light grey glyphs on black).
void render_text_screen(std::uint8_t* out);
// What a display shows: the 640x480 colour numbers of the graphics screen, or in text
// mode the 640x400 text screen between black bands 40 rows high (0..39, 440..479),
// so that a window keeps one shape in both modes.
const std::uint8_t* shown_frame();

}  // namespace plat::internal
