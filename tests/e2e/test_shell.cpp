// The program end to end through zefra-headless: start, main menu, exit, help, F4 way back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "shell/help_file.h"
#include "support/headless_run.h"
#include "support/surface.h"

using namespace zefra;

using namespace test_support;

namespace {

class Shell : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        dir = temp_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    run_result run(const std::vector<std::string>& tokens) {
        return run_headless(ZEFRA_HEADLESS, dir, tokens);
    }
    image snap(const std::string& name) {
        image img;
        EXPECT_TRUE(read_png(dir + "/" + name, &img)) << name;
        return img;
    }
    bool exists(const std::string& name) { return ::access((dir + "/" + name).c_str(), F_OK) == 0; }
};

bool same_pixels(const image& a, const image& b) {
    return a.width == b.width && a.height == b.height && a.px == b.px;
}

}  // namespace

TEST_F(Shell, MainScreenAfterTheTitle) {
    run_result r = run({"Space", "snap:main.png"});
    ASSERT_EQ(r.status, 0);
    ASSERT_FALSE(r.log.empty());
    EXPECT_NE(r.log.back().find("exit 0"), std::string::npos);
    image m = snap("main.png");
    ASSERT_EQ(m.width, 640);
    ASSERT_EQ(m.height, 480);

    // Menu bar: solid blue strip (1,1)-(640,16); the screen's row 0 and column 0 stay black.
    EXPECT_EQ(m.at(0, 0), 0);
    EXPECT_EQ(m.at(1, 1), 1);
    EXPECT_EQ(m.at(639, 16), 1);
    EXPECT_EQ(m.at(5, 10), 1);
    // The labels at y 5, keys in white and their meaning in light grey: the strip's
    // rows 0 to 16 are those of the menu bar's reference picture, pixel for pixel.
    image strip;
    ASSERT_TRUE(read_png(golden_file("menu_bar.png"), &strip));
    ASSERT_EQ(strip.width, 640);
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(m.at(x, y), strip.at(x, y)) << x << "," << y;

    // Both windows parked: grey hatched title bars, no red hatch, no green square.
    for (int y = 18; y <= 31; ++y)
        for (int x = 3; x <= 448; ++x) {
            int c = m.at(x, y);
            ASSERT_TRUE(c == 0 || c == 7 || c == 15) << x << "," << y << " colour " << c;
        }
    // Frames: light grey, three pixels thick, one pixel outside each rectangle.
    for (int y = 40; y < 470; y += 37) {
        for (int x : {0, 1, 2, 449, 450, 451, 456, 457, 458, 636, 637, 638})
            EXPECT_EQ(m.at(x, y), 7) << x << "," << y;
        for (int x : {3, 200, 448, 452, 455, 459, 635, 639}) EXPECT_EQ(m.at(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(m.at(200, 479), 7);   // the bottom edges at y 480 show their upper row
}

// Italian: only a lower-case "s" confirms. English: "y" and "Y" as the question
// says, and the Italian "s" still; its capital S no more than in Italian.
TEST_F(Shell, ExitOnTheKeysOfItsLanguage) {
    struct answer {
        const char* lang;
        std::vector<std::string> keys;
        bool ends;
    };
    const answer answers[] = {
        {"it", {"s"}, true},      {"it", {"S"}, false},     {"it", {"n"}, false},
        {"it", {"y"}, false},     {"it", {"Y"}, false},     {"it", {"Enter"}, false},
        {"it", {"F5"}, false},    {"it", {"Down"}, false},  {"en", {"y"}, true},
        {"en", {"Y"}, true},      {"en", {"s"}, true},      {"en", {"S"}, false},
        {"en", {"n"}, false},     {"en", {"N"}, false},     {"en", {"Enter"}, false},
        {"en", {"Down"}, false},
    };
    for (const answer& a : answers) {
        std::vector<std::string> tokens = {"--lang", a.lang, "Space", "snap:main.png", "Esc"};
        tokens.insert(tokens.end(), a.keys.begin(), a.keys.end());
        tokens.push_back("snap:after.png");
        ::unlink((dir + "/after.png").c_str());
        run_result r = run(tokens);
        SCOPED_TRACE(std::string(a.lang) + " " + a.keys[0]);
        EXPECT_EQ(r.status, 0);
        ASSERT_FALSE(r.log.empty());
        EXPECT_EQ(r.log.back().substr(r.log.back().find(' ') + 1), "exit 0");
        if (a.ends) {
            EXPECT_FALSE(exists("after.png"));
        } else {
            // Back at the menu, with the bar redrawn over the question.
            ASSERT_TRUE(exists("after.png"));
            EXPECT_TRUE(same_pixels(snap("main.png"), snap("after.png")));
        }
    }
}

// Random answers to the question, in both languages: the run ends at the first
// answer that confirms and at no other, every refusal leaving the menu as it was.
TEST_F(Shell, ExitEndsAtTheFirstConfirmingAnswer) {
    const std::vector<std::string> pool = {"s", "S", "y", "Y", "n", "N", "Enter", "Space",
                                           "Esc", "F5", "Down", "q", "1", "x"};
    std::mt19937 random(20270105u);
    for (const char* lang : {"it", "en"}) {
        const bool english = std::string(lang) == "en";
        for (int round = 0; round < 6; ++round) {
            std::vector<std::string> answers;
            const int count = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < count; ++i) answers.push_back(pool[random() % pool.size()]);
            std::vector<std::string> tokens = {"--lang", lang, "Space", "snap:main.png"};
            int first_yes = count;   // the answer the run must end at; count: none
            for (int i = 0; i < count; ++i) {
                const std::string& k = answers[i];
                const bool yes = k == "s" || (english && (k == "y" || k == "Y"));
                if (yes && first_yes == count) first_yes = i;
                tokens.insert(tokens.end(), {"Esc", k, "snap:after" + std::to_string(i) + ".png"});
            }
            std::string trace = lang;
            for (const std::string& k : answers) trace += " " + k;
            SCOPED_TRACE(trace);
            for (int i = 0; i < count; ++i) ::unlink((dir + "/after" + std::to_string(i) + ".png").c_str());
            const run_result r = run(tokens);
            EXPECT_EQ(r.status, 0);
            const image main = snap("main.png");
            for (int i = 0; i < count; ++i) {
                const std::string name = "after" + std::to_string(i) + ".png";
                ASSERT_EQ(exists(name), i < first_yes) << name;
                if (i < first_yes) {
                    EXPECT_TRUE(same_pixels(main, snap(name))) << name;
                }
            }
        }
    }
}

TEST_F(Shell, TheQuestionCoversTheMenuBar) {
    run_result r = run({"Space", "Esc", "snap:question.png"});
    ASSERT_EQ(r.status, 0);
    image q = snap("question.png");
    // "Confermi uscita [s/n] ?" in white from x 10 on the blank blue strip, the glyphs
    // as the 8x8 font has them; the grey labels are gone.
    test_support::start_surface();
    const screen_t question = text_mask(10, 5, "Confermi uscita [s/n] ?");
    for (int y = 0; y <= 16; ++y)
        for (int x = 0; x < 640; ++x) {
            const int want = question[y * 640 + x] == 15 ? 15 : (x >= 1 && y >= 1 ? 1 : 0);
            ASSERT_EQ(q.at(x, y), want) << x << "," << y;
        }
    for (int y = 1; y <= 16; ++y)
        for (int x = 1; x < 640; ++x) ASSERT_NE(q.at(x, y), 7) << x << "," << y;
}

TEST_F(Shell, HelpPagesAndComesBackParked) {
    std::system(("cp " + quote(std::string(ZEFRA_SOURCE_DIR) + "/zefra.hlp") + " " + quote(dir)).c_str());
    run_result r = run({"Space", "snap:main.png", "F1", "snap:page1.png", "Space", "snap:page2.png",
                        "q", "Space", "snap:back.png"});
    ASSERT_EQ(r.status, 0);
    image p1 = snap("page1.png"), p2 = snap("page2.png");
    EXPECT_EQ(p1.width, 640);
    EXPECT_EQ(p1.height, 400);
    EXPECT_FALSE(same_pixels(p1, p2));   // the pager went on to the next page
    int lit = 0;
    for (auto c : p1.px) lit += c != 0;
    EXPECT_GT(lit, 2000);
    EXPECT_TRUE(same_pixels(snap("main.png"), snap("back.png")));
}

TEST_F(Shell, HelpWithoutTheFileShowsTheShellMessage) {
    if (!help_folder_among({installed_help_folder()}).empty())
        GTEST_SKIP() << "a help file is installed in " << installed_help_folder();
    // A copy of the runner with no help beside it: the build folder holds one.
    const std::string bin = dir + "/bin";
    ::mkdir(bin.c_str(), 0755);
    std::system(("cp " + quote(ZEFRA_HEADLESS) + " " + quote(bin)).c_str());
    run_result r = run_headless(bin + "/zefra-headless", dir,
                                {"Space", "snap:main.png", "F1", "snap:message.png", "Space", "snap:back.png"});
    ASSERT_EQ(r.status, 0);
    image msg = snap("message.png");
    EXPECT_EQ(msg.height, 400);
    int lit = 0;
    for (auto c : msg.px) lit += c != 0;
    EXPECT_GT(lit, 50);   // "cat: zefra.hlp: No such file or directory"
    EXPECT_TRUE(same_pixels(snap("main.png"), snap("back.png")));
}

TEST_F(Shell, GraphMenuWithAnotherKeyGoesBackParked) {
    run_result r = run({"Space", "snap:main.png", "F4", "x", "snap:back.png", "F4", "Esc",
                        "snap:back2.png"});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(same_pixels(snap("main.png"), snap("back.png")));
    EXPECT_TRUE(same_pixels(snap("main.png"), snap("back2.png")));
}

TEST_F(Shell, TitleFrameStaysStillWhileTheRestTwinkles) {
    run_result r = run({"wait:1", "snap:a.png", "wait:1", "snap:b.png", "Space"});
    ASSERT_EQ(r.status, 0);
    image a = snap("a.png"), b = snap("b.png");
    int inside_changed = 0, outside_changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool inside = x >= 194 && x <= 447 && y >= 139 && y <= 342;
            if (a.at(x, y) != b.at(x, y)) (inside ? inside_changed : outside_changed)++;
        }
    EXPECT_EQ(inside_changed, 0);
    EXPECT_GT(outside_changed, 10);
    // The finished frame: green, three pixels thick, on (195,140)-(445,340).
    for (int x : {194, 195, 196}) EXPECT_EQ(a.at(x, 240), 2);
    for (int y : {139, 140, 141}) EXPECT_EQ(a.at(320, y), 2);
    for (int x : {444, 445, 446}) EXPECT_EQ(a.at(x, 240), 2);
    // Nothing white outside the frame.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (!(x >= 194 && x <= 447 && y >= 139 && y <= 342)) {
                ASSERT_NE(a.at(x, y), 15) << x << "," << y;
            }
        }
}

