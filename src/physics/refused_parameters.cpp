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

std::optional<refusal> refused_parameters(const parameter_set& p, command_kind k) {
    using n = parameter_name;
    if (!std::isfinite(p.k1)) return not_finite(n::k1);
    if (!(p.k1 > 0)) return not_positive(n::k1);
    if (!std::isfinite(p.k2)) return not_finite(n::k2);
    if (!(p.k2 > 0)) return not_positive(n::k2);
    if (!std::isfinite(p.m)) return not_finite(n::m);
    if (!(p.m > 0)) return not_positive(n::m);
    if (!std::isfinite(p.Dl0s)) return not_finite(n::X0s);
    if (!std::isfinite(p.Dl0p)) return not_finite(n::X0p);
    if (!std::isfinite(p.Xunit)) return not_finite(n::Xu);
    if (!(p.Xunit > 0)) return not_positive(n::Xu);
    if (k == command_kind::graphs) {
        if (!std::isfinite(p.Vunit)) return not_finite(n::Vu);
        if (!(p.Vunit > 0)) return not_positive(n::Vu);
    }
    if (!std::isfinite(p.Tunit)) return not_finite(n::Tu);
    if (!(p.Tunit > 0)) return not_positive(n::Tu);
    if (!std::isfinite(p.mu)) return not_finite(n::mu);
    if (p.mu < 0 && damping_too_negative(p)) return refusal{n::mu, false, largest_refused_mu(p)};
    return std::nullopt;
}

bool model_defined(const refusal& r) {
    return r.which != parameter_name::k1 && r.which != parameter_name::k2 &&
           r.which != parameter_name::m;
}

}  // namespace zefra
