// The scripted backend: tokens, key arrival on the virtual clock, snapshots, the log
// and the end of a run; and the zefra-headless runner itself.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/png.h"
#include "platform/surface_internal.h"
#include "support/headless_run.h"
#include "support/program.h"

using plat::headless::script_step;
using namespace test_support;

namespace {

// The offset keeps two kinds of key apart that would otherwise share a number: Up has the second
// code 72, which is also the letter H. As a step, Up is 256 + 72 = 328 and H stays 72.
constexpr int extended = 256;  // extended keys in a script step: 256 + second code

// Asks for graphics from inside a run_program body and hands back graphresult(), which the callers
// compare with 0 before they draw. The numbers passed by address are throwaway locals, so nothing
// of the chosen driver or mode reaches the caller.
int graphics_on() {
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
    return plat::graphresult();
}

// This is a reference to the backend's own lines, not a copy. The next run_program replaces what
// it shows, as NewRunStartsAfresh relies on, so check the lines of one run before starting
// another.
const std::vector<std::string>& log() { return plat::headless::log_lines(); }

// The whole line has to match, the time included: "0.000 snap a.png" is not found if the same
// snapshot was written at 0.020. The tests use this to check when something happened, not just
// that it did.
bool logged(const std::string& line) {
    for (const auto& l : log())
        if (l == line) return true;
    return false;
}

// The folder is made at the first call and then shared by the tests of this process that ask for
// it. Their files therefore need different names (colours.png, text.png, half.png and so on), or
// one test could read the picture another one left.
std::string temp_dir() {
    static std::string dir = temp_folder("headless");
    return dir;
}

}  // namespace

// ---- tokens ----------------------------------------------------------------------

TEST(HeadlessTokens, EveryKeyNameAndCharacter) {
    // The codes are spelled out because they follow no single rule: F1 to F10 run from 59 to 68,
    // but F11 and F12 jump to 133 and 134. "#" is a key here since parse_token is given one
    // finished token; in script text a word starting with it opens a comment.
    struct {
        const char* token;
        int code;
    } cases[] = {
        {"F1", extended + 59},  {"F2", extended + 60},    {"F3", extended + 61},    {"F4", extended + 62},
        {"F5", extended + 63},  {"F6", extended + 64},    {"F7", extended + 65},    {"F8", extended + 66},
        {"F9", extended + 67},  {"F10", extended + 68},   {"F11", extended + 133},  {"F12", extended + 134},
        {"Esc", 27},       {"Enter", 13},       {"Backspace", 8},    {"Tab", 9},
        {"Space", 32},     {"Up", extended + 72},    {"Down", extended + 80},  {"Left", extended + 75},
        {"Right", extended + 77}, {"Home", extended + 71}, {"End", extended + 79},  {"PgUp", extended + 73},
        {"PgDn", extended + 81}, {"Ins", extended + 82},  {"Del", extended + 83},   {"s", 's'},
        {"S", 'S'},        {"1", '1'},          {"-", '-'},          {".", '.'},
        {"#", '#'},        {"~", '~'},
    };
    for (const auto& c : cases) {
        // The vector starts empty for each token, so its size shows what that token added. An
        // extended key is also just one step, although the program later reads it as two codes.
        std::vector<script_step> steps;
        ASSERT_TRUE(plat::headless::parse_token(c.token, &steps)) << c.token;
        ASSERT_EQ(steps.size(), 1u) << c.token;
        EXPECT_EQ(steps[0].kind, script_step::key) << c.token;
        EXPECT_EQ(steps[0].code, c.code) << c.token;
    }
}

// The usage and the manual name every kind of token the runner takes: each form as
// the usage writes it, a token of that form, and its start as the manual has it.
TEST(HeadlessTokens, TheHelpAndTheManualNameEveryToken) {
    const std::string dir = temp_folder("runner-help");
    run_result r = run_headless(ZEFRA_HEADLESS, dir, {"--help"});
    ASSERT_EQ(r.status, 0);
    const std::string help = read_text(dir + "/stdout.txt");
    const std::string manual = read_text(std::string(ZEFRA_SOURCE_DIR) + "/data/zefra.1");
    const struct {
        const char* form;
        const char* token;
    } forms[] = {
        {"F1..F12", "F7"},          {"Esc", "Esc"},         {"Enter", "Enter"},   {"Backspace", "Backspace"},
        {"Tab", "Tab"},             {"Space", "Space"},     {"Up", "Up"},         {"Down", "Down"},
        {"Left", "Left"},           {"Right", "Right"},     {"Home", "Home"},     {"End", "End"},
        {"PgUp", "PgUp"},           {"PgDn", "PgDn"},       {"Ins", "Ins"},       {"Del", "Del"},
        {"a single character", "~"}, {"text:STRING", "text:ab"}, {"wait:SECONDS", "wait:1.5"},
        {"snap:FILE.png", "snap:a.png"}, {"csv:FILE.csv", "csv:a.csv"}, {"click:X,Y", "click:639,479"},
        {"drag:X1,Y1,X2,Y2", "drag:0,0,639,479"},
    };
    for (const auto& f : forms) {
        std::vector<script_step> steps;
        EXPECT_TRUE(plat::headless::parse_token(f.token, &steps)) << f.token;
        // The form is looked up as literal text, placeholder included. Rewording the usage, say
        // from SECONDS to another word, means changing the table above as well.
        EXPECT_NE(help.find(f.form), std::string::npos) << f.form << " in\n" << help;
        // Keeps the part up to the colon: "text:STRING" gives "text:". In a form without a colon,
        // find returns npos, and npos + 1 wraps to 0, so start is empty and the manual is not
        // searched for it.
        const std::string start = std::string(f.form).substr(0, std::string(f.form).find(':') + 1);
        if (start.size() > 1) {
            // The manual is read as its man source, where .BI sets words alternately bold and
            // italic. For wait: the text searched for is ".BI wait:", so the entry has to open
            // with that macro and one blank.
            EXPECT_NE(manual.find(".BI " + start), std::string::npos) << start << " in the manual";
        }
    }
}

