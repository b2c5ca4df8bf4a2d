// zefra and zefra87 are the same program: every screen of the end-to-end scripts
// must come out pixel for pixel the same from both builds' runners.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_run.h"

using namespace test_support;

namespace {

// Gives bare file names in whatever order readdir yields them; a folder that can't be opened gives
// an empty list, which the caller has to check for.
std::vector<std::string> png_files(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            // The length test keeps n.size() - 4 from wrapping below zero on short names.
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) out.push_back(n);
        }
        ::closedir(d);
    }
    return out;
}

// The parameter is a script's base name, used for both the script path and the temp folder.
class BuildsAlike : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(BuildsAlike, SameScreens) {
    const std::string script = std::string(ZEFRA_SOURCE_DIR) + "/tests/e2e/scripts/" + GetParam() + ".txt";
    const std::string base = temp_folder(std::string("alike-") + GetParam());
    // One folder per build, because both runs write snapshots under the same names.
    const std::string a = base + "/sse", b = base + "/x87";
    std::system(("mkdir -p " + quote(a) + " " + quote(b)).c_str());

    run_result ra = run_headless(ZEFRA_HEADLESS, a, {"--script", script});
    run_result rb = run_headless(ZEFRA_HEADLESS87, b, {"--script", script});
    ASSERT_EQ(ra.status, 0);
    ASSERT_EQ(rb.status, 0);
    EXPECT_EQ(ra.log, rb.log);   // the same console texts, sounds and times

    std::vector<std::string> snaps = png_files(a);
    // Without this an empty list would skip the loop and pass.
    ASSERT_FALSE(snaps.empty());
    for (const std::string& n : snaps) {
        image ia, ib;
        ASSERT_TRUE(read_png(a + "/" + n, &ia)) << n;
        ASSERT_TRUE(read_png(b + "/" + n, &ib)) << n;
        // Equal sizes keep the index into ib.px in range below.
        ASSERT_EQ(ia.px.size(), ib.px.size()) << n;
        std::size_t differing = 0, first = 0;
        // differing++ runs only on a mismatch, so first keeps the earliest one: mismatches at 5
        // and 9 give first 5, differing 2.
        for (std::size_t i = 0; i < ia.px.size(); ++i)
            if (ia.px[i] != ib.px[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << n << ": first difference at (" << first % ia.width << ", "
                                 << first / ia.width << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, BuildsAlike,
                         ::testing::Values("main", "f3_defaults", "f3_overdamped", "graphs",
                                           "f2_edits", "f3_keys", "regime_card",
                                           "strong_damping"));
