// Golden screens: every snapshot the end-to-end scripts take, through both builds'
// runners, pixel for pixel against the indexed PNG kept in tests/e2e/golden/SCRIPT/,
// and the run's log (texts, sounds, times) line for line against SCRIPT/run.log there:
// zefra and zefra87 are the same program, and a change of shape changes neither.
// A screen's difference fails with its count and first pixel, and leaves a picture of it
// in golden-diff/ of the build folder: the screen dimmed, the differing pixels yellow.
//
// scripts/golden (ZEFRA_GOLDEN_UPDATE=1) writes the references anew from
// zefra-headless instead, with a difference picture for each one that changed.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/png.h"
#include "support/headless_run.h"

using namespace test_support;

namespace {

const std::string golden_dir = std::string(ZEFRA_SOURCE_DIR) + "/tests/e2e/golden";
const std::string scripts_dir = std::string(ZEFRA_SOURCE_DIR) + "/tests/e2e/scripts";

std::vector<std::string> files_in(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> script_names() {
    std::vector<std::string> names;
    for (const std::string& f : files_in(scripts_dir, ".txt")) names.push_back(f.substr(0, f.size() - 4));
    return names;
}

bool updating() {
    const char* v = std::getenv("ZEFRA_GOLDEN_UPDATE");
    return v && std::string(v) == "1";
}

void make_folder(const std::string& dir) { std::system(("mkdir -p " + quote(dir)).c_str()); }

// The new screen with its unchanged pixels dimmed (black stays black, every other
// colour dark grey) and the changed ones yellow; where the sizes differ, all yellow.
void write_difference(const image& want, const image& got, const std::string& file) {
    std::vector<std::uint8_t> px(got.px.size(), 14);
    if (want.px.size() == got.px.size())
        for (std::size_t i = 0; i < px.size(); ++i)
            if (want.px[i] == got.px[i]) px[i] = got.px[i] == 0 ? 0 : 8;
    make_folder(file.substr(0, file.rfind('/')));
    std::string error;
    if (!plat::png::write_file(file, px.data(), got.width, got.height, &error))
        ADD_FAILURE() << "cannot write " << file << ": " << error;
}

// Pixels that differ, and the first of them as "(x, y)".
std::size_t differing(const image& a, const image& b, std::string* first) {
    if (a.width != b.width || a.height != b.height) {
        *first = "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
                 std::to_string(b.width) + "x" + std::to_string(b.height);
        return std::max(a.px.size(), b.px.size());
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.px.size(); ++i)
        if (a.px[i] != b.px[i] && n++ == 0)
            *first = "(" + std::to_string(i % a.width) + ", " + std::to_string(i / a.width) + ")";
    return n;
}

bool copy_file(const std::string& from, const std::string& to) {
    const std::string bytes = read_text(from);
    std::FILE* f = std::fopen(to.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The runner's options for a script: those of its first line when it is "#! OPTIONS"
// (e.g. "#! --lang en"), then the script itself.
std::vector<std::string> options_of(const std::string& script) {
    const std::string file = scripts_dir + "/" + script + ".txt";
    const std::string text = read_text(file);
    std::vector<std::string> args;
    if (text.compare(0, 2, "#!") == 0) {
        std::string word;
        for (char ch : text.substr(2, text.find('\n') - 2)) {
            if (ch == ' ' || ch == '\t') {
                if (!word.empty()) args.push_back(word);
                word.clear();
            } else {
                word += ch;
            }
        }
        if (!word.empty()) args.push_back(word);
    }
    args.push_back("--script");
    args.push_back(file);
    return args;
}

struct golden_case {
    std::string script;
    const char* runner;
    const char* build;
};

std::vector<golden_case> cases() {
    std::vector<golden_case> out;
    for (const std::string& s : script_names()) {
        out.push_back({s, ZEFRA_HEADLESS, "sse"});
        out.push_back({s, ZEFRA_HEADLESS87, "x87"});
    }
    return out;
}

// Named in a test's name by its script and build.
void PrintTo(const golden_case& c, std::ostream* os) { *os << c.script << "_" << c.build; }

class Golden : public ::testing::TestWithParam<golden_case> {};

}  // namespace

TEST_P(Golden, ScreensEqualTheReferences) {
    const golden_case& c = GetParam();
    if (updating() && std::string(c.build) != "sse") GTEST_SKIP() << "the references come from zefra-headless";
    const std::string dir = temp_folder("golden-" + c.script + "-" + c.build);
    run_result r = run_headless(c.runner, dir, options_of(c.script));
    ASSERT_EQ(r.status, 0) << read_text(dir + "/stderr.txt");
    bool keep = false;

    const std::string want_dir = golden_dir + "/" + c.script;
    const std::string diff_dir = std::string("golden-diff/") + c.build + "/" + c.script;
    const std::vector<std::string> snaps = files_in(dir, ".png");
    ASSERT_FALSE(snaps.empty()) << c.script << " takes no snapshot";

    const std::string log_file = want_dir + "/run.log";
    std::string log;
    for (const std::string& line : r.log) log += line + "\n";

    if (updating()) {
        make_folder(want_dir);
        const std::string had_log = read_text(log_file);
        if (had_log != log) {
            std::FILE* f = std::fopen(log_file.c_str(), "wb");
            ASSERT_TRUE(f && std::fwrite(log.data(), 1, log.size(), f) == log.size() && std::fclose(f) == 0)
                << log_file;
            std::printf("%s %s/run.log\n", had_log.empty() ? "new      " : "changed  ", c.script.c_str());
        }
        for (const std::string& old : files_in(want_dir, ".png"))
            if (std::find(snaps.begin(), snaps.end(), old) == snaps.end()) {
                std::remove((want_dir + "/" + old).c_str());
                std::printf("removed   %s/%s\n", c.script.c_str(), old.c_str());
            }
        for (const std::string& n : snaps) {
            image got, want;
            ASSERT_TRUE(read_png(dir + "/" + n, &got)) << n;
            const bool had = read_png(want_dir + "/" + n, &want);
            std::string first;
            if (had && differing(want, got, &first) == 0) continue;
            ASSERT_TRUE(copy_file(dir + "/" + n, want_dir + "/" + n)) << want_dir << "/" << n;
            if (had) write_difference(want, got, diff_dir + "/" + n);
            std::printf("%s %s/%s%s\n", had ? "changed  " : "new      ", c.script.c_str(), n.c_str(),
                        had ? ("  (difference: build/" + diff_dir + "/" + n + ")").c_str() : "");
        }
        return;
    }

    const std::string want_log = read_text(log_file);
    if (want_log.empty()) {
        ADD_FAILURE() << "no reference tests/e2e/golden/" << c.script << "/run.log: run scripts/golden";
    } else if (want_log != log) {
        std::size_t line = 1, at = 0;
        while (at < log.size() && at < want_log.size() && log[at] == want_log[at])
            if (log[at++] == '\n') ++line;
        ADD_FAILURE() << c.build << " " << c.script << ": the log differs from tests/e2e/golden/"
                      << c.script << "/run.log from line " << line << " on (" << r.log.size()
                      << " lines against " << std::count(want_log.begin(), want_log.end(), '\n')
                      << "); the run is in " << dir;
        keep = true;
    }

    const std::vector<std::string> wanted = files_in(want_dir, ".png");
    for (const std::string& n : wanted)
        EXPECT_NE(std::find(snaps.begin(), snaps.end(), n), snaps.end())
            << c.script << " no longer takes " << n << ": run scripts/golden";
    for (const std::string& n : snaps) {
        image got, want;
        ASSERT_TRUE(read_png(dir + "/" + n, &got)) << n;
        if (!read_png(want_dir + "/" + n, &want)) {
            ADD_FAILURE() << "no reference tests/e2e/golden/" << c.script << "/" << n
                          << ": run scripts/golden and look at the new picture";
            continue;
        }
        std::string first;
        const std::size_t n_diff = differing(want, got, &first);
        if (n_diff != 0) {
            write_difference(want, got, diff_dir + "/" + n);
            ADD_FAILURE() << c.build << " " << c.script << "/" << n << ": " << n_diff
                          << " pixels differ from tests/e2e/golden, the first at " << first
                          << "; the difference is in build/" << diff_dir << "/" << n;
        }
    }
    if (!keep) std::system(("rm -rf " + quote(dir)).c_str());
}

INSTANTIATE_TEST_SUITE_P(Scripts, Golden, ::testing::ValuesIn(cases()));
