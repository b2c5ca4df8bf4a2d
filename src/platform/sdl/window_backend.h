// The window backend: the screen in a resizable SDL window, keys from its events,
// the clock, and the speaker's tone through SDL audio.
#pragma once

#include "platform/backend.h"

namespace plat::sdl {

const backend_ops& window_backend();

}  // namespace plat::sdl
