// The keys a screen takes, as the user sees them: a key's name drawn on the menu strip
// ("F1", "ESC", "[RETURN]", "[s/n]") is a button for that key over its name, and each
// key the screen takes is a button of the page's bar, its sign and its word. The
// screen in front (plat::tap_screen) holds both.
#pragma once

#include "platform/pointer.h"

namespace zefra {

// The key a name on the screen stands for ("ESC", "RETURN", "UP", "F3", a single
// character), as getch gives it: *code, and *second for an extended key (else
// plat::no_key). False for a name that is no key.
bool key_of_name(const char* name, int length, int* code, int* second);

// One key of a screen's bar: its name as key_of_name reads it, the sign the button
// shows (UTF-8, "" for none) and what it does (Italian, N_-marked; null for nothing).
struct bar_key {
    const char* name;
    const char* sign;
    const char* word;
};

// Each key named in brackets in text, drawn on the strip's row from x, becomes a
// button over its name and a button of the bar: "[ESC]" for Esc, "[UP/DOWN]" for Up
// over "UP" and Down over "DOWN", "[s = yes / n = no]" for s and n (a part's first
// word is its key). On the bar a key shows its own sign and word (Esc, the arrows,
// Invio); the letters of a question say yes for the first and no for the others.
void strip_keys(int x, const char* text);

// A tap on the strip from x1 to x2 is the key of that name, and the bar has its
// button, the key's sign with word (N_-marked; null: the key's own word, if any).
void strip_button(int x1, int x2, const char* name, const char* word = nullptr);

// The bar's button of a key, after those it has.
void add_bar_key(const bar_key& key);

// The bar's buttons of these keys, in this order, after those it has.
template <int n>
void bar_keys(const bar_key (&keys)[n]) {
    for (const bar_key& k : keys) add_bar_key(k);
}

}  // namespace zefra
