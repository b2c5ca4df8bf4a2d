// A number in the room its row leaves it: the row's own fixed format while that fits,
// the exponent form otherwise, so that a large value never runs past its window.
#pragma once

#include <string>

namespace zefra {

// `value` as "%<width>.<decimals>f" when that takes at most `room` characters; else as
// "%<width>.<d>e" with the most decimals d <= `decimals` that fit (none when even
// that is too wide: a float's widest, "-3e+38", takes 6).
std::string fitted_number(double value, int width, int decimals, int room);

}  // namespace zefra
