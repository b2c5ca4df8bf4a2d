// UTF-8, the one reading and writing of it: the terminal and the page's pager read
// what a command writes, the runner's log writes the screen's text, the window's
// title goes to X as Latin-1.
#pragma once

#include <cstddef>
#include <string>

namespace plat::utf8 {

// Reads a stream one byte at a time. A sequence that does not make one character
// (a stray continuation byte, a first byte no sequence has, a sequence cut short,
// an overlong form, a surrogate, a value above U+10FFFF) is one `invalid`; where a
// sequence was cut short, the byte that cut it starts afresh: feed it again.
class decoder {
public:
    enum class step {
        pending,     // inside a sequence: more bytes to come
        done,        // code_point() is the character
        invalid,     // no character: shown as '?'
        cut_short,   // no character, and the byte given is to be fed again
    };

    step feed(unsigned char b);
    char32_t code_point() const { return code_point_; }

private:
    char32_t code_point_ = 0;
    char32_t least_ = 0;  // the smallest value a sequence of this length may hold
    int left_ = 0;        // continuation bytes still to come
};

// The code points of a whole text; what does not decode is `bad`.
std::u32string decode(const std::string& text, char32_t bad = U'?');

// u appended to out as UTF-8 (a value UTF-8 cannot hold as U+FFFD).
void append(std::string& out, char32_t u);
inline std::string encode(char32_t u) {
    std::string s;
    append(s, u);
    return s;
}

// Code page 437 glyphs (the program's own texts) as UTF-8.
std::string from_cp437(const std::string& glyphs);

// UTF-8 as Latin-1: a character Latin-1 has not (or a broken sequence) as `missing`.
std::string to_latin1(const std::string& text, char missing = '-');

}  // namespace plat::utf8
