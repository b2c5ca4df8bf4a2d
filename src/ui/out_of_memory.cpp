#include "ui/out_of_memory.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/graphics.h"

void out_of_memory(const char* what) {
    plat::closegraph();
    std::printf("Error: not enough heap space for %s.\n", what);
    std::fflush(stdout);
    plat::exit(1);
}
