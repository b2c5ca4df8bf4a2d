#include "platform/sdl/driver_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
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
// Written before the alarm is set: the handler only writes it.
char silence_line[128];

void on_silence(int) {
    write_out(silence_line);
    std::_Exit(1);
}

struct sigaction previous_alarm;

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

driver_guard::driver_guard(unsigned answer_seconds) {
    stack_t s{};
    s.ss_sp = handler_stack;
    s.ss_size = sizeof handler_stack;
    sigaltstack(&s, &previous_stack);
    struct sigaction a{};
    a.sa_handler = on_crash;
    a.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&a.sa_mask);
    for (int i = 0; i < guarded_count; ++i) sigaction(guarded[i], &a, &previous[i]);
    // A driver short of address space can also wait for ever on a thread it could not
    // start (Mesa's, in the window's first pictures): after answer_seconds the
    // program ends as for a crash. Nothing in the program uses the alarm otherwise.
    struct sigaction quiet{};
    quiet.sa_handler = on_silence;
    quiet.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&quiet.sa_mask);
    sigaction(SIGALRM, &quiet, &previous_alarm);
    std::snprintf(silence_line, sizeof silence_line,
                  "Graphics error: no display could be opened: the display driver did not answer "
                  "within %u s\n", answer_seconds);
    alarm(answer_seconds);
}

driver_guard::~driver_guard() {
    alarm(0);
    sigaction(SIGALRM, &previous_alarm, nullptr);
    for (int i = 0; i < guarded_count; ++i) sigaction(guarded[i], &previous[i], nullptr);
    sigaltstack(&previous_stack, nullptr);
}

}  // namespace plat::sdl
