#include "ui/out_of_memory.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/graphics.h"

namespace zefra {

namespace {

// "Error: not enough heap space for the regime card." on the terminal.
[[noreturn]] void end_program(const char* preposition, const char* what) {
    plat::closegraph();
    std::printf("Error: not enough heap space %s %s.\n", preposition, what);
    std::fflush(stdout);
    plat::exit(1);
}

}  // namespace

void out_of_memory(const char* what) { end_program("for", what); }

void out_of_memory_in(const char* where) { end_program("in", where); }

}  // namespace zefra
