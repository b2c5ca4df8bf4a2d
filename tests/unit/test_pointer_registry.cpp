// The screens' registry of taps and bar buttons: the screen made last is in front,
// and the one before it comes back with all it had; a later area wins; the choices
// and drags a tap queues are read in order; the bar keeps its order with Esc last.
// And the keys a strip names in brackets, the same in every catalog.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/strip_taps.h"

namespace {

using plat::key_press;

// The codes a tap at (x, y) types, as a list.
std::vector<int> tap(int x, int y) {
    int codes[2];
    const int n = plat::tap_codes(x, y, codes);
    return std::vector<int>(codes, codes + n);
}

std::vector<int> bar_codes() {
    std::vector<int> v;
    for (const plat::bar_button& b : plat::bar()) v.push_back(b.key.second == plat::no_key ? b.key.code : 256 + b.key.second);
    return v;
}

const key_press esc{plat::key::esc}, up{plat::key::extended, plat::ext::up};

}  // namespace

TEST(PointerRegistry, AScreenPoppedBringsBackTheOneBefore) {
    const plat::tap_screen outer;
    plat::tap_area(0, 0, 99, 99, 'a');
    plat::tap_elsewhere(plat::no_key);
    plat::add_bar_button({'a'}, "A", nullptr);
    plat::add_bar_button(esc, "Esc", nullptr);
    const unsigned before = plat::bar_changes();
    {
        const plat::tap_screen inner;
        EXPECT_NE(plat::bar_changes(), before);
        // A new screen has nothing of the one behind it: a tap elsewhere is Space.
        EXPECT_EQ(tap(10, 10), std::vector<int>{' '});
        EXPECT_TRUE(plat::bar().empty());
        plat::tap_area(0, 0, 99, 99, 'b');
        plat::add_bar_button({'b'}, "B", nullptr);
        EXPECT_EQ(tap(10, 10), std::vector<int>{'b'});
    }
    EXPECT_EQ(tap(10, 10), std::vector<int>{'a'});
    EXPECT_TRUE(tap(200, 200).empty());
    EXPECT_EQ(bar_codes(), (std::vector<int>{'a', 27}));
}

TEST(PointerRegistry, ALaterAreaWinsAndClearingTakesWhatItTouches) {
    const plat::tap_screen s;
    plat::tap_area(0, 0, 639, 16, 'x');
    plat::tap_area(100, 1, 199, 16, plat::key::extended, plat::ext::up);
    EXPECT_EQ(tap(150, 8), (std::vector<int>{0, plat::ext::up}));
    EXPECT_EQ(tap(99, 8), std::vector<int>{'x'});
    EXPECT_EQ(tap(200, 8), std::vector<int>{'x'});
    plat::clear_tap_areas(150, 5, 150, 5);   // touches both
    EXPECT_EQ(tap(150, 8), std::vector<int>{' '});
    plat::tap_area(0, 0, 9, 9, 'y');
    plat::tap_elsewhere('z');
    plat::clear_taps();
    EXPECT_EQ(tap(5, 5), std::vector<int>{' '});
}

TEST(PointerRegistry, ChoicesAndDragsQueueInOrder) {
    const plat::tap_screen s;
    plat::choice_area(0, 0, 9, 9, 3);
    plat::choice_area(10, 0, 19, 9, 7);
    plat::drag_area(100, 100, 120, 120, 1);
    EXPECT_EQ(tap(15, 5), std::vector<int>{plat::key::chosen});
    EXPECT_EQ(tap(5, 5), std::vector<int>{plat::key::chosen});
    int codes[2];
    EXPECT_EQ(plat::drag_codes(110, 110, 110, 150, codes), 1);
    EXPECT_EQ(codes[0], plat::key::dragged);
    EXPECT_EQ(plat::drag_codes(101, 119, 0, 0, codes), 1);
    // A drag from outside every drag area is the tap where it began.
    EXPECT_EQ(plat::drag_codes(15, 5, 300, 300, codes), 1);
    EXPECT_EQ(codes[0], plat::key::chosen);
    EXPECT_EQ(plat::take_choice(), 7);
    EXPECT_EQ(plat::take_choice(), 3);
    EXPECT_EQ(plat::take_choice(), 7);
    EXPECT_EQ(plat::take_choice(), -1);
    plat::drag_event e{};
    ASSERT_TRUE(plat::last_drag(&e));
    EXPECT_EQ((std::vector<int>{e.id, e.x1, e.y1, e.x2, e.y2}), (std::vector<int>{1, 110, 110, 110, 150}));
    ASSERT_TRUE(plat::last_drag(&e));
    EXPECT_EQ((std::vector<int>{e.x1, e.y1}), (std::vector<int>{101, 119}));
    EXPECT_FALSE(plat::last_drag(&e));
    // A queue belongs to its screen: one in front reads nothing of it.
    EXPECT_EQ(tap(5, 5), std::vector<int>{plat::key::chosen});
    {
        const plat::tap_screen front;
        EXPECT_EQ(plat::take_choice(), -1);
    }
    EXPECT_EQ(plat::take_choice(), 3);
}

