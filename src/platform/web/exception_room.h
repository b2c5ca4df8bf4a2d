// The page's answers to its JavaScript where memory may run out. Its exceptions take
// their memory from the heap (emscripten's JavaScript exceptions), and a std::bad_alloc
// thrown when the heap is spent has no room of its own: it reaches the page as a bare
// number and the answer's caller breaks. So each answer holds a small room aside
// while it is made, given back to the exception that the first failed allocation
// throws.
#pragma once

#include <cstdlib>
#include <new>

namespace plat::web {

namespace room_detail {

inline void* room = nullptr;
// A std::bad_alloc and its header are some 40 bytes.
constexpr std::size_t room_bytes = 256;

inline void give_back() {
    std::free(room);
    room = nullptr;
    throw std::bad_alloc();
}

}  // namespace room_detail

// Whether `make` ran to its end; false, with nothing thrown, when memory ran out for
// it, or when even the room could not be had.
template <class F>
bool with_room_for_failure(F make) {
    using namespace room_detail;
    if (room == nullptr) room = std::malloc(room_bytes);
    if (room == nullptr) return false;
    const std::new_handler before = std::set_new_handler(give_back);
    try {
        make();
    } catch (const std::bad_alloc&) {
        std::set_new_handler(before);
        return false;
    }
    std::set_new_handler(before);
    return true;
}

}  // namespace plat::web
