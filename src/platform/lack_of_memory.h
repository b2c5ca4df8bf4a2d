// A program's end when memory runs out where nothing catches it: a std::bad_alloc that
// leaves a function that may not throw, or an allocation so short of heap that even its
// exception finds no room (the runtime then calls std::terminate with none active).
#pragma once

namespace plat {

// From now on std::terminate for want of memory calls `end`, which must not return;
// std::terminate for any other exception still aborts.
void end_lack_of_memory_with(void (*end)());

}  // namespace plat
