// The runner's tokens: key names, single characters, text:, wait:, snap:, csv:,
// click: and drag:.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/quoted.h"

namespace plat::headless {
namespace {

// One row of the table that compile_token searches: a key's name as a script writes it and the
// code handed to add_key. The names are matched without regard to case.
struct key_name {
    const char* name;
    int code;
};

constexpr int extended = script_step::extended;

// Space needs a name because next_script_token splits a script at blanks, so a bare blank never
// arrives from there as a token. The search stops at the first match.
const key_name key_names[] = {
    {"F1", extended + ext::f1},     {"F2", extended + ext::f2},     {"F3", extended + ext::f3},
    {"F4", extended + ext::f4},     {"F5", extended + ext::f5},     {"F6", extended + ext::f6},
    {"F7", extended + ext::f7},     {"F8", extended + ext::f8},     {"F9", extended + ext::f9},
    {"F10", extended + ext::f10},   {"F11", extended + ext::f11},   {"F12", extended + ext::f12},
    {"Esc", key::esc},              {"Enter", key::enter},          {"Backspace", key::backspace},
    {"Tab", key::tab},              {"Space", ' '},                 {"Up", extended + ext::up},
    {"Down", extended + ext::down}, {"Left", extended + ext::left}, {"Right", extended + ext::right},
    {"Home", extended + ext::home}, {"End", extended + ext::end},   {"PgUp", extended + ext::pgup},
    {"PgDn", extended + ext::pgdn}, {"Ins", extended + ext::ins},   {"Del", extended + ext::del},
};

// Compares without regard to case, so "pgup" and "PGUP" both match "PgUp". The casts to unsigned
// char matter: std::tolower is undefined for the negative values a plain char may hold.
bool same_name(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together; otherwise "F1" would match the beginning of "F10".
    return i == a.size() && b[i] == '\0';
}

// Space to ~. A byte from 0x80 up fails whether char is signed (it is negative) or unsigned (it is
// above 0x7F).
bool printable(char c) { return c >= 0x20 && c < 0x7F; }

// The token is a pointer and a length with no terminator of its own, so the length is tested
// before memcmp may read n bytes. Case counts here, unlike in key names: "Wait:1" does not start
// with "wait:".
bool starts_with(const char* token, std::size_t length, const char* prefix) {
    std::size_t n = std::char_traits<char>::length(prefix);
    return length >= n && std::memcmp(token, prefix, n) == 0;
}

// Seconds written in decimal: digits with at most one point, at least one digit, an
// optional exponent. No sign, no blanks, no hexadecimal, no inf or nan (all of which
// strtod would take).
bool decimal_number(const char* s, std::size_t n) {
    std::size_t i = 0, digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // Digits on either side of the point count together, so "5." and ".5" pass while "." and an
    // empty string fail.
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++exponent;
        // An exponent mark needs digits after it: "1e3" and "1e-3" pass, "1e" and "1e+" do not.
        if (exponent == 0) return false;
    }
    // Anything left over fails the whole, such as the second point of "1.2.3".
    return i == n;
}

// One UTF-8 character at s (n bytes left): its code point and length, or -1 for a
// byte that starts no valid character (overlong forms and surrogates included).
long utf8_at(const unsigned char* s, std::size_t n, std::size_t* length) {
    *length = 1;
    unsigned char b = s[0];
    if (b < 0x80) return b;
    // The count of continuation bytes, read from the high bits of the lead byte. 0 means a stray
    // continuation byte or a lead that UTF-8 does not have.
    std::size_t more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    // The character takes more + 1 bytes, so more >= n means that it is cut off by the end of the
    // text. Returning here keeps the loop below within the n bytes.
    if (more == 0 || more >= n) return -1;
    // Keeps the payload bits of the lead byte: five, four or three of them for one, two or three
    // continuation bytes. For C3 A9 this gives 3, and the loop makes it 3 << 6 | 0x29 = 0xE9.
    long u = b & (0x3F >> more);
    for (std::size_t i = 1; i <= more; ++i) {
        if ((s[i] & 0xC0) != 0x80) return -1;
        u = (u << 6) | (s[i] & 0x3F);
    }
    // The smallest code point that needs each length, indexed by the number of continuation bytes;
    // a lower value is an overlong form. C0 80 decodes to 0, below 0x80, and is refused.
    static const long smallest[] = {0, 0x80, 0x800, 0x10000};
    if (u < smallest[more] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return -1;
    *length = more + 1;
    return u;
}

// Which character of a text: the runner cannot type, and where: "U+00E9 (é),
// character 3".
std::string untypable(const char* text, std::size_t n, std::size_t bad) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t character = 1;
    // Steps by whole characters, so the position reported counts characters and not bytes. An
    // invalid byte has length 1, which keeps the loop moving. With "ab" before the bad character
    // the count ends at 3.
    for (std::size_t i = 0, len = 0; i < bad; i += len, ++character) utf8_at(bytes + i, n - i, &len);
    std::size_t len = 0;
    long u = utf8_at(bytes + bad, n - bad, &len);
    char what[64];
    if (u < 0) {
        std::snprintf(what, sizeof what, "the byte 0x%02X (not UTF-8)", bytes[bad]);
        return std::string(what) + ", character " + std::to_string(character);
    }
    std::snprintf(what, sizeof what, "U+%04lX", u);
    std::string s = what;
    // Below U+00A0 lie the control characters, which get their number alone; from there up the
    // character is shown beside it.
    if (u >= 0xA0) s += " (" + escaped(std::string_view(text + bad, len), len) + ")";
    return s + ", character " + std::to_string(character);
}

// Low byte first, whatever the byte order of the machine; get_le reads it back the same way.
void put_u32(std::string* bytes, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t get_le(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t v = 0;
    // Goes from the highest byte down, shifting each earlier one up. The bytes DC 05 give 0x05DC,
    // which is 1500. The cast keeps a negative char from spreading its sign over the higher bits.
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The compiled script's bytes: a byte from first_plain_key up is a key with that code;
// below it, a marker and what follows it.
enum marker : unsigned char {
    // Markers must stay below first_plain_key, and a new one needs its case in kind() and after(),
    // where it would otherwise pass for a one-byte key. The limit of 8 lets Backspace, whose code
    // is 8, and the keys above it take a single byte.
    wait_ms8 = 0,        // + 8 bytes: milliseconds
    snap_name = 1,       // + 4 bytes: the name's length, + the name
    extended_key = 2,    // + 1 byte: the second code
    any_key = 3,         // + 4 bytes: the code
    csv_name = 4,        // + 4 bytes: the name's length, + the name
    click_at = 5,        // + 4 bytes: x, y as two 16-bit values
    drag_from = 6,       // + 8 bytes: x1, y1, x2, y2 as 16-bit values
    describe_name = 7,   // + 4 bytes: the name's length, + the name
    first_plain_key = 8,
};

}  // namespace

// Picks the shortest form that can hold the code: one byte for 8 to 255, two for an extended key,
// five for the rest. The codes 0 to 7 must take the long form, since as single bytes they would
// read as markers.
void compiled_script::add_key(int code) {
    if (code >= first_plain_key && code <= 0xFF) {
        bytes_.push_back(static_cast<char>(code));
    } else if (code >= script_step::extended && code <= script_step::extended + 0xFF) {
        bytes_.push_back(static_cast<char>(extended_key));
        bytes_.push_back(static_cast<char>(code - script_step::extended));
    } else {
        bytes_.push_back(static_cast<char>(any_key));
        put_u32(&bytes_, static_cast<std::uint32_t>(code));
    }
}

// The marker and eight bytes, low byte first. A wait of 1500 ms is stored as 00 DC 05 and six zero
// bytes, nine in all, which is the step that after() takes.
void compiled_script::add_wait_ms(std::uint64_t ms) {
    bytes_.push_back(static_cast<char>(wait_ms8));
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<char>((ms >> (8 * i)) & 0xFF));
}

// The length goes before the name, so the name needs no terminator and may hold any byte, marker
// values included. The name "ab" becomes 01, 02 00 00 00, 'a', 'b'. The length must fit in 32
// bits.
void compiled_script::add_snap(const char* file, std::size_t length) {
    bytes_.push_back(static_cast<char>(snap_name));
    put_u32(&bytes_, static_cast<std::uint32_t>(length));
    bytes_.append(file, length);
}

void compiled_script::add_csv(const char* file, std::size_t length) {
    bytes_.push_back(static_cast<char>(csv_name));
    put_u32(&bytes_, static_cast<std::uint32_t>(length));
    bytes_.append(file, length);
}

void compiled_script::add_describe(const char* file, std::size_t length) {
    bytes_.push_back(static_cast<char>(describe_name));
    put_u32(&bytes_, static_cast<std::uint32_t>(length));
    bytes_.append(file, length);
}

// Both coordinates share one 32-bit value, x in the low half, so they must lie in 0 to 65535 or x
// would spill into y. For tokens picture_points sees to that.
void compiled_script::add_click(int x, int y) {
    bytes_.push_back(static_cast<char>(click_at));
    put_u32(&bytes_, static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 16);
}

void compiled_script::add_drag(int x1, int y1, int x2, int y2) {
    bytes_.push_back(static_cast<char>(drag_from));
    put_u32(&bytes_, static_cast<std::uint32_t>(x1) | static_cast<std::uint32_t>(y1) << 16);
    put_u32(&bytes_, static_cast<std::uint32_t>(x2) | static_cast<std::uint32_t>(y2) << 16);
}

// Reads the coordinates of a click or a drag, where at is the position of its marker. For a click
// the i % 2 reads the same pair twice, so the end point equals the start: a click at 10,20 gives
// 10, 20, 10, 20.
void compiled_script::points(std::size_t at, int xy[4]) const {
    const bool drag = static_cast<unsigned char>(bytes_[at]) == drag_from;
    for (int i = 0; i < 4; ++i) {
        const std::size_t from = at + 1 + (drag ? 2 * i : 2 * (i % 2));
        xy[i] = static_cast<int>(get_le(bytes_, from, 2));
    }
}

// The way in for a step already taken apart, the reverse of step(). It appends the same bytes as
// compile_token does for the matching token.
void compiled_script::add(const script_step& step) {
    switch (step.kind) {
    case script_step::key: add_key(step.code); break;
    // Rounds to the nearest millisecond instead of cutting off, so a product that lands just below
    // a whole number is not a millisecond short. The seconds must not be negative, as the result
    // is stored unsigned.
    case script_step::wait: add_wait_ms(static_cast<std::uint64_t>(std::llround(step.seconds * 1000.0))); break;
    case script_step::snap: add_snap(step.file.data(), step.file.size()); break;
    case script_step::csv: add_csv(step.file.data(), step.file.size()); break;
    case script_step::describe: add_describe(step.file.data(), step.file.size()); break;
    case script_step::click: add_click(step.x1, step.y1); break;
    case script_step::drag: add_drag(step.x1, step.y1, step.x2, step.y2); break;
    }
}

// Like the other readers, it takes at as the start of a step: 0, or what after() returned, and
// below size(). Elsewhere it would take a byte of a name or a number for a marker.
script_step::kind_t compiled_script::kind(std::size_t at) const {
    switch (static_cast<unsigned char>(bytes_[at])) {
    case wait_ms8: return script_step::wait;
    case snap_name: return script_step::snap;
    case csv_name: return script_step::csv;
    case describe_name: return script_step::describe;
    case click_at: return script_step::click;
    case drag_from: return script_step::drag;
    // Plain keys, extended_key and any_key are all keys; code() tells them apart.
    default: return script_step::key;
    }
}

// Undoes add_key, and is meant for a step whose kind() is key. The casts to unsigned char keep
// codes from 128 up positive.
int compiled_script::code(std::size_t at) const {
    const auto b = static_cast<unsigned char>(bytes_[at]);
    if (b >= first_plain_key) return b;
    if (b == extended_key) return script_step::extended + static_cast<unsigned char>(bytes_[at + 1]);
    // Goes through 32 unsigned bits, the width add_key stored, so that a negative code comes back
    // as it went in.
    return static_cast<int>(static_cast<std::uint32_t>(get_le(bytes_, at + 1, 4)));
}

std::uint64_t compiled_script::wait_ms(std::size_t at) const { return get_le(bytes_, at + 1, 8); }

// The name starts five bytes on, after the marker and its four-byte length.
std::string compiled_script::file(std::size_t at) const {
    return bytes_.substr(at + 5, static_cast<std::size_t>(get_le(bytes_, at + 1, 4)));
}

// The position of the next step, or size() after the last one. These sizes must agree with what
// the add_ methods append, or a walk over the script loses its place. A name of 7 bytes makes a
// step of 12.
std::size_t compiled_script::after(std::size_t at) const {
    switch (static_cast<unsigned char>(bytes_[at])) {
    case wait_ms8: return at + 9;
    case snap_name:
    case csv_name:
    case describe_name: return at + 5 + static_cast<std::size_t>(get_le(bytes_, at + 1, 4));
    case extended_key: return at + 2;
    case any_key:
    case click_at: return at + 5;
    case drag_from: return at + 9;
    default: return at + 1;
    }
}

// Unpacks one step for callers that want a script_step instead of bytes. Fields that do not belong
// to its kind keep the zero or empty value given by the braces.
script_step compiled_script::step(std::size_t at) const {
    script_step s{};
    s.kind = kind(at);
    if (s.kind == script_step::key) s.code = code(at);
    if (s.kind == script_step::wait) s.seconds = static_cast<double>(wait_ms(at)) / 1000.0;
    if (s.kind == script_step::snap || s.kind == script_step::csv || s.kind == script_step::describe)
        s.file = file(at);
    if (s.kind == script_step::click || s.kind == script_step::drag) {
        int xy[4];
        points(at, xy);
        s.x1 = xy[0], s.y1 = xy[1], s.x2 = xy[2], s.y2 = xy[3];
    }
    return s;
}

// count points of the picture written "X,Y,..." in plain decimal, x 0..639 and y
// 0..479: false for anything else.
bool picture_points(const char* s, std::size_t n, int count, int* xy) {
    std::size_t i = 0;
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            // A comma is wanted before each number but the first, so a blank, a sign or a missing
            // number ends in false.
            if (i >= n || s[i] != ',') return false;
            ++i;
        }
        // At most four digits are read, so v cannot overflow. A fifth digit is left standing and
        // fails the test for a comma or for the end.
        long v = 0;
        std::size_t digits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9' && digits < 4) v = v * 10 + (s[i++] - '0'), ++digits;
        // Even places hold x and odd ones y: "639,479" passes and "479,639" does not.
        if (digits == 0 || v > (k % 2 == 0 ? 639 : 479)) return false;
        xy[k] = static_cast<int>(v);
    }
    return i == n;
}

