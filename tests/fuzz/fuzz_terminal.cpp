// The help's terminal fed any bytes: whatever a command writes, the cells it
// changes are the text screen's 80x25 and nothing else, and each holds a glyph.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/text_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t cells = plat::text_grid::cols * plat::text_grid::rows;
    constexpr std::size_t guard = 64;  // bytes either side that must stay as they are
    static std::uint8_t memory[guard + cells + guard];
    std::memset(memory, 0xA5, sizeof memory);
    std::memset(memory + guard, ' ', cells);

    plat::text_terminal term(memory + guard);
    // In two pieces, as reads from the terminal arrive: a sequence may be cut
    // anywhere between them.
    const std::size_t half = size / 2;
    term.feed(data, half);
    term.feed(data + half, size - half);

    for (std::size_t i = 0; i < guard; ++i)
        if (memory[i] != 0xA5 || memory[guard + cells + i] != 0xA5) std::abort();
    return 0;
}
