#include "physics/range_exp.h"

#include <cmath>

namespace zefra {

namespace {

// At or above this the result would exceed the largest double; at or below the lower
// limit it would fall under the smallest normal double. Both limits are exact doubles,
// and every argument strictly between them gives a finite normal result, so std::exp
// never sets errno or reports anything for them.
constexpr double overflow_limit = 709.7822265625;
constexpr double underflow_limit = -708.39599609375;

}  // namespace

double range_exp(double x) {
    // NaN fails both comparisons and lands on 0 like the infinities.
    if (x < overflow_limit && x > underflow_limit) return std::exp(x);
    return 0.0;
}

}  // namespace zefra
