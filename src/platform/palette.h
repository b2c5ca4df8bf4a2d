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

}  // namespace plat
