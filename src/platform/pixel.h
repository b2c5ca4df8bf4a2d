// Metres, m/s or seconds to screen pixels: truncation toward zero into 16 bits.
#pragma once

#include <cmath>
#include <cstdint>

namespace plat {

// True when trunc(v) is a 16-bit value (false for NaN and infinities).
inline bool fits_pixel(double v) {
    return v > -32769.0 && v < 32768.0;
}

// Truncates toward zero; values beyond the 16-bit range saturate, NaN gives 32767
// (so that it always counts as out of bounds).
inline std::int16_t to_pixel(double v) {
    if (!(v < 32768.0)) return INT16_MAX;   // also NaN
    if (!(v > -32769.0)) return INT16_MIN;
    // Within the bounds the conversion to int truncates toward zero exactly as trunc
    // does, without its rounding-mode dance: a graph converts thousands of these.
    return static_cast<std::int16_t>(static_cast<int>(v));
}

// A 16-bit sum that saturates instead of wrapping.
inline std::int16_t add_pixels(int a, int b) {
    int s = a + b;
    return static_cast<std::int16_t>(s > INT16_MAX ? INT16_MAX : (s < INT16_MIN ? INT16_MIN : s));
}

}  // namespace plat
