// The window backend on SDL's dummy video driver: keys go in through SDL's event
// queue as the window system would put them there, and the picture comes back from
// the renderer, so everything but the display server itself is exercised.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/window_backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/present.h"

namespace {

using plat::sdl::key_action;

// ---- key translation ----------------------------------------------------------------

SDL_Keysym keysym(SDL_Scancode sc, Uint16 mod = KMOD_NUM) {
    SDL_Keysym k{};
    k.scancode = sc;
    k.sym = SDL_GetKeyFromScancode(sc);
    k.mod = mod;
    return k;
}

std::deque<int> codes_of(SDL_Scancode sc, Uint16 mod = KMOD_NUM, bool repeat = false) {
    std::deque<int> codes;
    plat::sdl::append_key_codes(plat::sdl::translate_key(keysym(sc, mod), repeat), &codes);
    return codes;
}

TEST(SdlKeys, PcCodesOfTheNonPrintableKeys) {
    struct row {
        SDL_Scancode sc;
        Uint16 mod;
        std::deque<int> codes;
    };
    const row table[] = {
        {SDL_SCANCODE_ESCAPE, KMOD_NUM, {27}},
        {SDL_SCANCODE_RETURN, KMOD_NUM, {13}},
        {SDL_SCANCODE_KP_ENTER, KMOD_NUM, {13}},
        {SDL_SCANCODE_BACKSPACE, KMOD_NUM, {8}},
        {SDL_SCANCODE_TAB, KMOD_NUM, {9}},
        {SDL_SCANCODE_F1, KMOD_NUM, {0, 59}},
        {SDL_SCANCODE_F4, KMOD_NUM, {0, 62}},
        {SDL_SCANCODE_F10, KMOD_NUM, {0, 68}},
        {SDL_SCANCODE_F11, KMOD_NUM, {0, 133}},
        {SDL_SCANCODE_HOME, KMOD_NUM, {0, 71}},
        {SDL_SCANCODE_UP, KMOD_NUM, {0, 72}},
        {SDL_SCANCODE_PAGEUP, KMOD_NUM, {0, 73}},
        {SDL_SCANCODE_LEFT, KMOD_NUM, {0, 75}},
        {SDL_SCANCODE_RIGHT, KMOD_NUM, {0, 77}},
        {SDL_SCANCODE_END, KMOD_NUM, {0, 79}},
        {SDL_SCANCODE_DOWN, KMOD_NUM, {0, 80}},
        {SDL_SCANCODE_PAGEDOWN, KMOD_NUM, {0, 81}},
        {SDL_SCANCODE_INSERT, KMOD_NUM, {0, 82}},
        {SDL_SCANCODE_DELETE, KMOD_NUM, {0, 83}},
        // Shift and the like change nothing for these keys.
        {SDL_SCANCODE_F2, KMOD_LSHIFT, {0, 60}},
        // Letters and digits come as typed text, not from the key itself.
        {SDL_SCANCODE_S, KMOD_NUM, {}},
        {SDL_SCANCODE_1, KMOD_NUM, {}},
        // The keypad types digits with Num Lock and moves the cursor without it.
        {SDL_SCANCODE_KP_8, KMOD_NUM, {}},
        {SDL_SCANCODE_KP_8, KMOD_NONE, {0, 72}},
        {SDL_SCANCODE_KP_2, KMOD_NONE, {0, 80}},
        {SDL_SCANCODE_KP_7, KMOD_NONE, {0, 71}},
        {SDL_SCANCODE_KP_3, KMOD_NONE, {0, 81}},
        {SDL_SCANCODE_KP_0, KMOD_NONE, {0, 82}},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NONE, {0, 83}},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, {13}},
        // The keypad's decimal key types the point with Num Lock, whatever the layout.
        {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, {'.'}},
        // The window's own keys never reach the program.
        {SDL_SCANCODE_F12, KMOD_NUM, {}},
        {SDL_SCANCODE_RETURN, KMOD_LALT, {}},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, {}},
    };
    for (const row& r : table)
        EXPECT_EQ(codes_of(r.sc, r.mod), r.codes) << SDL_GetScancodeName(r.sc) << " mod " << r.mod;
}

