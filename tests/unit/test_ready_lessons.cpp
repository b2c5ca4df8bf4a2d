// The ready lessons: each set's regimes as named, the files of examples/ held to the
// table, and the list in F2 by keys, digits and taps, on the headless surface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "physics/model_class.h"
#include "physics/parameter_table.h"
#include "physics/refused_parameters.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "support/headless_run.h"
#include "support/script.h"
#include "support/surface.h"
#include "ui/main_menu.h"
#include "ui/main_windows.h"
#include "ui/parameter.h"
#include "ui/prepared_set.h"
#include "ui/ready_lessons.h"

using namespace zefra;
using test_support::ext;
using test_support::key;
using test_support::operator+;
using test_support::screen_t;
using steps_t = std::vector<plat::headless::script_step>;

namespace {

bool same_set(const parameter_set& a, const parameter_set& b) {
    for (const parameter_row& r : parameter_rows)
        if (std::memcmp(&(a.*r.value), &(b.*r.value), sizeof(float)) != 0) return false;
    return true;
}

std::string set_text(const parameter_set& P) { return prepared::address(P); }

damping_regime regime(float under, float critical) {
    return under == 1 ? damping_regime::under : critical == 1 ? damping_regime::critical : damping_regime::over;
}

}  // namespace

TEST(ReadyLessons, EachSetIsTheRegimeItIsNamedFor) {
    using R = damping_regime;
    const struct {
        const char* file;
        R series, parallel;
    } cases[] = {
        {"undamped", R::under, R::under},   {"underdamped", R::under, R::under},
        {"critical", R::critical, R::under}, {"overdamped", R::over, R::over},
        {"strong-overdamping", R::over, R::over}, {"negative-damping", R::under, R::under},
        {"series-resonance", R::under, R::under}, {"parallel-resonance", R::under, R::under},
        {"beats", R::under, R::under}, {"initial-velocity", R::under, R::under},
    };
    ASSERT_EQ(std::size(cases), ready_lesson_count);
    for (std::size_t i = 0; i < ready_lesson_count; ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_STREQ(ready_lessons[i].file, cases[i].file);
        const parameter_set P = lesson_set(i);
        const model_class M = compute_model(P);
        EXPECT_EQ(regime(M.SW1s, M.SW2s), cases[i].series);
        EXPECT_EQ(regime(M.SW1p, M.SW2p), cases[i].parallel);
        // F3 and F4 take every lesson.
        EXPECT_FALSE(refused_parameters(P, units_in_use::also_speed).has_value());
        const regime_quantities q = regime_quantities_of(M, P);
        EXPECT_EQ(q.series.regime, cases[i].series);
        EXPECT_EQ(q.parallel.regime, cases[i].parallel);
    }
    // The critical lesson's mu is the card's muc of the series, to the float; the
    // undamped one has none, the negative one some, the strong one much.
    const parameter_set c = lesson_set(2);
    EXPECT_EQ(c.mu, static_cast<float>(regime_quantities_of(compute_model(c), c).series.muc));
    EXPECT_EQ(lesson_set(0).mu, 0.0f);
    EXPECT_LT(lesson_set(5).mu, 0.0f);
    const parameter_set s = lesson_set(4);
    EXPECT_GT(s.mu, 5 * regime_quantities_of(compute_model(s), s).series.muc);
}

// The drive's lessons: the free six have none; a resonance drives its system at the
// model's own w0 to the float, lightly damped; the beats undamped near the series'
// w0; the start with a velocity has no force. Each starts at rest where the weight
// is held, so that what moves it is the drive alone.
TEST(ReadyLessons, TheDrivesLessonsAreDrivenAsNamed) {
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FALSE(driven(lesson_set(i))) << ready_lessons[i].file;
    const auto M_of = [](std::size_t i) { return compute_model(lesson_set(i)); };
    const parameter_set series = lesson_set(6), parallel = lesson_set(7), beats = lesson_set(8), push = lesson_set(9);
    EXPECT_EQ(series.wf, M_of(6).ws);
    EXPECT_EQ(parallel.wf, M_of(7).wp);
    for (const parameter_set* P : {&series, &parallel}) {
        EXPECT_GT(P->F0, 0.0f);
        EXPECT_GT(P->mu, 0.0f);
        EXPECT_LT(P->mu, 0.2f * regime_quantities_of(compute_model(*P), *P).series.muc);
        EXPECT_EQ(P->V0s, 0.0f);
    }
    EXPECT_EQ(beats.mu, 0.0f);
    EXPECT_GT(beats.F0, 0.0f);
    EXPECT_NE(beats.wf, M_of(8).ws);
    EXPECT_LT(std::fabs(beats.wf - M_of(8).ws), 0.2f * M_of(8).ws);
    EXPECT_EQ(push.F0, 0.0f);
    EXPECT_NE(push.V0s, 0.0f);
    EXPECT_NE(push.V0p, 0.0f);
    for (std::size_t i = 6; i < ready_lesson_count; ++i) {
        SCOPED_TRACE(ready_lessons[i].file);
        const parameter_set P = lesson_set(i);
        const model_class M = compute_model(P);
        EXPECT_TRUE(driven(P));
        EXPECT_EQ(P.Dl0s, M.As);
        EXPECT_EQ(P.Dl0p, M.Ap);
    }
}

