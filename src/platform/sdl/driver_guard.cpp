/*
 * While a driver_guard lives, five crash signals go to a handler that prints one line and ends the
 * process; its destructor puts the earlier handlers and signal stack back. What it saves is kept
 * in file-wide storage, so guards may follow one another but must not nest.
 */
#include "platform/sdl/driver_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace plat::sdl {
namespace {

constexpr int guarded[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int guarded_count = sizeof guarded / sizeof guarded[0];
struct sigaction previous[guarded_count];
stack_t previous_stack;
// A stack of its own: the fault may be a stack that ran out.
alignas(16) char handler_stack[64 * 1024];

void write_out(const char* s) {
    if (::write(STDOUT_FILENO, s, std::strlen(s)) < 0) {}
}

// Only async-signal-safe calls: the driver's state is past trusting.
void on_crash(int sig) {
    write_out("Graphics error: no display could be opened: the display driver crashed (");
    const char* name = sig == SIGSEGV ? "SIGSEGV" : sig == SIGBUS ? "SIGBUS" : sig == SIGILL ? "SIGILL"
                     : sig == SIGFPE ? "SIGFPE" : "SIGABRT";
    write_out(name);
    write_out(")\n");
    // Skips atexit hooks and destructors, which could call into the crashed driver again.
    std::_Exit(1);
}

}  // namespace

driver_guard::driver_guard() {
    stack_t s{};
    s.ss_sp = handler_stack;
    s.ss_size = sizeof handler_stack;
    sigaltstack(&s, &previous_stack);
    struct sigaction a{};
    a.sa_handler = on_crash;
    // SA_RESETHAND: the same signal raised inside on_crash takes the default action instead of
    // looping.
    a.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&a.sa_mask);
    for (int i = 0; i < guarded_count; ++i) sigaction(guarded[i], &a, &previous[i]);
}

driver_guard::~driver_guard() {
    // Handlers go back before the stack they run on.
    for (int i = 0; i < guarded_count; ++i) sigaction(guarded[i], &previous[i], nullptr);
    sigaltstack(&previous_stack, nullptr);
}

}  // namespace plat::sdl
