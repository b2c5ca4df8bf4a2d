// What the program asks of an operating system that a page does not have, answered
// here in place of the C library's own forms, which would bring in an emulated file
// system the page has no use for (and fail inside it without one).
//
// Processes: plat::system hands its command to the backend (run_command) and never
// reaches its pseudo-terminal.
// Files: F1 looks for the help beside the program; a page has no program file, and
// its help is built in.
#include <pty.h>
#include <unistd.h>

#include <cerrno>

extern "C" int forkpty(int*, char*, const struct termios*, const struct winsize*) {
    errno = ENOSYS;
    return -1;
}

extern "C" ssize_t readlink(const char*, char*, size_t) {
    errno = ENOENT;
    return -1;
}
