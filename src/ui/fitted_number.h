// A number in the room its row leaves it: the row's own fixed format while that fits,
// the exponent form otherwise, so that a large value never runs past its window.
#pragma once

#include <string>

namespace zefra {

// printf's "%<width>.<precision><conversion>" of `value` (conversion 'f', 'e' or 'g'),
// but a value that the precision rounds to zero is written as zero, without a minus
// ("0.0000" for -4e-8, never "-0.0000"): a reader takes the sign for a side of zero
// the number does not tell.
std::string printed_number(char conversion, int width, int precision, double value);

// `value` as "%<width>.<decimals>f" when that takes at most `room` characters; else as
// "%<width>.<d>e" with the most decimals d <= `decimals` that fit (none when even
// that is too wide: a float's widest, "-3e+38", takes 6). Zero without its sign, as
// printed_number writes it.
std::string fitted_number(double value, int width, int decimals, int room);

}  // namespace zefra
