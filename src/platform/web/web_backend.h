// The browser backend: the screen on a page's canvas, keys from the page, the
// beeps through Web Audio, and the help command run on the text screen by the
// backend itself. The program's blocking calls sleep with Asyncify: the page gets
// the thread back while the program waits.
#pragma once

#include "platform/backend.h"

namespace plat::web {

// The page's table; the page's main installs it.
const backend_ops& backend_table();

// One key code, waiting for it if none is there (extended keys as 0, code).
int read_key();

}  // namespace plat::web