// The committed examples/*.zefra are the table's: ZEFRA_WRITE_EXAMPLES=1 writes them
// anew from it (then look at git diff examples/).
TEST(ReadyLessons, TheExamplesAreTheTablesAndReadBackBitForBit) {
    const bool write = std::getenv("ZEFRA_WRITE_EXAMPLES") != nullptr;
    for (std::size_t i = 0; i < ready_lesson_count; ++i) {
        const std::string path = std::string(ZEFRA_SOURCE_DIR) + "/examples/" + ready_lessons[i].file + ".zefra";
        const std::string text = lesson_file_text(i);
        if (write) std::ofstream(path, std::ios::binary) << text;
        std::ifstream in(path, std::ios::binary);
        std::stringstream held;
        held << in.rdbuf();
        EXPECT_EQ(held.str(), text) << path << " is not the table's: ZEFRA_WRITE_EXAMPLES=1 ctest -R ReadyLessons";
        parameter_set P;
        prepared::problem p;
        ASSERT_TRUE(prepared::read_file_bytes(held.str(), P, &p)) << path << ": " << prepared::message(path, p);
        EXPECT_TRUE(same_set(P, lesson_set(i))) << path << ": " << set_text(P);
    }
}

namespace {

constexpr int Return = plat::key::enter, Esc = plat::key::esc, Up = plat::ext::up, Down = plat::ext::down;

steps_t click(int x, int y) { return test_support::steps({"click:" + std::to_string(x) + "," + std::to_string(y)}); }

// The list's line i in the picture: x 200..550, rows 5 to 14 (y 64 + 16 i ..).
steps_t tap_line(int i, int x = 300) { return click(x, 64 + 16 * i + 7); }

struct dialog_run {
    parameter_set P;
    screen_t main_screen, after;
};

// F2 from the main menu with the keys, from the set `start`.
dialog_run run_dialog(const steps_t& keys, const parameter_set& start = {}) {
    dialog_run r;
    r.P = start;
    test_support::start_surface(steps_t{ext(plat::ext::f2)} + keys);
    const main_windows w = open_main_windows();
    EXPECT_EQ(command(), plat::ext::f2);
    r.main_screen = test_support::screen();
    parameter(r.P);
    r.after = test_support::screen();
    return r;
}

}  // namespace