TEST(HeadlessTokens, TextWaitAndSnap) {
    std::vector<script_step> steps;
    ASSERT_TRUE(plat::headless::parse_token("text:-1.5e", &steps));
    ASSERT_EQ(steps.size(), 5u);
    const char typed[] = "-1.5e";
    // The text is typed as it stands, one key step per character. That it looks like a number,
    // with a sign and an unfinished exponent, makes no difference to the parser.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(steps[i].code, typed[i]);

    // parse_token appends to the vector it is given. The five typed characters have to go first,
    // and the three calls below then build up three steps in the order of the calls.
    steps.clear();
    ASSERT_TRUE(plat::headless::parse_token("wait:1.25", &steps));
    ASSERT_TRUE(plat::headless::parse_token("wait:0", &steps));
    ASSERT_TRUE(plat::headless::parse_token("snap:out/a.png", &steps));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, script_step::wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 1.25);
    EXPECT_EQ(steps[1].kind, script_step::wait);
    EXPECT_DOUBLE_EQ(steps[1].seconds, 0);
    EXPECT_EQ(steps[2].kind, script_step::snap);
    EXPECT_EQ(steps[2].file, "out/a.png");
}

TEST(HeadlessTokens, BadTokensAreRefusedAndAddNothing) {
    // Several of these sit right beside something valid: F0 and F13 beside F1 to F12, "ab" beside
    // a single character, "wait:1s" beside "wait:1". The last one is a single letter on screen but
    // two bytes of UTF-8, so it does not count as one character.
    const char* bad[] = {"",        "F13",      "F0",     "Escape",  "Foo",   "ab",
                         "wait:",   "wait:-1",  "wait:x", "wait:1s", "wait:nan",
                         "wait:inf", "wait:1e30", "snap:", "text:a\tb", "\x01", "\xC3\xA8"};
    for (const char* t : bad) {
        std::vector<script_step> steps;
        EXPECT_FALSE(plat::headless::parse_token(t, &steps)) << '"' << t << '"';
        // The text: token with a tab is the telling case. Its "a" can be typed and comes before
        // the tab, so a parser that appended steps as it went would refuse the token and still
        // leave one behind.
        EXPECT_TRUE(steps.empty()) << '"' << t << '"';
    }
}

TEST(HeadlessTokens, ScriptTextSplitsOnSpaceAndDropsComments) {
    auto tokens = plat::headless::script_tokens(
        "# the help pages\n"
        "F1  snap:h1.png\tSpace # next page\n"
        "\n"
        "text:a#b   wait:1\n"
        "#\n");
    // A # opens a comment only where a word would start. Inside a word it is kept, which is why
    // "text:a#b" comes through whole while "# next page" and the lone "#" vanish.
    std::vector<std::string> expected = {"F1", "snap:h1.png", "Space", "text:a#b", "wait:1"};
    EXPECT_EQ(tokens, expected);
}

// ---- keys and the virtual clock ------------------------------------------------------

TEST(HeadlessKeys, ExtendedKeyGivesZeroThenItsCode) {
    std::vector<int> codes;
    std::vector<int> waiting;
    // Three extended keys of two codes and one letter make 3 * 2 + 1 = 7 reads, which use up the
    // script exactly. An eighth getch would find the script at its end and finish the run with 0,
    // and the 5 below would never be returned.
    int status = run_program({"F3", "Up", "a", "F12"}, [&] {
        for (int i = 0; i < 7; ++i) {
            waiting.push_back(plat::kbhit());
            codes.push_back(plat::getch());
        }
        return 5;
    });
    EXPECT_EQ(status, 5);
    EXPECT_EQ(codes, (std::vector<int>{0, 61, 0, 72, 'a', 0, 134}));
    // The second code waits right after the first: no kbhit found nothing.
    EXPECT_EQ(waiting, (std::vector<int>(7, 1)));
    // The script has no wait, so its keys are there from time 0, and neither a kbhit that finds a
    // key nor a getch of a waiting key moves the clock.
    EXPECT_DOUBLE_EQ(plat::headless::virtual_seconds(), 0);
}

TEST(HeadlessKeys, KbhitAdvancesOnlyWhenNoKeyWaits) {
    std::vector<double> t;
    plat::headless::options opts;
    // Seven milliseconds do not divide the wait of 20, so the key arrives between two frames,
    // after 0.014 and before 0.021. This shows that an idle kbhit moves the clock by a whole frame
    // and does not stop at the arrival.
    opts.frame_ms = 7;
    run_program({"wait:0.02", "a"}, [&] {
        t.push_back(plat::headless::virtual_seconds());
        EXPECT_EQ(plat::kbhit(), 0);                      // 0 -> 0.007
        t.push_back(plat::headless::virtual_seconds());
        EXPECT_EQ(plat::kbhit(), 0);                      // -> 0.014
        EXPECT_EQ(plat::kbhit(), 0);                      // -> 0.021
        EXPECT_NE(plat::kbhit(), 0);                      // 'a' is there at 0.020
        t.push_back(plat::headless::virtual_seconds());
        EXPECT_NE(plat::kbhit(), 0);                      // still there, no time passes
        t.push_back(plat::headless::virtual_seconds());
        EXPECT_EQ(plat::getch(), 'a');
        return 0;
    }, opts);
    // Comparing vectors compares the doubles exactly, without the tolerance of EXPECT_DOUBLE_EQ.
    // The clock must give the very double that the literal 0.021 stands for, so one that added up
    // frames with rounding errors could fail here.
    EXPECT_EQ(t, (std::vector<double>{0, 0.007, 0.021, 0.021}));
}

TEST(HeadlessKeys, DelayAndGetchMoveTheClock) {
    std::vector<double> t;
    std::vector<long> ticks;
    // A wait counts from the moment the key before it was read, not from the start of the script.
    // Counted from the start, b would be due at 0.5, and the kbhit at 0.7 below would already find
    // it.
    run_program({"a", "wait:0.5", "b", "wait:2", "c"}, [&] {
        plat::delay(300);
        t.push_back(plat::headless::virtual_seconds());   // 0.3
        EXPECT_EQ(plat::getch(), 'a');                    // waiting since 0: no jump
        t.push_back(plat::headless::virtual_seconds());   // 0.3
        // 'b' arrives half a second after 'a' was read, at 0.8.
        plat::delay(400);
        EXPECT_EQ(plat::kbhit(), 0);                      // 0.7 -> 0.72
        EXPECT_EQ(plat::getch(), 'b');                    // jumps to 0.8
        t.push_back(plat::headless::virtual_seconds());
        plat::delay(5000);                                // long past 'c' (2.8): type-ahead
        EXPECT_NE(plat::kbhit(), 0);
        EXPECT_EQ(plat::getch(), 'c');
        t.push_back(plat::headless::virtual_seconds());
        return 0;
    });
    // The steps: the delay leads to 0.3; b, half a second after a was read, makes getch jump to
    // 0.8; delay(5000) ends at 5.8. By then c, due at 2.8, has long been waiting, so reading it
    // adds nothing.
    EXPECT_EQ(t, (std::vector<double>{0.3, 0.3, 0.8, 5.8}));
}

