#include "platform/sdl/keys.h"

namespace plat::sdl {
namespace {

// Second codes of the extended keys on the PC keyboard.
constexpr int code_home = 71, code_up = 72, code_page_up = 73, code_left = 75,
              code_right = 77, code_end = 79, code_down = 80, code_page_down = 81,
              code_insert = 82, code_delete = 83;
constexpr int code_f1 = 59, code_f11 = 133;

key_action one(int c) { return {key_action::code, c}; }
key_action ext(int c) { return {key_action::extended, c}; }

// The keypad without Num Lock is a second set of cursor keys; with Num Lock its
// digits arrive as typed text.
key_action keypad_navigation(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_KP_7: return ext(code_home);
    case SDL_SCANCODE_KP_8: return ext(code_up);
    case SDL_SCANCODE_KP_9: return ext(code_page_up);
    case SDL_SCANCODE_KP_4: return ext(code_left);
    case SDL_SCANCODE_KP_6: return ext(code_right);
    case SDL_SCANCODE_KP_1: return ext(code_end);
    case SDL_SCANCODE_KP_2: return ext(code_down);
    case SDL_SCANCODE_KP_3: return ext(code_page_down);
    case SDL_SCANCODE_KP_0: return ext(code_insert);
    case SDL_SCANCODE_KP_PERIOD: return ext(code_delete);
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

    if (enter) return one(13);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return ext(code_f1 + (sc - SDL_SCANCODE_F1));

    switch (sc) {
    case SDL_SCANCODE_ESCAPE: return one(27);
    case SDL_SCANCODE_BACKSPACE: return one(8);
    case SDL_SCANCODE_TAB: return one(9);
    case SDL_SCANCODE_F11: return ext(code_f11);
    case SDL_SCANCODE_HOME: return ext(code_home);
    case SDL_SCANCODE_UP: return ext(code_up);
    case SDL_SCANCODE_PAGEUP: return ext(code_page_up);
    case SDL_SCANCODE_LEFT: return ext(code_left);
    case SDL_SCANCODE_RIGHT: return ext(code_right);
    case SDL_SCANCODE_END: return ext(code_end);
    case SDL_SCANCODE_DOWN: return ext(code_down);
    case SDL_SCANCODE_PAGEDOWN: return ext(code_page_down);
    case SDL_SCANCODE_INSERT: return ext(code_insert);
    case SDL_SCANCODE_DELETE: return ext(code_delete);
    default: break;
    }
    if ((key.mod & KMOD_NUM) == 0) return keypad_navigation(sc);
    return {};
}

void append_typed_text(const char* utf8, Uint16 modifiers, std::deque<int>* codes) {
    if ((modifiers & (KMOD_ALT | KMOD_CTRL)) != 0) return;
    // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so skipping those
    // drops a whole accented letter and never leaves half of one behind.
    for (const char* p = utf8; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 32 && byte <= 126) codes->push_back(byte);
    }
}

void append_key_codes(const key_action& action, std::deque<int>* codes) {
    switch (action.kind) {
    case key_action::code: codes->push_back(action.value); break;
    case key_action::extended:
        codes->push_back(0);
        codes->push_back(action.value);
        break;
    default: break;
    }
}

}  // namespace plat::sdl