// ---- F5: the regime card ----------------------------------------------------------------

namespace {

// True when `text` stands at (x, y) in colour c on the background colour (black, or
// the menu bar's blue): each pixel of its 8-pixel rows is one or the other, exactly.
::testing::AssertionResult shows(const image& img, int x, int y, const std::string& text, int c,
                                 int background = 0) {
    const screen_t mask = text_mask(x, y, text.c_str());
    for (int yy = y; yy < y + 8; ++yy)
        for (int xx = x; xx < x + 8 * static_cast<int>(text.size()) && xx < 640; ++xx) {
            const int want = mask[yy * 640 + xx] != 0 ? c : background;
            if (img.at(xx, yy) != want)
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" not at (" << x << ", " << y << "): pixel " << xx
                       << "," << yy << " is " << img.at(xx, yy) << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

// F2 edits of the lines (0 k1, 1 k2, 2 m, ..., 8 mu), each in a dialog of its own.
std::vector<std::string> edits(const std::vector<std::pair<int, std::string>>& lines) {
    std::vector<std::string> keys;
    for (const auto& l : lines) {
        keys.push_back("F2");
        keys.insert(keys.end(), static_cast<std::size_t>(l.first), "Down");
        keys.insert(keys.end(), {"Enter", "text:" + l.second, "Enter", "Esc"});
    }
    return keys;
}

// The card's window is (40,100)-(600,380); its rows of values start at y 159, 16 apart,
// the series column at x 280 and the parallel one at x 440.
constexpr int card_row_y(int row) { return 100 + 15 + 44 + 16 * row; }

}  // namespace

TEST_F(Shell, RegimeCardForEachRegimeAndTheScreenBack) {
    enum { regime, k, w0, eps, alfa, Td, tau1, tau2, muc, mu_minus_muc, mu_over_muc };
    struct value_row {
        int row;
        const char* series;
        const char* parallel;
    };
    struct card_case {
        const char* name;
        std::vector<std::pair<int, std::string>> set;
        const char* masses;   // the line above the table
        std::vector<value_row> rows;
    };
    const std::pair<int, std::string> k1_2{0, "2"}, k2_2{1, "2"};
    const card_case cases[] = {
        {"defaults, undamped", {}, "m = 1 [kg]      \xE6 = 0 [N*s/m]",
         {{regime, "sottosmorzato", "sottosmorzato"}, {k, "6.666667", "30"},
          {w0, "2.581989", "5.477226"}, {eps, "0", "0"}, {alfa, "2.581989", "5.477226"},
          {Td, "2.433467", "1.147147"}, {tau1, "---", "---"}, {tau2, "---", "---"},
          {muc, "5.163978", "10.95445"}, {mu_minus_muc, "-5.163978", "-10.95445"},
          {mu_over_muc, "0", "0"}}},
        {"mu 20, both overdamped", {{3, "0.5"}, {4, "0.1"}, {8, "20"}},
         "m = 1 [kg]      \xE6 = 20 [N*s/m]",
         {{regime, "sovrasmorzato", "sovrasmorzato"}, {eps, "10", "10"},
          {alfa, "9.660918", "8.3666"}, {Td, "---", "---"}, {tau1, "2.949138", "0.61222"},
          {tau2, "0.05086232", "0.05444666"}, {mu_minus_muc, "14.83602", "9.045549"},
          {mu_over_muc, "3.872983", "1.825742"}}},
        {"k1 = k2 = 2, m = 1, mu = 2: the series system exactly critical", {k1_2, k2_2, {8, "2"}},
         "m = 1 [kg]      \xE6 = 2 [N*s/m]",
         {{regime, "critico", "sottosmorzato"}, {k, "1", "4"}, {w0, "1", "2"}, {eps, "1", "1"},
          {alfa, "0", "1.732051"}, {Td, "---", "3.627599"}, {tau1, "1", "---"},
          {tau2, "1", "---"}, {muc, "2", "4"}, {mu_minus_muc, "0", "-2"},
          {mu_over_muc, "1", "0.5"}}},
        {"mu = 4: the parallel system critical, the series one overdamped", {k1_2, k2_2, {8, "4"}},
         "m = 1 [kg]      \xE6 = 4 [N*s/m]",
         {{regime, "sovrasmorzato", "critico"}, {alfa, "1.732051", "0"}, {Td, "---", "---"},
          {tau1, "3.732051", "0.5"}, {tau2, "0.2679492", "0.5"}, {mu_minus_muc, "2", "0"}}},
        {"mu typed as the critical value to seven digits: one float above it",
         {k1_2, k2_2, {8, "2.000001"}}, "m = 1 [kg]      \xE6 = 2.000001 [N*s/m]",
         {{regime, "sovrasmorzato", "sottosmorzato"}, {mu_minus_muc, "9.536743e-07", "-1.999999"}}},
        {"Xu and Tu 0: F3 refuses them, the regime does not depend on them",
         {{5, "0"}, {7, "0"}}, "m = 1 [kg]      \xE6 = 0 [N*s/m]",
         {{regime, "sottosmorzato", "sottosmorzato"}}},
    };
    test_support::start_surface();
    for (const card_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> tokens = {"Space"};
        for (const std::string& key : edits(c.set)) tokens.push_back(key);
        tokens.insert(tokens.end(), {"snap:before.png", "F5", "snap:card.png", "Space",
                                     "snap:after.png"});
        ASSERT_EQ(run(tokens).status, 0);
        const image card = snap("card.png");
        EXPECT_TRUE(shows(card, 10, 5, "Premere un tasto qualsiasi per continuare...", 15, 1));
        EXPECT_TRUE(shows(card, 56, 123, c.masses, 15));
        EXPECT_TRUE(shows(card, 280, 143, "SERIE", 4));
        EXPECT_TRUE(shows(card, 440, 143, "PARALLELO", 2));
        for (const value_row& r : c.rows) {
            const int colour = r.row == regime ? 14 : 15;
            EXPECT_TRUE(shows(card, 280, card_row_y(r.row), r.series, colour)) << "row " << r.row;
            EXPECT_TRUE(shows(card, 440, card_row_y(r.row), r.parallel, colour)) << "row " << r.row;
        }
        EXPECT_TRUE(same_pixels(snap("before.png"), snap("after.png")));
    }
}

TEST_F(Shell, RegimeCardRefusesWhatF3Refuses) {
    struct refused_case {
        const char* name;
        std::vector<std::pair<int, std::string>> set;
        const char* line1;
        const char* line2;
    };
    const refused_case cases[] = {
        {"no mass", {{2, "0"}}, "PARAMETRO NON VALIDO: m", "VALORI AMMESSI: m > 0"},
        {"a negative spring", {{1, "-5"}}, "PARAMETRO NON VALIDO: k2", "VALORI AMMESSI: k2 > 0"},
        {"damping below -2 sqrt(ks m)", {{0, "2"}, {1, "2"}, {8, "-2"}},
         "PARAMETRO NON VALIDO: \xE6", "VALORI AMMESSI: \xE6 > -2"},
    };
    test_support::start_surface();
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> tokens = {"Space"};
        for (const std::string& key : edits(c.set)) tokens.push_back(key);
        tokens.insert(tokens.end(), {"snap:before.png", "F5", "snap:card.png", "Space",
                                     "snap:after.png", "F3", "snap:f3.png"});
        ASSERT_EQ(run(tokens).status, 0);
        const image card = snap("card.png"), f3 = snap("f3.png");
        // The lines of F3's refusal, at the same points of the card's window.
        for (const auto& [x0, y0, img] : {std::tuple{40, 100, &card}, std::tuple{1, 17, &f3}}) {
            EXPECT_TRUE(shows(*img, x0 + 60, y0 + 15 + 70, c.line1, 14));
            EXPECT_TRUE(shows(*img, x0 + 60, y0 + 15 + 90, c.line2, 14));
            EXPECT_TRUE(shows(*img, x0 + 60, y0 + 15 + 150,
                              "Utilizzare [F2] per eventuali modifiche...", 14));
            EXPECT_TRUE(shows(*img, 10, 5, "Premere un tasto qualsiasi per continuare...", 15, 1));
        }
        // Nothing of the table: inside the frame only the yellow lines on black.
        for (int y = 118; y <= 377; ++y)
            for (int x = 43; x <= 597; ++x) {
                ASSERT_TRUE(card.at(x, y) == 0 || card.at(x, y) == 14) << x << "," << y;
            }
        EXPECT_TRUE(same_pixels(snap("before.png"), snap("after.png")));
    }
}
