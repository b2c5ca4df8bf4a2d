// The few things the window does through Xlib itself, under SDL, when its display
// is an X one (elsewhere each does nothing).
//
// X errors: Xlib's own handlers print and end the program through exit(), and SDL
// chains to them: an error from the X server during the window's making (a refused
// allocation under a tight memory limit) would end it without the program's
// "Graphics error" and with its atexit handlers run from inside Xlib. Here they are
// caught instead.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace plat::sdl {

// Installs the handlers (once; before SDL opens its display, so that SDL's own
// handler chains to them). From then on, until x11_opened: errors are recorded.
void x11_opening();

// Waits for the X server's answer to every request made so far (the window's
// display, when it is an X one) and ends the recording. False with the first error
// recorded since x11_opening. Later errors are written on standard error and the
// program goes on; a lost connection ends it with status 1.
bool x11_opened(SDL_Window* window, std::string* error);

// Watches the window once it is made: an X error on it afterwards (BadWindow,
// BadDrawable: another client destroyed it) calls lost(why) from inside Xlib, which
// must then end the program without another request to the display. The events of
// the window are SDL_SYSWMEVENTs from now on, for x11_window_destroyed.
void x11_watch(SDL_Window* window, void (*lost)(const char* why));
// True when the window system's event says the watched window was destroyed.
bool x11_window_destroyed(const SDL_SysWMmsg* msg);

// The title as UTF-8 whatever the locale: SDL converts it through the C library's
// locale, which the program leaves at "C" (its numbers are printed with a point),
// and then drops _NET_WM_NAME for anything beyond ASCII. The old WM_NAME, Latin-1,
// gets "-" for what it cannot hold.
void x11_set_title(SDL_Window* window, const std::string& utf8);

}  // namespace plat::sdl