// Tries the prefixed forms first, then a single character, then the key names. A token is checked
// in full before anything is appended, so on false out is unchanged and why holds the message; on
// true why is left alone.
bool compile_token(const char* token, std::size_t length, compiled_script* out, std::string* why) {
    // Called where a message is built, so a token that compiles costs no quoting.
    const auto quoted = [&] { return plat::quoted(std::string_view(token, length), plat::longest_shown_token); };
    // click:X,Y and drag:X1,Y1,X2,Y2, in the pixels of the 640x480 picture.
    const bool click = starts_with(token, length, "click:");
    if (click || starts_with(token, length, "drag:")) {
        const std::size_t skip = click ? 6 : 5;
        int xy[4] = {0, 0, 0, 0};
        if (!picture_points(token + skip, length - skip, click ? 2 : 4, xy)) {
            *why = click ? "click: takes X,Y of the 640x480 picture (x 0 to 639, y 0 to 479), not " + quoted()
                         : "drag: takes X1,Y1,X2,Y2 of the 640x480 picture (x 0 to 639, y 0 to 479), not " +
                               quoted();
            return false;
        }
        if (click) out->add_click(xy[0], xy[1]);
        else out->add_drag(xy[0], xy[1], xy[2], xy[3]);
        return true;
    }
    if (starts_with(token, length, "text:")) {
        const char* text = token + 5;
        const std::size_t n = length - 5;
        // A pass of its own before any key is added, so a bad character late in the text leaves no
        // half of it in out. An empty text passes and adds no keys.
        for (std::size_t i = 0; i < n; ++i) {
            if (!printable(text[i])) {
                *why = "text: cannot type " + untypable(text, n, i) + " of " + quoted() +
                       " (it types the printable ASCII characters, space to ~)";
                return false;
            }
        }
        // One key step for each character: "text:ab" appends the two bytes 0x61 and 0x62.
        for (std::size_t i = 0; i < n; ++i) out->add_key(static_cast<unsigned char>(text[i]));
        return true;
    }
    if (starts_with(token, length, "wait:")) {
        // A copy, because strtod needs a terminator and the token has none.
        const std::string rest(token + 5, length - 5);
        // Stays at -1 when the form is wrong, so the range test below refuses bad form and bad
        // value with one message.
        double seconds = -1;
        if (decimal_number(rest.data(), rest.size())) seconds = std::strtod(rest.c_str(), nullptr);
        // Written as a negated "in range" so that a value that compares false with everything
        // would be refused too. The upper limit also keeps the milliseconds within what llround
        // can return.
        if (!(seconds >= 0 && seconds <= longest_wait_seconds)) {
            *why = "wait: takes 0 to " + std::to_string(static_cast<long>(longest_wait_seconds)) +
                   " seconds, not " + quoted() + " (a decimal number)";
            return false;
        }
        out->add_wait_ms(static_cast<std::uint64_t>(std::llround(seconds * 1000.0)));
        return true;
    }
    // snap:FILE, csv:FILE and describe:FILE: a picture, a table or a text of that moment.
    const bool snap = starts_with(token, length, "snap:");
    const bool text = starts_with(token, length, "describe:");
    if (snap || text || starts_with(token, length, "csv:")) {
        const std::string what = snap ? "snap:" : text ? "describe:" : "csv:";
        const char* file = token + what.size();
        const std::size_t n = length - what.size();
        if (n == 0) {
            *why = what + " needs a file name, not " + quoted();
            return false;
        }
        // Refuses the control characters of ASCII. Bytes from 0x80 up pass, so a name in UTF-8 is
        // taken.
        for (std::size_t i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(file[i]);
            if (b < 0x20 || b == 0x7F) {
                *why = what + " takes no file name with a control character, not " + quoted();
                return false;
            }
        }
        if (snap) out->add_snap(file, n);
        else if (text) out->add_describe(file, n);
        else out->add_csv(file, n);
        return true;
    }
    // Comes before the names, so one character stands for itself and keeps its case. In a script a
    // token that begins with # is a comment, so that key is written text:#.
    if (length == 1 && printable(token[0])) {
        out->add_key(static_cast<unsigned char>(token[0]));
        return true;
    }
    // The longest name in the table, Backspace, has nine characters; a token over 16 cannot match
    // and is spared the copy and the search.
    if (length <= 16) {
        const std::string name(token, length);
        for (const key_name& k : key_names) {
            if (same_name(name, k.name)) {
                out->add_key(k.code);
                return true;
            }
        }
    }
    *why = "unknown token " + quoted();
    return false;
}