TEST(HeadlessKeys, NextKeyCountsFromTheSecondCodeOfAnExtendedKey) {
    double at = -1;
    run_program({"F2", "wait:1", "x"}, [&] {
        EXPECT_EQ(plat::getch(), 0);
        plat::delay(250);                                 // the key is only half read
        EXPECT_EQ(plat::getch(), 60);
        EXPECT_EQ(plat::getch(), 'x');
        at = plat::headless::virtual_seconds();
        return 0;
    });
    // The second code is read at 0.25, and the wait of one second starts there. If it started at
    // the first code, read at 0, x would come at 1.0 instead.
    EXPECT_DOUBLE_EQ(at, 1.25);
}

TEST(HeadlessClock, TicksAre18Point2PerSecond) {
    // The counts are cut down, not rounded, and the cases sit on both sides of a step: 0.054 s *
    // 18.2 = 0.98 gives 0 and 0.055 s gives 1.001, so 1. Likewise 4.999 s gives 90.98, so 90, and
    // 5 s gives exactly 91.
    struct {
        unsigned ms;
        long ticks;
    } cases[] = {{0, 0}, {54, 0}, {55, 1}, {109, 1}, {110, 2}, {1000, 18}, {4999, 90},
                 {5000, 91}, {60000, 1092}, {3600000, 65520}};
    for (const auto& c : cases) {
        long ticks = -1;
        // Every case has a run of its own, so its clock starts at 0. The empty script does no
        // harm, since the body returns without asking for input, and it is at input that a used-up
        // script ends the run.
        run_program({}, [&] {
            plat::delay(c.ms);
            ticks = plat::clock();
            return 0;
        });
        EXPECT_EQ(ticks, c.ticks) << c.ms << " ms";
    }
}

TEST(HeadlessRandom, SeedComesFromTheOptions) {
    // Each call is a complete run, so the second draws(1) cannot simply carry on the sequence of
    // the first. It repeats the numbers only if randomize() starts again from the seed in the
    // options.
    auto draws = [](unsigned seed) {
        std::vector<int> v;
        plat::headless::options opts;
        opts.seed = seed;
        run_program({}, [&] {
            plat::randomize();
            for (int i = 0; i < 20; ++i) v.push_back(plat::random(1000));
            return 0;
        }, opts);
        return v;
    };
    EXPECT_EQ(draws(1), draws(1));
    EXPECT_NE(draws(1), draws(2));
}

// ---- snapshots ---------------------------------------------------------------------


