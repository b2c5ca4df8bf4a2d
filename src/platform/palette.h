// The 16 colours of the screen, by colour number: what the window shows and what a
// snapshot's palette holds.
#pragma once

#include <cstdint>

namespace plat {

struct rgb {
    std::uint8_t red, green, blue;
};

inline constexpr rgb palette[16] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},    // black, blue, green, cyan
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},  // red, magenta, brown, light grey
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},   // dark grey, light blue, light green, light cyan
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},  // light red, light magenta, yellow, white
};

// As 0xAARRGGBB, opaque.
constexpr std::uint32_t opaque_argb(rgb c) {
    return 0xFF000000u | std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
}

// As 0xAABBGGRR, opaque: in a little-endian word's memory the bytes R, G, B, A (a
// canvas's order, and OpenGL's).
constexpr std::uint32_t opaque_abgr(rgb c) {
    return 0xFF000000u | std::uint32_t(c.blue) << 16 | std::uint32_t(c.green) << 8 | c.red;
}

// The 16 colours as 32-bit pixels in one of the two orders.
struct palette_words {
    std::uint32_t word[16];
};
constexpr palette_words palette_in_words(std::uint32_t (*order)(rgb)) {
    palette_words out{};
    for (int i = 0; i < 16; ++i) out.word[i] = order(palette[i]);
    return out;
}
inline constexpr palette_words palette_argb_words = palette_in_words(opaque_argb);
inline constexpr palette_words palette_abgr_words = palette_in_words(opaque_abgr);

}  // namespace plat