TEST(LessonList, KeysDigitsAndTapsChooseEscKeepsTheSet) {
    const struct {
        const char* what;
        steps_t keys;
        int lesson;   // -1: the set as it was
    } cases[] = {
        {"P then Esc", {key('P'), key(Esc)}, -1},
        {"p, Down twice, Return", {key('p'), ext(Down), ext(Down), key(Return)}, 2},
        {"Return at once: the first", {key('P'), key(Return)}, 0},
        {"Up on the first beeps and stays", {key('P'), ext(Up), key(Return)}, 0},
        {"Down past the last beeps and stays", steps_t{key('P')} + steps_t(11, ext(Down)) + steps_t{key(Return)}, 9},
        {"the digit 4", {key('P'), key('4')}, 3},
        {"the digit 6 after moving", {key('P'), ext(Down), key('6')}, 5},
        {"letters choose nothing", {key('P'), key('x'), key('Q'), key(Esc)}, -1},
        {"the digit 9", {key('P'), key('9')}, 8},
        {"the digit 0: the tenth", {key('P'), key('0')}, 9},
        {"a tap on line 10", steps_t{key('P')} + tap_line(9), 9},
        {"a tap on line 5", steps_t{key('P')} + tap_line(4), 4},
        {"a tap on line 1 at its right end", steps_t{key('P')} + tap_line(0, 549), 0},
        {"a tap outside the list chooses nothing", steps_t{key('P')} + click(100, 300) + click(300, 300) +
                                                       steps_t{key(Esc)}, -1},
        {"a digit in the dialog alone does nothing", {key('3'), key(Esc)}, -1},
        {"a second list after the first", {key('P'), key('2'), key('P'), key('5')}, 4},
    };
    const parameter_set start = lesson_set(3);   // not the defaults: Esc must keep it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const dialog_run r = run_dialog(c.keys + steps_t{key(Esc)}, start);
        const parameter_set want = c.lesson < 0 ? start : lesson_set(static_cast<std::size_t>(c.lesson));
        EXPECT_TRUE(same_set(r.P, want)) << set_text(r.P);
        // The dialog ended as it always does: the main screen back, pixel for pixel.
        EXPECT_EQ(test_support::difference(r.after, r.main_screen), "");
    }
}

// The list gone, the dialog shows the new set as if it had been opened with it, and
// a tap on one of its lines opens that line's field again (the taps are its own).
TEST(LessonList, TheDialogGoesOnWithItsLinesShowingTheSet) {
    const std::string dir = test_support::temp_folder("lesson-list");
    const parameter_set want = lesson_set(2);
    parameter_set typed = want;
    typed.Dl0s = 0.5f;
    const dialog_run chosen = run_dialog(steps_t{key('P'), key('3'), test_support::snap(dir + "/chosen.png")} +
                                         click(300, 280) + test_support::typed("0.5") + steps_t{key(Return), key(Esc)});
    EXPECT_TRUE(same_set(chosen.P, typed)) << set_text(chosen.P);
    run_dialog({test_support::snap(dir + "/opened.png"), key(Esc)}, want);
    test_support::image a, b;
    ASSERT_TRUE(test_support::read_png(dir + "/chosen.png", &a));
    ASSERT_TRUE(test_support::read_png(dir + "/opened.png", &b));
    EXPECT_TRUE(a.px == b.px) << "the dialog after the choice is not the dialog opened with the set";
    std::system(("rm -rf " + test_support::quote(dir)).c_str());
}

// Random keys with P: the set is only ever the one F2 began with or a whole lesson's,
// and the dialog always gives the main screen back. No Return: outside the list it
// opens a line's field, where a typed number is a change of one value by design.
TEST(LessonList, RandomKeysNeverLeaveTheSetHalfChanged) {
    std::mt19937 rng(20240141);
    const parameter_set start = lesson_set(1);
    for (int run = 0; run < 60; ++run) {
        steps_t keys;
        const int n = 1 + static_cast<int>(rng() % 30);
        for (int k = 0; k < n; ++k) {
            switch (rng() % 9) {
            case 0: keys.push_back(key(rng() % 2 ? 'P' : 'p')); break;
            case 1: keys.push_back(ext(rng() % 2 ? Up : Down)); break;
            case 2: case 3: keys.push_back(key('0' + static_cast<int>(rng() % 10))); break;
            case 4: keys.push_back(key(rng() % 4 ? 'x' : Esc)); break;
            case 5: keys.push_back(ext(plat::ext::f1 + static_cast<int>(rng() % 5))); break;
            default: {
                // Anywhere in the list's window, and a little beyond its frame.
                const int x = 190 + static_cast<int>(rng() % 371), y = 30 + static_cast<int>(rng() % 215);
                keys = keys + click(x, y);
            }
            }
        }
        std::string what;
        for (const auto& s : keys) what += std::to_string(s.kind == plat::headless::script_step::key ? s.code : -s.x1) + " ";
        SCOPED_TRACE(what);
        const dialog_run r = run_dialog(keys + steps_t{key(Esc), key(Esc)}, start);
        bool whole = same_set(r.P, start);
        for (std::size_t i = 0; i < ready_lesson_count && !whole; ++i) whole = same_set(r.P, lesson_set(i));
        EXPECT_TRUE(whole) << set_text(r.P);
        EXPECT_EQ(test_support::difference(r.after, r.main_screen), "");
    }
}
