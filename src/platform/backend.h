// What a backend gives the platform: a display for the framebuffer, key codes,
// time, a tone and the text screen for commands run by plat::system. A backend is
// a table of operations; each executable's main installs one before the program
// starts (the window, the scripted runner, the browser). Until then a null backend
// answers: no display, no keys, a clock that runs, silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct backend_ops {
    bool (*open)(std::string* error);   // false with the reason when no display can be had
    void (*close)();

    // Input and waiting. Each is a moment at which the backend may show the screen.
    bool (*key_waiting)();              // never blocks
    int (*read_key)();                  // blocks; one code (extended keys come as 0, code)
    void (*wait)(unsigned ms);          // the whole time, whatever is typed
    // Waits at most ms and returns early, true, as soon as a key code is waiting. The
    // screen may be shown first, as by wait.
    bool (*wait_for_key)(unsigned ms);
    std::uint64_t (*now_ms)();          // milliseconds since the start

    void (*tone)(unsigned hz);          // 0 = silence

    // The seed of randomize(): the time of day in the window, the --seed of a script.
    std::uint32_t (*random_seed)();

    // Hooks only the scripted runner needs; null elsewhere.
    // Console text was written at a cell (code page 437 bytes): the runner's log.
    void (*text_written)(int col, int row, const char* text, std::size_t length);
    // A command run by plat::system has paused its output: a moment of asking for input.
    void (*command_paused)();
    // The program is ending with this status.
    void (*on_exit)(int status);

    // A number is being typed, or no longer: the page raises the device's keyboard
    // for numbers. Null elsewhere.
    void (*number_entry)(bool open);
    // The page asks for no animation that is only ornament. Null elsewhere: false.
    bool (*reduced_motion)();
};

// Each backend gives its table as backend_table() in its own namespace
// (plat::sdl, plat::headless, plat::web), filled field by field: what it leaves
// out is null. The eight operations every backend has are the functions of its
// namespace that bear the fields' names; this sets them in table t.
#define PLAT_BACKEND_COMMON_OPS(t)                                                       \
    ((t).open = open, (t).close = close, (t).key_waiting = key_waiting,                  \
     (t).read_key = read_key, (t).wait = wait, (t).wait_for_key = wait_for_key,          \
     (t).now_ms = now_ms, (t).tone = tone)

// Installs the backend every service uses from now on; null puts the null one back.
void install_backend(const backend_ops* ops);
const backend_ops& backend();

}  // namespace plat
