// The measuring cursor through both builds' runners: the readout each one draws at a
// table of cursor positions, pixel for pixel the text of that sample of the table the
// same run writes (csv:), so that zefra87 reads its own samples as zefra does.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/surface.h"

using namespace test_support;

namespace {

constexpr int LIGHTCYAN = 11;

// The rows of the samples of an Italian table: t, xs, vs, xp, vp, decimal commas.
std::vector<std::vector<float>> sample_rows(const std::string& csv) {
    std::vector<std::vector<float>> rows;
    std::istringstream in(csv);
    bool in_samples = false;
    for (std::string line; std::getline(in, line);) {
        if (!in_samples) {
            in_samples = line.rfind("t [s];", 0) == 0;
            continue;
        }
        std::vector<float> row;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ';');) {
            for (char& c : cell)
                if (c == ',') c = '.';
            row.push_back(std::strtof(cell.c_str(), nullptr));
        }
        rows.push_back(row);
    }
    return rows;
}

// printf's text, but a zero without its minus, as every readout writes it.
std::string printed(const char* format, double v) {
    char out[64];
    std::snprintf(out, sizeof out, format, v);
    std::string text = out;
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    return text;
}

// The runner in `dir` with these tokens, under a minute's bound; its exit status.
int run_bounded(const std::string& runner, const std::string& dir,
                const std::vector<std::string>& tokens) {
    std::string cmd = "cd " + quote(dir) + " && timeout 60 " + quote(runner);
    for (const std::string& t : tokens) cmd += " " + quote(t);
    cmd += " </dev/null >/dev/null 2>" + quote(dir + "/stderr.txt");
    const int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

struct position {
    const char* snap;
    char graph;
    int index;
};

TEST(GraphCursor, ReadoutOfBothBuildsIsTheirTablesSample) {
    const std::vector<std::string> tokens = {
        "--param", "mu=0,5", "--param", "Xs0=0,5", "Space", "F4", "1", "Right", "snap:a.png",
        "PgDn", "snap:b.png", "End", "snap:c.png", "Left", "snap:d.png", "Home", "snap:e.png",
        "csv:samples.csv", "Space", "F4", "2", "PgDn", "PgDn", "Right", "snap:f.png", "Space",
        "F4", "5", "PgDn", "PgDn", "PgDn", "Right", "snap:g.png", "Space"};
    const position positions[] = {{"a.png", '1', 1},    {"b.png", '1', 11}, {"c.png", '1', 1399},
                                  {"d.png", '1', 1398}, {"e.png", '1', 0},  {"f.png", '2', 21},
                                  {"g.png", '5', 31}};
    start_surface();
    for (const char* runner : {ZEFRA_HEADLESS, ZEFRA_HEADLESS87}) {
        const std::string dir = temp_folder("cursor");
        ASSERT_EQ(run_bounded(runner, dir, tokens), 0) << runner << ": " << read_text(dir + "/stderr.txt");
        const std::vector<std::vector<float>> rows = sample_rows(read_text(dir + "/samples.csv"));
        ASSERT_EQ(rows.size(), 1400u) << runner;
        for (const position& p : positions) {
            const std::vector<float>& s = rows[static_cast<std::size_t>(p.index)];
            ASSERT_EQ(s.size(), 11u);   // t, the four motions, the six energies
            const bool x = p.graph == '1';
            const auto joules = [&s](const char* name, int column) {
                return std::string(name) + " = " + printed("%.4f", s[static_cast<std::size_t>(column)]) + " J";
            };
            // The energy's six values do not fit one line: the items two blanks apart,
            // Up and Qp on the second line, both lines above the graph's title (every
            // value of this set under 10 J).
            const std::string text =
                p.graph == '5'
                    ? "t = " + printed("%.3f", s[0]) + " s  " + joules("Ks", 5) + "  " + joules("Us", 6) + "  " +
                          joules("Qs", 7) + "  " + joules("Kp", 8)
                    : "t = " + printed("%.3f", s[0]) + " s   " +
                          (x ? "xs = " + printed("%.4f", s[1]) + " m   xp = " + printed("%.4f", s[3]) + " m"
                             : "vs = " + printed("%.4f", s[2]) + " m/s   vp = " + printed("%.4f", s[4]) + " m/s");
            const bool two = p.graph == '5';
            screen_t mask = text_mask(8, two ? 34 : 37, text.c_str());
            if (two) {
                const std::string second = joules("Up", 9) + "  " + joules("Qp", 10);
                const screen_t lower = text_mask(8, 42, second.c_str());
                for (std::size_t k = 0; k < mask.size(); ++k) mask[k] = mask[k] | lower[k];
            }
            image shot;
            ASSERT_TRUE(read_png(dir + "/" + p.snap, &shot)) << p.snap;
            int wrong = 0;
            // Nothing else light cyan from the window's title bar to the plot's top.
            for (int y = 34; y <= 69; ++y)
                for (int xx = 4; xx <= 635; ++xx) {
                    const bool set = mask[static_cast<std::size_t>(y) * 640 + xx] != 0;
                    wrong += set != (shot.at(xx, y) == LIGHTCYAN);
                }
            EXPECT_EQ(wrong, 0) << runner << " " << p.snap << ": \"" << text << "\"";
        }
    }
}

}  // namespace