TEST(SdlKeys, WindowKeysActOncePerPressAndOtherKeysRepeat) {
    EXPECT_EQ(plat::sdl::translate_key(keysym(SDL_SCANCODE_F12), false).kind, key_action::save_snapshot);
    EXPECT_EQ(plat::sdl::translate_key(keysym(SDL_SCANCODE_F12), true).kind, key_action::none);
    EXPECT_EQ(plat::sdl::translate_key(keysym(SDL_SCANCODE_RETURN, KMOD_LALT), false).kind,
              key_action::toggle_full_screen);
    EXPECT_EQ(plat::sdl::translate_key(keysym(SDL_SCANCODE_RETURN, KMOD_LALT), true).kind,
              key_action::none);
    EXPECT_EQ(codes_of(SDL_SCANCODE_DOWN, KMOD_NUM, true), (std::deque<int>{0, 80}));
    EXPECT_EQ(codes_of(SDL_SCANCODE_BACKSPACE, KMOD_NUM, true), (std::deque<int>{8}));
}

TEST(SdlKeys, TypedTextKeepsPrintableAsciiOnly) {
    struct row {
        const char* utf8;
        Uint16 mod;
        std::deque<int> codes;
    };
    const row table[] = {
        {"s", KMOD_NONE, {'s'}},
        {"S", KMOD_LSHIFT, {'S'}},
        {"-1.5", KMOD_NUM, {'-', '1', '.', '5'}},
        {" ", KMOD_NONE, {' '}},
        {"~", KMOD_NONE, {'~'}},
        {"\xC2\xB5", KMOD_NONE, {}},                 // micro sign
        {"\xC3\xA0\xC3\xA8\xC3\xB9", KMOD_NONE, {}}, // a, e, u with grave accents
        {"1\xE2\x82\xAC" "2", KMOD_NONE, {'1', '2'}},  // euro sign between two digits
        {"\x7F", KMOD_NONE, {}},
        {"x", KMOD_LALT, {}},
        {"x", KMOD_RALT, {}},
        {"c", KMOD_LCTRL, {}},
        {"c", KMOD_RCTRL | KMOD_NUM, {}},
    };
    for (const row& r : table) {
        std::deque<int> codes;
        plat::sdl::append_typed_text(r.utf8, r.mod, &codes);
        EXPECT_EQ(codes, r.codes) << "text \"" << r.utf8 << "\" mod " << r.mod;
    }
}

// ---- the palette ------------------------------------------------------------------------

