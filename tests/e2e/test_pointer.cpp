// Taps and drags in the runner: each one stands for the key its screen names there,
// screen for screen and log for log; a mass dragged before F3's start sets its
// initial elongation as typing the value in F2 does; the tokens and their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "support/headless_run.h"
#include "support/program.h"

using plat::headless::script_step;
using namespace test_support;

namespace {

using tokens = std::vector<std::string>;

// What a run ends with: its status, its log and the picture it was asked for.
struct outcome {
    int status;
    std::vector<std::string> log;
    std::string picture;
};

outcome run(const tokens& t, const std::string& name) {
    const std::string dir = temp_folder("pointer-" + name);
    tokens args = t;
    args.push_back("snap:s.png");
    const run_result r = run_headless(ZEFRA_HEADLESS, dir, args);
    return {r.status, r.log, read_text(dir + "/s.png")};
}

// Both runs leave the title by a tap, so that both main strips name F5 (which the
// strip shows once a pointer has been used).
void same_run(tokens before, const tokens& taps, const tokens& keys) {
    for (std::string& t : before)
        if (t == "Space") {
            t = "click:320,240";
            break;
        }
    tokens with_taps = before, with_keys = before;
    with_taps.insert(with_taps.end(), taps.begin(), taps.end());
    with_keys.insert(with_keys.end(), keys.begin(), keys.end());
    const outcome a = run(with_taps, "taps"), b = run(with_keys, "keys");
    std::string what;
    for (const auto& t : with_taps) what += t + " ";
    EXPECT_EQ(a.status, b.status) << what;
    EXPECT_EQ(a.log, b.log) << what;
    EXPECT_FALSE(b.log.empty()) << what;
    EXPECT_TRUE(a.picture == b.picture) << what << ": the screens differ";
}

}  // namespace

TEST(PointerTokens, ClickAndDragInThePicturesPixels) {
    std::vector<script_step> steps;
    ASSERT_TRUE(plat::headless::parse_token("click:0,479", &steps));
    ASSERT_TRUE(plat::headless::parse_token("drag:639,0,70,300", &steps));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, script_step::click);
    EXPECT_EQ(steps[0].x1, 0);
    EXPECT_EQ(steps[0].y1, 479);
    EXPECT_EQ(steps[1].kind, script_step::drag);
    EXPECT_EQ((std::vector<int>{steps[1].x1, steps[1].y1, steps[1].x2, steps[1].y2}),
              (std::vector<int>{639, 0, 70, 300}));

    const char* bad[] = {"click:",       "click:1",     "click:640,0", "click:0,480", "click:-1,5",
                         "click:1,2,3",  "click:1,,2",  "click: 1,2",  "click:1.5,2", "click:00001,2",
                         "drag:1,2,3",   "drag:1,2,3,480", "drag:1,2,3,4,", "Click:1,2"};
    for (const char* t : bad) {
        std::vector<script_step> none;
        EXPECT_FALSE(plat::headless::parse_token(t, &none)) << t;
        EXPECT_TRUE(none.empty()) << t;
    }
}

