#include "platform/quoted.h"

#include <cstdio>

#include "platform/utf8.h"

namespace plat {

namespace {

// Characters a terminal or a text view acts on rather than shows: the C1 controls
// (some terminals take U+009B as ESC [) and those that turn the direction of the
// text around it.
bool acts(char32_t u) {
    return (u >= 0x80 && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

void put_bytes(std::string& out, std::string_view bytes) {
    for (char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
        out += hex;
    }
}

}  // namespace

std::string escaped(std::string_view s, std::size_t longest) {
    std::string out;
    std::size_t at = 0;
    while (at < s.size()) {
        const auto b = static_cast<unsigned char>(s[at]);
        if (b < 0x80) {
            if (at + 1 > longest) break;
            if (b < 0x20 || b == 0x7F) put_bytes(out, s.substr(at, 1));
            else out += static_cast<char>(b);
            ++at;
            continue;
        }
        // One character's bytes; a byte that starts none stands alone.
        utf8::decoder d;
        std::size_t end = at;
        utf8::decoder::step st = utf8::decoder::step::pending;
        while (end < s.size() && st == utf8::decoder::step::pending)
            st = d.feed(static_cast<unsigned char>(s[end++]));
        const bool character = st == utf8::decoder::step::done;
        if (!character) end = at + 1;
        if (end > longest) break;
        if (character && !acts(d.code_point())) out.append(s.substr(at, end - at));
        else put_bytes(out, s.substr(at, end - at));
        at = end;
    }
    if (at < s.size()) out += "...";
    return out;
}

std::string shown(std::string_view s) { return escaped(s, longest_shown_value); }

std::string quoted(std::string_view s, std::size_t longest) {
    return "\"" + escaped(s, longest) + "\"";
}

}  // namespace plat
