// F12 in the window: the screen as an indexed PNG in the current folder, and on a
// graph its table beside it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/png.h"

namespace plat::sdl {

// "zefra-YYYYMMDD-HHMMSS.png" in local time.
std::string snapshot_name(std::time_t when);

// Why a file was not written, in the words the menu strip's note gives.
enum class save_problem { none, read_only, disk_full, too_many, other };

// The problem behind a reason "FILE: why" as the writers give it.
save_problem problem_of(const std::string& error);

// The problem's words (Italian; the catalog's key), "" for none.
const char* problem_words(save_problem p);

struct snapshot_files {
    std::string picture;   // its name; empty when none was saved
    std::string table;     // the table's, when one was asked for and saved
    // Why the picture, or else the table, was not saved: "FILE: why", and its problem.
    std::string error;
    save_problem problem = save_problem::none;
};

// Saves the frame under the name of the second `when`, and the table (when not
// null) beside it under the same name with ".csv" for ".png": both take the first
// of NAME, NAME-2 ... NAME-99 that is free for both, so that a picture never goes
// without its table because the table's name was taken. Files are created new, never
// replaced; a file that fails is removed. texts: the picture's text chunks (may be
// null).
snapshot_files save_snapshot(const std::uint8_t* colours, int width, int height, std::time_t when,
                             const png::notes* texts = nullptr, const std::string* table = nullptr);

}  // namespace plat::sdl
