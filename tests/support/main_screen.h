// The screen of the main menu for a command run in process: a fresh scripted run,
// the graphics started and main's two windows opened by main's own function.
#pragma once

#include <utility>

#include "support/surface.h"
#include "ui/main_windows.h"
#include "ui/menu_bar.h"

namespace test_support {
using namespace zefra;   // the program's types in the fixtures

// Both windows parked, and the menu bar blank as command leaves it for F1 to F4.
inline main_windows start_main_screen(steps_t keys = {}, bool throw_at_end = true,
                                      unsigned frame_ms = 20) {
    start_surface(std::move(keys), throw_at_end, frame_ms);
    main_windows w = open_main_windows();
    clear_menu_bar();
    return w;
}

}  // namespace test_support
