// zefra: the program in a window.
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/sdl/window_backend.h"
#include "shell/zefra_main.h"

namespace {

const char usage[] =
    "usage: zefra [--help]\n"
    "The damped mass on two springs, in series and in parallel, in a window of its own.\n"
    "Keys: F1 help, F2 parameters, F3 simulation, F4 graphs, Esc then s to leave;\n"
    "Alt+Enter full screen, F12 a screenshot (zefra-<date>-<time>.png, current folder).\n"
    "zefra87 is the same program built for the x87 floating-point unit.\n"
    "zefra-headless runs it from a list of keys without a display: zefra-headless --help.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    plat::install_backend(&plat::sdl::window_backend());
    plat::exit(zefra_main());
}
