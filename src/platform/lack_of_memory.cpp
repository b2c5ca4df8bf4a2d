#include "platform/lack_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/console.h"
#include "platform/graphics.h"

#include <unistd.h>

namespace plat {

namespace {

void (*unnamed_ending)() = nullptr;

// Before the window is had (a driver's own start included) the line of a failed
// start; after it the line of the program's other ends for want of heap.
[[noreturn]] void end_unnamed() {
    if (unnamed_ending != nullptr) unnamed_ending();
    static const char before[] = "Graphics error: not enough memory\n";
    static const char after[] = "Error: not enough heap space.\n";
    if (display_opened()) {
        std::fflush(stdout);
        [[maybe_unused]] const ssize_t n = ::write(1, after, sizeof after - 1);
    } else {
        [[maybe_unused]] const ssize_t n = ::write(1, before, sizeof before - 1);
    }
    ::_exit(1);
}

[[noreturn]] void on_terminate() {
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            end_unnamed();
        } catch (...) {
        }
        std::abort();
    }
    // No exception at all: the one the heap could not hold.
    end_unnamed();
}

}  // namespace

void end_for_lack_of_memory(const char* what) {
    if (what == nullptr) end_unnamed();
    closegraph();
    std::printf("Error: not enough heap space %s.\n", what);
    std::fflush(stdout);
    exit(1);
}

int run_ending_for_lack_of_memory(int (*body)(int, char**), int argc, char** argv,
                                  void (*unnamed_end)()) {
    unnamed_ending = unnamed_end;
    std::set_terminate(on_terminate);
    try {
        return body(argc, argv);
    } catch (const std::bad_alloc&) {
        end_unnamed();
    }
}

}  // namespace plat
