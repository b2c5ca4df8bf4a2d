#include "graphs/measured_period.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace zefra {

measured_oscillation measure_oscillation(const std::vector<float>& t,
                                         const std::vector<float>& x, double rest) {
    measured_oscillation m{{}, false, NAN, NAN};
    const std::size_t n = std::min(t.size(), x.size());
    double largest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double swing = std::fabs(x[i] - rest);
        if (std::isfinite(swing)) largest = std::max(largest, swing);
    }
    // Below this a swing is the floats' rounding about the rest position, or too small
    // beside the first ones to be read off the curve.
    const double least = std::max(largest / 1000, 64 * FLT_EPSILON * (std::fabs(rest) + largest));
    if (!(largest > least)) return m;

    // Each run of samples beyond the rest position is one swing; its largest sample
    // (the first of equals) is its maximum.
    std::size_t i = 0;
    while (i < n) {
        if (!(x[i] - rest > 0)) {
            ++i;
            continue;
        }
        std::size_t top = i;
        for (; i < n && x[i] - rest > 0; ++i)
            if (x[i] > x[top]) top = i;
        if (top > 0 && top + 1 < n && x[top] - rest >= least) m.maxima.push_back(static_cast<int>(top));
    }
    if (m.maxima.size() < 2) return m;

    const std::size_t first = static_cast<std::size_t>(m.maxima.front());
    const std::size_t last = static_cast<std::size_t>(m.maxima.back());
    const double steps = static_cast<double>(m.maxima.size() - 1);
    m.measurable = true;
    // The means of the successive differences and of the successive logarithms: the
    // sums telescope to the first and the last maximum.
    m.period = (static_cast<double>(t[last]) - t[first]) / steps;
    m.decrement = std::log((x[first] - rest) / (x[last] - rest)) / steps;
    return m;
}

bool period_resolved(double period, double dt) {
    return dt > 0 && std::isfinite(period) && period >= samples_per_period * dt;
}

measured_steady measure_steady_amplitude(const std::vector<float>& t, const std::vector<float>& x,
                                         double mu, double F0, double wf, double eps,
                                         double transient, double A) {
    measured_steady m{false, 0, 0};
    if (t.size() < 2 || t.size() != x.size() || !(mu > 0) || F0 == 0) return m;
    const double dt = double(t[1]) - t[0];
    const double period = 2 * 3.141592653589793 / wf;
    if (!period_resolved(period, dt) || !(A > 0) || !(eps > 0)) return m;
    // exp(-eps t) transient < A / 100 from t = ln(100 transient / A) / eps on.
    const double settled = transient * 100 <= A ? 0 : std::log(transient * 100 / A) / eps;
    const double end = t.back();
    if (!(settled <= end - period)) return m;
    const double from = settled;
    std::size_t i = 0;
    while (i < t.size() && double(t[i]) < from) ++i;
    if (i == t.size() || end - double(t[i]) < period) return m;
    double lo = x[i], hi = x[i];
    for (std::size_t j = i; j < x.size(); ++j) {
        lo = std::fmin(lo, double(x[j]));
        hi = std::fmax(hi, double(x[j]));
    }
    m.measurable = std::isfinite(hi - lo);
    m.from = t[i];
    m.amplitude = (hi - lo) / 2;
    return m;
}

}  // namespace zefra