TEST(SdlPresent, ConvertsEveryColourNumberAndOnlyItsLowFourBits) {
    const std::uint32_t vga[16][3] = {
        {0, 0, 0},      {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
        {170, 0, 0},    {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
        {85, 85, 85},   {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
        {255, 85, 85},  {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
    };
    std::vector<std::uint8_t> colours(plat::sdl::frame_width * plat::sdl::frame_height);
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint8_t>(i % 32);
    // A pitch wider than a row, as a texture may have.
    const int pitch = plat::sdl::frame_width * 4 + 12;
    std::vector<unsigned char> argb(static_cast<std::size_t>(pitch) * plat::sdl::frame_height, 0xEE);
    plat::sdl::convert_frame(colours.data(), argb.data(), pitch);
    for (int y : {0, 1, 479})
        for (int x : {0, 5, 16, 31, 639}) {
            std::uint32_t v;
            std::memcpy(&v, &argb[static_cast<std::size_t>(y) * pitch + 4 * x], 4);
            const int c = colours[static_cast<std::size_t>(y) * plat::sdl::frame_width + x] & 15;
            EXPECT_EQ(v >> 24, 255u) << x << "," << y;
            EXPECT_EQ((v >> 16) & 255, vga[c][0]) << x << "," << y;
            EXPECT_EQ((v >> 8) & 255, vga[c][1]) << x << "," << y;
            EXPECT_EQ(v & 255, vga[c][2]) << x << "," << y;
        }
    // The padding at the end of each row stays untouched.
    EXPECT_EQ(argb[static_cast<std::size_t>(pitch) - 1], 0xEE);
}

// ---- the backend through SDL's queue ------------------------------------------------------

class SdlBackend : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        plat::install_backend(&plat::sdl::window_backend());
        int driver = 0, mode = 0;
        plat::initgraph(&driver, &mode, "");
        ASSERT_EQ(plat::graphresult(), 0) << plat::grapherrormsg(plat::graphresult());
        while (plat::kbhit()) plat::getch();
    }
    void TearDown() override { plat::closegraph(); }

    static void push_key(SDL_EventType type, SDL_Scancode sc, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym = keysym(sc, mod);
        SDL_PushEvent(&e);
    }
    static void push_text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // A key as the window system delivers it: down, its text when it types one, up.
    static void press(SDL_Scancode sc, const char* text = nullptr, Uint16 mod = KMOD_NUM) {
        push_key(SDL_KEYDOWN, sc, mod);
        if (text) push_text(text);
        push_key(SDL_KEYUP, sc, mod);
    }

    // Every code the pushed events gave. kbhit reads SDL's queue at most once a
    // millisecond, so the events get that long to be seen first.
    static std::vector<int> read_all() {
        SDL_Delay(2);
        std::vector<int> codes;
        while (plat::kbhit()) codes.push_back(plat::getch());
        return codes;
    }

    static SDL_Window* window() {
        for (Uint32 id = 1; id < 256; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        return nullptr;
    }
    // The pixel the window shows at a screen position, as 0xRRGGBB.
    static std::uint32_t shown(int x, int y) {
        SDL_Renderer* r = SDL_GetRenderer(window());
        SDL_Rect one{x, y, 1, 1};
        std::uint32_t argb = 0;
        EXPECT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4), 0) << SDL_GetError();
        return argb & 0xFFFFFF;
    }
};

TEST_F(SdlBackend, KeysArriveAsThePcDeliversThem) {
    press(SDL_SCANCODE_F1);
    press(SDL_SCANCODE_S, "s");
    press(SDL_SCANCODE_UP);
    press(SDL_SCANCODE_RETURN);
    press(SDL_SCANCODE_ESCAPE);
    // A blocking read takes the first code; the rest stay queued in order.
    EXPECT_EQ(plat::getch(), 0);
    EXPECT_EQ(read_all(), (std::vector<int>{59, 's', 0, 72, 13, 27}));
}

TEST_F(SdlBackend, AltAndCtrlCombinationsTypeNothing) {
    // Alt+X: the modifier goes down first, and the text event follows the X key.
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
    press(SDL_SCANCODE_X, "x", KMOD_LALT);
    push_key(SDL_KEYUP, SDL_SCANCODE_LALT, KMOD_NONE);
    press(SDL_SCANCODE_C, "c", KMOD_LCTRL);
    press(SDL_SCANCODE_N, "n", KMOD_NONE);
    EXPECT_EQ(read_all(), (std::vector<int>{'n'}));
}

TEST_F(SdlBackend, TheKeypadDecimalKeyTypesOnePointWhateverItsText) {
    press(SDL_SCANCODE_KP_PERIOD, ",");           // an Italian or German layout
    press(SDL_SCANCODE_KP_PERIOD, ".");
    press(SDL_SCANCODE_KP_PERIOD, "\xD9\xAB");   // the Arabic decimal separator
    press(SDL_SCANCODE_KP_PERIOD);                // a layout that types nothing there
    press(SDL_SCANCODE_COMMA, ",");               // the comma key itself stays a comma
    press(SDL_SCANCODE_5, "5");
    EXPECT_EQ(read_all(), (std::vector<int>{'.', '.', '.', '.', ',', '5'}));
}

TEST_F(SdlBackend, KeysPressedDuringADelayAreKeptAndKbhitDoesNotConsume) {
    press(SDL_SCANCODE_2, "2");
    plat::delay(30);
    EXPECT_TRUE(plat::kbhit());
    EXPECT_TRUE(plat::kbhit());
    EXPECT_EQ(plat::getch(), '2');
    EXPECT_FALSE(plat::kbhit());
}

TEST_F(SdlBackend, F12SavesTheScreenAndReachesNoOne) {
    char folder[] = "/tmp/zefra-sdl-snapXXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir(folder), 0);
    press(SDL_SCANCODE_F12);
    press(SDL_SCANCODE_F12);
    EXPECT_TRUE(read_all().empty());
    ASSERT_EQ(::chdir(here), 0);
    // Two presses in one second: two files, the second with a number.
    const std::string listing = folder;
    std::string cmd = "ls " + listing + " | grep -c '^zefra-[0-9]\\{8\\}-[0-9]\\{6\\}\\(-2\\)\\?\\.png$'";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    int count = 0;
    EXPECT_EQ(std::fscanf(p, "%d", &count), 1);
    ::pclose(p);
    EXPECT_EQ(count, 2);
    std::system(("rm -rf " + listing).c_str());
}

TEST_F(SdlBackend, TheWindowShowsTheSurfaceInTheVgaColours) {
    plat::setfillstyle(plat::SOLID_FILL, plat::YELLOW);
    plat::bar(100, 50, 199, 149);
    plat::putpixel(639, 479, plat::LIGHTBLUE);
    plat::putpixel(0, 0, 24);  // shows as dark grey
    plat::delay(1);             // a delay always shows what changed
    EXPECT_EQ(shown(100, 50), 0xFFFF55u);
    EXPECT_EQ(shown(199, 149), 0xFFFF55u);
    EXPECT_EQ(shown(200, 149), 0x000000u);
    EXPECT_EQ(shown(639, 479), 0x5555FFu);
    EXPECT_EQ(shown(0, 0), 0x555555u);
}

TEST_F(SdlBackend, TheTextScreenSitsBetweenBlackBands) {
    plat::setfillstyle(plat::SOLID_FILL, plat::WHITE);
    plat::bar(0, 0, 639, 479);
    plat::restorecrtmode();
    plat::gotoxy(1, 1);
    plat::printf("%s", "\xDB");  // full block: every pixel of the cell
    plat::delay(1);
    // The cell of column 1, row 1 covers picture rows 40..55.
    EXPECT_EQ(shown(0, 39), 0x000000u);
    EXPECT_EQ(shown(0, 40), 0xAAAAAAu);
    EXPECT_EQ(shown(7, 55), 0xAAAAAAu);
    EXPECT_EQ(shown(8, 40), 0x000000u);
    EXPECT_EQ(shown(0, 56), 0x000000u);
    EXPECT_EQ(shown(320, 460), 0x000000u);
    plat::setgraphmode(plat::getgraphmode());
}

TEST_F(SdlBackend, TheWindowCanBeOpenedAgainAfterClosegraph) {
    // delay counts on SDL's ticks, now_ms on a clock of its own started at the first
    // opening: the two may stand a millisecond apart.
    plat::delay(50);
    const std::uint64_t before = plat::clock_ms();
    plat::closegraph();
    EXPECT_EQ(window(), nullptr);
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
    ASSERT_EQ(plat::graphresult(), 0) << plat::grapherrormsg(plat::graphresult());
    SDL_Window* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "ZEFRA 1.3");
    int ww = 0, wh = 0;
    SDL_GetWindowMinimumSize(w, &ww, &wh);
    EXPECT_EQ(ww, 640);
    EXPECT_EQ(wh, 480);
    press(SDL_SCANCODE_A, "a");
    EXPECT_EQ(read_all(), (std::vector<int>{'a'}));
    // The clock runs on across the reopening (SDL's own tick count starts again).
    EXPECT_GE(plat::clock_ms(), before);
    EXPECT_GE(before, 45u);
}

