// In-process tests on the headless surface: a fresh run and copies of the screen.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"

namespace test_support {

using screen_t = std::vector<std::uint8_t>;

// A fresh scripted run with these keys, and the graphics started.
inline void start_surface(std::vector<plat::headless::script_step> keys = {},
                          bool throw_at_end = true) {
    plat::headless::options o;
    o.throw_at_end = throw_at_end;
    plat::headless::start(o, std::move(keys));
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
}

inline screen_t screen() {
    const std::uint8_t* fb = plat::framebuffer();
    return screen_t(fb, fb + plat::screen_width * plat::screen_height);
}

}  // namespace test_support
