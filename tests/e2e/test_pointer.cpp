// Taps and drags in the runner: each one stands for the key its screen names there,
// screen for screen and log for log; a mass dragged before F3's start sets its
// initial elongation as typing the value in F2 does; the tokens and their refusals.
// The page's bar of each screen: the keys that screen takes, each doing what its key
// does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "platform/screen_text.h"
#include "platform/texts.h"
#include "shell/zefra_main.h"
#include "support/headless_run.h"
#include "support/program.h"
#include "support/script.h"
#include "ui/catalog.h"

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

namespace {

// The program run in this process, watched at every moment it looks for a key: what
// the screen in front was then, when the script ran out.
struct watched_end {
    std::vector<plat::bar_button> bar;
    std::vector<std::uint8_t> screen;
    std::vector<std::string> log;
    unsigned described = 0;
};

const plat::backend_ops* scripted = nullptr;
watched_end seen;

void look() {
    seen.bar = plat::bar();
    const std::uint8_t* fb = plat::framebuffer();
    seen.screen.assign(fb, fb + plat::screen_width * plat::screen_height);
    seen.described = plat::described_changes();
}
bool watched_key_waiting() {
    look();
    return scripted->key_waiting();
}
int watched_read_key() {
    look();
    return scripted->read_key();
}
bool watched_wait_for_key(unsigned ms) {
    look();
    return scripted->wait_for_key(ms);
}

watched_end run_watched(const std::vector<script_step>& script, const char* language) {
    zefra::choose_language(language);
    plat::headless::options o;
    o.throw_at_end = true;
    plat::headless::start(o, script);
    static plat::backend_ops watched;
    scripted = &plat::headless::backend_table();
    watched = *scripted;
    watched.key_waiting = watched_key_waiting;
    watched.read_key = watched_read_key;
    watched.wait_for_key = watched_wait_for_key;
    plat::install_backend(&watched);
    seen = {};
    try {
        zefra::zefra_main();
    } catch (const plat::headless::run_ended&) {
    }
    seen.log = plat::headless::log_lines();
    plat::install_backend(&plat::headless::backend_table());
    zefra::choose_language("it");
    return seen;
}

// A button as the page shows it: the key's sign, then its word in the language.
std::string label(const plat::bar_button& b) {
    std::string words = b.sign;
    if (b.word != nullptr) words += (words.empty() ? "" : " ") + plat::translated_utf8(b.word);
    return words;
}

// What the bar's button types, as a script step.
script_step step_of(const plat::key_press& k) {
    return test_support::key(k.code == plat::key::extended ? script_step::extended + k.second : k.code);
}

struct bar_case {
    const char* screen;
    tokens before;
    std::vector<std::pair<std::string, std::string>> keys;   // the key's token, the button's label
    const char* language = "it";
};

const std::pair<std::string, std::string> esc{"Esc", "Esc"};
const std::vector<std::pair<std::string, std::string>> menu = {
    {"F1", "F1 Aiuto"},       {"F2", "F2 Parametri"}, {"F3", "F3 Simulazione"},
    {"F4", "F4 Grafici"},     {"F5", "F5 Regime"},    {"Esc", "Esc Uscita"}};
const std::vector<std::pair<std::string, std::string>> choosing = {
    {"Up", "\u2191"}, {"Down", "\u2193"}, {"Enter", "Invio"}, {"P", "Lezioni"}, {"PgDn", "Forzante"}, esc};
const std::vector<std::pair<std::string, std::string>> running = {
    {"Space", "Pausa"}, {"-", "\u2212"}, {"+", "+"}, {"E", "E"}, {"D", "Descrivi"}, esc};
const std::vector<std::pair<std::string, std::string>> paused = {
    {"Space", "Riprendi"}, {"Right", "\u2192 passo"}, {"-", "\u2212"}, {"+", "+"},
    {"E", "E"},            {"D", "Descrivi"},         esc};

const bar_case bar_cases[] = {
    {"the title", {}, {{"Space", "Inizia"}}},
    {"the main menu", {"Space"}, menu},
    {"the main menu after a tap", {"click:320,240"}, menu},
    {"the main menu back from F2", {"Space", "F2", "Esc"}, menu},
    {"the exit question", {"Space", "Esc"}, {{"s", "S\u00ec"}, {"n", "No"}}},
    {"the exit question in English", {"Space", "Esc"}, {{"y", "Yes"}, {"n", "No"}}, "en"},
    {"F2 choosing", {"Space", "F2", "Down"}, choosing},
    {"F2 typing", {"Space", "F2", "Enter", "1"}, {{"Enter", "Invio"}, esc}},
    {"F2 after a number", {"Space", "F2", "Down", "Enter", "text:2", "Enter"}, choosing},
    {"F2 back from the lessons", {"Space", "F2", "P", "Esc"}, choosing},
    {"the lessons list", {"Space", "F2", "P", "Down"}, {{"Up", "\u2191"}, {"Down", "\u2193"}, {"Enter", "Invio"}, esc}},
    {"F3 waiting", {"Space", "F3"}, {{"Space", "Avvia"}}},
    {"F3 running", {"Space", "F3", "Space", "wait:0.5"}, running},
    {"F3 paused", {"Space", "F3", "Space", "wait:0.5", "Space"}, paused},
    {"F3 paused at x2", {"Space", "F3", "Space", "wait:0.5", "Space", "+"}, paused},
    {"F3 running again", {"Space", "F3", "Space", "wait:0.5", "Space", "Space", "wait:0.2"}, running},
    {"F4's menu", {"Space", "F4"},
     {{"1", "1 x(t)"}, {"2", "2 v(t)"}, {"3", "3 Fasi"}, {"4", "4 Fasi nel tempo"}, {"5", "5 Energia"}, {"6", "6 Risonanza"}, {"Esc", "Indietro"}}},
    {"graph 2", {"Space", "F4", "2"},
     {{"Left", "\u2190"}, {"Right", "\u2192"}, {"PgUp", "\u21de"}, {"PgDn", "\u21df"}, {"Esc", "Indietro"}}},
    {"graph 3", {"Space", "F4", "3"}, {{"Esc", "Indietro"}}},
    {"the card", {"Space", "F5"}, {{"Space", "Chiudi"}}},
    {"the help", {"Space", "F1"}, {{"Space", "Avanti"}, {"q", "Fine"}}},
    {"a refusal", {"Space", "F2", "Enter", "text:0", "Enter", "Esc", "F3"}, {{"Space", "Continua"}}},
};

std::vector<script_step> script_of(const tokens& t) { return test_support::steps(t); }

}  // namespace