TEST(PointerTokens, ABadOneIsRefusedByTheRunnerWithStatusTwo) {
    const std::string dir = temp_folder("pointer-bad");
    const run_result r = run_headless(ZEFRA_HEADLESS, dir, {"click:640,10"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(read_text(dir + "/stderr.txt").find("click: takes X,Y of the 640x480 picture"), std::string::npos);
}

// The backend's side: the areas a screen gave, what a tap elsewhere types, and a tap
// that types nothing, which is gone without ending the wait it fell in.
TEST(PointerAreas, ATapTypesTheKeysOfItsArea) {
    std::vector<int> codes;
    int waited = -1;
    run_program({"click:15,8", "click:300,300", "click:630,8", "wait:0.5", "click:300,300", "x"}, [&] {
        plat::tap_area(10, 1, 29, 16, plat::key::extended, plat::ext::f1);
        plat::tap_area(600, 1, 639, 16, plat::key::esc);
        for (int i = 0; i < 4; ++i) codes.push_back(plat::getch());
        plat::tap_elsewhere(plat::no_key);
        // The last click types nothing: the wait goes on to the x.
        waited = plat::wait_key(2000);
        codes.push_back(plat::getch());
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, plat::ext::f1, ' ', 27, 'x'}));
    EXPECT_EQ(waited, 1);
}

TEST(PointerAreas, ADragFromADragAreaAndOneFromElsewhere) {
    std::vector<int> codes;
    plat::drag_event e{};
    run_program({"drag:50,50,60,90", "drag:200,200,10,10"}, [&] {
        plat::drag_area(40, 40, 60, 60, 7);
        codes.push_back(plat::getch());
        EXPECT_TRUE(plat::last_drag(&e));
        codes.push_back(plat::getch());   // a tap where it began
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{plat::key::dragged, ' '}));
    EXPECT_EQ((std::vector<int>{e.id, e.x1, e.y1, e.x2, e.y2}), (std::vector<int>{7, 50, 50, 60, 90}));
}

// Every button against its key, from the screen it is on.
TEST(PointerRuns, EveryButtonIsItsKey) {
    const struct {
        tokens before, taps, keys;
    } cases[] = {
        // The title, then each label of the main menu (F5 too).
        {{}, {"click:320,240", "F2"}, {"Space", "F2"}},
        {{"Space"}, {"click:40,8"}, {"F1"}},
        {{"Space"}, {"click:110,8"}, {"F2"}},
        {{"Space"}, {"click:300,8"}, {"F3"}},
        {{"Space"}, {"click:420,8"}, {"F4"}},
        {{"Space"}, {"click:540,8"}, {"Esc"}},
        {{"Space"}, {"click:600,8"}, {"F5"}},
        {{"Space", "F5"}, {"click:300,300"}, {"Space"}},
        {{"Space"}, {"click:300,300"}, {}},
        // The exit question: [s/n].
        {{"Space", "Esc"}, {"click:146,8"}, {"s"}},
        {{"Space", "Esc"}, {"click:172,8"}, {"n"}},
        {{"Space", "Esc"}, {"click:300,300"}, {"Space"}},
        // In English the question reads "Exit? [y = yes / n = no]": each part's first word.
        {{"--lang", "en", "Space", "Esc"}, {"click:100,8"}, {"y"}},
        {{"--lang", "en", "Space", "Esc"}, {"click:170,8"}, {"n"}},
        // F1: a tap pages on, the last page's tap goes back.
        {{"Space", "F1"}, {"click:300,300"}, {"Space"}},
        {{"Space", "F1", "Space", "Space", "Space", "Space", "Space", "Space", "Space", "Space"},
         {"click:300,300", "click:300,300"}, {"Space", "Space"}},
        // F2: the strip's [UP/DOWN], [RETURN], [ESC], and a line of the dialog.
        {{"Space", "F2"}, {"click:20,8"}, {"Up"}},
        {{"Space", "F2"}, {"click:60,8"}, {"Down"}},
        {{"Space", "F2", "Down"}, {"click:250,8"}, {"Enter"}},
        {{"Space", "F2"}, {"click:450,8"}, {"Esc"}},
        {{"Space", "F2"}, {"click:300,280"}, {"Down", "Down", "Down", "Enter"}},
        {{"Space", "F2", "Down"}, {"click:300,230", "text:2.5", "click:250,8"}, {"Up", "Enter", "text:2.5", "Enter"}},
        {{"Space", "F2"}, {"click:100,300", "click:300,300"}, {"Down", "Down", "Down", "Down", "Enter"}},
        // F3: a tap starts, pauses and resumes; the paused strip's keys; [ESC].
        {{"Space", "F3"}, {"click:300,300", "wait:1"}, {"Space", "wait:1"}},
        {{"Space", "F3", "Space", "wait:1"}, {"click:300,300"}, {"Space"}},
        // The keys move with the state before them: "PAUSA  x1/2" is six columns longer.
        {{"Space", "F3", "Space", "wait:1", "Space"}, {"click:390,8", "click:460,8", "click:516,8", "click:476,8"},
         {"Right", "-", "+", "+"}},
        {{"Space", "F3", "Space", "wait:1", "Space"}, {"click:300,8", "wait:1"}, {"Space", "wait:1"}},
        {{"Space", "F3", "Space", "wait:1"}, {"click:30,8"}, {"Esc"}},
        // F4: each line of the menu, and a tap on the graph goes back.
        {{"Space", "F4"}, {"click:200,175"}, {"1"}},
        {{"Space", "F4"}, {"click:100,195"}, {"2"}},
        {{"Space", "F4"}, {"click:400,215"}, {"3"}},
        {{"Space", "F4"}, {"click:30,235"}, {"4"}},
        {{"Space", "F4"}, {"click:300,400"}, {"Space"}},
        // On a time graph's plot a tap puts the cursor on the first sample drawn in its
        // column (x 52: the 31st, t = 0.31 s; x 599 the one before the last); off the
        // plot, on the strip or left of the grid, it goes back.
        {{"Space", "F4", "1"}, {"click:52,300"}, {"PgDn", "PgDn", "PgDn", "Right"}},
        {{"Space", "F4", "2"}, {"click:52,300"}, {"PgDn", "PgDn", "PgDn", "Right"}},
        {{"Space", "F4", "5"}, {"click:599,100"}, {"End", "Left"}},
        {{"Space", "F4", "1"}, {"click:52,300", "click:300,8"}, {"PgDn", "PgDn", "PgDn", "Right", "Space"}},
        {{"Space", "F4", "2"}, {"click:20,300"}, {"Space"}},
        {{"Space", "F4", "3"}, {"click:300,300"}, {"Space"}},
    };
    for (const auto& c : cases) same_run(c.before, c.taps, c.keys);
}

// A mass dragged before the start: its elongation moves a display unit (0.6 m) for
// each 20 pixels, as if typed in F2 (the same screen, not the same log: F2's dialog is
// not on the way); a drag that moves no value starts nothing.
TEST(PointerRuns, ADraggedMassIsTheValueTypedInF2) {
    const struct {
        tokens dragged, typed;
    } cases[] = {
        {{"drag:70,270,70,300"}, {"Down", "Down", "Down", "Enter", "text:0.9", "Enter"}},
        {{"drag:320,270,320,250"}, {"Down", "Down", "Down", "Down", "Enter", "text:-0.6", "Enter"}},
        // A pixel is 0.030 m: two drags add up in the data window's decimals.
        {{"drag:70,270,70,271", "drag:70,272,70,273"}, {"Down", "Down", "Down", "Enter", "text:0.06", "Enter"}},
    };
    for (const auto& c : cases) {
        tokens dragged = {"Space", "F3"}, typed = {"Space", "F2"};
        dragged.insert(dragged.end(), c.dragged.begin(), c.dragged.end());
        typed.insert(typed.end(), c.typed.begin(), c.typed.end());
        typed.insert(typed.end(), {"Esc", "F3"});
        EXPECT_TRUE(run(dragged, "dragged").picture == run(typed, "typed").picture) << c.dragged[0];
        // And the set is kept: F2 shows the new value afterwards.
        dragged.insert(dragged.end(), {"Space", "Esc", "F2"});
        typed.insert(typed.end(), {"Space", "Esc", "F2"});
        EXPECT_TRUE(run(dragged, "dragged").picture == run(typed, "typed").picture) << c.dragged[0] << " in F2";
    }
    // Moved sideways only, then a tap: started as a key would.
    same_run({"Space", "F3"}, {"drag:70,270,90,270", "click:300,300"}, {"Space"});
}
