#include "ui/strip_taps.h"

#include <cctype>
#include <cstring>

#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/catalog.h"

namespace zefra {

namespace {

// A key as the strip names it, and its button on the page's bar: the sign (UTF-8,
// "" for none) and the word (N_-marked, null for none) the bar shows for it.
struct named_key {
    const char* name;
    int code, second;
    const char* sign;
    const char* word;
};

// TRANSLATORS: room 14 (a button of the page's bar: the Return key)
const char* const return_word = N_("Invio");

const named_key named_keys[] = {
    {"ESC", plat::key::esc, plat::no_key, "Esc", nullptr},
    {"RETURN", plat::key::enter, plat::no_key, "", return_word},
    {"ENTER", plat::key::enter, plat::no_key, "", return_word},
    {"SPAZIO", ' ', plat::no_key, "", nullptr},
    {"SPACE", ' ', plat::no_key, "", nullptr},
    {"UP", plat::key::extended, plat::ext::up, "\u2191", nullptr},
    {"DOWN", plat::key::extended, plat::ext::down, "\u2193", nullptr},
    {"F1", plat::key::extended, plat::ext::f1, "F1", nullptr},
    {"F2", plat::key::extended, plat::ext::f2, "F2", nullptr},
    {"F3", plat::key::extended, plat::ext::f3, "F3", nullptr},
    {"F4", plat::key::extended, plat::ext::f4, "F4", nullptr},
    {"F5", plat::key::extended, plat::ext::f5, "F5", nullptr},
    {"LEFT", plat::key::extended, plat::ext::left, "\u2190", nullptr},
    {"RIGHT", plat::key::extended, plat::ext::right, "\u2192", nullptr},
    {"PGUP", plat::key::extended, plat::ext::pgup, "\u21de", nullptr},
    {"PGDN", plat::key::extended, plat::ext::pgdn, "\u21df", nullptr},
    {"HOME", plat::key::extended, plat::ext::home, "Home", nullptr},
    {"END", plat::key::extended, plat::ext::end, "End", nullptr},
};

// The answers of a question, "[s/n]": the first letter says yes, the others no.
// TRANSLATORS: room 14 (the page's bar at the exit question: the button that confirms)
const char* const yes_word = N_("S\x8d");
// TRANSLATORS: room 14 (the page's bar at the exit question: the button that stays)
const char* const no_word = N_("No");

// A printable character's own sign on the bar ("E", "+"); the minus as the minus sign.
const char* sign_of_character(unsigned char c) {
    static char signs[0x7F - ' '][2];
    if (c == '-') return "\u2212";
    char* sign = signs[c - ' '];
    sign[0] = static_cast<char>(c);
    return sign;
}

// The key of that name with its bar's sign and word; false for a name that is no key.
bool find_key(const char* name, int length, named_key* out) {
    if (length == 1 && name[0] > ' ' && name[0] < 0x7F) {
        const auto c = static_cast<unsigned char>(name[0]);
        *out = {name, c, plat::no_key, sign_of_character(c), nullptr};
        return true;
    }
    for (const named_key& k : named_keys) {
        const int n = static_cast<int>(std::strlen(k.name));
        if (n != length) continue;
        bool same = true;
        for (int i = 0; i < n && same; ++i)
            same = std::toupper(static_cast<unsigned char>(name[i])) == k.name[i];
        if (!same) continue;
        *out = k;
        return true;
    }
    return false;
}

// The strip's glyphs stand on row 5 and are 8 pixels wide; a button takes the
// strip's whole height, y 1 to 16.
constexpr int glyph = 8;

}  // namespace

bool key_of_name(const char* name, int length, int* code, int* second) {
    named_key k{};
    if (!find_key(name, length, &k)) return false;
    *code = k.code;
    *second = k.second;
    return true;
}

void add_bar_key(const bar_key& key) {
    int code = 0, second = 0;
    if (key_of_name(key.name, static_cast<int>(std::strlen(key.name)), &code, &second))
        plat::add_bar_button({code, second}, key.sign, key.word);
}

void strip_button(int x1, int x2, const char* name, const char* word) {
    named_key k{};
    if (!find_key(name, static_cast<int>(std::strlen(name)), &k)) return;
    plat::tap_area(x1, 1, x2, 16, k.code, k.second);
    plat::add_bar_button({k.code, k.second}, k.sign, word != nullptr ? word : k.word);
}

void strip_keys(int x, const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    for (int open = 0; open < n; ++open) {
        if (text[open] != '[') continue;
        int close = open + 1;
        while (close < n && text[close] != ']') ++close;
        if (close >= n) return;
        // Parts between '/': each one's first word names its key, and the part is its button.
        int answer = 0;
        for (int from = open + 1; from < close;) {
            int to = from;
            while (to < close && text[to] != '/') ++to;
            int word = from;
            while (word < to && text[word] == ' ') ++word;
            int end = word;
            while (end < to && text[end] != ' ') ++end;
            named_key k{};
            if (end > word && find_key(text + word, end - word, &k)) {
                // The brackets belong to the first and the last part.
                const int first = from == open + 1 ? open : from;
                const int last = to == close ? close : to - 1;
                plat::tap_area(x + first * glyph, 1, x + (last + 1) * glyph - 1, 16, k.code, k.second);
                const bool letter = end - word == 1 && std::isalpha(static_cast<unsigned char>(text[word]));
                if (letter) plat::add_bar_button({k.code, k.second}, "", answer++ == 0 ? yes_word : no_word);
                else plat::add_bar_button({k.code, k.second}, k.sign, k.word);
            }
            from = to + 1;
        }
        open = close;
    }
}

}  // namespace zefra