// Compiles into a script of its own and unpacks that, so both forms follow the same rules. One
// token may give several steps, as text: does, or none for an empty text:. On failure out is
// untouched and the reason is dropped.
bool parse_token(const std::string& token, std::vector<script_step>* out) {
    compiled_script steps;
    std::string why;
    if (!compile_token(token.data(), token.size(), &steps, &why)) return false;
    for (std::size_t at = 0; at < steps.size(); at = steps.after(at)) out->push_back(steps.step(at));
    return true;
}

// Carries on from *at and leaves it just past the token, so repeated calls walk the text; start
// with *at at 0. The token points into text and has no terminator, so it holds only while text
// lives unchanged.
bool next_script_token(const std::string& text, std::size_t* at, std::size_t* line, const char** token,
                       std::size_t* length) {
    std::size_t i = *at;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Counted when it is passed, not when it ends a token: the newline after a token waits for
        // the next call, so *line is still that token's own line.
        if (c == '\n') {
            ++*line;
            ++i;
        } else if (std::isspace(c)) {
            // The test for # is made where a token could begin, so "a#b" is one token, while "a
            // #b" is "a" and a comment.
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else {
            std::size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            *token = text.data() + start;
            *length = i - start;
            *at = i;
            return true;
        }
    }
    *at = i;
    return false;
}

// Copies each token into a string, so the result does not depend on text afterwards. The line
// numbers are counted but not returned.
std::vector<std::string> script_tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t at = 0, line = 1, length = 0;
    const char* token = nullptr;
    while (next_script_token(text, &at, &line, &token, &length)) tokens.emplace_back(token, length);
    return tokens;
}

}  // namespace plat::headless