// Each screen's bar names exactly the keys the screen takes, in their order and words.
TEST(PointerBar, EachScreenNamesItsKeys) {
    for (const bar_case& c : bar_cases) {
        SCOPED_TRACE(c.screen);
        const watched_end end = run_watched(script_of(c.before), c.language);
        std::vector<std::string> labels, expected_labels;
        zefra::choose_language(c.language);
        for (const plat::bar_button& b : end.bar) labels.push_back(label(b));
        zefra::choose_language("it");
        for (const auto& k : c.keys) expected_labels.push_back(k.second);
        EXPECT_EQ(labels, expected_labels);
        if (labels != expected_labels) continue;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            std::vector<script_step> key;
            ASSERT_TRUE(plat::headless::parse_token(c.keys[i].first, &key)) << c.keys[i].first;
            ASSERT_EQ(key.size(), 1u);
            EXPECT_EQ(step_of(end.bar[i].key).code, key[0].code) << c.keys[i].second;
        }
    }
}

// A button pressed is its key: the screen and the log the key gives, and the key does
// something there (the screen, the log or the screen's text changes).
TEST(PointerBar, EachButtonDoesWhatItsKeyDoes) {
    for (const bar_case& c : bar_cases) {
        SCOPED_TRACE(c.screen);
        const std::vector<script_step> before = script_of(c.before);
        const watched_end still = run_watched(before, c.language);
        for (std::size_t i = 0; i < still.bar.size() && i < c.keys.size(); ++i) {
            SCOPED_TRACE(c.keys[i].second);
            std::vector<script_step> pressed = before, typed = before;
            pressed.push_back(step_of(still.bar[i].key));
            ASSERT_TRUE(plat::headless::parse_token(c.keys[i].first, &typed));
            const watched_end by_button = run_watched(pressed, c.language);
            const watched_end by_key = run_watched(typed, c.language);
            EXPECT_TRUE(by_button.screen == by_key.screen) << "the screens differ";
            EXPECT_EQ(by_button.log, by_key.log);
            EXPECT_TRUE(by_button.screen != still.screen || by_button.log != still.log ||
                        by_button.described != still.described)
                << "the key changes nothing";
        }
    }
}
