#include "physics/refused_parameters.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "physics/model_class.h"

namespace zefra {

namespace {

refusal not_finite(parameter_name n) { return {n, true, 0.0f}; }
refusal not_positive(parameter_name n) { return {n, false, 0.0f}; }

// The regime decision calls every eps below ws underdamped. At eps = -ws alfas is 0
// and the underdamped constants are undefined; below it the underdamped formula no
// longer describes the (non-oscillating, growing) motion. wp > ws, so the parallel
// system is fine whenever the series one is. Decided on the stored floats, like the
// regime.
bool damping_too_negative(const parameter_set& p) {
    const model_class M = compute_model(p);
    return M.eps <= -M.ws;
}

// Floats in their order as integers: the negative ones mirrored below zero.
std::int32_t order_of(float f) {
    std::int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i >= 0 ? i : -(i & 0x7FFFFFFF);
}

float float_of(std::int32_t order) {
    const std::int32_t i = order >= 0 ? order : ((-order) | INT32_MIN);
    float f;
    std::memcpy(&f, &i, sizeof f);
    return f;
}

// The largest mu that is still refused, for a set refused for its mu. eps is the
// float of mu / 2m, which never rises as mu falls, so every mu below a refused one
// is refused too: halving the floats between -FLT_MAX and 0 on the stored values
// themselves finds the exact edge, whatever the rounding did to -2 m ws.
float largest_refused_mu(parameter_set p) {
    std::int32_t refused = order_of(-3.4028235e38f);
    std::int32_t allowed = order_of(0.0f);   // not tested: mu >= 0 is never refused
    while (allowed - refused > 1) {
        const std::int32_t middle = refused + (allowed - refused) / 2;
        p.mu = float_of(middle);
        if (damping_too_negative(p)) refused = middle;
        else allowed = middle;
    }
    return float_of(refused);
}

}  // namespace

std::optional<refusal> refused_parameters(const parameter_set& p, units_in_use u) {
    // The damping is last in the list: its test needs the mass and the springs good.
    for (const parameter_row& r : parameter_rows) {
        if (r.rule == admitted::positive_for_speeds && u != units_in_use::also_speed) continue;
        const float v = p.*r.value;
        if (!std::isfinite(v)) return not_finite(r.which);
        if (r.rule == admitted::positive || r.rule == admitted::positive_for_speeds) {
            if (!(v > 0)) return not_positive(r.which);
        } else if (r.rule == admitted::not_negative) {
            if (v < 0) return refusal{r.which, false, 0.0f, true};
        } else if (r.rule == admitted::damping && v < 0 && damping_too_negative(p)) {
            return refusal{r.which, false, largest_refused_mu(p)};
        }
    }
    return std::nullopt;
}

bool model_defined(const refusal& r) {
    return r.which != parameter_name::k1 && r.which != parameter_name::k2 &&
           r.which != parameter_name::m;
}

}  // namespace zefra
