// A heap that cannot give a window, a drawing or a saved area leaves nothing sensible
// to show: the graphics end, the terminal says what was missing, status 1.
#pragma once

namespace zefra {

// "Error: not enough heap space for <what>."
[[noreturn]] void out_of_memory(const char* what);
// "Error: not enough heap space in <where>.": the screen save names its function.
[[noreturn]] void out_of_memory_in(const char* where);

}  // namespace zefra
