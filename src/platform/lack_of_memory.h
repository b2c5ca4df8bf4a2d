// The one end for want of memory, whichever way it is found out: an allocation the
// program asked with new (std::nothrow) or plat::malloc and named, a std::bad_alloc
// thrown up to main, or one that leaves a function that may not throw (or finds not
// even room for its exception: the runtime then calls std::terminate with none
// active).
#pragma once

namespace plat {

// `what` names what the heap could not give, with its preposition ("for the regime
// card", "in save_screen()"): the graphics end, the terminal says
// "Error: not enough heap space <what>." and the program ends with status 1.
// Null where nobody named it (thrown, or std::terminate): the program's own end if
// its main installed one, else one line written as it stands, with no buffer to
// take, and status 1.
[[noreturn]] void end_for_lack_of_memory(const char* what);

// Runs a program's main under that end: a std::bad_alloc it throws, and a
// std::terminate for want of memory, end through end_for_lack_of_memory(nullptr);
// std::terminate for any other exception still aborts. `unnamed_end`, when given,
// is the program's own end for those, and must not return.
int run_ending_for_lack_of_memory(int (*body)(int, char**), int argc, char** argv,
                                  void (*unnamed_end)() = nullptr);

}  // namespace plat
