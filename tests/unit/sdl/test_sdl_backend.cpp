// The window backend on SDL's dummy video driver: keys go in through SDL's event
// queue as the window system would put them there, and the picture comes back from
// the renderer, so everything but the display server itself is exercised.
#include <gtest/gtest.h>

#include <SDL.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/window_backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/driver_guard.h"
#include "platform/sdl/present.h"
#include "platform/sdl/snapshot.h"
#include "platform/strip_note.h"
#include "platform/texts.h"
#include "support/headless_run.h"
#include "ui/catalog.h"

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

plat::sdl::key_codes codes_of(SDL_Scancode sc, Uint16 mod = KMOD_NUM, bool repeat = false) {
    plat::sdl::key_codes codes;
    plat::sdl::append_key_codes(plat::sdl::translate_key(keysym(sc, mod), repeat), &codes);
    return codes;
}

TEST(SdlKeys, PcCodesOfTheNonPrintableKeys) {
    struct row {
        SDL_Scancode sc;
        Uint16 mod;
        plat::sdl::key_codes codes;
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
    EXPECT_EQ(codes_of(SDL_SCANCODE_DOWN, KMOD_NUM, true), (plat::sdl::key_codes{0, 80}));
    EXPECT_EQ(codes_of(SDL_SCANCODE_BACKSPACE, KMOD_NUM, true), (plat::sdl::key_codes{8}));
}

TEST(SdlKeys, TypedTextKeepsPrintableAsciiOnly) {
    struct row {
        const char* utf8;
        Uint16 mod;
        plat::sdl::key_codes codes;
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
        plat::sdl::key_codes codes;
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

// The palette in the byte orders the renderers take as they are: OpenGL's R, G, B, A
// bytes, the window's X, R, G, B words; a format of another size has none.
TEST(SdlPresent, ThePaletteComesInEveryThirtyTwoBitOrder) {
    std::uint32_t p[16];
    ASSERT_TRUE(plat::sdl::palette_in(SDL_PIXELFORMAT_ABGR8888, p));
    unsigned char bytes[4];
    std::memcpy(bytes, &p[6], 4);   // brown, 170 85 0
    EXPECT_EQ(bytes[0], 170);
    EXPECT_EQ(bytes[1], 85);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 255);
    ASSERT_TRUE(plat::sdl::palette_in(SDL_PIXELFORMAT_RGB888, p));
    EXPECT_EQ(p[6] & 0xFFFFFF, 0xAA5500u);
    EXPECT_FALSE(plat::sdl::palette_in(SDL_PIXELFORMAT_RGB565, p));
}

// The rectangle of the picture: the largest 4:3 one that fits, centred; the factor
// it is drawn at, whole or the next whole one above.
TEST(SdlPresent, ThePictureIsTheLargestCentredFourByThree) {
    struct row {
        int w, h;
        SDL_Rect area;
        int factor;
        bool whole;
    };
    const row table[] = {
        {640, 480, {0, 0, 640, 480}, 1, true},
        {1280, 960, {0, 0, 1280, 960}, 2, true},
        {1500, 960, {110, 0, 1280, 960}, 2, true},      // wider: bars left and right
        {1280, 1100, {0, 70, 1280, 960}, 2, true},      // taller: bars above and below
        {1920, 1440, {0, 0, 1920, 1440}, 3, true},
        {1000, 750, {0, 0, 1000, 750}, 2, false},
        {900, 700, {0, 12, 900, 675}, 2, false},
        {1366, 768, {171, 0, 1024, 768}, 2, false},     // full screen on a laptop
        {1024, 768, {0, 0, 1024, 768}, 2, false},
        {1920, 1080, {240, 0, 1440, 1080}, 3, false},
        {3840, 2160, {480, 0, 2880, 2160}, 5, false},
        {600, 400, {33, 0, 533, 400}, 1, false},        // a display below 640x480: smoothed down
    };
    for (const row& r : table) {
        const plat::sdl::picture_fit f = plat::sdl::fit_picture(r.w, r.h);
        EXPECT_EQ(f.area.x, r.area.x) << r.w << "x" << r.h;
        EXPECT_EQ(f.area.y, r.area.y) << r.w << "x" << r.h;
        EXPECT_EQ(f.area.w, r.area.w) << r.w << "x" << r.h;
        EXPECT_EQ(f.area.h, r.area.h) << r.w << "x" << r.h;
        EXPECT_EQ(f.factor, r.factor) << r.w << "x" << r.h;
        EXPECT_EQ(f.whole, r.whole) << r.w << "x" << r.h;
    }
    EXPECT_EQ(plat::sdl::fit_picture(0, 0).area.w, 0);   // minimised
}

// A software renderer on a plain surface of the window's size: every pixel of what
// the window would show can be read back.
struct surface_window {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Texture* upscaled = nullptr;
    surface_window(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        texture = plat::sdl::create_frame_texture(renderer);
    }
    ~surface_window() {
        if (upscaled) SDL_DestroyTexture(upscaled);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::uint32_t at(int x, int y) const {
        std::uint32_t v;
        std::memcpy(&v, static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch + 4 * x, 4);
        return v & 0xFFFFFF;
    }
};

// Yellow and blue in one-pixel columns and rows (a worst case for scaling), a white
// right half from x 320.
std::vector<std::uint8_t> test_frame() {
    std::vector<std::uint8_t> f(plat::sdl::frame_width * plat::sdl::frame_height);
    for (int y = 0; y < plat::sdl::frame_height; ++y)
        for (int x = 0; x < plat::sdl::frame_width; ++x)
            f[y * plat::sdl::frame_width + x] = x >= 320 ? 15 : ((x + y) % 2 ? 14 : 1);
    return f;
}

TEST(SdlPresent, WholeFactorsShowEveryScreenPixelAsAUniformBlock) {
    const std::vector<std::uint8_t> frame = test_frame();
    for (int f : {1, 2, 3}) {
        // A little wider than tall enough: bars of 16 f pixels left and right.
        surface_window w(640 * f + 32 * f, 480 * f);
        ASSERT_NE(w.texture, nullptr) << SDL_GetError();
        ASSERT_TRUE(plat::sdl::upload_frame(w.texture, frame.data())) << SDL_GetError();
        ASSERT_TRUE(plat::sdl::show_frame(w.renderer, w.texture, &w.upscaled)) << SDL_GetError();
        const int left = 16 * f;
        for (int y = 0; y < 480 * f; y += 7)
            for (int x = 0; x < w.surface->w; x += 3) {
                const int sx = (x - left) / f, sy = y / f;
                const std::uint32_t want =
                    x < left || sx >= 640 ? 0 : plat::sdl::palette_argb[frame[sy * 640 + sx]] & 0xFFFFFF;
                ASSERT_EQ(w.at(x, y), want) << "factor " << f << " at " << x << "," << y;
            }
    }
}

TEST(SdlPresent, BetweenWholeFactorsThePictureIsSmoothedDownFromTheNextOne) {
    const std::vector<std::uint8_t> frame = test_frame();
    surface_window w(900, 700);   // the picture 900x675 from y 12, drawn at 2 first
    ASSERT_TRUE(plat::sdl::upload_frame(w.texture, frame.data())) << SDL_GetError();
    ASSERT_TRUE(plat::sdl::show_frame(w.renderer, w.texture, &w.upscaled)) << SDL_GetError();
    int target_w = 0, target_h = 0;
    ASSERT_NE(w.upscaled, nullptr);
    SDL_QueryTexture(w.upscaled, nullptr, nullptr, &target_w, &target_h);
    EXPECT_EQ(target_w, 1280);
    EXPECT_EQ(target_h, 960);
    for (int x = 0; x < 900; x += 5) {
        EXPECT_EQ(w.at(x, 11), 0u) << x;    // the bar above
        EXPECT_EQ(w.at(x, 687), 0u) << x;   // the bar below
    }
    // Inside the white half the picture is white, and the one-pixel pattern of the
    // left half is blended into its mean, never one colour of it blown up.
    EXPECT_EQ(w.at(700, 300), 0xFFFFFFu);
    EXPECT_EQ(w.at(899, 686), 0xFFFFFFu);
    int blended = 0;
    for (int x = 10; x < 400; x += 7) {
        const std::uint32_t c = w.at(x, 300);
        if (c != (plat::sdl::palette_argb[14] & 0xFFFFFF) && c != (plat::sdl::palette_argb[1] & 0xFFFFFF))
            ++blended;
    }
    EXPECT_GT(blended, 40);
}

// ---- the backend through SDL's queue ------------------------------------------------------

class SdlBackend : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        plat::install_backend(&plat::sdl::backend_table());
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
    // The menu strip and the row above it (y 0..16) as the window shows them, 0xRRGGBB.
    static std::vector<std::uint32_t> shown_strip() {
        std::vector<std::uint32_t> argb(640 * 17);
        SDL_Rect strip{0, 0, 640, 17};
        EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(window()), &strip, SDL_PIXELFORMAT_ARGB8888,
                                       argb.data(), 640 * 4), 0) << SDL_GetError();
        for (std::uint32_t& v : argb) v &= 0xFFFFFF;
        return argb;
    }
    // The surface's colour numbers.
    static std::vector<std::uint8_t> surface() {
        std::vector<std::uint8_t> f(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) f[y * 640 + x] = static_cast<std::uint8_t>(plat::getpixel(x, y));
        return f;
    }
    // The strip of `frame` with F12's note over it, as the window would show it.
    static std::vector<std::uint32_t> strip_with_note(std::vector<std::uint8_t> frame, const std::string& note) {
        plat::draw_strip_note(frame.data(), note);
        std::vector<std::uint32_t> rgb(640 * 17);
        for (int i = 0; i < 640 * 17; ++i) rgb[i] = plat::sdl::palette_argb[frame[i] & 15] & 0xFFFFFF;
        return rgb;
    }
    // A screen with a prompt on its strip, shown.
    static void draw_a_screen() {
        plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
        plat::bar(1, 1, 640, 16);
        plat::setcolor(plat::WHITE);
        plat::outtextxy(10, 5, "Premere un tasto qualsiasi per continuare...");
        plat::setfillstyle(plat::SOLID_FILL, plat::YELLOW);
        plat::bar(100, 100, 200, 200);
        plat::delay(1);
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

// Runs `body` in a fresh folder (with these permissions, 0 for the usual ones) as
// the current one; the folder goes when the test ends.
int snap_folders_made = 0;
template <class F>
void in_folder(mode_t mode, F body) {
    const std::string folder =
        test_support::temp_folder("sdl-snap-" + std::to_string(++snap_folders_made));
    if (mode != 0) { ASSERT_EQ(::chmod(folder.c_str(), mode), 0); }
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    body(folder);
    ASSERT_EQ(::chdir(here), 0);
}

// Files in the folder named as F12 names them: zefra-DATE-TIME.png, -2 for a second
// one in the same second.
std::vector<std::string> snapshots_in(const std::string& folder) {
    std::vector<std::string> names;
    FILE* p = ::popen(("ls " + folder + " | grep '^zefra-[0-9]\\{8\\}-[0-9]\\{6\\}\\(-2\\)\\?\\.png$'").c_str(), "r");
    if (p == nullptr) return names;
    char line[256];
    while (std::fgets(line, sizeof line, p)) names.emplace_back(line, std::strcspn(line, "\n"));
    ::pclose(p);
    return names;
}

// ---- F12's note -----------------------------------------------------------------------

TEST(StripNote, APathTooLongLosesItsBeginningAndTheFolderItsForeignCharacters) {
    const std::string file = "zefra-20270101-120000.png";
    const struct {
        std::string path, tail, note;
    } cases[] = {
        {"/home/a/" + file, "", "salvato /home/a/" + file},
        {"/home/a/" + file, " e la sua tabella .csv", "salvato /home/a/" + file + " e la sua tabella .csv"},
        // 8 + 70 characters fit the strip's 78 exactly.
        {"/" + std::string(43, 'x') + "/" + file, "", "salvato /" + std::string(43, 'x') + "/" + file},
        {"/" + std::string(44, 'x') + "/" + file, "", "salvato ..." + std::string(41, 'x') + "/" + file},
        {"/" + std::string(300, 'x') + "/" + file, ": disco pieno",
         "salvato ..." + std::string(28, 'x') + "/" + file + ": disco pieno"},
    };
    for (const auto& c : cases) {
        const std::string note = plat::with_path("salvato ", c.path, c.tail);
        EXPECT_EQ(note, c.note);
        EXPECT_LE(note.size(), 78u);
    }
    // è in code page 437 is 138; what it has not, controls and broken bytes are '?'.
    EXPECT_EQ(plat::cp437_of("/tmp/caff\xC3\xA8/\xE2\x82\xAC\x1B]2;x\a/\xFF"), "/tmp/caff\x8A/??]2;x?/?");
}

TEST(StripNote, WhiteOnTheBlueStripAndNothingBelowIt) {
    std::vector<std::uint8_t> frame(640 * 480, 4);
    plat::draw_strip_note(frame.data(), std::string(100, '\xDB'));   // full blocks, past the end
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int want = 4;
            if (y >= 1 && y <= 16 && x >= 1) want = y >= 5 && y <= 12 && x >= 10 && x < 634 ? 15 : 1;
            ASSERT_EQ(frame[y * 640 + x], want) << x << "," << y;
        }
}

// ---- F12's files and their names ----------------------------------------------------

void touch(const std::string& file) { std::ofstream(file) << "someone else's"; }

// The picture and its table take the first name free for both; what was there stays.
TEST(SdlSnapshot, PictureAndTableTakeOneFreeNameTogether) {
    const std::time_t when = 1800000000;
    const std::string stem = plat::sdl::snapshot_name(when).substr(0, 21);   // zefra-DATE-TIME
    struct name_case {
        std::vector<std::string> present;   // suffixes: "" for STEM, "-2" for STEM-2...
        bool with_table;
        const char* name;                   // the suffix both take
    } cases[] = {
        {{}, true, ""},
        {{".csv"}, true, "-2"},              // the table's name taken, the picture's free
        {{".png"}, true, "-2"},
        {{".png", "-2.csv"}, true, "-3"},
        {{".csv", "-2.png", "-3.csv"}, true, "-4"},
        {{".csv"}, false, ""},               // no table: its name does not matter
        {{".png", "-2.png"}, false, "-3"},
    };
    for (const name_case& c : cases) {
        in_folder(0, [&](const std::string&) {
            for (const std::string& f : c.present) touch(stem + f);
            const std::vector<std::uint8_t> frame(640 * 480, 3);
            const std::string table = "t;xs\r\n";
            const plat::sdl::snapshot_files saved =
                plat::sdl::save_snapshot(frame.data(), 640, 480, when, nullptr, c.with_table ? &table : nullptr);
            const std::string name = stem + c.name;
            EXPECT_EQ(saved.picture, name + ".png") << c.name;
            EXPECT_EQ(saved.table, c.with_table ? name + ".csv" : "") << c.name;
            EXPECT_EQ(saved.problem, plat::sdl::save_problem::none) << saved.error;
            if (c.with_table) { EXPECT_EQ(test_support::read_text(name + ".csv"), table); }
            for (const std::string& f : c.present) EXPECT_EQ(test_support::read_text(stem + f), "someone else's") << f;
        });
    }
    // A symbolic link that leads nowhere takes its name as well: nothing is written
    // through it.
    in_folder(0, [&](const std::string&) {
        ASSERT_EQ(::symlink("nowhere", (stem + ".csv").c_str()), 0);
        const std::vector<std::uint8_t> frame(640 * 480, 3);
        const std::string table = "t\n";
        const plat::sdl::snapshot_files saved = plat::sdl::save_snapshot(frame.data(), 640, 480, when, nullptr, &table);
        EXPECT_EQ(saved.picture, stem + "-2.png");
        EXPECT_EQ(saved.table, stem + "-2.csv");
        EXPECT_NE(::access("nowhere", F_OK), 0);
    });
}

TEST(SdlSnapshot, NinetyNineTakenNamesInOneSecondAreTooMany) {
    const std::time_t when = 1800000000;
    const std::string stem = plat::sdl::snapshot_name(when).substr(0, 21);
    in_folder(0, [&](const std::string& folder) {
        touch(stem + ".csv");
        for (int n = 2; n <= 99; ++n) touch(stem + "-" + std::to_string(n) + (n % 2 ? ".png" : ".csv"));
        const std::vector<std::uint8_t> frame(640 * 480, 3);
        const std::string table = "t\n";
        const plat::sdl::snapshot_files saved = plat::sdl::save_snapshot(frame.data(), 640, 480, when, nullptr, &table);
        EXPECT_EQ(saved.picture, "");
        EXPECT_EQ(saved.problem, plat::sdl::save_problem::too_many);
        EXPECT_EQ(saved.error, stem + ".png: too many snapshots in one second");
        // Nothing was left behind: every picture made on the way went again.
        EXPECT_NE(::access((stem + ".png").c_str(), F_OK), 0);
        EXPECT_NE(::access((stem + "-2.png").c_str(), F_OK), 0);
        EXPECT_TRUE(snapshots_in(folder).empty());
    });
}

// A table that does not fit the disk goes; the whole picture stays, and the reason
// is the table's (a file-size limit stands in for the full disk).
TEST(SdlSnapshot, ATableThatFailsLeavesThePictureWhole) {
    const std::time_t when = 1800000000;
    const std::string stem = plat::sdl::snapshot_name(when).substr(0, 21);
    in_folder(0, [&](const std::string&) {
        const std::vector<std::uint8_t> frame(640 * 480, 3);   // a few hundred bytes as PNG
        const std::string table(200000, '1');
        rlimit saved_limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
        rlimit small = saved_limit;
        small.rlim_cur = 50000;
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const plat::sdl::snapshot_files saved = plat::sdl::save_snapshot(frame.data(), 640, 480, when, nullptr, &table);
        ::setrlimit(RLIMIT_FSIZE, &saved_limit);
        std::signal(SIGXFSZ, old_handler);
        EXPECT_EQ(saved.picture, stem + ".png");
        EXPECT_EQ(saved.table, "");
        EXPECT_EQ(saved.error, stem + ".csv: File too large");
        EXPECT_EQ(saved.problem, plat::sdl::save_problem::disk_full);
        test_support::image picture;
        EXPECT_TRUE(test_support::read_png(stem + ".png", &picture));
        EXPECT_NE(::access((stem + ".csv").c_str(), F_OK), 0);
    });
}

// The problem the strip's note names, from the reason the writers give.
TEST(SdlSnapshot, TheReasonsOfAFailure) {
    using plat::sdl::save_problem;
    const struct {
        const char* error;
        save_problem problem;
        const char* italian;
        const char* english;
    } cases[] = {
        {"zefra-1.png: Permission denied", save_problem::read_only, "cartella di sola lettura", "read-only folder"},
        {"zefra-1.png: Read-only file system", save_problem::read_only, "cartella di sola lettura", "read-only folder"},
        {"zefra-1.csv: No space left on device", save_problem::disk_full, "disco pieno", "disk full"},
        {"zefra-1.png: File too large", save_problem::disk_full, "disco pieno", "disk full"},
        {"zefra-1.png: too many snapshots in one second", save_problem::too_many,
         "troppe schermate in un secondo", "too many in one second"},
        {"zefra-1.png: Input/output error", save_problem::other, "errore di scrittura", "write error"},
        {"", save_problem::none, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::sdl::problem_of(c.error), c.problem) << c.error;
        zefra::choose_language("it");
        EXPECT_STREQ(plat::translated(plat::sdl::problem_words(c.problem)), c.italian);
        zefra::choose_language("en");
        EXPECT_STREQ(plat::translated(plat::sdl::problem_words(c.problem)), c.english);
    }
    zefra::choose_language("it");
}

TEST_F(SdlBackend, F12SavesTheScreenSaysSoAndReachesNoOne) {
    in_folder(0, [&](const std::string& folder) {
        ::testing::internal::CaptureStderr();
        press(SDL_SCANCODE_F12);
        press(SDL_SCANCODE_F12);
        EXPECT_TRUE(read_all().empty());
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::vector<std::string> names = snapshots_in(folder);
        ASSERT_EQ(names.size(), 2u);
        // The full path of each on standard error; the last one's name in the title,
        // after an em dash.
        for (const std::string& name : names)
            EXPECT_NE(said.find("zefra: screen saved in " + folder + "/" + name + "\n"), std::string::npos)
                << said;
        const std::string title = SDL_GetWindowTitle(window());
        EXPECT_TRUE(title == "ZEFRA 1.3 \xE2\x80\x94 salvato " + names[0] ||
                    title == "ZEFRA 1.3 \xE2\x80\x94 salvato " + names[1]) << title;
    });
}

// In full screen the title is hidden: the strip of the picture shown says where the
// picture went, for two seconds; the surface, and so the file, never hold the note.
TEST_F(SdlBackend, F12sNoteLiesOnTheStripForTwoSecondsAndInNoFile) {
    in_folder(0, [&](const std::string& folder) {
        draw_a_screen();
        const std::vector<std::uint8_t> screen = surface();
        const std::vector<std::uint32_t> before = shown_strip();
        ::testing::internal::CaptureStderr();
        press(SDL_SCANCODE_F12);
        EXPECT_TRUE(read_all().empty());
        plat::delay(1);
        ::testing::internal::GetCapturedStderr();
        const std::vector<std::string> names = snapshots_in(folder);
        ASSERT_EQ(names.size(), 1u);
        // A folder too long for the strip loses its beginning, as in a deep checkout.
        const std::string note = plat::with_path("salvato ", folder + "/" + names[0], "");
        ASSERT_NE(strip_with_note(screen, note), before);
        EXPECT_EQ(shown_strip(), strip_with_note(screen, note)) << note;
        EXPECT_EQ(surface(), screen);
        test_support::image file;
        ASSERT_TRUE(test_support::read_png(folder + "/" + names[0], &file));
        EXPECT_EQ(file.px, screen);
        // A little before the two seconds are up the note is still there; after, the
        // strip is the program's own again, though nothing was drawn.
        plat::delay(1800);
        EXPECT_EQ(shown_strip(), strip_with_note(screen, note));
        plat::delay(300);
        EXPECT_EQ(shown_strip(), before);
    });
}

// Root writes into any folder: for the test, the calling thread gives up the
// capability that lets it (and takes it back afterwards). Nothing to do for others.
struct without_override_of_permissions {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    bool changed = false;
    without_override_of_permissions() {
        if (::syscall(SYS_capget, &header, saved) != 0) return;
        __user_cap_data_struct less[2] = {saved[0], saved[1]};
        less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed = ::syscall(SYS_capset, &header, less) == 0;
    }
    ~without_override_of_permissions() {
        if (changed) ::syscall(SYS_capset, &header, saved);
    }
};

TEST_F(SdlBackend, F12InAFolderThatCannotBeWrittenSaysWhyAndTheProgramGoesOn) {
    in_folder(0555, [&](const std::string& folder) {
        ::testing::internal::CaptureStderr();
        {
            without_override_of_permissions user;
            press(SDL_SCANCODE_F12);
            press(SDL_SCANCODE_A, "a");
            EXPECT_EQ(read_all(), (std::vector<int>{'a'}));
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(snapshots_in(folder).empty());
        EXPECT_NE(said.find("zefra: screen not saved: zefra-"), std::string::npos) << said;
        EXPECT_NE(said.find(": Permission denied\n"), std::string::npos) << said;
        EXPECT_STREQ(SDL_GetWindowTitle(window()), "ZEFRA 1.3 \xE2\x80\x94 schermata non salvata");
    });
}

// The note names the reason, in the program's language.
TEST_F(SdlBackend, F12sNoteNamesTheReasonInTheLanguageOfTheProgram) {
    const struct {
        const char* language;
        const char* note;
    } cases[] = {
        {"it", "schermata non salvata: cartella di sola lettura"},
        {"en", "screen not saved: read-only folder"},
    };
    for (const auto& c : cases) {
        zefra::choose_language(c.language);
        in_folder(0555, [&](const std::string&) {
            draw_a_screen();
            const std::vector<std::uint8_t> screen = surface();
            ::testing::internal::CaptureStderr();
            {
                without_override_of_permissions user;
                press(SDL_SCANCODE_F12);
                EXPECT_TRUE(read_all().empty());
                plat::delay(1);
            }
            ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(shown_strip(), strip_with_note(screen, c.note)) << c.note;
        });
    }
    zefra::choose_language("it");
}

// A disk that fills while the picture is written: the message gives the system's
// reason (a file-size limit stands in for the full disk), and no part of the file stays.
TEST_F(SdlBackend, F12OnAFullDiskSaysTheSystemsReason) {
    std::uint32_t x = 7;
    for (int py = 0; py < 480; ++py)
        for (int px = 0; px < 640; ++px) plat::putpixel(px, py, static_cast<int>((x = x * 1103515245u + 12345u) >> 28));
    in_folder(0, [&](const std::string& folder) {
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 20000;   // the noisy picture takes about 150 KB
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        press(SDL_SCANCODE_F12);
        press(SDL_SCANCODE_A, "a");
        EXPECT_EQ(read_all(), (std::vector<int>{'a'}));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old_handler);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(snapshots_in(folder).empty());
        EXPECT_NE(said.find("zefra: screen not saved: zefra-"), std::string::npos) << said;
        EXPECT_NE(said.find(".png: File too large\n"), std::string::npos) << said;
        plat::delay(1);   // shows the picture with the note
        EXPECT_EQ(shown_strip(), strip_with_note(surface(), "schermata non salvata: disco pieno"));
    });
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
    plat::install_backend(&plat::sdl::backend_table());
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
    plat::install_backend(&plat::sdl::backend_table());
    EXPECT_FALSE(plat::kbhit());
    EXPECT_EQ(plat::wait_key(1), 0);
    EXPECT_EQ(plat::getch(), 27);
    plat::delay(1);
    plat::sound(100);
    plat::nosound();
}

}  // namespace