TEST(HeadlessSnap, PaletteAndIndicesAreTheColourNumbers) {
    std::string file = temp_dir() + "/colours.png";
    run_program({"snap:" + file}, [] {
        EXPECT_EQ(graphics_on(), 0);
        for (int c = 0; c < 16; ++c) plat::putpixel(10 + c, 20, c);
        plat::putpixel(639, 479, 24);                     // shows as its low four bits
        // The snapshot is written at a moment of input, so the drawing has to be finished before
        // this call. With nothing else in the script the run then ends inside getch.
        plat::getch();
        return 0;
    });
    image p;
    ASSERT_TRUE(read_png(file, &p));
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
    EXPECT_EQ(p.bit_depth, 4);
    // Entry 6 breaks the pattern of the dark colours: its green is 85 and not 170, which makes it
    // the brown of the EGA and VGA text palette instead of a dark yellow. A palette computed from
    // the bits of the colour number alone would fail there.
    const int rgb[16][3] = {{0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                            {170, 0, 0},    {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                            {85, 85, 85},   {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                            {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    ASSERT_EQ(p.palette.size(), 16u);
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(p.palette[c].red, rgb[c][0]) << c;
        EXPECT_EQ(p.palette[c].green, rgb[c][1]) << c;
        EXPECT_EQ(p.palette[c].blue, rgb[c][2]) << c;
    }
    for (int c = 0; c < 16; ++c) EXPECT_EQ(p.px[20 * 640 + 10 + c], c) << c;
    // Colour 24 is 16 + 8, and its low four bits are 8. The pixel is the last one of the picture,
    // so this also checks that the final row and column are written.
    EXPECT_EQ(p.px[479 * 640 + 639], 8);
    EXPECT_EQ(p.px[0], 0);
}

// The one writer behind the snapshots and the window's F12: a failure says which
// file and why, and a file the writer did not create is never removed.
TEST(IndexedPng, FailuresNameTheFileAndTheReason) {
    const std::uint8_t colours[4] = {1, 2, 3, 4};
    std::string error;
    const std::string missing = temp_dir() + "/no such folder/x.png";
    EXPECT_FALSE(plat::png::write_file(missing, colours, 2, 2, &error));
    EXPECT_EQ(error, missing + ": No such file or directory");
    // The error pointer may be null: the call still has to return false, just without a message.
    EXPECT_FALSE(plat::png::write_file(missing, colours, 2, 2, nullptr));

    // A device that takes no byte: the failure shows when the stream is closed.
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    error.clear();
    EXPECT_FALSE(plat::png::write_file("/dev/full", colours, 2, 2, &error));
    EXPECT_EQ(error, "/dev/full: No space left on device");
    // With root's rights, a clean-up that removed the target after a failed write would delete the
    // device node itself.
    EXPECT_EQ(::access("/dev/full", F_OK), 0);
}

// A picture larger than the stream's buffer fails inside the writer, not at the close:
// the reason is still the system's, not the writer's bare "Write Error".
TEST(IndexedPng, AWriteThatFailsMidwayGivesTheSystemsReason) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    std::vector<std::uint8_t> noise(640 * 480);
    std::uint32_t x = 12345;
    // The multiplier and increment form a linear congruential generator, so the noise is the same
    // on each run. The shift keeps the top five of 32 bits, because the low bits of such a
    // generator repeat after a short period. Noise hardly compresses, which keeps the output large
    // enough to overflow the stream's buffer before the close.
    for (auto& c : noise) c = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 27);
    std::string error;
    std::FILE* out = std::fopen("/dev/full", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(plat::png::write_and_close(out, "/dev/full", noise.data(), 640, 480, &error));
    EXPECT_EQ(error, "/dev/full: No space left on device");
    error.clear();
    EXPECT_FALSE(plat::png::write_file("/dev/full", noise.data(), 640, 480, &error));
    EXPECT_EQ(error, "/dev/full: No space left on device");
}

TEST(HeadlessSnap, TextScreenIs640x400OfTheTextCells) {
    std::string file = temp_dir() + "/text.png";
    std::vector<std::uint8_t> expected(640 * 400);
    run_program({"snap:" + file}, [&] {
        EXPECT_EQ(graphics_on(), 0);
        plat::restorecrtmode();
        plat::gotoxy(3, 2);
        plat::printf("Premere un tasto");
        // The expected picture has to be rendered here, before getch: getch writes the snapshot
        // and then ends the used-up run, so code after it is not reached. Nothing may be printed
        // between the two, or they would show different screens.
        plat::internal::render_text_screen(expected.data());
        plat::getch();
        return 0;
    });
    image p;
    ASSERT_TRUE(read_png(file, &p));
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 400);
    EXPECT_EQ(p.px, expected);
    // The expected picture comes from the backend's own renderer, so two blank screens would be
    // equal as well. Counting the pixels of colour 7 rules that out.
    int lit = 0;
    for (auto v : p.px) lit += v == 7;
    EXPECT_GT(lit, 50);  // the text is there, light grey
}

// Two pixels a byte: every width, odd ones ending on a half byte, reads back whole.
TEST(HeadlessSnap, PackedRowsOfAnyWidthReadBackAsTheColourNumbers) {
    for (int width : {1, 2, 3, 17, 640}) {
        const int height = 3;
        std::vector<std::uint8_t> colours(static_cast<std::size_t>(width) * height);
        // The value goes into the low four bits, and 0x30 sets two bits above them that the writer
        // has to drop. For i = 3 this is 21 & 15 = 5, stored as 0x35, and the check below expects
        // 5 back.
        for (std::size_t i = 0; i < colours.size(); ++i)
            colours[i] = static_cast<std::uint8_t>((i * 7 + i / 5) & 15) | 0x30;   // high bits ignored
        const std::string file = temp_dir() + "/packed-" + std::to_string(width) + ".png";
        std::string error;
        ASSERT_TRUE(plat::png::write_file(file, colours.data(), width, height, &error)) << error;
        image p;
        ASSERT_TRUE(read_png(file, &p)) << width;
        EXPECT_EQ(p.bit_depth, 4);
        ASSERT_EQ(p.width, width);
        ASSERT_EQ(p.height, height);
        for (std::size_t i = 0; i < colours.size(); ++i)
            ASSERT_EQ(p.px[i], colours[i] & 15) << "width " << width << ", pixel " << i;
    }
}

TEST(HeadlessSnap, WrittenWhenItsTimeHasComeAndEarlierKeysAreRead) {
    std::string a = temp_dir() + "/a.png", b = temp_dir() + "/b.png";
    std::vector<std::size_t> log_size;
    image pa, pb;
    // The first snapshot is due at the first moment of input, at 0. The second waits for the
    // reading of F1 and then a second more. Both are due before the key that follows them, so the
    // kbhit that finds that key has already written the picture.
    run_program({"snap:" + a, "F1", "wait:1", "snap:" + b, "x"}, [&] {
        EXPECT_EQ(graphics_on(), 0);
        plat::putpixel(0, 0, plat::RED);
        EXPECT_NE(plat::kbhit(), 0);                      // first moment: a is written
        plat::putpixel(0, 0, plat::GREEN);                // after a, before b
        EXPECT_EQ(plat::getch(), 0);
        EXPECT_EQ(plat::getch(), 59);
        // b waits for the second after F1: frames of 20 ms until 1.000.
        while (!plat::kbhit()) {
        }
        // The kbhit that ended the loop wrote b at 1.000, before it reported x. This blue comes
        // too late for the picture, and the check below therefore expects green.
        plat::putpixel(0, 0, plat::BLUE);
        EXPECT_EQ(plat::getch(), 'x');
        return 0;
    });
    ASSERT_TRUE(read_png(a, &pa));
    ASSERT_TRUE(read_png(b, &pb));
    EXPECT_EQ(pa.px[0], plat::RED);
    EXPECT_EQ(pb.px[0], plat::GREEN);
    EXPECT_TRUE(logged("0.000 snap " + a));
    EXPECT_TRUE(logged("1.000 snap " + b));
}

TEST(HeadlessSnap, NotBeforeTheExtendedKeyIsFullyRead) {
    std::string b = temp_dir() + "/half.png";
    // It starts as true so that a run which never gets as far as the assignment fails the test
    // instead of passing unnoticed.
    bool written_early = true;
    run_program({"Up", "snap:" + b, "x"}, [&] {
        EXPECT_EQ(plat::getch(), 0);
        EXPECT_NE(plat::kbhit(), 0);                      // the second code, not a moment
        written_early = logged("0.000 snap " + b);
        EXPECT_EQ(plat::getch(), 72);
        // Both codes of Up are now read, so this is a moment of input again: the call writes the
        // picture and then finds x. No time has passed, which is why the log line still says
        // 0.000.
        EXPECT_NE(plat::kbhit(), 0);
        return 0;
    });
    EXPECT_FALSE(written_early);
    EXPECT_TRUE(logged("0.000 snap " + b));
}

// ---- the log and the end of the run ----------------------------------------------------

TEST(HeadlessLog, LineFormats) {
    std::string file = temp_dir() + "/events.png";
    std::string log_file = temp_dir() + "/events.log";
    plat::headless::options opts;
    opts.log_file = log_file;
    int status = run_program({"snap:" + file}, [] {
        EXPECT_EQ(graphics_on(), 0);
        plat::sound(100);
        plat::delay(100);
        plat::nosound();
        plat::delay(1234);
        plat::gotoxy(3, 4);
        // The escapes are bytes of code page 437, the character set of the DOS screen: E6 is the
        // micro sign, 85, 8A and 97 are a, e and u with a grave accent. The log holds the same
        // characters in UTF-8, two bytes each, after the column and row set by gotoxy.
        plat::printf("\xE6=%d \x85\x8A\x97", 5);
        // The snapshot needs a moment of input to be written. It comes after the text in the
        // program, so its line follows the text's line although both carry 1.334, which is 0.100 +
        // 1.234.
        plat::kbhit();
        return 0;
    }, opts);
    EXPECT_EQ(status, 0);
    std::vector<std::string> expected = {
        "0.000 sound 100",
        "0.100 nosound",
        "1.334 text 3 4 \xC2\xB5=5 \xC3\xA0\xC3\xA8\xC3\xB9",
        "1.334 snap " + file,
        "1.334 exit 0",
    };
    EXPECT_EQ(log(), expected);
    std::vector<std::string> in_file;
    std::ifstream in(log_file);
    for (std::string line; std::getline(in, line);) in_file.push_back(line);
    EXPECT_EQ(in_file, expected);
}

TEST(HeadlessLog, ALostLineEndsTheRunThereWithStatusTwo) {
    plat::headless::options opts;
    opts.log_file = "/dev/full";
    bool went_on = false;
    ::testing::internal::CaptureStderr();
    int status = run_program({"a", "b"}, [&] {
        plat::delay(250);
        plat::sound(440);                                 // the first line: the disk is full
        went_on = true;
        return plat::getch();
    }, opts);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    // The run is ended from within sound(), so control never comes back to the body. Work after a
    // call that logs cannot be counted on once the log fails.
    EXPECT_FALSE(went_on);
    EXPECT_NE(err.find("cannot write the log /dev/full: No space left on device"), std::string::npos)
        << err;
    // The lines stay readable in memory, the end included.
    EXPECT_EQ(log(), (std::vector<std::string>{"0.250 sound 440", "0.250 exit 2"}));
}

TEST(HeadlessEnd, ScriptUsedUpEndsWithZeroAtTheNextInputMoment) {
    bool reached_after_last_key = false;
    bool reached_past_the_end = false;
    // The key is read at 0, so the wait that ends the script is over at 2.000. The 9 at the end of
    // the body differs from the expected 0, which lets the status tell whether the script or the
    // program ended the run.
    int status = run_program({"a", "wait:2"}, [&] {
        EXPECT_EQ(plat::getch(), 'a');
        reached_after_last_key = true;
        // The trailing wait still has to pass: frames until 2.000, then the end.
        while (!plat::kbhit()) {
        }
        reached_past_the_end = true;
        return 9;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(reached_after_last_key);
    EXPECT_FALSE(reached_past_the_end);
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().back(), "2.000 exit 0");
}

TEST(HeadlessEnd, GetchPastTheScriptEndsAndProgramStatusIsKept) {
    EXPECT_EQ(run_program({}, [] { return plat::getch(); }), 0);
    EXPECT_EQ(log().back(), "0.000 exit 0");

    // The return type is written out because the body has no return statement: plat::exit ends the
    // run from inside. The status is the program's own 3, and b, still unread, changes nothing
    // about it.
    int status = run_program({"a", "b"}, []() -> int {
        plat::getch();
        plat::delay(40);
        plat::exit(3);
    });
    EXPECT_EQ(status, 3);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log().back(), "0.040 exit 3");
}

TEST(HeadlessEnd, NewRunStartsAfresh) {
    // The first run stops with much still set: graphics on, a red pixel, a tone sounding and three
    // seconds on the clock. Each of these would show up in the second run if starting a run did
    // not reset it.
    run_program({"a", "wait:3"}, [] {
        EXPECT_EQ(graphics_on(), 0);
        plat::putpixel(0, 0, plat::RED);
        plat::getch();
        plat::sound(440);
        return plat::getch();
    });
    bool text_mode = false;
    int pixel = -1;
    run_program({}, [&] {
        text_mode = plat::in_text_mode();
        pixel = plat::getpixel(0, 0);
        EXPECT_DOUBLE_EQ(plat::headless::virtual_seconds(), 0);
        return 0;
    });
    EXPECT_TRUE(text_mode);
    EXPECT_EQ(pixel, 0);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0], "0.000 exit 0");
}

