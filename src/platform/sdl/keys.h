// What SDL's keyboard events mean to the program: the key codes of the PC keyboard
// (printable characters by their code, extended keys as 0 and a second code) and
// the two keys the window keeps for itself.
#pragma once

#include <SDL.h>

#include <list>

namespace plat::sdl {

// The codes not yet read. A list, not a deque: the window's state holds one from before
// main, and a list takes no memory until a key comes (an empty deque takes some, and an
// allocation that fails before main can only abort).
using key_codes = std::list<int>;

struct key_action {
    enum kind_t {
        none,               // not a key the program knows, or typed text (that comes
                            // from the text-input event)
        code,               // one code: key::backspace, tab, enter or esc
        extended,           // key::extended and then `value`, one of ext
        toggle_full_screen, // Alt+Enter
        save_snapshot,      // F12
    } kind = none;
    int value = 0;
    // The key also sends a text-input event that must not type a second character.
    bool replaces_text = false;
};

// A key-down event. `repeat` is a held key's auto-repeat: cursor keys and the like
// repeat, the window's own keys act once per press.
key_action translate_key(const SDL_Keysym& key, bool repeat);

// Appends the codes of a text-input event: ASCII 32..126 only, every other byte of
// the UTF-8 (accented letters, the micro sign) dropped; nothing at all while Alt or
// Ctrl is held, so that Alt+X types no "x".
void append_typed_text(const char* utf8, Uint16 modifiers, key_codes* codes);

// Appends what a key action gives the program (nothing for the window's own keys).
void append_key_codes(const key_action& action, key_codes* codes);

}  // namespace plat::sdl