namespace {

// Where a cursor key moves the cursor among the 1400 samples, as a user counts it.
int moved(int index, const std::string& key) {
    const int last = 1399;
    if (key == "Right") return std::min(index + 1, last);
    if (key == "Left") return std::max(index - 1, 0);
    if (key == "PgDn") return std::min(index + 10, last);
    if (key == "PgUp") return std::max(index - 10, 0);
    if (key == "Home") return 0;
    return last;   // End
}

// The first sample drawn in column x of a time graph at Tu 1: the samples' times are
// the float sums of 0.01, each at column 40 + t / 14 * 560 cut to a whole pixel.
int first_sample_at(int x) {
    float t = 0;
    for (int i = 0; i < 1400; ++i) {
        if (40 + int(static_cast<double>(t) / 14.0 * 560.0) >= x) return i;
        t = static_cast<float>(static_cast<double>(t) + 0.01f);
    }
    return 1399;
}

}  // namespace

// Seeded random sequences of the cursor's keys, and of taps on the plot, on each time
// graph: wherever the cursor went on the way, the screen at the end is the one of the
// shortest way to the same sample (Home, then PgDn and Right): every place it passed was
// put back, and every key moved it as counted.
TEST(GraphCursor, AnyWayToASampleGivesItsScreen) {
    const char* const keys[] = {"Right", "Left", "PgDn", "PgUp", "Home", "End", "tap"};
    std::mt19937 random(20270102u);
    const std::string dir = temp_folder("cursor-ways");
    for (int sequence = 0; sequence < 24; ++sequence) {
        const char graph = "125"[sequence % 3];
        std::vector<std::string> tokens = {"--param", "mu=0,5", "--param", "Xs0=0,5", "Space", "F4",
                                           std::string(1, graph)};
        std::string trace;
        int index = 0;
        for (int n = 1 + int(random() % 40); n > 0; --n) {
            const std::string key = keys[random() % 7];
            if (key == "tap") {
                // A column of the plot, x 40 to 599: the first sample drawn there.
                const int x = 40 + int(random() % 560);
                tokens.push_back("click:" + std::to_string(x) + ",300");
                index = first_sample_at(x);
            } else {
                tokens.push_back(key);
                index = moved(index, key);
            }
            trace += tokens.back() + " ";
        }
        tokens.insert(tokens.end(), {"snap:way.png", "Space", "Esc", "s"});
        std::vector<std::string> shortest(tokens.begin(), tokens.begin() + 7);
        shortest.push_back("Home");
        for (int k = 0; k < index / 10; ++k) shortest.push_back("PgDn");
        for (int k = 0; k < index % 10; ++k) shortest.push_back("Right");
        shortest.insert(shortest.end(), {"snap:shortest.png", "Space", "Esc", "s"});
        SCOPED_TRACE(testing::Message() << "graph " << graph << ": " << trace << "to sample " << index);
        ASSERT_EQ(run_bounded(ZEFRA_HEADLESS, dir, tokens), 0) << read_text(dir + "/stderr.txt");
        ASSERT_EQ(run_bounded(ZEFRA_HEADLESS, dir, shortest), 0) << read_text(dir + "/stderr.txt");
        image way, short_way;
        ASSERT_TRUE(read_png(dir + "/way.png", &way));
        ASSERT_TRUE(read_png(dir + "/shortest.png", &short_way));
        std::size_t differing = 0;
        for (std::size_t i = 0; i < way.px.size() && i < short_way.px.size(); ++i)
            differing += way.px[i] != short_way.px[i];
        EXPECT_EQ(differing, 0u);
    }
}