// ---- the runner --------------------------------------------------------------------

TEST(HeadlessRunner, SnapOfTheTitleAndExitZeroLast) {
    std::string dir = temp_folder("runner-snap");
    run_result r = run_headless(ZEFRA_HEADLESS, dir, {"snap:x.png"});
    EXPECT_EQ(r.status, 0);
    ASSERT_FALSE(r.log.empty());
    EXPECT_NE(r.log.back().find(" exit 0"), std::string::npos) << r.log.back();
    // " exit 0" is 7 characters long, so finding it at size - 7 means that the line ends there.
    // The check above alone would also accept text after the status.
    EXPECT_EQ(r.log.back().rfind(" exit 0"), r.log.back().size() - 7);
    bool snapped = false;
    for (const auto& l : r.log) snapped = snapped || l.find(" snap x.png") != std::string::npos;
    EXPECT_TRUE(snapped);
    image img;
    ASSERT_TRUE(read_png(dir + "/x.png", &img));
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.height, 480);
}

TEST(HeadlessRunner, ASnapThatCannotBeWrittenFailsTheRun) {
    std::string dir = temp_folder("runner-snap-fails");
    run_result r = run_headless(ZEFRA_HEADLESS, dir, {"Space", "snap:no/such/folder/x.png", "Esc", "s"});
    EXPECT_EQ(r.status, 2);
    ASSERT_FALSE(r.log.empty());
    EXPECT_NE(r.log.back().find(" exit 2"), std::string::npos) << r.log.back();
    // A snapshot line in the log stands for a picture that exists. Since the write failed, there
    // must be none, not even for the attempt.
    for (const auto& l : r.log) EXPECT_EQ(l.find(" snap "), std::string::npos) << l;
    EXPECT_NE(read_text(dir + "/stderr.txt").find("cannot write no/such/folder/x.png"), std::string::npos);
}

TEST(HeadlessRunner, SameScriptSameRun) {
    std::string d1 = temp_folder("runner-same1"), d2 = temp_folder("runner-same2");
    std::vector<std::string> args = {"--seed", "7", "Space", "snap:m.png", "F3", "Space",
                                     "wait:0.5", "snap:s.png", "Esc"};
    run_result r1 = run_headless(ZEFRA_HEADLESS, d1, args);
    run_result r2 = run_headless(ZEFRA_HEADLESS, d2, args);
    EXPECT_EQ(r1.status, 0);
    // The log lines carry their virtual times, so equal logs also mean that everything happened at
    // the same moments, whatever the real speed of the two runs.
    EXPECT_EQ(r1.log, r2.log);
    for (const char* f : {"/m.png", "/s.png"}) {
        image a, b;
        ASSERT_TRUE(read_png(d1 + f, &a)) << f;
        ASSERT_TRUE(read_png(d2 + f, &b)) << f;
        EXPECT_EQ(a.px, b.px) << f;
    }
}

