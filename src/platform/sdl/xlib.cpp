/*
 * Puts the program's own handlers under Xlib, sets the window's title and notices when the window
 * is destroyed. The order is x11_opening, the making of the window, x11_opened, then x11_watch.
 * Until x11_opened, on_error records the first error for it to return; later it prints a limited
 * number and reports the loss of the watched window through on_lost. Without X11 support the
 * functions are stubs and x11_opened succeeds.
 */
#include "platform/sdl/xlib.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/shell_internal.h"
#include "platform/utf8.h"

#if defined(ZEFRA_WITH_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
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
// The program's window, once made, and what to call when it is gone.
Window watched = 0;
void (*on_lost)(const char* why) = nullptr;

int on_error(Display* display, XErrorEvent* e) {
    // The resource is compared too, since the same error codes can come from some other window or
    // pixmap.
    if (!opening && watched != 0 && on_lost != nullptr && e->resourceid == watched &&
        (e->error_code == BadWindow || e->error_code == BadDrawable))
        on_lost("the window was destroyed by another program");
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
    // _Exit skips the atexit handlers, stop_command among them, so a running command has to be
    // killed here.
    internal::stop_command_from_signal();
    static const char line[] = "Graphics error: the connection to the display was lost\n";
    // Written directly, because _Exit need not flush stdio buffers; the size less one leaves out
    // the closing zero byte.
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
    // Set on every call, unlike the handlers, so a further opening starts with no old error.
    opening = true;
    first_error[0] = '\0';
}

namespace {

bool x11_of(SDL_Window* window, SDL_SysWMinfo* info) {
    // SDL reads the version from the caller's struct, so it must be filled in before the query.
    SDL_VERSION(&info->version);
    return window != nullptr && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

void x11_set_title(SDL_Window* window, const std::string& utf8) {
    SDL_SysWMinfo info;
    if (!x11_of(window, &info)) return;
    Display* d = info.info.x11.display;
    const Window w = info.info.x11.window;
    const Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8_string = XInternAtom(d, "UTF8_STRING", False);
    XChangeProperty(d, w, net_wm_name, utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    const std::string old = plat::utf8::to_latin1(utf8);
    XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(old.data()), static_cast<int>(old.size()));
    // Sends the buffered requests without waiting; an error they cause reaches on_error later.
    XFlush(d);
}

bool x11_opened(SDL_Window* window, std::string* error) {
    SDL_SysWMinfo info;
    // Must come before opening is cleared: X errors arrive late, and one read afterwards would be
    // printed instead of failing the opening.
    if (x11_of(window, &info)) XSync(info.info.x11.display, False);
    opening = false;
    if (first_error[0] == '\0') return true;
    if (error) *error = first_error;
    first_error[0] = '\0';
    return false;
}

void x11_watch(SDL_Window* window, void (*lost)(const char* why)) {
    SDL_SysWMinfo info;
    // Zero, for a null or non-X window, turns off both the check in on_error and
    // x11_window_destroyed.
    watched = x11_of(window, &info) ? info.info.x11.window : 0;
    on_lost = lost;
    SDL_EventState(SDL_SYSWMEVENT, watched != 0 ? SDL_ENABLE : SDL_DISABLE);
}

bool x11_window_destroyed(const SDL_SysWMmsg* msg) {
    if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11 || watched == 0) return false;
    const XEvent& e = msg->msg.x11.event;
    return e.type == DestroyNotify && e.xdestroywindow.window == watched;
}

#else

void x11_opening() {}

void x11_watch(SDL_Window*, void (*)(const char*)) {}

bool x11_window_destroyed(const SDL_SysWMmsg*) { return false; }

bool x11_opened(SDL_Window*, std::string*) { return true; }

void x11_set_title(SDL_Window*, const std::string&) {}

#endif

}  // namespace plat::sdl
