// The numeric entry field, the screen save and the parameter dialog, on the
// headless surface with scripted keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <cstring>
#include <string>
#include <vector>

#include "physics/parameter_table.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "support/headless_run.h"
#include "support/log.h"
#include "support/surface.h"
#include "ui/main_menu.h"
#include "ui/fitted_number.h"
#include "ui/main_windows.h"
#include "ui/open_win.h"
#include "ui/parameter.h"
#include "ui/readfloat.h"
#include "ui/screen_class.h"

using namespace zefra;

namespace {

using plat::headless::script_step;
using test_support::screen;
using test_support::difference;
using test_support::ext;
using test_support::key;
using test_support::operator+;
using test_support::snap;
using test_support::typed;
using test_support::screen_t;
using test_support::start_surface;
using test_support::text_mask;

constexpr int Return = plat::key::enter, Esc = plat::key::esc, Backspace = plat::key::backspace,
              Up = plat::ext::up, Down = plat::ext::down;

// Every pixel of the screen a deterministic mixture of all 16 colours.
void paint_noise() {
    std::uint32_t r = 12345;
    for (int y = 0; y < plat::screen_height; ++y)
        for (int x = 0; x < plat::screen_width; ++x) {
            r = r * 1103515245u + 12345u;
            plat::putpixel(x, y, static_cast<int>((r >> 16) & 15));
        }
}

// ---- console text from the log lines "T text COL ROW STRING" ----------------

// The console as the text events leave it: 25 rows of 80 cells.
std::vector<std::u32string> console() {
    std::vector<std::u32string> g(26, std::u32string(81, U' '));
    for (const test_support::text_event& e : test_support::text_events()) {
        const std::u32string text = test_support::code_points(e.text);
        for (std::size_t i = 0; i < text.size() && e.col + i <= 80; ++i) g[e.row][e.col + i] = text[i];
    }
    return g;
}

std::u32string cells(const std::vector<std::u32string>& g, int row, int col, int n) {
    return g[row].substr(static_cast<std::size_t>(col), static_cast<std::size_t>(n));
}

// ======================================================= numeric entry field

constexpr float old_value = 7.25f;

struct entry_case {
    const char* what;
    std::vector<script_step> keys;
    float stored;      // what *n holds afterwards
    int returned;
    int beeps;
};

const entry_case entry_cases[] = {
    {"Return at once stores 0", {key(Return)}, 0.0f, 1, 0},
    {"1 2 3 Esc keeps the value", typed("123") + std::vector<script_step>{key(Esc)}, old_value, 0, 1},
    {"Esc at once", {key(Esc)}, old_value, 0, 1},
    {"point, Backspace, point", typed(".") + std::vector<script_step>{key(Backspace)} + typed(".5"),
     0.5f, 1, 0},
    {"a second point beeps", typed("..5"), 0.5f, 1, 1},
    {"Backspace at the start beeps", std::vector<script_step>{key(Backspace)} + typed("4"), 4.0f, 1, 1},
    {"minus 5 minus", typed("-5-"), -5.0f, 1, 0},
    {"1 2", typed("12"), 12.0f, 1, 0},
    {"point 5", typed(".5"), 0.5f, 1, 0},
    {"minus point 5", typed("-.5"), -0.5f, 1, 0},
    {"reading stops at a later minus", typed("12.5-"), 12.5f, 1, 0},
    {"1-2 reads 1", typed("1-2"), 1.0f, 1, 0},
    {"a letter beeps", typed("a7"), 7.0f, 1, 1},
    {"a cursor key beeps for both codes", std::vector<script_step>{ext(Up)} + typed("3"), 3.0f, 1, 2},
    {"an extended key with a digit's code enters it", {ext('5')}, 5.0f, 1, 1},
    {"an extended key with the point's code", std::vector<script_step>{ext('.')} + typed("25"), 0.25f, 1, 1},
    {"17 characters fit, the 18th beeps", typed("11111111111111111" "9"), 11111111111111111.0f, 1, 1},
    {"after a deletion the 17th fits again",
     typed("11111111111111111") + std::vector<script_step>{key(Backspace)} + typed("9"),
     11111111111111119.0f, 1, 0},
    {"two minus signs convert to nothing", typed("--5"), old_value, 1, 0},
    {"point minus converts to nothing", typed(".-"), old_value, 1, 0},
};

void PrintTo(const entry_case& c, std::ostream* os) { *os << c.what; }

class Entry : public ::testing::TestWithParam<entry_case> {};

TEST_P(Entry, StoresReturnsAndBeeps) {
    const entry_case& c = GetParam();
    std::vector<script_step> keys = c.keys;
    if (c.returned == 1) keys.push_back(key(Return));
    start_surface(keys);
    float n = old_value;
    EXPECT_EQ(readfloat(370, 372, &n), c.returned);
    EXPECT_EQ(n, c.stored);
    EXPECT_EQ(test_support::sounds_logged(100), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Keys, Entry, ::testing::ValuesIn(entry_cases),
                         [](const ::testing::TestParamInfo<entry_case>& i) {
                             std::string s;
                             for (const char* p = i.param.what; *p; ++p)
                                 s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return s;
                         });

TEST(EntryField, MinusAloneStoresMinusZero) {
    start_surface(typed("-") + std::vector<script_step>{key(Return)});
    float n = old_value;
    EXPECT_EQ(readfloat(100, 100, &n), 1);
    EXPECT_EQ(n, 0.0f);
    EXPECT_TRUE(std::signbit(n));
}

TEST(EntryField, EachBeepIsOneHundredHertzForATenthOfASecond) {
    start_surface({key(Esc)});
    float n = 1;
    readfloat(100, 100, &n);
    std::vector<std::string> tones;
    for (const std::string& l : plat::headless::log_lines())
        if (l.find("sound") != std::string::npos) tones.push_back(l);
    ASSERT_EQ(tones.size(), 2u);
    // "T sound 100" then "T nosound" 0.1 s later; the Esc was waiting from the start,
    // so no blink stood before it.
    EXPECT_EQ(tones[0], "0.000 sound 100");
    EXPECT_EQ(tones[1], "0.100 nosound");
}

// The blink seen from the backend: every wait the field makes, every look for a key
// and every key read, each with the cursor's colour at that moment. The scripted
// backend underneath keeps the time.
struct blink_probe {
    static std::vector<std::string> events;
    static plat::backend_ops table;

    // The field at (100, 100): the cursor "_" is the glyph's bottom row, y 107, which
    // digits leave blank, wherever the cursor stands.
    static const char* cursor() {
        for (int x = 100; x < 140; ++x)
            if (plat::getpixel(x, 107) == plat::WHITE) return "white";
        return "black";
    }
    static std::string at() {
        char t[16];
        std::snprintf(t, sizeof t, "%.3f ", plat::headless::virtual_seconds());
        return t;
    }
    static bool wait_for_key(unsigned ms) {
        const std::string before = at() + "wait " + std::to_string(ms) + " " + cursor();
        const bool key = plat::headless::backend_table().wait_for_key(ms);
        events.push_back(before + (key ? " -> key" : ""));
        return key;
    }
    static bool key_waiting() {
        const std::string before = at() + "kbhit " + cursor();
        const bool key = plat::headless::backend_table().key_waiting();
        events.push_back(before + (key ? " -> key" : ""));
        return key;
    }
    static int read_key() {
        const int code = plat::headless::backend_table().read_key();
        events.push_back(at() + "getch " + std::to_string(code));
        return code;
    }
    // The scripted run with these keys, seen through the probe.
    static void start(std::vector<script_step> keys) {
        start_surface(std::move(keys));
        events.clear();
        table = plat::headless::backend_table();
        table.wait_for_key = wait_for_key;
        table.key_waiting = key_waiting;
        table.read_key = read_key;
        plat::install_backend(&table);
    }
};
std::vector<std::string> blink_probe::events;
plat::backend_ops blink_probe::table;

// Unattended the cursor blinks 60 ms black, 60 ms white; a key cuts short the half
// it falls in, the cursor is white again before the key is looked for, and keys that
// are already waiting are taken at once.
TEST(EntryField, TheBlinkWaitsForKeysInSixtyMillisecondHalves) {
    blink_probe::start(test_support::steps({"wait:0.150", "7", "Enter"}));
    float n = 0;
    readfloat(100, 100, &n);
    plat::install_backend(&plat::headless::backend_table());
    EXPECT_EQ(n, 7.0f);
    const std::vector<std::string> want = {
        "0.000 wait 60 black",
        "0.060 wait 60 white",
        "0.120 kbhit white",
        // The 7 arrives at 0.150, half-way into the black half.
        "0.140 wait 60 black -> key",
        "0.150 kbhit white -> key",
        "0.150 getch 55",
        // Return was typed with the 7: no time passes before it is read.
        "0.150 wait 60 black -> key",
        "0.150 kbhit white -> key",
        "0.150 getch 13",
    };
    EXPECT_EQ(blink_probe::events, want);
}

// A key during the white half ends it; the cursor stays white for the key.
TEST(EntryField, AKeyInTheWhiteHalfEndsItToo) {
    blink_probe::start(test_support::steps({"wait:0.100", "Enter"}));
    float n = 1;
    readfloat(100, 100, &n);
    plat::install_backend(&plat::headless::backend_table());
    const std::vector<std::string> want = {
        "0.000 wait 60 black",
        "0.060 wait 60 white -> key",
        "0.100 kbhit white -> key",
        "0.100 getch 13",
    };
    EXPECT_EQ(blink_probe::events, want);
    EXPECT_EQ(n, 0.0f);
}

// The field's pixels after the keys: the echo, the cursor after it, the cell of a
// deleted character blanked.
TEST(EntryField, EchoCursorAndDeletion) {
    struct {
        std::vector<script_step> keys;
        const char* shown;
    } cases[] = {
        {typed("12") + std::vector<script_step>{key(Return)}, "12_"},
        {typed("123") + std::vector<script_step>{key(Backspace), key(Return)}, "12_"},
        {typed("12") + std::vector<script_step>{key(Esc)}, "12_"},   // left for the caller
        {std::vector<script_step>{key(Backspace), key(Return)}, "_"},
    };
    for (const auto& c : cases) {
        start_surface();
        const screen_t want = text_mask(100, 100, c.shown);
        start_surface(c.keys);
        float n = 0;
        readfloat(100, 100, &n);
        EXPECT_EQ(difference(screen(), want), "") << c.shown;
    }
}

TEST(EntryField, DeletingTheLastCharacterBlanksItsWholeCell) {
    start_surface(typed("8") + std::vector<script_step>{key(Backspace), key(Return)});
    plat::setfillstyle(plat::SOLID_FILL, plat::YELLOW);
    plat::bar(0, 0, 639, 479);
    float n = 1;
    readfloat(100, 100, &n);
    // The cell x 100..108, y 100..110 is black but for the white cursor.
    for (int y = 100; y <= 110; ++y)
        for (int x = 100; x <= 108; ++x) {
            int c = plat::getpixel(x, y);
            EXPECT_TRUE(c == plat::BLACK || c == plat::WHITE) << x << "," << y;
        }
    EXPECT_EQ(plat::getpixel(109, 105), plat::YELLOW);
    EXPECT_EQ(plat::getpixel(104, 111), plat::YELLOW);
    EXPECT_EQ(n, 0.0f);
}

// ======================================================= screen save

TEST(ScreenSave, BandsAreRows0To120_121To241_242To362_363To479) {
    start_surface();
    screen_class s;
    EXPECT_EQ(s.maxx, 639);
    EXPECT_EQ(s.maxy, 479);
    s.save();
    const int last_row[4] = {120, 120, 120, 116};   // height - 1 of each block
    for (int b = 0; b < 4; ++b) {
        const auto* h = static_cast<const std::uint8_t*>(s.buf[b]);
        EXPECT_EQ(h[0] | (h[1] << 8), 639) << b;
        EXPECT_EQ(h[2] | (h[3] << 8), last_row[b]) << b;
    }
    s.restore();
}

TEST(ScreenSave, RestoreGivesBackEveryPixel) {
    start_surface();
    paint_noise();
    const screen_t before = screen();
    screen_class s;
    s.save();
    plat::clearviewport();
    open_win* w = new open_win(200, 200, 550, 400, "PARAMETRI MODIFICABILI");
    plat::setfillstyle(plat::SOLID_FILL, plat::WHITE);
    plat::bar(0, 0, 639, 479);
    s.restore();
    EXPECT_EQ(difference(screen(), before), "");
    delete w;
}

// Said at the very end of the program, after the message: whether graphics had
// been left by then.
void tell_mode_at_exit() {
    std::fputs(plat::in_text_mode() ? "[text mode at exit]" : "[graphics still on at exit]", stderr);
}

TEST(ScreenSaveDeathTest, NoHeapForTheFourthBandLeavesGraphicsAndEndsTheProgram) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            start_surface({}, false);
            // The message goes to standard output: show it where the test can read it.
            ::dup2(2, 1);
            std::atexit(tell_mode_at_exit);
            plat::fail_allocation_after(4);
            screen_class s;
            s.save();
        },
        ::testing::ExitedWithCode(1),
        "Error: not enough heap space in save_screen\\(\\)\\.\n\\[text mode at exit\\]");
}

