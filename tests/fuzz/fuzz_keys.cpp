// libFuzzer harness: the whole program, headless, driven by an arbitrary sequence of
// keys and pauses. Each input byte is one step of the script.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/zefra_main.h"

namespace {

// The keys a user may press on any screen, and pauses of virtual time. F1 is left
// out: it starts a real shell and pager, which is tested on its own.
const char* const tokens[] = {
    "Esc", "Enter", "Backspace", "Tab", "Space", "Up", "Down", "Left", "Right",
    "Home", "End", "PgUp", "PgDn", "Ins", "Del", "F2", "F3", "F4", "F5", "F10",
    "F11", "F12", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", ".",
    "s", "S", "n", "x", "e", "+", "wait:0.05", "wait:0.5", "wait:3",
};
constexpr std::size_t token_count = sizeof tokens / sizeof tokens[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    plat::headless::options opts;
    opts.throw_at_end = true;
    // The first byte picks the frame time: fast and slow machines adapt Tu differently.
    // Frames of 5 ms at the least keep one input's run short.
    opts.frame_ms = 5 + data[0] % 76;
    std::vector<plat::headless::script_step> script;
    for (std::size_t i = 1; i < size && i < 4096; ++i)
        plat::headless::parse_token(tokens[data[i] % token_count], &script);
    // Then the way out from wherever the keys left the program (a number field, the
    // dialog, the animation, a warning, a graph, the exit question), so that every run
    // ends through main's own end and the leak checker sees every path.
    for (int i = 0; i < 8; ++i) {
        plat::headless::parse_token("Esc", &script);
        plat::headless::parse_token("s", &script);
    }
    plat::headless::start(opts, std::move(script));
    try {
        zefra_main();
    } catch (const plat::headless::run_ended&) {
    }
    return 0;
}