TEST(HeadlessRunner, ScriptFileThenCommandLineTokens) {
    std::string dir = temp_folder("runner-script");
    {
        // The inner block closes the stream, and so puts the text on disk, before the runner is
        // started. Without it the file could still be empty or cut short when the runner reads it.
        std::ofstream s(dir + "/keys.txt");
        s << "# title, then the first snapshot\nsnap:one.png   # at the title\n";
    }
    run_result r = run_headless(ZEFRA_HEADLESS, dir, {"--script", "keys.txt", "snap:two.png"});
    EXPECT_EQ(r.status, 0);
    ASSERT_GE(r.log.size(), 3u);
    // The order is checked from the end of the log: the last line is the exit, the one before it
    // two.png from the command line, and the third from last one.png from the script. Whatever the
    // program logs earlier does not matter.
    EXPECT_NE(r.log[r.log.size() - 3].find("snap one.png"), std::string::npos);
    EXPECT_NE(r.log[r.log.size() - 2].find("snap two.png"), std::string::npos);
}

TEST(HeadlessRunner, BadArgumentsExitTwoWithAMessage) {
    // The message has to name what was wrong: the token itself for a bad token, the option for a
    // value that is missing or out of range, and the value for "12x", which is no whole number.
    struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"Foo"}, "Foo"},
        {{"Space", "wait:-1"}, "wait:-1"},
        {{"--bogus"}, "--bogus"},
        {{"--frame-ms"}, "--frame-ms"},
        {{"--frame-ms", "0"}, "--frame-ms"},
        {{"--frame-ms", "12x"}, "12x"},
        {{"--seed", "-3"}, "--seed"},
        {{"--script", "no-such-script.txt"}, "no-such-script.txt"},
    };
    for (const auto& c : cases) {
        std::string dir = temp_folder("runner-bad");
        run_result r = run_headless(ZEFRA_HEADLESS, dir, c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        std::string err = read_text(dir + "/stderr.txt");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_TRUE(r.log.empty()) << c.says;  // nothing ran
    }
}

namespace {

struct timed_result {
    int status = -1;
    std::vector<std::string> log;   // the --log lines
    std::string err;
    double wall_seconds = 0;
};

// As run_headless, with a command put before the runner and a time limit that turns a
// hang into status 124 instead of a test that never ends.
timed_result run_timed(const std::string& cwd, const std::vector<std::string>& args,
                       const std::string& prefix) {
    // The prefix stands unquoted because it can be several words, and it has to end in a blank. It
    // comes after timeout, so the limit also covers the command it names. If the limit's signal is
    // ignored, -k 5 sends a kill five seconds later.
    std::string cmd = "cd " + quote(cwd) + " && timeout -k 5 60 " + prefix + quote(ZEFRA_HEADLESS) +
                      " --log run.log";
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " </dev/null >stdout.txt 2>stderr.txt";
    ::unlink((cwd + "/run.log").c_str());
    auto start = std::chrono::steady_clock::now();
    int st = std::system(cmd.c_str());
    timed_result r;
    r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // The cases share a folder, so the previous run.log is deleted before the command starts.
    // Without that, a run refused at once would seem to have logged the lines of the case before
    // it.
    std::ifstream in(cwd + "/run.log");
    for (std::string line; std::getline(in, line);) r.log.push_back(line);
    r.err = read_text(cwd + "/stderr.txt");
    return r;
}

void write_file(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Root reads a file whatever its mode: without these two capabilities it is held to
// the mode like anyone. Empty when not root.
std::string as_an_ordinary_user() {
    if (::geteuid() != 0) return "";
    // Both sets have to lose the two capabilities. When root executes a program, Linux grants it
    // again what is in the inheritable or the bounding set, so dropping them from one set alone
    // would leave the file mode without effect.
    return "setpriv --inh-caps=-dac_override,-dac_read_search "
           "--bounding-set=-dac_override,-dac_read_search ";
}

}  // namespace

// Whatever --script, --log or wait: names, the runner answers soon: with status 2 and
// the reason before anything runs, or with a run whose long wait was virtual.
TEST(HeadlessRunner, BadFilesAndLongWaits) {
    const std::string dir = temp_folder("runner-files");
    ASSERT_EQ(::mkdir((dir + "/folder").c_str(), 0755), 0);
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and here
    // nobody does. The runner has to notice the kind of file without getting stuck, or the time
    // limit would end it with 124.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
    const std::size_t limit = std::size_t(16) << 20;
    // Exactly at the limit: three keys and blanks; one byte more is too much.
    std::string keys = "Space Esc s\n";
    // The keys take 12 bytes, so 16777216 - 12 = 16777204 blanks fill the file to the limit
    // exactly. The blanks add no tokens, so the file tests the size alone.
    write_file(dir + "/limit.txt", keys + std::string(limit - keys.size(), ' '));
    write_file(dir + "/over.txt", keys + std::string(limit + 1 - keys.size(), ' '));
    write_file(dir + "/17mb.txt", "");
    // Truncating upwards gives the file its size without writing 17 MB. The runner is expected to
    // refuse it by size, so its content does not matter.
    ASSERT_EQ(::truncate((dir + "/17mb.txt").c_str(), 17 << 20), 0);
    write_file(dir + "/secret.txt", "Space Esc s\n");
    ASSERT_EQ(::chmod((dir + "/secret.txt").c_str(), 0), 0);
    // The case that presses F1 runs in this folder, so the help file is copied here for it.
    std::system(("cp " + quote(std::string(ZEFRA_SOURCE_DIR) + "/zefra.hlp") + " " + quote(dir)).c_str());

    struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* says;          // in the error output; "" for nothing at all
        double ends_after = 0;     // status 0: the virtual time of the exit, at least
        bool ordinary_user = false;
    } cases[] = {
        {"a directory", {"--script", "folder"}, 2, "cannot read the script folder: it is a directory"},
        {"/proc/self/mem", {"--script", "/proc/self/mem"}, 2,
         "cannot read the script /proc/self/mem: Input/output error"},
        {"/dev/zero", {"--script", "/dev/zero"}, 2, "cannot read the script /dev/zero: not a regular file"},
        {"a FIFO nobody writes", {"--script", "fifo"}, 2, "cannot read the script fifo: not a regular file"},
        {"17 MB", {"--script", "17mb.txt"}, 2, "cannot read the script 17mb.txt: larger than 16 MB"},
        {"16 MB and a byte", {"--script", "over.txt"}, 2, "cannot read the script over.txt: larger than 16 MB"},
        {"16 MB", {"--script", "limit.txt"}, 0, "", 0},
        {"unreadable", {"--script", "secret.txt"}, 2, "cannot read the script secret.txt: Permission denied",
         0, true},
        {"missing", {"--script", "missing.txt"}, 2,
         "cannot read the script missing.txt: No such file or directory"},
        {"--log /dev/full", {"--log", "/dev/full", "Space", "Esc", "s"}, 2,
         "cannot write the log /dev/full: No space left on device"},
        {"--log to a directory", {"--log", "folder", "Space"}, 2, "cannot write the log folder: Is a directory"},
        {"wait:86400", {"Space", "wait:86400", "Esc", "s"}, 0, "", 86400},
        {"wait:86401", {"Space", "wait:86401"}, 2, "wait: takes 0 to 86400 seconds, not \"wait:86401\""},
        {"wait:1e7", {"Space", "F3", "Space", "wait:1e7", "Esc"}, 2,
         "wait: takes 0 to 86400 seconds, not \"wait:1e7\""},
        {"wait:nan", {"wait:nan"}, 2, "wait: takes 0 to 86400 seconds, not \"wait:nan\""},
        {"wait:-1", {"wait:-1"}, 2, "wait: takes 0 to 86400 seconds, not \"wait:-1\""},
        // The pager waits for a key all that minute: no real minute passes.
        {"wait:60 in the help", {"Space", "F1", "wait:60", "q", "Space", "Esc", "s"}, 0, "", 60},
    };
    const std::string ordinary = as_an_ordinary_user();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        timed_result r = run_timed(dir, c.args, c.ordinary_user ? ordinary : "");
        EXPECT_EQ(r.status, c.status);
        if (*c.says == '\0') EXPECT_EQ(r.err, "");
        else EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (c.status == 0) {
            ASSERT_FALSE(r.log.empty());
            // Cuts off the time in front: "86400.000 exit 0" becomes " exit 0", so the comparison
            // does not depend on the moment of the exit.
            EXPECT_EQ(r.log.back().substr(r.log.back().find(' ')), " exit 0");
            // stod reads the number at the start of the line and stops at the blank. For
            // wait:86400 it must be at least 86400 virtual seconds, while the check at the end of
            // the loop allows ten real ones.
            EXPECT_GE(std::stod(r.log.back()), c.ends_after) << r.log.back();
        } else {
            EXPECT_TRUE(r.log.empty()) << r.log.front();   // refused before the run
        }
        EXPECT_LT(r.wall_seconds, 10.0);
    }
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the address sanitizer, while Clang answers through __has_feature. That
// question needs an #if of its own inside the #elif, because a preprocessor without __has_feature
// could not parse it in the same condition.
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

