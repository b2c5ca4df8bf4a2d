// A heap that cannot give a window, a drawing or a saved area leaves nothing sensible
// to show: the graphics end, the terminal says what was missing, status 1.
#pragma once

[[noreturn]] void out_of_memory(const char* what);
