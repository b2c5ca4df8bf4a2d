// A page starts no processes. plat::system hands its command to the backend here
// (run_command) and never reaches its pseudo-terminal; this stands in for the C
// library's forkpty, whose own form would bring in an emulated file system of pipes
// the page has no use for.
#include <pty.h>

#include <cerrno>

extern "C" int forkpty(int*, char*, const struct termios*, const struct winsize*) {
    errno = ENOSYS;
    return -1;
}
