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

// Samples an oscillation's period must span for its maxima to be placed. The sampling
// theorem asks more than two, or the samples trace a slower alias (a 1.15 s period
// sampled once a second looks like one of 8 s). A maximum is placed as the largest
// sample of its swing beyond the rest position, between lower ones of the same swing:
// that takes three samples in every half period, wherever they fall, so six a period.
// Then every swing is a run of samples of its own, its largest sample within one
// sample of its peak, and successive maxima lie one period apart within a sample.
constexpr int samples_per_period = 6;

// Whether samples dt apart [s] resolve an oscillation of this period [s]: the measure
// of x(t)'s period and decrement, and any other measure read off the sampled maxima.
bool period_resolved(double period, double dt);

// The steady swing of a driven system read off x(t): once the transient has decayed,
// half the peak-to-peak of the samples, to set beside the model's A(wf).
struct measured_steady {
    bool measurable;
    double from;        // the first sample's time it is read from [s]
    double amplitude;   // half the peak-to-peak of the samples from there on [m]
};

// x at the times t (one a sample, dt apart). The transient, of size `transient` [m]
// at t = 0, dies as exp(-eps t); it counts as decayed from the first sample where
// exp(-eps t) transient is below 1 % of the steady amplitude A [m], and the swing is
// read on the samples from there to the plot's end. Not measurable where no sample
// gets there a period before the end (the swing is still settling: its size there
// is the transient's as much as the steady state's), without damping (mu <= 0: the
// transient never dies, or grows), without a force (F0 = 0), or where the samples do
// not resolve the force's period 2 pi / wf (a constant force, wf = 0, has none).
measured_steady measure_steady_amplitude(const std::vector<float>& t, const std::vector<float>& x,
                                         double mu, double F0, double wf, double eps,
                                         double transient, double A);

}  // namespace zefra