struct limited_result {
    // The form is the one a shell uses: SIGTERM is 15 and gives 143. A runner ended by a signal
    // can so be told from one that exits with a small status of its own.
    int status = -1;             // the exit status, or 128 + the signal that ended it
    long peak_kb = 0;            // the child's largest resident size
    std::string err;
};

// Runs the runner in cwd with limits of its own: address space (0: none), largest
// file it may write (0: none), and a SIGTERM after kill_after_ms (0: never). Bounded
// by a minute whatever happens.
limited_result run_limited(const std::string& cwd, const std::vector<std::string>& args,
                           std::size_t address_space, std::size_t file_size, int kill_after_ms) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child leaves with _exit, not exit, so that it neither runs the exit handlers of the
        // test program nor flushes buffered output it inherited from it. The numbers 120, 121 and
        // 127 tell which step failed before the runner started.
        if (::chdir(cwd.c_str()) != 0) ::_exit(120);
        std::FILE* out = std::freopen("stdout.txt", "w", stdout);
        std::FILE* err = std::freopen("stderr.txt", "w", stderr);
        std::FILE* in = std::freopen("/dev/null", "r", stdin);
        if (out == nullptr || err == nullptr || in == nullptr) ::_exit(121);
        if (address_space != 0) {
            // The limits are set after the fork, so they bind the child and not the tests, and
            // they survive execv. Soft and hard limit are equal, so an ordinary process cannot
            // raise its own again.
            rlimit r{address_space, address_space};
            ::setrlimit(RLIMIT_AS, &r);
        }
        if (file_size != 0) {
            rlimit r{file_size, file_size};
            ::setrlimit(RLIMIT_FSIZE, &r);
            // An ignored signal stays ignored across execv, so the runner starts with it in place.
            // By default SIGXFSZ would kill it, and the message the cases look for would not
            // appear.
            std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails with EFBIG
        }
        std::vector<char*> argv = {const_cast<char*>(ZEFRA_HEADLESS)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(ZEFRA_HEADLESS, argv.data());
        ::_exit(127);
    }
    limited_result r;
    int st = 0;
    rusage usage{};
    const auto start = std::chrono::steady_clock::now();
    bool termed = false;
    for (;;) {
        // WNOHANG returns at once while the child still runs, which leaves the loop free to look
        // at the time between its pauses of 10 ms. wait4 also reports the usage of this one child;
        // getrusage for children would give the largest of those waited for so far, and one big
        // case would hide the later ones.
        pid_t w = ::wait4(pid, &st, WNOHANG, &usage);
        if (w == pid) break;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start).count();
        // The flag sees to it that SIGTERM is sent a single time, though the condition on the time
        // stays true in the rounds that follow.
        if (kill_after_ms > 0 && !termed && ms >= kill_after_ms) {
            ::kill(pid, SIGTERM);
            termed = true;
        }
        // The loop does not leave here: it goes on until wait4 has collected the killed child, so
        // no zombie remains. Such a run ends with status 137, 128 + 9.
        if (ms > 60000) ::kill(pid, SIGKILL);
        ::usleep(10000);
    }
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.peak_kb = usage.ru_maxrss;
    r.err = read_text(cwd + "/stderr.txt");
    return r;
}

// Every name in folder, the hidden ones (a temporary left behind) included.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // The iterator gives the names in no fixed order. Sorted, two listings of an unchanged folder
    // are equal when compared as vectors.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// What the runner writes is whole or absent, never written through a link, named
