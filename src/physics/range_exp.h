// The program's only exponential: 0 wherever the result would leave the double
// range (x >= 709.7822265625 or x <= -708.39599609375), for infinities and NaN.
#pragma once

namespace zefra {

double range_exp(double x);

}  // namespace zefra