// No sound device: the tones are silent, and the sound system's own complaints (ALSA
// prints a line for every configuration it tries) stay off the error output unless
// ZEFRA_DEBUG_AUDIO asks for them, which also names the reason there is no sound.
void beep_without_a_sound_device(bool diagnostics) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    // No card: ALSA's configuration then finds no device, whatever the machine has.
    ::setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);
    ::setenv("AUDIODEV", "nosuchcard", 1);
    if (diagnostics) ::setenv("ZEFRA_DEBUG_AUDIO", "1", 1);
    else ::unsetenv("ZEFRA_DEBUG_AUDIO");
    plat::install_backend(&plat::sdl::backend_table());
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
    if (plat::graphresult() != 0) std::_Exit(3);
    plat::sound(100);
    plat::delay(20);
    plat::nosound();
    plat::sound(440);
    plat::nosound();
    plat::closegraph();
    std::fflush(nullptr);
    std::_Exit(0);
}

TEST(SdlBackendWithoutSound, SilentAndQuietUnlessAsked) {
    EXPECT_EXIT(beep_without_a_sound_device(false), ::testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(beep_without_a_sound_device(true), ::testing::ExitedWithCode(0), "zefra: no sound: ");
}

namespace {

// What a child that makes a driver_guard of one second and then does `after` prints
// on standard output, and its status; the child never runs past 10 s.
struct child_end {
    std::string out;
    int status;
};
template <class After>
child_end guarded_child(After after) {
    int fds[2];
    if (pipe(fds) != 0) return {"", -1};
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        alarm(10);   // a bound on the child, replaced by the guard's own below
        after();
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

}  // namespace

// A driver that never comes back (Mesa waiting for ever on a thread it could not start
// under a tight address space) ends the program with the graphics error, as a crash
// does; a guard that goes in time leaves nothing behind.
TEST(DriverGuard, ADriverThatNeverAnswersEndsTheProgramWithTheGraphicsError) {
    const child_end stuck = guarded_child([] {
        plat::sdl::driver_guard guard(1);
        for (;;) pause();
    });
    EXPECT_EQ(stuck.status, 1);
    EXPECT_EQ(stuck.out, "Graphics error: no display could be opened: the display driver did not answer "
                         "within 1 s\n");
    const child_end in_time = guarded_child([] {
        { plat::sdl::driver_guard guard(1); }
        sleep(2);
    });
    EXPECT_EQ(in_time.status, 0);
    EXPECT_EQ(in_time.out, "");
}
