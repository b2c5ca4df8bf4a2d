// F12 in the window: the screen as an indexed PNG in the current folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/png.h"

namespace plat::sdl {

// "zefra-YYYYMMDD-HHMMSS.png" in local time.
std::string snapshot_name(std::time_t when);

// Saves the frame under the name of the present second (with -2, -3... when two
// land in one second) and returns the name; empty with the reason on failure.
// texts: the picture's text chunks (may be null).
std::string save_snapshot(const std::uint8_t* colours, int width, int height, std::string* error,
                          const png::notes* texts = nullptr);

// Writes `table` beside the picture `png_file`, under its name with ".csv" for
// ".png", as a new file; returns that name, empty with the reason on failure.
std::string save_table_beside(const std::string& png_file, const std::string& table,
                              std::string* error);

}  // namespace plat::sdl
