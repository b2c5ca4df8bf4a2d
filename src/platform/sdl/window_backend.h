// Library zefra_sdl_backend: this table over SDL2, with zefra_sdl_present for the
// picture and zefra_png for F12. zefra and zefra87 link it before zefra_core.
//
// The window backend: the screen in a resizable SDL window, keys from its events,
// the clock, and the speaker's tone through SDL audio.
#pragma once

#include "platform/backend.h"

namespace plat::sdl {

// The window's table; the window's main installs it.
const backend_ops& backend_table();

}  // namespace plat::sdl
