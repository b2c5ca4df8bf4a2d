// Commands seeing each other's effects, end to end through zefra-headless: the time
// unit adapted by F3 is what F2, F3 and F4 use next; a value typed in F2 reaches the
// data windows and the curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/log.h"

using namespace test_support;

namespace {

// The last console text a runner's log shows at (col, row).
std::string last_text_at(const run_result& r, int col, int row) { return last_text(col, row, r.log); }

}  // namespace

TEST(Session, AdaptedTimeUnitIsWhatTheOtherCommandsUse) {
    const std::string dir = temp_folder("adapted");
    // Frames of 40 ms of clock time for 20 ms of model time: Tu about doubles.
    run_result r = run_headless(ZEFRA_HEADLESS, dir,
                                {"--frame-ms", "40", "Space", "F3", "Space", "wait:3", "Esc",
                                 "Space", "F2", "Esc", "F3", "Space", "Esc", "F4", "x", "Esc", "s"});
    ASSERT_EQ(r.status, 0);
    const std::string tu_line = last_text_at(r, 30, 22);   // "Tu   = 1.95xxxx [s]"
    ASSERT_EQ(tu_line.substr(0, 7), "Tu   = ") << tu_line;
    const double tu = std::stod(tu_line.substr(7));
    EXPECT_GT(tu, 1.8);
    EXPECT_LT(tu, 2.1);
    char three[32];
    std::snprintf(three, sizeof three, "%6.3f", tu);
    // The second F3 lists the adapted unit; F4 shows it computed back from its frame.
    bool f3_row = false, f4_row = false;
    for (const std::string& l : r.log) {
        if (l.find(std::string(" text 60 23 Tu=") + three + " [s]") != std::string::npos) f3_row = true;
        if (l.find(std::string(" text 60 24 Tu=") + three + " [s]") != std::string::npos) f4_row = true;
    }
    EXPECT_TRUE(f3_row) << three;
    EXPECT_TRUE(f4_row) << three;
}

TEST(Session, NewStiffnessReachesDataWindowsAndCurves) {
    const std::string dir = temp_folder("stiffness");
    run_result before = run_headless(ZEFRA_HEADLESS, dir, {"Space", "F4", "1", "snap:before.png"});
    ASSERT_EQ(before.status, 0);
    run_result r = run_headless(ZEFRA_HEADLESS, dir,
                                {"Space", "F2", "Enter", "text:40", "Enter", "Esc", "F3", "Space", "Esc",
                                 "F4", "1", "snap:after.png"});
    ASSERT_EQ(r.status, 0);
    // F3 (started and stopped at once) and F4 both list the new k1.
    int rows = 0;
    for (const std::string& l : r.log)
        if (l.find(" text 60 4 k1 = 40.000 [N/m]") != std::string::npos) ++rows;
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(last_text_at(r, 60, 9), "Ts =  1.721 [s]");   // 2 pi / sqrt(k1 k2 / (k1 + k2) / m)
    image a, b;
    ASSERT_TRUE(read_png(dir + "/before.png", &a));
    ASSERT_TRUE(read_png(dir + "/after.png", &b));
    EXPECT_NE(a.px, b.px);
}
