// What the page says of its address, and of a file opened on it, in the chosen
// language as UTF-8 (the page's texts): one line naming every item of the address
// it did not use and why. What comes from outside is shown with its control
// characters escaped and cut short.
#pragma once

#include <string>
#include <vector>

#include "ui/prepared_set.h"

namespace zefra {

// "" when there is nothing to say. An item whose set is refused makes the program
// start with the defaults, and the line says so; an unknown language alone does not.
std::string address_message(const std::vector<prepared::address_problem>& problems);

// A file opened on the page (dropped or chosen) that gives no set: its name, the line
// and name the reader stopped at when there are, and why, as the runner says it: the
// damaged chunk's byte, the value and its fault, the parameters missing.
std::string picture_message(const std::string& file_name, const prepared::problem& p);

// A file the page does not read at all: one of `size` bytes, more than the `bound`
// the readers take, or an empty one.
std::string file_too_large_message(const std::string& file_name, double size, std::size_t bound);
std::string empty_file_message(const std::string& file_name);

// A text from outside as the page shows it: UTF-8 kept, control and direction
// characters as \xNN or \uNNNN, bytes that make no character as \xNN, at most 40
// characters and "..." after.
std::string shown_on_page(const std::string& text);

}  // namespace zefra
