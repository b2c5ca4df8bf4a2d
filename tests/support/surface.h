// In-process tests on the headless surface: a fresh run and copies of the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "support/script.h"

namespace test_support {

using screen_t = std::vector<std::uint8_t>;

// A fresh scripted run with these keys, and the graphics started. By default the
// end of the script throws plat::headless::run_ended out of the key read.
inline void start_surface(std::vector<plat::headless::script_step> keys = {},
                          bool throw_at_end = true, unsigned frame_ms = 20) {
    plat::headless::options o;
    o.throw_at_end = throw_at_end;
    o.frame_ms = frame_ms;
    plat::headless::start(o, std::move(keys));
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
    EXPECT_EQ(plat::graphresult(), 0);
}

inline screen_t screen() {
    const std::uint8_t* fb = plat::framebuffer();
    return screen_t(fb, fb + plat::screen_width * plat::screen_height);
}

// The pixels the 8x8 font sets for `text` at (x, y), taken on a cleared screen,
// which is left cleared afterwards.
inline screen_t text_mask(int x, int y, const char* text) {
    plat::clearviewport();
    plat::setcolor(plat::WHITE);
    plat::outtextxy(x, y, text);
    screen_t m = screen();
    plat::clearviewport();
    return m;
}

// "" when both screens are equal, else the first pixel that differs.
inline std::string difference(const screen_t& a, const screen_t& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return std::to_string(i % plat::screen_width) + "," +
                   std::to_string(i / plat::screen_width) + ": " + std::to_string(a[i]) +
                   " instead of " + std::to_string(b[i]);
    return a.size() == b.size() ? "" : "sizes differ";
}

}  // namespace test_support
