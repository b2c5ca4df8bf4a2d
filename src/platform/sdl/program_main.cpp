// zefra: the program in a window.
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/sdl/window_backend.h"
#include "shell/zefra_main.h"

int main() {
    plat::install_backend(&plat::sdl::window_backend());
    plat::exit(zefra_main());
}
