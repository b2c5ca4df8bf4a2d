#include "platform/sdl/x11_errors.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(ZEFRA_WITH_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#define ZEFRA_X11_ERRORS 1
#endif

namespace plat::sdl {

#ifdef ZEFRA_X11_ERRORS
namespace {

bool installed = false;
bool opening = false;
char first_error[256] = "";
// Errors after the opening are reported, a few: one that repeats with every frame
// must not flood the terminal.
int reported_later = 0;
constexpr int most_reported = 8;

int on_error(Display* display, XErrorEvent* e) {
    char text[160] = "";
    XGetErrorText(display, e->error_code, text, sizeof text);
    char line[256];
    std::snprintf(line, sizeof line, "X error %s (request %u.%u)", text, e->request_code, e->minor_code);
    if (opening) {
        if (first_error[0] == '\0') std::snprintf(first_error, sizeof first_error, "%s", line);
    } else if (reported_later < most_reported) {
        ++reported_later;
        std::fprintf(stderr, "zefra: %s\n", line);
    }
    return 0;
}

// Xlib ends the program when this returns: end it here, with the program's line,
// without running exit handlers that would talk to the display that is gone.
int on_io_error(Display*) {
    static const char line[] = "Graphics error: the connection to the display was lost\n";
    if (::write(STDOUT_FILENO, line, sizeof line - 1) < 0) {}
    std::_Exit(1);
}

}  // namespace

void x11_opening() {
    if (!installed) {
        installed = true;
        XSetErrorHandler(on_error);
        XSetIOErrorHandler(on_io_error);
    }
    opening = true;
    first_error[0] = '\0';
}

bool x11_opened(SDL_Window* window, std::string* error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
    opening = false;
    if (first_error[0] == '\0') return true;
    if (error) *error = first_error;
    return false;
}

#else

void x11_opening() {}

bool x11_opened(SDL_Window*, std::string*) { return true; }

#endif

}  // namespace plat::sdl
