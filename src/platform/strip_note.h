// A note a display lays over the menu strip of the picture it shows (F12: where the
// screen went, or why it did not): drawn into a copy of the frame, never into the
// screen the program draws, so that no file written of the screen holds it.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// How long the note stays, in ms.
constexpr unsigned strip_note_ms = 2000;
// Its characters, from x 10 to the strip's end.
constexpr int strip_note_room = 78;

// Draws the note over `frame` (the 640x480 colour numbers of a display) as the
// program writes its prompts there: the strip, x 1..639 and y 1..16, in blue; the
// code page 437 text in white from (10, 5), cut at the strip's end.
void draw_strip_note(std::uint8_t* frame, const std::string& cp437);

// UTF-8 (a folder's name) in code page 437: a character it has not, a control
// character or a broken sequence as '?'.
std::string cp437_of(const std::string& utf8);

// head + path + tail in at most `room` characters: a path too long loses its
// beginning to "...", so that the file's name stays.
std::string with_path(const std::string& head, const std::string& path, const std::string& tail,
                      int room = strip_note_room);

}  // namespace plat