// plainly; its tokens say what is wrong with them; its memory follows its script's
// size, and running out of it is a failure like the others.
TEST(HeadlessRunner, FilesTokensAndMemory) {
    const std::string dir = temp_folder("runner-hard");
    const std::size_t mb = std::size_t(1) << 20;
    const std::size_t script_size = 16 * mb;
    write_file(dir + "/target.txt", "not a picture\n");
    ASSERT_EQ(::symlink("target.txt", (dir + "/link.png").c_str()), 0);
    ASSERT_EQ(::symlink("target.txt", (dir + "/link.log").c_str()), 0);
    // The largest scripts there may be: one text: token, a key per two bytes, and keys
    // the number field refuses (each one a beep, two log lines).
    write_file(dir + "/text.txt", "Space text:" + std::string(script_size - 12, 'a') + "\n");
    std::string keys = "Space";
    // Reserving at once spares the repeated regrowing of a 16 MB string. The loop adds two bytes
    // to an odd start of five and so stops at 16777215, one byte under the limit, with 8388605
    // keys after the first token.
    keys.reserve(script_size);
    while (keys.size() + 2 <= script_size) keys += " s";
    write_file(dir + "/keys.txt", keys);
    write_file(dir + "/beeps.txt", "Space F2 Enter text:" + std::string(2 * mb, '1') + "\n");
    write_file(dir + "/lines.txt", "Space\n# a comment\n\nF2 text:12\xC3\xA9\n");
    // Taken once the files and links above are made, because the listing after each case is
    // compared with this one. A file added to the setup has to be written before this line.
    const std::vector<std::string> before = names_in(dir);

    struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* says;                 // in the error output ("": nothing at all)
        std::size_t address_space = 0;    // the child's limit; 0 none
        std::size_t file_size = 0;        // the largest file it may write; 0 none
        long peak_mb = 0;                 // the child's peak resident size stays below
        // SIGTERM after this many milliseconds, 0 for none. The case that sets it names a log, and
        // since the folder is compared afterwards, the interrupted run may leave neither
        // killed.log nor a temporary beside it.
        int kill_after_ms = 0;
    } cases[] = {
        {"snap: onto a symbolic link", {"Space", "snap:link.png"}, 2,
         "cannot write link.png: it is a symbolic link"},
        {"--log onto a symbolic link", {"--log", "link.log", "Space"}, 2,
         "cannot write the log link.log: it is a symbolic link"},
        {"snap: past the largest file", {"Space", "snap:big.png"}, 2, "cannot write big.png: File too large", 0,
         2000},
        {"--log past the largest file", {"--log", "big.log", "Space", "F2", "Enter", "text:" + std::string(100, '1')}, 2,
         "cannot write the log big.log: File too large", 0, 1000},
        {"snap: name with a line feed", {"Space", "snap:a\n0.000 exit 0.png"}, 2,
         "snap: takes no file name with a control character, not \"snap:a\\x0A0.000 exit 0.png\""},
        {"--log name with a tab", {"--log", "a\tb.log", "Space"}, 2,
         "--log takes no file name with a control character"},
        {"snap: into a missing folder", {"Space", "snap:no/such/x.png"}, 2,
         "cannot write no/such/x.png: No such file or directory"},
        // Where the folder is there, its refusal concerns the file made beside the name.
        {"snap: over the runner's own memory", {"Space", "snap:/proc/self/mem"}, 2,
         "cannot write /proc/self/mem: cannot create a file beside it: No such file or directory"},
        {"csv: onto a folder", {"Space", "F4", "1", "csv:."}, 2, "cannot write .: Is a directory"},
        {"--log in a folder that takes no file", {"--log", "/proc/version", "Space"}, 2,
         "cannot write the log /proc/version: cannot create a file beside it: No such file or directory"},
        {"wait: in hexadecimal", {"Space", "wait:0x10"}, 2, "wait: takes 0 to 86400 seconds, not \"wait:0x10\""},
        {"wait: with a sign", {"Space", "wait:+1"}, 2, "not \"wait:+1\""},
        {"wait: in decimal", {"Space", "wait:1.5", "wait:2e1", "wait:.25", "Esc", "s"}, 0, ""},
        {"text: a letter it cannot type", {"Space", "text:ab\xC3\xA9"}, 2,
         "text: cannot type U+00E9 (\xC3\xA9), character 3 of \"text:ab\xC3\xA9\""},
        {"text: a tab", {"text:a\tb"}, 2, "text: cannot type U+0009, character 2 of \"text:a\\x09b\""},
        {"text: a byte that is no UTF-8", {"text:\xFF"}, 2, "text: cannot type the byte 0xFF (not UTF-8), character 1"},
        {"a bad token's line in the script", {"--script", "lines.txt"}, 2, "(line 4 of lines.txt)"},
        {"a 16 MB text: token", {"--script", "text.txt"}, 0, "", 100 * mb, 0, 100},
        {"a 16 MB script of one-key tokens", {"--script", "keys.txt"}, 0, "", 100 * mb, 0, 100},
        {"2 MB of refused keys: 4 M beeps", {"--script", "beeps.txt"}, 0, "", 100 * mb, 0, 100},
        {"memory runs out", {"--script", "text.txt"}, 2, "zefra-headless: out of memory", 30 * mb},
        {"ended from outside", {"--log", "killed.log", "Space", "F3", "Space", "wait:86400", "Esc"}, 128 + SIGTERM,
         "", 0, 0, 0, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The address sanitizer reserves a huge range of addresses for its shadow memory and keeps
        // freed blocks back, so a limit on the address space or on the peak would measure the
        // sanitizer and not the runner.
        if (sanitized && (c.address_space != 0 || c.peak_mb != 0)) continue;  // the shadow memory
        limited_result r = run_limited(dir, c.args, c.address_space, c.file_size, c.kill_after_ms);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (*c.says == '\0') {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
        if (c.peak_mb != 0) {
            // ru_maxrss is in kilobytes on Linux, so the bound is converted: 100 MB are 102400 KB.
            EXPECT_LT(r.peak_kb, c.peak_mb * 1024) << "KB at the peak";
        }
        // Nothing half-written is left, nothing new beside what was there, and the links
        // and what they point to are as they were.
        std::vector<std::string> after = names_in(dir);
        // These two names come from run_limited's own redirections, not from the runner's file
        // handling, so they are taken out before the comparison.
        after.erase(std::remove(after.begin(), after.end(), "stdout.txt"), after.end());
        after.erase(std::remove(after.begin(), after.end(), "stderr.txt"), after.end());
        EXPECT_EQ(after, before);
        // Whatever a case wrongly left is removed, so that one failure does not turn up again in
        // the listing of each case after it.
        for (const std::string& name : after)
            if (std::find(before.begin(), before.end(), name) == before.end()) ::unlink((dir + "/" + name).c_str());
        EXPECT_EQ(read_text(dir + "/target.txt"), "not a picture\n");
        struct stat st {};
        // lstat looks at the link itself, where stat would follow it and report the text file.
        // This catches a runner that replaced the link by a picture, while the check above catches
        // one that wrote through it.
        EXPECT_TRUE(::lstat((dir + "/link.png").c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    }
}
