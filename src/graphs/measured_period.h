// The period and the logarithmic decrement measured on the samples of x(t), as a
// student measures them on a recorded curve: the time between successive maxima,
// and ln of the ratio of successive maxima, each taken from the rest position.
#pragma once

#include <vector>

namespace zefra {

struct measured_oscillation {
    std::vector<int> maxima;   // the samples found to be maxima, in time order
    bool measurable;           // two maxima or more
    double period;             // mean time between successive maxima [s]
    double decrement;          // mean of ln((x_n - rest) / (x_n+1 - rest))
};

// x at the times t (one a sample), oscillating about `rest`. A maximum is the largest
// sample of a swing beyond the rest position, not the first or the last sample (where
// the samples cannot tell a maximum from a slope), and at least a thousandth of the
// largest swing, so that the rounding of a curve come to rest makes none.
measured_oscillation measure_oscillation(const std::vector<float>& t,
                                         const std::vector<float>& x, double rest);

}  // namespace zefra
