#include "platform/sdl/keys.h"

#include "platform/keys.h"

namespace plat::sdl {
namespace {

key_action single_key(int c) { return {key_action::code, c}; }
key_action extended_key(int c) { return {key_action::extended, c}; }

// The keypad without Num Lock is a second set of cursor keys; with Num Lock its
// digits arrive as typed text.
key_action keypad_navigation(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_KP_7: return extended_key(ext::home);
    case SDL_SCANCODE_KP_8: return extended_key(ext::up);
    case SDL_SCANCODE_KP_9: return extended_key(ext::pgup);
    case SDL_SCANCODE_KP_4: return extended_key(ext::left);
    case SDL_SCANCODE_KP_6: return extended_key(ext::right);
    case SDL_SCANCODE_KP_1: return extended_key(ext::end);
    case SDL_SCANCODE_KP_2: return extended_key(ext::down);
    case SDL_SCANCODE_KP_3: return extended_key(ext::pgdn);
    case SDL_SCANCODE_KP_0: return extended_key(ext::ins);
    case SDL_SCANCODE_KP_PERIOD: return extended_key(ext::del);
    default: return {};
    }
}

}  // namespace

key_action translate_key(const SDL_Keysym& key, bool repeat) {
    const SDL_Scancode sc = key.scancode;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER ||
                       sc == SDL_SCANCODE_RETURN2;
    if (enter && (key.mod & KMOD_ALT) != 0)
        return repeat ? key_action{} : key_action{key_action::toggle_full_screen, 0};
    if (sc == SDL_SCANCODE_F12) return repeat ? key_action{} : key_action{key_action::save_snapshot, 0};

    if (enter) return single_key(key::enter);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return extended_key(ext::f1 + (sc - SDL_SCANCODE_F1));

    switch (sc) {
    case SDL_SCANCODE_ESCAPE: return single_key(key::esc);
    case SDL_SCANCODE_BACKSPACE: return single_key(key::backspace);
    case SDL_SCANCODE_TAB: return single_key(key::tab);
    case SDL_SCANCODE_F11: return extended_key(ext::f11);
    case SDL_SCANCODE_HOME: return extended_key(ext::home);
    case SDL_SCANCODE_UP: return extended_key(ext::up);
    case SDL_SCANCODE_PAGEUP: return extended_key(ext::pgup);
    case SDL_SCANCODE_LEFT: return extended_key(ext::left);
    case SDL_SCANCODE_RIGHT: return extended_key(ext::right);
    case SDL_SCANCODE_END: return extended_key(ext::end);
    case SDL_SCANCODE_DOWN: return extended_key(ext::down);
    case SDL_SCANCODE_PAGEDOWN: return extended_key(ext::pgdn);
    case SDL_SCANCODE_INSERT: return extended_key(ext::ins);
    case SDL_SCANCODE_DELETE: return extended_key(ext::del);
    default: break;
    }
    if ((key.mod & KMOD_NUM) == 0) return keypad_navigation(sc);
    // The keypad's decimal key types the point, whatever the layout prints on it (a
    // comma on most European keyboards, a sign outside ASCII on some).
    if (sc == SDL_SCANCODE_KP_PERIOD) return {key_action::code, '.', true};
    return {};
}

void append_typed_text(const char* utf8, Uint16 modifiers, key_codes* codes) {
    if ((modifiers & (KMOD_ALT | KMOD_CTRL)) != 0) return;
    // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so skipping those
    // drops a whole accented letter and never leaves half of one behind.
    for (const char* p = utf8; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 32 && byte <= 126) codes->push_back(byte);
    }
}

void append_key_codes(const key_action& action, key_codes* codes) {
    switch (action.kind) {
    case key_action::code: codes->push_back(action.value); break;
    case key_action::extended:
        codes->push_back(key::extended);
        codes->push_back(action.value);
        break;
    default: break;
    }
}

}  // namespace plat::sdl
