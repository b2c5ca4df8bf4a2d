#include "ui/strip_taps.h"

#include <cctype>
#include <cstring>

#include "platform/keys.h"
#include "platform/pointer.h"

namespace zefra {

namespace {

struct named_key {
    const char* name;
    int code, second;
};

const named_key named_keys[] = {
    {"ESC", plat::key::esc, plat::no_key},          {"RETURN", plat::key::enter, plat::no_key},
    {"ENTER", plat::key::enter, plat::no_key},      {"SPAZIO", ' ', plat::no_key},
    {"SPACE", ' ', plat::no_key},                   {"UP", plat::key::extended, plat::ext::up},
    {"DOWN", plat::key::extended, plat::ext::down}, {"F1", plat::key::extended, plat::ext::f1},
    {"F2", plat::key::extended, plat::ext::f2},     {"F3", plat::key::extended, plat::ext::f3},
    {"F4", plat::key::extended, plat::ext::f4},     {"F5", plat::key::extended, plat::ext::f5},
    {"LEFT", plat::key::extended, plat::ext::left}, {"RIGHT", plat::key::extended, plat::ext::right},
    {"PGUP", plat::key::extended, plat::ext::pgup}, {"PGDN", plat::key::extended, plat::ext::pgdn},
    {"HOME", plat::key::extended, plat::ext::home}, {"END", plat::key::extended, plat::ext::end},
};

// The strip's glyphs stand on row 5 and are 8 pixels wide; a button takes the
// strip's whole height, y 1 to 16.
constexpr int glyph = 8;

}  // namespace

bool key_of_name(const char* name, int length, int* code, int* second) {
    if (length == 1 && name[0] > ' ' && name[0] < 0x7F) {
        *code = static_cast<unsigned char>(name[0]);
        *second = plat::no_key;
        return true;
    }
    for (const named_key& k : named_keys) {
        const int n = static_cast<int>(std::strlen(k.name));
        if (n != length) continue;
        bool same = true;
        for (int i = 0; i < n && same; ++i)
            same = std::toupper(static_cast<unsigned char>(name[i])) == k.name[i];
        if (!same) continue;
        *code = k.code;
        *second = k.second;
        return true;
    }
    return false;
}

void add_bar_key(const bar_key& key) {
    int code = 0, second = 0;
    if (key_of_name(key.name, static_cast<int>(std::strlen(key.name)), &code, &second))
        plat::add_bar_button({code, second}, key.sign, key.word);
}

void strip_button(int x1, int x2, const char* name, const bar_key& key) {
    strip_button(x1, x2, name);
    add_bar_key(key);
}

void strip_button(int x1, int x2, const char* name) {
    int code = 0, second = 0;
    if (key_of_name(name, static_cast<int>(std::strlen(name)), &code, &second))
        plat::tap_area(x1, 1, x2, 16, code, second);
}

void strip_keys(int x, const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    for (int open = 0; open < n; ++open) {
        if (text[open] != '[') continue;
        int close = open + 1;
        while (close < n && text[close] != ']') ++close;
        if (close >= n) return;
        // Parts between '/': each one's first word names its key, and the part is its button.
        for (int from = open + 1; from < close;) {
            int to = from;
            while (to < close && text[to] != '/') ++to;
            int word = from;
            while (word < to && text[word] == ' ') ++word;
            int end = word;
            while (end < to && text[end] != ' ') ++end;
            int code = 0, second = 0;
            if (end > word && key_of_name(text + word, end - word, &code, &second)) {
                // The brackets belong to the first and the last part.
                const int first = from == open + 1 ? open : from;
                const int last = to == close ? close : to - 1;
                plat::tap_area(x + first * glyph, 1, x + (last + 1) * glyph - 1, 16, code, second);
            }
            from = to + 1;
        }
        open = close;
    }
}

}  // namespace zefra
