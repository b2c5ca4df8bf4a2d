// F12 in the window: the screen as an indexed PNG in the current folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace plat::sdl {

// "zefra-YYYYMMDD-HHMMSS.png" in local time.
std::string snapshot_name(std::time_t when);

// Writes width x height colour numbers (low four bits) as a PNG with the 16-colour
// palette. False with the reason.
bool write_snapshot(const std::string& file, const std::uint8_t* colours, int width, int height,
                    std::string* error);

// Saves the frame under the name of the present second (with -2, -3... when two
// land in one second) and returns the name; empty with the reason on failure.
std::string save_snapshot(const std::uint8_t* colours, int width, int height, std::string* error);

}  // namespace plat::sdl
