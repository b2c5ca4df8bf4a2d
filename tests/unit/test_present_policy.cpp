// When a display shows the screen, held for every backend: a fake device with a
// clock of its own, drawn on between refreshes, counting what it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/present_policy.h"

namespace {

// What a backend does around the policy: converts the picture only when it changed,
// shows it when due.
struct fake_device {
    plat::present_policy policy{10};  // a refresh every 10 ms
    double now = 1000;
    int uploads = 0;
    int shows = 0;

    void present(bool force) {
        bool changed = false;
        if (!policy.due(now, force, &changed)) return;
        if (changed) ++uploads;
        ++shows;
        policy.shown(now);
    }
};

TEST(PresentPolicy, DirtyAndAtMostOncePerRefresh) {
    struct step {
        const char* what;
        double advance_ms;
        bool draw, lose_picture, force;
        int uploads, shows;  // totals after the step
    };
    const std::vector<step> steps = {
        {"first picture at once", 0, true, false, false, 1, 1},
        {"drawn again too soon: held", 4, true, false, false, 1, 1},
        {"the next refresh shows what was held", 6, false, false, false, 2, 2},
        {"nothing changed: nothing shown", 20, false, false, false, 2, 2},
        {"forced, but unchanged: nothing", 0, false, false, true, 2, 2},
        {"forced and changed: at once", 1, true, false, true, 3, 3},
        {"picture lost: shown again, not converted", 10, false, true, false, 3, 4},
        {"lost too soon: waits for the refresh", 2, false, true, false, 3, 4},
        {"then shown", 8, false, false, false, 3, 5},
    };
    (void)plat::take_dirty();
    fake_device d;
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        d.now += s.advance_ms;
        if (s.draw) plat::mark_dirty();
        if (s.lose_picture) d.policy.picture_lost();
        d.present(s.force);
        EXPECT_EQ(d.uploads, s.uploads);
        EXPECT_EQ(d.shows, s.shows);
    }
}

TEST(PresentPolicy, ARestartedDeviceShowsItsFirstPictureAtOnce) {
    (void)plat::take_dirty();
    fake_device d;
    d.policy.picture_lost();
    d.policy.restart(-1e9);   // a new window: what the old one lost is no matter
    d.present(false);
    EXPECT_EQ(d.shows, 0);
    plat::mark_dirty();
    d.present(false);
    EXPECT_EQ(d.uploads, 1);
}

}  // namespace