// ======================================================= numbers in their room

TEST(FittedNumber, TheRowsFormatWhileItFitsTheExponentFormBeyond) {
    const struct {
        double value;
        int width, decimals, room;
        const char* text;
    } cases[] = {
        // The data window's "%6.3f", nine cells for k1's value.
        {20, 6, 3, 9, "20.000"},
        {0.5, 6, 3, 9, " 0.500"},
        {-0.0, 6, 3, 9, " 0.000"},   // zero has no side (more below)
        {1e-7, 6, 3, 9, " 0.000"},
        {99999.9, 6, 3, 9, "99999.900"},
        {999999.9, 6, 3, 9, "1.000e+06"},
        {1e6, 6, 3, 9, "1.000e+06"},
        {-1e6, 6, 3, 9, "-1.00e+06"},
        {FLT_MAX, 6, 3, 9, "3.403e+38"},
        {-FLT_MAX, 6, 3, 9, "-3.40e+38"},
        // Seven cells for µ's.
        {100, 6, 3, 7, "100.000"},
        {1000, 6, 3, 7, "1.0e+03"},
        {-1000, 6, 3, 7, "-1e+03"},
        {-FLT_MAX, 6, 3, 7, "-3e+38"},
        // A double beyond any float, in the eleven cells of a period.
        {1e300, 6, 3, 11, "1.000e+300"},
        // F2's "%f", fifteen cells for k1's value.
        {1e6, 0, 6, 15, "1000000.000000"},
        {1e8, 0, 6, 15, "1.000000e+08"},
        {-FLT_MAX, 0, 6, 15, "-3.402823e+38"},
        {12345678901234567.0, 0, 6, 15, "1.234568e+16"},
        // No room at all: the shortest form all the same.
        {1e6, 6, 3, 3, " 1e+06"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitted_number(c.value, c.width, c.decimals, c.room), c.text)
            << c.value << " in " << c.room;
}

TEST(FittedNumber, ZeroIsWrittenWithoutASign) {
    // Whatever rounds to zero in the precision printed loses its minus and keeps its
    // width; what does not keeps it, however small. x(0) of the defaults is -4e-8.
    const struct {
        char conversion;
        int width, precision;
        double value;
        const char* text;
    } cases[] = {
        {'f', 0, 4, -4e-8, "0.0000"},
        {'f', 0, 4, -0.00004, "0.0000"},
        {'f', 0, 4, -0.00005, "-0.0001"},   // the double below -0.00005 rounds away
        {'f', 0, 4, -0.00006, "-0.0001"},
        {'f', 0, 4, 0.0, "0.0000"},
        {'f', 0, 4, -0.0, "0.0000"},
        {'f', 6, 3, -0.0004, " 0.000"},
        {'f', 8, 0, -0.4, "       0"},
        {'f', 0, 4, -1.00004, "-1.0000"},
        {'f', 0, 4, -10.0, "-10.0000"},
        {'e', 0, 4, -0.0, "0.0000e+00"},
        {'e', 0, 4, -4e-8, "-4.0000e-08"},
        {'e', 0, 2, -1e-300, "-1.00e-300"},
        {'e', 0, 0, -5e-324, "-5e-324"},
        {'g', 0, 7, -0.0, "0"},
        {'g', 0, 7, -4e-8, "-4e-08"},
        {'g', 0, 7, -100.0, "-100"},
        {'f', 0, 4, -HUGE_VAL, "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printed_number(c.conversion, c.width, c.precision, c.value), c.text)
            << c.conversion << " " << c.value;
    // In a room: the zero without its sign fits where "-0.0000" would not; a zero
    // in the exponent form has no sign either, a tiny value keeps its own.
    EXPECT_EQ(fitted_number(-4e-8, 0, 4, 6), "0.0000");
    EXPECT_EQ(fitted_number(-4e-8, 0, 4, 5), "-4e-08");
    EXPECT_EQ(fitted_number(-0.0, 0, 4, 5), "0e+00");
}

// ======================================================= parameter dialog

// The parameter of each line, in the dialog's list order: k1, k2, m, Xs0, Xp0, Xu, Vu,
// Tu, µ.
float line_of(const parameter_set& p, int i) {
    float parameter_set::*const member[9] = {
        &parameter_set::k1,    &parameter_set::k2,    &parameter_set::m,
        &parameter_set::Dl0s,  &parameter_set::Dl0p,  &parameter_set::Xunit,
        &parameter_set::Vunit, &parameter_set::Tunit, &parameter_set::mu,
    };
    return p.*member[i];
}

class Dialog : public ::testing::Test {
protected:
    std::string dir;
    parameter_set P;
    screen_t main_screen;    // as the dialog found it
    screen_t after_dialog;   // as the dialog left it

    void SetUp() override {
        dir = test_support::temp_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Snapshots of a failed test stay for a look.
    void TearDown() override {
        if (!HasFailure()) std::system(("rm -rf " + test_support::quote(dir)).c_str());
    }
    // The main screen as F2 finds it, then the dialog with the keys.
    void run(const std::vector<script_step>& keys) {
        start_surface(std::vector<script_step>{ext(plat::ext::f2)} + keys);
        const main_windows w = open_main_windows();
        ASSERT_EQ(command(), plat::ext::f2);
        main_screen = screen();
        parameter(P);
        after_dialog = screen();
    }
    test_support::image picture(const std::string& name) {
        test_support::image img;
        EXPECT_TRUE(test_support::read_png(dir + "/" + name, &img)) << name;
        return img;
    }
    std::string file(const std::string& name) { return dir + "/" + name; }
};

TEST_F(Dialog, EscAtOnceChangesNothingAndRestoresEveryPixel) {
    run({key(Esc)});
    EXPECT_EQ(difference(after_dialog, main_screen), "");
    for (int i = 0; i < 9; ++i) EXPECT_EQ(line_of(P, i), line_of(parameter_set{}, i)) << i;
    EXPECT_EQ(test_support::sounds_logged(100), 0);
}

TEST_F(Dialog, AnExtendedKeyWithSecondCode27EndsItToo) {
    run({ext(plat::ext::f5), ext(plat::key::esc)});
    EXPECT_EQ(difference(after_dialog, main_screen), "");
}

TEST_F(Dialog, NineLinesInListOrderWithMuOnTheLast) {
    run({key(Esc)});
    std::vector<std::u32string> g = console();
    const char32_t* lines[9] = {
        U"k1   = 10.000000 [N/m]", U"k2   = 20.000000 [N/m]", U"m    = 1.000000 [kg]",
        U"Xs0 = 0.000000 [m]",    U"Xp0 = 0.000000 [m]",    U"Xu   = 0.600000 [m]",
        U"Vu   = 2.000000 [m/s]", U"Tu   = 1.000000 [s]",   U"\u00B5   = 0.000000 [N*s/m]",
    };
    for (int i = 0; i < 9; ++i) {
        std::u32string want = lines[i];
        EXPECT_TRUE(cells(g, 15 + i, 30, static_cast<int>(want.size())) == want) << "line " << i + 1;
        EXPECT_EQ(g[15 + i][29], U' ') << "line " << i + 1;
    }
}

TEST_F(Dialog, LooksAsDrawnWithTheHelpLineAndTheArrowOnLine1) {
    run({snap(file("open.png")), key(Esc)});
    test_support::image img = picture("open.png");
    ASSERT_EQ(img.width, 640);
    // Active title bar: green square at x 205..215, title at (287, 204).
    EXPECT_EQ(img.at(210, 207), plat::GREEN);
    start_surface();
    const screen_t title = text_mask(287, 204, "PARAMETRI MODIFICABILI");
    const screen_t help = text_mask(10, 5, "[UP/DOWN] per scegliere.  [RETURN] per selezionare.  [ESC] per finire.");
    for (int y = 204; y <= 211; ++y)
        for (int x = 287; x < 287 + 22 * 8; ++x)
            if (title[y * 640 + x] == plat::WHITE) { EXPECT_EQ(img.at(x, y), plat::WHITE) << x << "," << y; }
    // The help line in white on the blank blue strip, nothing else in it.
    for (int y = 1; y <= 16; ++y)
        for (int x = 1; x < 640; ++x)
            ASSERT_EQ(img.at(x, y), help[y * 640 + x] == plat::WHITE ? plat::WHITE : plat::BLUE) << x << "," << y;
    // The arrow at x 470 on line 1 (y 230): red inside, white back edge at x 475.
    EXPECT_EQ(img.at(470, 230), plat::RED);
    EXPECT_EQ(img.at(475, 230), plat::WHITE);
    EXPECT_EQ(img.at(470, 246), plat::BLACK);
}

TEST_F(Dialog, NoWrapUpOnLine1AndDownOnLine9OnlyBeep) {
    std::vector<script_step> keys = {ext(Up)};
    for (int i = 0; i < 9; ++i) keys.push_back(ext(Down));
    keys.push_back(snap(file("line9.png")));
    keys.push_back(key(Esc));
    run(keys);
    EXPECT_EQ(test_support::sounds_logged(100), 2);
    test_support::image img = picture("line9.png");
    EXPECT_EQ(img.at(470, 230 + 8 * 16), plat::RED);
    for (int line = 0; line < 8; ++line) EXPECT_EQ(img.at(470, 230 + line * 16), plat::BLACK) << line;
}

// Return on each line edits the parameter of that line, whatever the order of the set.
TEST_F(Dialog, ReturnEditsTheParameterOfTheSelectedLine) {
    for (int line = 0; line < 9; ++line) {
        P = parameter_set{};
        std::vector<script_step> keys;
        for (int i = 0; i < line; ++i) keys.push_back(ext(Down));
        run(keys + std::vector<script_step>{key(Return)} + typed("3") +
            std::vector<script_step>{key(Return), key(Esc)});
        for (int i = 0; i < 9; ++i) {
            float want = i == line ? 3.0f : line_of(parameter_set{}, i);
            EXPECT_EQ(line_of(P, i), want) << "edited line " << line + 1 << ", parameter of line " << i + 1;
        }
        EXPECT_EQ(difference(after_dialog, main_screen), "") << line;
    }
}

TEST_F(Dialog, ReturnReturnMakesK1ZeroAndShowsIt) {
    run({key(Return), key(Return), key(Esc)});
    EXPECT_EQ(P.k1, 0.0f);
    std::vector<std::u32string> g = console();
    EXPECT_TRUE(cells(g, 15, 30, 39) == std::u32string(U"k1   = 0.000000 [N/m]") + std::u32string(18, U' '));
    // The prompt came and went in row 24 from column 35.
    bool prompted = false;
    for (const test_support::text_event& e : test_support::text_events())
        if (e.row == 24 && e.col == 35 && test_support::code_points(e.text) == U"Nuova k1: . . . . . . . . ")
            prompted = true;
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(cells(g, 24, 35, 31) == std::u32string(31, U' '));
}

TEST_F(Dialog, EscInTheFieldKeepsTheValueAndTheDialogGoesOn) {
    run(std::vector<script_step>{key(Return)} + typed("5") +
        std::vector<script_step>{key(Esc), ext(Down), key(Return)} + typed("7") +
        std::vector<script_step>{key(Return), key(Esc)});
    EXPECT_EQ(P.k1, 10.0f);
    EXPECT_EQ(P.k2, 7.0f);
    EXPECT_EQ(test_support::sounds_logged(100), 1);   // the field's Esc
    std::vector<std::u32string> g = console();
    EXPECT_TRUE(cells(g, 15, 30, 22) == U"k1   = 10.000000 [N/m]");
    EXPECT_TRUE(cells(g, 16, 30, 21) == U"k2   = 7.000000 [N/m]");
}

TEST_F(Dialog, MuLineAndPromptShowTheLetterMu) {
    std::vector<script_step> keys(8, ext(Down));
    run(keys + std::vector<script_step>{key(Return)} + typed("2") +
        std::vector<script_step>{key(Return), key(Esc)});
    EXPECT_EQ(P.mu, 2.0f);
    bool prompted = false;
    for (const test_support::text_event& e : test_support::text_events())
        if (e.row == 24 && e.col == 35 && test_support::code_points(e.text) == U"Nuovo \u00B5: . . . . . . . . ")
            prompted = true;
    EXPECT_TRUE(prompted);
    std::vector<std::u32string> g = console();
    EXPECT_TRUE(cells(g, 23, 30, 22) == U"\u00B5   = 2.000000 [N*s/m]");
}

// A shorter value leaves nothing of the old line, neither in the text nor in pixels;
// the blanking stays left of the dialog's right frame.
TEST_F(Dialog, AShorterValueLeavesNoStaleCharacters) {
    P.k1 = 123456.5f;   // "k1   = 123456.500000 [N/m]", 26 cells
    run(std::vector<script_step>{key(Return)} + typed("5") +
        std::vector<script_step>{key(Return), snap(file("edited.png")), key(Esc)});
    EXPECT_EQ(P.k1, 5.0f);
    std::vector<std::u32string> g = console();
    EXPECT_TRUE(cells(g, 15, 30, 39) == std::u32string(U"k1   = 5.000000 [N/m]") + std::u32string(18, U' '));
    test_support::image img = picture("edited.png");
    // Row 15 is y 224..239; "k1   = 5.000000 [N/m]" ends at x 399. Right of it only
    // the arrow (x 460..475, y 225..235) and the frame from x 549.
    for (int y = 224; y <= 239; ++y)
        for (int x = 400; x <= 548; ++x) {
            bool arrow = x >= 460 && x <= 475 && y >= 225 && y <= 235;
            if (!arrow) { ASSERT_EQ(img.at(x, y), plat::BLACK) << x << "," << y; }
        }
    for (int y = 224; y <= 239; ++y)
        for (int x = 549; x <= 551; ++x) ASSERT_EQ(img.at(x, y), plat::LIGHTGRAY) << x << "," << y;
    EXPECT_EQ(img.at(470, 230), plat::RED);   // the arrow filled again after the edit
}

// A value too wide for the room left of the arrow (28 cells from column 30) takes the
// exponent form; 1000000 still fits as it is.
TEST_F(Dialog, AValueTooWideForItsLineTakesTheExponentForm) {
    P.k1 = 1e6f;
    P.k2 = FLT_MAX;
    P.m = 12345678901234567.0f;
    P.mu = -FLT_MAX;
    run({key(Esc)});
    std::vector<std::u32string> g = console();
    const char32_t* lines[] = {
        U"k1   = 1000000.000000 [N/m]", U"k2   = 3.402823e+38 [N/m]", U"m    = 1.234568e+16 [kg]",
    };
    for (int i = 0; i < 3; ++i) {
        const std::u32string want = lines[i];
        EXPECT_TRUE(cells(g, 15 + i, 30, 28) == want + std::u32string(28 - want.size(), U' ')) << i;
    }
    EXPECT_TRUE(cells(g, 23, 30, 28) == U"\u00B5   = -3.402823e+38 [N*s/m] ");
}

// Typing past the field's room only beeps; the prompt row is clean after the edit.
TEST_F(Dialog, ALongEntryLeavesNothingInThePromptRow) {
    run(std::vector<script_step>{key(Return)} + typed("12345678901234567890") +
        std::vector<script_step>{key(Return), snap(file("long.png")), key(Esc)});
    EXPECT_EQ(test_support::sounds_logged(100), 3);
    EXPECT_EQ(P.k1, 12345678901234567.0f);
    test_support::image img = picture("long.png");
    // Row 24: y 368..383, the dialog's inside x 202..548.
    for (int y = 368; y <= 383; ++y)
        for (int x = 202; x <= 548; ++x) ASSERT_EQ(img.at(x, y), plat::BLACK) << x << "," << y;
}

// The decimal comma is the point under another name: one separator at most, echoed
// and listed as a point.
TEST_F(Dialog, ACommaIsTakenAsThePoint) {
    struct {
        const char* typed;
        float stored;
        const char* echo;      // the field just before Return
        const char32_t* line;  // the k1 line afterwards
        int beeps;
    } cases[] = {
        {"1,5", 1.5f, "1.5_", U"k1   = 1.500000 [N/m]", 0},
        {",5", 0.5f, ".5_", U"k1   = 0.500000 [N/m]", 0},
        {"1,,5", 1.5f, "1.5_", U"k1   = 1.500000 [N/m]", 1},
        {"1.5,", 1.5f, "1.5_", U"k1   = 1.500000 [N/m]", 1},
        {"-0,25", -0.25f, "-0.25_", U"k1   = -0.250000 [N/m]", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        P = parameter_set{};
        run(std::vector<script_step>{key(Return)} + typed(c.typed) +
            std::vector<script_step>{snap(file("typed.png")), key(Return), key(Esc)});
        EXPECT_EQ(P.k1, c.stored);
        EXPECT_EQ(test_support::sounds_logged(100), c.beeps);
        test_support::image img = picture("typed.png");
        const screen_t want = text_mask(370, 372, c.echo);
        for (int y = 372; y < 380; ++y)
            for (int x = 370; x < 370 + 8 * 7; ++x)
                ASSERT_EQ(img.at(x, y) == plat::WHITE, want[y * 640 + x] == plat::WHITE) << x << "," << y;
        const std::u32string line = c.line;
        EXPECT_TRUE(cells(console(), 15, 30, static_cast<int>(line.size())) == line);
    }
}

}  // namespace

// The drive's page: PgDn turns to its four lines, the arrows stay within them, Return
// edits the line chosen, PgUp goes back. Over random keys the set is what a user
// would expect: each value either untouched or the last one typed on its line.
TEST_F(Dialog, RandomKeysOverBothPagesEditOnlyTheLineChosen) {
    std::mt19937 rng(43043);
    const char* const texts[] = {"1.5", "-2", "0,25", "7", "-0.125"};
    const float values[] = {1.5f, -2.0f, 0.25f, 7.0f, -0.125f};
    const std::size_t page_first[] = {0, free_parameter_count};
    const std::size_t page_count[] = {free_parameter_count, parameter_count - free_parameter_count};
    for (int run_no = 0; run_no < 40; ++run_no) {
        SCOPED_TRACE(run_no);
        P = parameter_set{};
        parameter_set want;
        std::size_t page = 0, line = 0;
        std::vector<script_step> keys;
        const int n = 1 + static_cast<int>(rng() % 25);
        for (int k = 0; k < n; ++k) {
            switch (rng() % 7) {
            case 0: keys.push_back(ext(plat::ext::pgdn)); if (page == 0) page = 1, line = 0; break;
            case 1: keys.push_back(ext(plat::ext::pgup)); if (page == 1) page = 0, line = 0; break;
            case 2: keys.push_back(ext(Up)); if (line > 0) --line; break;
            case 3: keys.push_back(ext(Down)); if (line + 1 < page_count[page]) ++line; break;
            case 4: keys.push_back(key('x')); break;   // nothing while a line is chosen
            default: {
                const std::size_t t = rng() % std::size(texts);
                const bool kept = rng() % 4 == 0;   // Esc in the field keeps the value
                keys = keys + std::vector<script_step>{key(Return)} + typed(texts[t]) +
                       std::vector<script_step>{key(kept ? Esc : Return)};
                if (!kept) want.*parameter_rows[page_first[page] + line].value = values[t];
            }
            }
        }
        run(keys + std::vector<script_step>{key(Esc)});
        for (const parameter_row& r : parameter_rows) EXPECT_EQ(P.*r.value, want.*r.value) << r.name;
        EXPECT_EQ(difference(after_dialog, main_screen), "");
    }
}