TEST(PointerRegistry, TheBarKeepsItsOrderWithEscLast) {
    const plat::tap_screen s;
    plat::add_bar_button(up, "\u2191", nullptr);
    plat::add_bar_button(esc, "Esc", nullptr);
    plat::add_bar_button({'P'}, "", "Lezioni");
    plat::add_bar_button({'+'}, "+", nullptr);
    EXPECT_EQ(bar_codes(), (std::vector<int>{256 + plat::ext::up, 'P', '+', 27}));
    // A key again keeps its place and takes the new words.
    plat::add_bar_button(up, "", "su");
    EXPECT_EQ(bar_codes(), (std::vector<int>{256 + plat::ext::up, 'P', '+', 27}));
    EXPECT_STREQ(plat::bar()[0].word, "su");
    plat::remove_bar_buttons({{'P'}, {'q'}, esc});
    EXPECT_EQ(bar_codes(), (std::vector<int>{256 + plat::ext::up, '+'}));
    const unsigned before = plat::bar_changes();
    plat::clear_bar();
    EXPECT_NE(plat::bar_changes(), before);
    EXPECT_TRUE(plat::bar().empty());
}

// Random pushes, pops, areas, bar buttons and taps against a plain model: a stack of
// screens, each a list of areas (the last one that holds a point wins) and a bar.
TEST(PointerRegistry, RandomSequencesAgreeWithAModel) {
    struct model_area {
        int x1, y1, x2, y2, code;
    };
    struct model_screen {
        std::vector<model_area> areas;
        std::vector<int> bar;
    };
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::vector<std::unique_ptr<plat::tap_screen>> screens;
        std::vector<model_screen> model;
        screens.push_back(std::make_unique<plat::tap_screen>());
        model.emplace_back();
        for (int step = 0; step < 300; ++step) {
            model_screen& m = model.back();
            switch (pick(6)) {
            case 0:
                if (screens.size() < 6) {
                    screens.push_back(std::make_unique<plat::tap_screen>());
                    model.emplace_back();
                }
                break;
            case 1:
                if (screens.size() > 1) {
                    screens.pop_back();
                    model.pop_back();
                }
                break;
            case 2: {
                const int x = pick(600), y = pick(440);
                const model_area a{x, y, x + pick(80), y + pick(80), 'a' + pick(26)};
                plat::tap_area(a.x1, a.y1, a.x2, a.y2, a.code);
                m.areas.push_back(a);
                break;
            }
            case 3: {
                const int code = pick(4) == 0 ? plat::key::esc : '0' + pick(10);
                plat::add_bar_button({code}, "", nullptr);
                bool there = false;
                for (int c : m.bar) there = there || c == code;
                if (!there) {
                    const bool before_esc = code != plat::key::esc && !m.bar.empty() && m.bar.back() == plat::key::esc;
                    m.bar.insert(before_esc ? m.bar.end() - 1 : m.bar.end(), code);
                }
                break;
            }
            case 4: {
                const int code = '0' + pick(10);
                plat::remove_bar_buttons({{code}});
                m.bar.erase(std::remove(m.bar.begin(), m.bar.end(), code), m.bar.end());
                break;
            }
            default: {
                const int x = pick(640), y = pick(480);
                int want = ' ';
                for (const model_area& a : m.areas)
                    if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) want = a.code;
                ASSERT_EQ(tap(x, y), std::vector<int>{want}) << x << "," << y;
                break;
            }
            }
            ASSERT_EQ(bar_codes(), model.back().bar) << "step " << step;
        }
    }
}

namespace {

// The keys named in text's brackets, bracket by bracket, each part's first word as the
// strip reads it; a word that is no key (a unit such as "m/s") as itself.
std::vector<std::vector<std::string>> bracketed_keys(const std::string& text) {
    std::vector<std::vector<std::string>> keys;
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        const std::size_t close = text.find(']', open);
        if (close == std::string::npos) break;
        std::vector<std::string> parts;
        std::stringstream inside(text.substr(open + 1, close - open - 1));
        for (std::string part; std::getline(inside, part, '/');) {
            std::stringstream words(part);
            std::string word;
            words >> word;
            int code = 0, second = 0;
            if (zefra::key_of_name(word.c_str(), static_cast<int>(word.size()), &code, &second))
                word = std::to_string(code) + "." + std::to_string(second);
            parts.push_back(word);
        }
        keys.push_back(parts);
    }
    return keys;
}

}  // namespace

// A strip's keys are taps and bar buttons in every language: a translation names the
// keys its Italian names, in the same brackets. The exit question is the one text
// whose letters are the language's own (English y for yes).
TEST(StripKeys, EveryCatalogNamesTheItaliansKeys) {
    std::ifstream linguas(ZEFRA_SOURCE_DIR "/po/LINGUAS");
    int texts = 0;
    for (std::string entry; std::getline(linguas, entry);) {
        std::stringstream words(entry.substr(0, entry.find('#')));
        std::string code;
        if (!(words >> code)) continue;
        SCOPED_TRACE(code);
        std::ifstream po(ZEFRA_SOURCE_DIR "/po/" + code + ".po");
        ASSERT_TRUE(po.good());
        std::string line, msgid;
        while (std::getline(po, line)) {
            if (line.rfind("msgid \"", 0) == 0) msgid = line.substr(7, line.size() - 8);
            if (line.rfind("msgstr \"", 0) != 0 || msgid.find('[') == std::string::npos) continue;
            const std::string msgstr = line.substr(8, line.size() - 9);
            const auto italian = bracketed_keys(msgid), translated = bracketed_keys(msgstr);
            ++texts;
            if (msgid == "Confermi uscita [s/n] ?") {
                ASSERT_EQ(translated.size(), 1u);
                EXPECT_EQ(translated[0].size(), 2u) << msgstr;
                continue;
            }
            EXPECT_EQ(translated, italian) << msgid << " | " << msgstr;
        }
    }
    EXPECT_GT(texts, 0);
}
