// One key vocabulary: the name a script gives a key, the codes the window makes of
// that key, and the named codes the program compares with are the same PC codes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <list>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/sdl/keys.h"

namespace {

using plat::headless::script_step;

struct key_row {
    const char* token;     // the runner's name
    SDL_Scancode sc;       // the key in the window
    int first, second;     // the codes getch gives: second -1 for a key of one code
    int pc;                // the PC keyboard's code (the second one of an extended key)
};

constexpr int x = plat::key::extended;

const key_row keys[] = {
    {"Esc", SDL_SCANCODE_ESCAPE, plat::key::esc, -1, 27},
    {"Enter", SDL_SCANCODE_RETURN, plat::key::enter, -1, 13},
    {"Backspace", SDL_SCANCODE_BACKSPACE, plat::key::backspace, -1, 8},
    {"Tab", SDL_SCANCODE_TAB, plat::key::tab, -1, 9},
    {"F1", SDL_SCANCODE_F1, x, plat::ext::f1, 59},
    {"F2", SDL_SCANCODE_F2, x, plat::ext::f2, 60},
    {"F3", SDL_SCANCODE_F3, x, plat::ext::f3, 61},
    {"F4", SDL_SCANCODE_F4, x, plat::ext::f4, 62},
    {"F5", SDL_SCANCODE_F5, x, plat::ext::f5, 63},
    {"F6", SDL_SCANCODE_F6, x, plat::ext::f6, 64},
    {"F7", SDL_SCANCODE_F7, x, plat::ext::f7, 65},
    {"F8", SDL_SCANCODE_F8, x, plat::ext::f8, 66},
    {"F9", SDL_SCANCODE_F9, x, plat::ext::f9, 67},
    {"F10", SDL_SCANCODE_F10, x, plat::ext::f10, 68},
    {"F11", SDL_SCANCODE_F11, x, plat::ext::f11, 133},
    {"F12", SDL_SCANCODE_F12, x, plat::ext::f12, 134},
    {"Home", SDL_SCANCODE_HOME, x, plat::ext::home, 71},
    {"Up", SDL_SCANCODE_UP, x, plat::ext::up, 72},
    {"PgUp", SDL_SCANCODE_PAGEUP, x, plat::ext::pgup, 73},
    {"Left", SDL_SCANCODE_LEFT, x, plat::ext::left, 75},
    {"Right", SDL_SCANCODE_RIGHT, x, plat::ext::right, 77},
    {"End", SDL_SCANCODE_END, x, plat::ext::end, 79},
    {"Down", SDL_SCANCODE_DOWN, x, plat::ext::down, 80},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, x, plat::ext::pgdn, 81},
    {"Ins", SDL_SCANCODE_INSERT, x, plat::ext::ins, 82},
    {"Del", SDL_SCANCODE_DELETE, x, plat::ext::del, 83},
};

TEST(KeyVocabulary, RunnerNamesWindowKeysAndNamedCodesAgree) {
    EXPECT_EQ(plat::key::extended, 0);
    for (const key_row& k : keys) {
        SCOPED_TRACE(k.token);
        EXPECT_EQ(k.second >= 0 ? k.second : k.first, k.pc);

        std::vector<script_step> steps;
        ASSERT_TRUE(plat::headless::parse_token(k.token, &steps));
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].code, k.second >= 0 ? script_step::extended + k.second : k.first);

        SDL_Keysym sym{};
        sym.scancode = k.sc;
        sym.mod = KMOD_NUM;
        const plat::sdl::key_action action = plat::sdl::translate_key(sym, false);
        if (k.sc == SDL_SCANCODE_F12) {
            // The window keeps F12 for its screenshot: only a script can send it.
            EXPECT_EQ(action.kind, plat::sdl::key_action::save_snapshot);
            continue;
        }
        plat::sdl::key_codes codes;
        plat::sdl::append_key_codes(action, &codes);
        const plat::sdl::key_codes want = k.second >= 0 ? plat::sdl::key_codes{k.first, k.second}
                                                        : plat::sdl::key_codes{k.first};
        EXPECT_EQ(codes, want);
    }
    // Space is typed text in the window and a name in a script: the character's code.
    std::vector<script_step> steps;
    ASSERT_TRUE(plat::headless::parse_token("Space", &steps));
    plat::sdl::key_codes typed;
    plat::sdl::append_typed_text(" ", KMOD_NONE, &typed);
    EXPECT_EQ(typed, plat::sdl::key_codes{steps[0].code});
}

}  // namespace
