// The keys a tap on the menu strip stands for, read from what the strip shows: a
// key's name drawn there ("F1", "ESC", "[RETURN]", "[s/n]") is a button for that key.
#pragma once

namespace zefra {

// The key a name on the screen stands for ("ESC", "RETURN", "UP", "F3", a single
// character), as getch gives it: *code, and *second for an extended key (else
// plat::no_key). False for a name that is no key.
bool key_of_name(const char* name, int length, int* code, int* second);

// Each key named in brackets in text, drawn on the strip's row from x, becomes a
// button over its name: "[ESC]" for Esc, "[UP/DOWN]" for Up over "UP" and Down over
// "DOWN", "[s = yes / n = no]" for s and n (a part's first word is its key).
void strip_keys(int x, const char* text);

// A tap on the strip from x1 to x2 is the key of that name.
void strip_button(int x1, int x2, const char* name);

}  // namespace zefra
