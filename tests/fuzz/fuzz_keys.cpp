// libFuzzer harness: the whole program, headless, driven by an arbitrary sequence of
// keys and pauses. Each input byte is one step of the script.
//   byte 0      the frame time: 5 + (b & 0x7F) % 76 ms; with its top bit set the last
//               byte arms an allocation failure (see below) instead of being a step
//   bytes 1...  one token each, b % the number of tokens
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/surface_internal.h"
#include "shell/zefra_main.h"
#include "ui/catalog.h"

using namespace zefra;

namespace {

// The keys a user may press on any screen, and pauses of virtual time. F1 and q come
// last, so that the seeds written before them keep their meaning.
const char* const tokens[] = {
    "Esc", "Enter", "Backspace", "Tab", "Space", "Up", "Down", "Left", "Right",
    "Home", "End", "PgUp", "PgDn", "Ins", "Del", "F2", "F3", "F4", "F5", "F10",
    "F11", "F12", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", ".",
    "s", "S", "n", "x", "e", "+", "wait:0.05", "wait:0.5", "wait:3", "F1", "q",
};
constexpr std::size_t token_count = sizeof tokens / sizeof tokens[0];

// A whole session allocates a few dozen blocks that may fail (windows, saved screen
// bands, the six drawings, the orbit arrays): the n-th of them, 1 to 64, fails.
constexpr unsigned failing_allocations = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool fail_one = (data[0] & 0x80) != 0;
    if (fail_one && size < 3) return 0;
    plat::headless::options opts;
    opts.throw_at_end = true;
    // The frame time: fast and slow machines adapt Tu differently. Frames of 5 ms at
    // the least keep one input's run short.
    opts.frame_ms = 5 + (data[0] & 0x7F) % 76;
    // The upper part of the same range runs the program in English: every screen's
    // texts from the catalog.
    zefra::choose_language((data[0] & 0x7F) >= 76 ? "en" : "it");
    const std::size_t keys_end = fail_one ? size - 1 : size;
    std::vector<plat::headless::script_step> script;
    for (std::size_t i = 1; i < keys_end && i < 4096; ++i)
        plat::headless::parse_token(tokens[data[i] % token_count], &script);
    // The run ends wherever the keys leave the program (a number field, the dialog,
    // the animation, a warning, a graph), the runner's end thrown through it: what the
    // program holds is owned, so the leak checker finds nothing left from any of them.
    // F1's help is the stand-in of tests/fuzz/stand_in_command.cpp: no process.
    plat::headless::start(opts, std::move(script));
    // The out-of-memory exits: the message, closegraph and plat::exit(1), which ends
    // the run by throwing run_ended through whatever the program was doing.
    plat::fail_allocation_after(fail_one ? 1 + data[size - 1] % failing_allocations : 0);
    try {
        zefra_main();
    } catch (const plat::headless::run_ended&) {
    }
    plat::fail_allocation_after(0);
    // An empty run in place of this one frees its script and log lines now: left for
    // the next run to free, they look to libFuzzer's malloc count like a leak, which it
    // then spends a second run of the same input under the leak checker to rule out.
    plat::headless::start(plat::headless::options{}, {});
    return 0;
}
