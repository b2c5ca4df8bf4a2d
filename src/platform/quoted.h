// Outside input repeated in a message (an option, a value, a file name, an address
// item, a token): on one line, with nothing the terminal would act on, and of a
// bounded length, whatever was typed, named or sent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// How many bytes of a name or a value a message repeats, and of a file name.
constexpr std::size_t longest_shown_value = 40;
constexpr std::size_t longest_shown_file = 120;
// And of a runner's token (text:, snap:FILE.png): longer than a value, shorter than a file.
constexpr std::size_t longest_shown_token = 60;

// s as a message shows it: printable characters as they are (UTF-8 letters too),
// every control character (C0, DEL, C1), the bidirectional controls and every byte
// that is no UTF-8 as \xNN; at most `longest` bytes of s, then "..." where cut (never
// inside a character).
std::string escaped(std::string_view s, std::size_t longest);

// A name or a value as a message shows it: escaped, cut at longest_shown_value.
std::string shown(std::string_view s);

// The same between double quotes: "k1=\x1B]2;...".
std::string quoted(std::string_view s, std::size_t longest);

}  // namespace plat