TEST_F(SdlBackend, ClosingTheWindowEndsTheProgramWithStatusZero) {
    EXPECT_EXIT(
        {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            plat::getch();
            std::_Exit(3);  // not reached when the window's end works
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SdlBackend, TonesPlayAndStopOnASoundDevice) {
    // The dummy sound device consumes the wave on SDL's audio thread: what can go
    // wrong here is the hand-over between the two threads, which the sanitizers see.
    plat::sound(100);
    plat::delay(40);
    plat::sound(30000);  // beyond what a square wave can carry: held at the top
    plat::delay(20);
    plat::nosound();
    plat::delay(20);
    plat::sound(440);
    plat::closegraph();  // the device goes with the window, mid-tone
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
    ASSERT_EQ(plat::graphresult(), 0);
    plat::sound(100);
    plat::delay(20);
    plat::nosound();
}

// Status 0 when initgraph refuses with the reason, without any display to use.
[[noreturn]] void initgraph_without_display() {
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    plat::install_backend(&plat::sdl::window_backend());
    int driver = 0;
    int mode = 0;
    plat::initgraph(&driver, &mode, "");
    const int code = plat::graphresult();
    const bool told = code != 0 && std::strstr(plat::grapherrormsg(code), "no window system") != nullptr;
    std::_Exit(told ? 0 : 1);
}

TEST(SdlBackendWithoutDisplay, InitgraphFailsInsteadOfRunningUnseen) {
    // SDL would fall back to its offscreen driver: a program nobody can see or type to.
    EXPECT_EXIT(initgraph_without_display(), ::testing::ExitedWithCode(0), "");
}

TEST(SdlBackendWithoutWindow, NothingWaitsForEver) {
    // Before initgraph (or after closegraph) there is no keyboard to wait for.
    plat::install_backend(&plat::sdl::window_backend());
    EXPECT_FALSE(plat::kbhit());
    EXPECT_EQ(plat::wait_key(1), 0);
    EXPECT_EQ(plat::getch(), 27);
    plat::delay(1);
    plat::sound(100);
    plat::nosound();
}

}  // namespace
