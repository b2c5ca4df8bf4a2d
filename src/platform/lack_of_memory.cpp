#include "platform/lack_of_memory.h"

#include <cstdlib>
#include <exception>
#include <new>

namespace plat {

namespace {

void (*ending)() = nullptr;

[[noreturn]] void on_terminate() {
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            ending();
        } catch (...) {
        }
        std::abort();
    }
    // No exception at all: the one the heap could not hold.
    ending();
    std::abort();
}

}  // namespace

void end_lack_of_memory_with(void (*end)()) {
    ending = end;
    std::set_terminate(on_terminate);
}

}  // namespace plat
