// zefra: the program in a window.
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/sdl/window_backend.h"
#include "shell/start_options.h"
#include "shell/zefra_main.h"

int main(int argc, char** argv) {
    // A bad prepared set ends the program before any window opens.
    parameter_set start;
    std::string message;
    if (!start_set_from_arguments(argc, argv, &start, &message)) {
        const std::string name = argc > 0 ? argv[0] : "zefra";
        std::fprintf(stderr, "%s: %s\nusage: %s [--param NAME=VALUE]... [--params FILE]...\n",
                     name.substr(name.find_last_of('/') + 1).c_str(), message.c_str(),
                     name.substr(name.find_last_of('/') + 1).c_str());
        return 2;
    }
    plat::install_backend(&plat::sdl::window_backend());
    plat::exit(zefra_main_from(start));
}
