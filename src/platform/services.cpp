// Keyboard, clock, sound, random numbers, the end of the program and the heap:
// thin services over the backend, with the state they need kept here.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/shell_internal.h"

namespace plat {

int getch() { return backend().read_key(); }

int kbhit() { return backend().key_waiting() ? 1 : 0; }

void delay(unsigned ms) { backend().wait(ms); }

int wait_key(unsigned ms) { return backend().wait_for_key(ms) ? 1 : 0; }

void sound(unsigned hz) { backend().tone(hz); }

void nosound() { backend().tone(0); }

long clock() { return clock_at(backend().now_ms()); }

long clock_at(std::uint64_t ms) {
    // 18.2 ticks a second is 91 ticks every 5000 ms; whole ticks only.
    return static_cast<long>(ms * 91u / 5000u);
}

std::uint64_t clock_ms() { return backend().now_ms(); }

// ---- random numbers ---------------------------------------------------------
// A 32-bit permuted congruential generator (64-bit state): small, fast and the same
// sequence on every build for one seed, so a scripted run draws the same title.
namespace {

struct random_generator {
    static constexpr std::uint64_t multiplier = 6364136223846793005ull;
    static constexpr std::uint64_t increment = 1442695040888963407ull;
    std::uint64_t state = 0x853c49e6748fea9bull;

    void seed(std::uint32_t s) {
        state = 0;
        next();
        state += s;
        next();
    }

    std::uint32_t next() {
        std::uint64_t old = state;
        state = old * multiplier + increment;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

random_generator generator;

}  // namespace

void randomize() { generator.seed(backend().random_seed()); }

int random(int n) {
    if (n <= 0) return 0;
    auto range = static_cast<std::uint32_t>(n);
    // Draws below 2^32 mod n would make the small results more likely: redraw them.
    std::uint32_t threshold = (0u - range) % range;
    for (;;) {
        std::uint32_t r = generator.next();
        if (r >= threshold) return static_cast<int>(r % range);
    }
}

// ---- the end ----------------------------------------------------------------

void exit(int status) {
    // A command still running under system() must not outlive the program.
    internal::stop_command();
    if (backend().on_exit) backend().on_exit(status);
    std::exit(status);
}

namespace {

// The terminal's settings while terminal_getch holds it without echo: a signal that
// ends the program meanwhile puts them back first.
termios terminal_before{};

void restore_terminal_and_die(int signal) {
    ::tcsetattr(0, TCSANOW, &terminal_before);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void terminal_getch() {
    if (!::isatty(0)) return;
    termios saved{};
    if (::tcgetattr(0, &saved) != 0) return;
    terminal_before = saved;
    constexpr int ending[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    struct sigaction previous[4];
    struct sigaction restore{};
    restore.sa_handler = restore_terminal_and_die;
    sigemptyset(&restore.sa_mask);
    for (int i = 0; i < 4; ++i) ::sigaction(ending[i], &restore, &previous[i]);
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(0, TCSANOW, &raw) == 0) {
        unsigned char byte;
        while (::read(0, &byte, 1) < 0 && errno == EINTR) {
        }
    }
    ::tcsetattr(0, TCSANOW, &saved);
    for (int i = 0; i < 4; ++i) ::sigaction(ending[i], &previous[i], nullptr);
}

// ---- the heap -----------------------------------------------------------------
namespace {

// Allocations left before the injected failure; 0 when none is armed.
long allocations_before_failure = 0;

bool allocation_fails() {
    if (allocations_before_failure <= 0) return false;
    return --allocations_before_failure == 0;
}

}  // namespace

void fail_allocation_after(long n) { allocations_before_failure = n > 0 ? n : 0; }

void* malloc(std::size_t bytes) {
    if (allocation_fails()) return nullptr;
    // A block of no bytes is still a block: never a null that looks like a failure.
    return std::malloc(bytes != 0 ? bytes : 1);
}

void free(void* block) { std::free(block); }

}  // namespace plat

// The program allocates what may fail with new (std::nothrow); those go through the
// same failure injection. The plain forms stay the library's (and the sanitizer's),
// and these take their memory from the plain form so that every delete matches.
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    if (plat::allocation_fails()) return nullptr;
    try {
        return ::operator new(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    if (plat::allocation_fails()) return nullptr;
    try {
        return ::operator new[](bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
