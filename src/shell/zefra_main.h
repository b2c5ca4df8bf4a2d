// Library zefra_core: the program without its physics (zefra_physics, which it
// links), its backend and int main: shell/ on top, then simulation/ and graphs/, ui/
// and drawings/, and platform/ at the bottom, which sees a backend only as the table
// of platform/backend.h. Each program's main installs a backend and calls this.
//
// The whole life of the program; returns its exit status.
#pragma once

#include "physics/parameter_set.h"

namespace zefra {

int zefra_main();
// The same, starting from a prepared parameter set instead of the defaults.
int zefra_main_from(const parameter_set& start);

}  // namespace zefra
