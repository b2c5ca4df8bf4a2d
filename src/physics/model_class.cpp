#include "physics/model_class.h"

#include <cmath>
#include <limits>

#include "physics/range_exp.h"

namespace zefra {

// Extreme parameters (1e30, denormal masses) overflow to infinity or lose everything to
// NaN; that is only harmless because the arithmetic is IEEE 754.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "the model relies on IEEE 754 float and double");

// Every stored value is a float; each right-hand side is evaluated in double from the
// stored floats, first operand cast, grouping exactly as the formulas are written. The
// small constants are single-precision floats, g and 2 pi doubles.
namespace {

constexpr float one = 1.0f;
constexpr float two = 2.0f;
constexpr float half = 0.5f;
constexpr double g = 9.8;                      // m/s^2
constexpr double two_pi = 6.283185307179586;

// a / b, with the IEEE 754 result where b is 0 (an infinity of the quotient's sign,
// NaN for 0 / 0) but without the division by zero that C++ leaves undefined. Only sets
// the commands refuse (m or a spring 0) get there, and springs so soft (both below
// about 1e-45 N/m) that ks underflows to 0.
double quotient(double a, double b) {
    if (b != 0 || std::isnan(b)) return a / b;
    if (a == 0 || std::isnan(a)) return std::numeric_limits<double>::quiet_NaN();
    return std::signbit(a) != std::signbit(b) ? -std::numeric_limits<double>::infinity()
                                              : std::numeric_limits<double>::infinity();
}

// The members of one system: alfa, fase, C, C1, C2 and its three regime flags.
struct system_view {
    float alfa, fase, C, C1, C2;
    float SW1, SW2, SW3;
};

system_view view_of(const model_class& M, spring_system s) {
    if (s == spring_system::series)
        return {M.alfas, M.fases, M.Cs, M.C1s, M.C2s, M.SW1s, M.SW2s, M.SW3s};
    return {M.alfap, M.fasep, M.Cp, M.C1p, M.C2p, M.SW1p, M.SW2p, M.SW3p};
}

// Pair offset from rest at t = 0, series pair as a whole [m].
double series_offset(const model_class& M) {
    return ((double(M.Dl10st) + M.Dl20st) - M.A1) - M.A2;
}

double parallel_offset(const model_class& M) {
    return double(M.Dl0p) - M.Ap;
}

// Strong overdamping, where the product E exp(alfa t) has lost the overdamped term:
// E, or an exponential of alfa t, has left the range it is held in (0 for a double,
// below the normal floats for the graphs' float E) while the mass is still far from
// rest, since the slow rate eps - alfa is only about ws^2 / (2 eps). Each weight then
// takes its own combined exponent, exp((alfa - eps) t) and exp(-(alfa + eps) t), both
// within 0..1: this is the same motion without the product that left the range.
// A deliberate departure from evaluating E times exp(+-alfa t), which there puts the
// mass at rest (the curve jumps to the rest position, the animated mass snaps to it);
// it is taken only where that product has lost the term, so every other sample and
// frame keeps the same floats and pixels.
struct combined_exponentials {
    double slow, fast;   // exp((alfa - eps) t), exp(-(alfa + eps) t)
};

combined_exponentials combined_at(const model_class& M, const system_view& v, float t) {
    // alfa and eps are floats: their sum and difference are exact in double.
    return {range_exp((double(v.alfa) - M.eps) * t), range_exp(-((double(v.alfa) + M.eps) * t))};
}

double combined_response(const model_class& M, const system_view& v, float t) {
    const combined_exponentials c = combined_at(M, v, t);
    return (double(v.C1) * c.slow + double(v.C2) * c.fast) * (double(v.SW3) * half);
}

double combined_velocity(const model_class& M, const system_view& v, float t) {
    const combined_exponentials c = combined_at(M, v, t);
    return (c.slow * ((double(v.alfa) - M.eps) * v.C1) -
            c.fast * ((double(v.alfa) + M.eps) * v.C2)) *
           (double(v.SW3) * half);
}

// The graphs' E is a float: below the normal range it has lost digits, and below
// half the least denormal it is 0 (eps t past about 87.34 and 103.97).
bool graph_decay_lost(float E) {
    return E < std::numeric_limits<float>::min();
}

// What the response and its velocity share at one instant of the graph form: the
// exponentials of alfa t (overdamped only, and only while the float E holds the
// term) and the cosine and sine of the phase (underdamped only). A graph sample
// takes both, so they are evaluated once for the pair; the compiler joins cos and
// sin of one argument into a single sincos, which gives the very bits of the two.
struct instant_terms {
    double e_plus = 0, e_minus = 0;
    double cos_phi = 0, sin_phi = 0;
};

instant_terms graph_terms(const system_view& v, float E, float t) {
    instant_terms k;
    if (v.SW3 != 0 && !graph_decay_lost(E)) {
        const double at = double(v.alfa) * t;
        k.e_plus = range_exp(at);
        k.e_minus = range_exp(-at);
    }
    if (v.SW1 != 0) {
        const double phi = double(v.alfa) * t - v.fase;
        k.cos_phi = std::cos(phi);
        k.sin_phi = std::sin(phi);
    }
    return k;
}

// Only the term of the system's regime is evaluated: the others are exactly 0, and
// multiplying them by a zero flag would not keep an infinity or NaN out of the sum.
// With the flag at 1 each term is the one of the combined formula, bit for bit.
double response_of(const model_class& M, const system_view& v, double E, double e_plus,
                   double e_minus, double cos_phi, float t) {
    if (v.SW1 != 0) return cos_phi * ((double(v.SW1) * E) * v.C);
    if (v.SW2 != 0) return (double(v.SW2) * E) * (double(M.eps) * t + one);
    if (v.SW3 != 0) {
        // A factor outside the double range (0 from range_exp) has lost the term; so
        // would C1 exp(alfa t) once it passes the range while exp(alfa t) is still in
        // it (alfa t between about 709.08 and 709.78): infinity times E = 0 is NaN.
        // The combined exponents give the motion there (see combined_at).
        if (E == 0 || e_plus == 0 || e_minus == 0) return combined_response(M, v, t);
        return (double(v.C1) * e_plus + double(v.C2) * e_minus) * ((double(v.SW3) * half) * E);
    }
    return 0;
}

// The graph form evaluates the exponentials of alfa inside the formula; only the
// overdamped term uses them, so they are not computed for the other regimes.
double graph_response(const model_class& M, const system_view& v, float E, float t,
                      const instant_terms& k) {
    if (v.SW3 != 0 && graph_decay_lost(E)) return combined_response(M, v, t);
    return response_of(M, v, E, k.e_plus, k.e_minus, k.cos_phi, t);
}

// Velocity factor (graphs only, E their float decay): d/dt of the response factor,
// the velocity per metre of initial offset from rest [1/s].
double velocity_factor(const model_class& M, const system_view& v, float E, float t,
                       const instant_terms& k) {
    double over = 0, under = 0, critical = 0;
    // Where the float E has lost the overdamped term, the combined exponents; they
    // also keep C1 exp(alfa t), infinite past the double range, from meeting E = 0.
    if (v.SW3 != 0 && graph_decay_lost(E)) {
        over = combined_velocity(M, v, t);
    } else if (v.SW3 != 0) {
        over = (k.e_plus * ((double(v.alfa) - M.eps) * v.C1) -
                k.e_minus * ((double(v.alfa) + M.eps) * v.C2)) *
               ((double(v.SW3) * half) * E);
    }
    if (v.SW1 != 0) {
        under = (k.cos_phi * (-double(M.eps)) - k.sin_phi * v.alfa) *
                ((double(v.SW1) * v.C) * E);
    }
    if (v.SW2 != 0) critical = (((double(v.SW2) * E) * M.eps) * (-double(M.eps))) * t;
    return over + (under + critical);
}

double graph_response(const model_class& M, spring_system s, float E, float t) {
    const system_view v = view_of(M, s);
    return graph_response(M, v, E, t, graph_terms(v, E, t));
}

double velocity_factor(const model_class& M, spring_system s, float E, float t) {
    const system_view v = view_of(M, s);
    return velocity_factor(M, v, E, t, graph_terms(v, E, t));
}

// The system's offset from rest at t = 0 [m].
double offset_of(const model_class& M, spring_system s) {
    return s == spring_system::series ? series_offset(M) : parallel_offset(M);
}

// Exact comparison of the stored floats: only identical values are critical.
void decide_regime(model_class& M) {
    M.SW1s = M.SW2s = M.SW3s = 0;
    if (M.eps == M.ws) M.SW2s = 1;
    else if (M.eps > M.ws) M.SW3s = 1;
    else M.SW1s = 1;

    M.SW1p = M.SW2p = M.SW3p = 0;
    if (M.eps == M.wp) M.SW2p = 1;
    else if (M.eps > M.wp) M.SW3p = 1;
    else M.SW1p = 1;
}

}  // namespace

model_class compute_model(const parameter_set& p) {
    model_class M{};
    M.ks = float(quotient(double(p.k1) * p.k2, double(p.k1) + p.k2));
    M.kp = float(double(p.k1) + p.k2);
    M.ws = float(std::sqrt(quotient(M.ks, p.m)));
    M.wp = float(std::sqrt(quotient(M.kp, p.m)));
    M.eps = float(quotient(p.mu, double(two) * p.m));
    M.alfas = float(std::sqrt(std::fabs(double(M.eps) * M.eps - double(M.ws) * M.ws)));
    M.alfap = float(std::sqrt(std::fabs(double(M.eps) * M.eps - double(M.wp) * M.wp)));

    // The phases and the overdamped weights divide by alfa, the amplitude factor by
    // ws^2 - eps^2; both are exactly 0 at critical damping (the products of two floats
    // are exact in double). The quantities belong to the other regimes there and are
    // stored as 0, so that no infinity or NaN can reach a sum.
    if (M.alfas != 0) {
        M.fases = float(std::atan(double(M.eps) / M.alfas));
        M.C1s = float(double(M.eps) / M.alfas + one);
        M.C2s = float(double(one) - double(M.eps) / M.alfas);
    }
    if (M.alfap != 0) {
        M.fasep = float(std::atan(double(M.eps) / M.alfap));
        M.C1p = float(double(M.eps) / M.alfap + one);
        M.C2p = float(double(one) - double(M.eps) / M.alfap);
    }
    const double ds = (double(M.ws) * M.ws) - (double(M.eps) * M.eps);
    if (ds != 0) M.Cs = float(std::sqrt(std::fabs((double(M.ws) * M.ws) / ds)));
    const double dp = (double(M.wp) * M.wp) - (double(M.eps) * M.eps);
    if (dp != 0) M.Cp = float(std::sqrt(std::fabs((double(M.wp) * M.wp) / dp)));

    M.Ts = float(quotient(two_pi, M.ws));
    M.Tp = float(quotient(two_pi, M.wp));
    M.As = float(quotient(double(p.m) * g, M.ks));
    M.Ap = float(quotient(double(p.m) * g, M.kp));
    M.A1 = float(quotient(double(p.m) * g, p.k1));
    M.A2 = float(quotient(double(p.m) * g, p.k2));
    M.kf1 = float(quotient(p.k1, M.kp));
    M.kf2 = float(quotient(p.k2, M.kp));
    // The stiffer spring takes the smaller share of the initial elongation.
    M.Dl10st = float(double(M.kf2) * p.Dl0s);
    M.Dl20st = float(double(M.kf1) * p.Dl0s);
    M.Dl0p = p.Dl0p;
    decide_regime(M);
    return M;
}

double response_factor(const model_class& M, spring_system s, double E, double e_plus,
                       double e_minus, float t) {
    const system_view v = view_of(M, s);
    const double cos_phi = v.SW1 != 0 ? std::cos(double(v.alfa) * t - v.fase) : 0;
    return response_of(M, v, E, e_plus, e_minus, cos_phi, t);
}

frame_exponentials frame_exponentials_at(const model_class& M, float t) {
    frame_exponentials x;
    x.E = range_exp(-(double(M.eps) * t));
    x.E1s = range_exp(double(M.alfas) * t);
    x.E2s = range_exp(-(double(M.alfas) * t));
    x.E1p = range_exp(double(M.alfap) * t);
    x.E2p = range_exp(-(double(M.alfap) * t));
    return x;
}

series_springs series_spring_elongations(const model_class& M, const frame_exponentials& x,
                                         float t) {
    // One response factor for both springs: they share the motion of the mass.
    const double f = response_factor(M, spring_system::series, x.E, x.E1s, x.E2s, t);
    series_springs e;
    e.Dl1st = float(f * (double(M.Dl10st) - M.A1) + M.A1);
    e.Dl2st = float(f * (double(M.Dl20st) - M.A2) + M.A2);
    return e;
}

float parallel_elongation(const model_class& M, const frame_exponentials& x, float t) {
    const double f = response_factor(M, spring_system::parallel, x.E, x.E1p, x.E2p, t);
    return float(f * parallel_offset(M) + M.Ap);
}

float graph_decay(const model_class& M, float t) {
    // Stored in single precision: 0 once eps t passes 150 ln 2 (about 103.97).
    return float(range_exp(-(double(M.eps) * t)));
}

float series_elongation(const model_class& M, float E, float t) {
    const double f = graph_response(M, spring_system::series, E, t);
    return float(f * series_offset(M) + (double(M.A1) + M.A2));
}

float parallel_elongation(const model_class& M, float E, float t) {
    const double f = graph_response(M, spring_system::parallel, E, t);
    return float(f * parallel_offset(M) + M.Ap);
}

float series_velocity(const model_class& M, float E, float t) {
    return float(graph_velocity(M, spring_system::series, E, t));
}

float parallel_velocity(const model_class& M, float E, float t) {
    return float(graph_velocity(M, spring_system::parallel, E, t));
}

graph_state graph_state_at(const model_class& M, spring_system s, float E, float t) {
    const system_view v = view_of(M, s);
    const instant_terms k = graph_terms(v, E, t);
    const double f = graph_response(M, v, E, t, k);
    const double velocity = velocity_factor(M, v, E, t, k) * offset_of(M, s);
    const float elongation = s == spring_system::series
                                 ? float(f * series_offset(M) + (double(M.A1) + M.A2))
                                 : float(f * parallel_offset(M) + M.Ap);
    return {elongation, float(velocity)};
}

double graph_displacement(const model_class& M, spring_system s, float E, float t) {
    const double offset = s == spring_system::series ? series_offset(M) : parallel_offset(M);
    return graph_response(M, s, E, t) * offset;
}

double graph_velocity(const model_class& M, spring_system s, float E, float t) {
    const double offset = s == spring_system::series ? series_offset(M) : parallel_offset(M);
    return velocity_factor(M, s, E, t) * offset;
}

display_quantities display_quantities_of(const model_class& M, const parameter_set& p) {
    // Those of the undamped oscillation about the rest position, whatever the regime:
    // half swing |A - X0|, the speed span twice the top speed |X0 - A| w.
    display_quantities q;
    const double hs = std::fabs(double(M.As) - p.Dl0s);
    const double hp = std::fabs(double(M.Ap) - p.Dl0p);
    q.swing_s = hs * two;
    q.swing_p = hp * two;
    q.Xsmin = double(M.As) - hs;
    q.Xsmax = hs + M.As;
    q.Xpmin = double(M.Ap) - hp;
    q.Xpmax = hp + M.Ap;
    q.Xsreg = M.As;
    q.Xpreg = M.Ap;
    q.Avs = std::fabs(series_offset(M) * M.ws) * two;
    q.Avp = std::fabs((double(p.Dl0p) - M.Ap) * M.wp) * two;
    return q;
}

namespace {

// a / b, or NaN where b is 0: alfa at critical damping, or a frequency or critical
// damping that underflowed with springs of about 1e-45 N/m.
double ratio(double a, double b) {
    return b != 0 ? a / b : std::nan("");
}

regime_numbers numbers_of(float SW1, float SW2, float k, float w, float alfa, float eps,
                          float m, float mu, float X0, float rest) {
    regime_numbers n;
    n.regime = SW1 != 0 ? damping_regime::under
               : SW2 != 0 ? damping_regime::critical
                          : damping_regime::over;
    n.k = k;
    n.w0 = w;
    n.alfa = alfa;
    n.Td = ratio(two_pi, alfa);
    // The exponents of the motion are -(eps - alfa) and -(eps + alfa); eps - alfa is
    // written w^2 / (eps + alfa), which keeps its digits when alfa is close to eps
    // (strong damping). At critical damping both are 1 / eps.
    n.tau1 = ratio(double(eps) + alfa, double(w) * w);
    n.tau2 = ratio(1, double(eps) + alfa);
    // eps = mu / 2m meets w = sqrt(k / m) at mu = 2 sqrt(k m).
    n.muc = 2 * std::sqrt(double(k) * m);
    n.mu_minus_muc = double(mu) - n.muc;
    n.mu_over_muc = ratio(mu, n.muc);
    // The mass starts at rest: all of it is the springs' energy.
    const double offset = double(X0) - rest;
    n.E0 = double(k) * offset * offset * half;
    // The amplitude falls by exp(-eps Td) a period, the energy, its square, by
    // exp(-2 eps Td); above 1 the energy grows (mu < 0). Meant for the underdamped
    // motion, the only one with a period.
    n.decrement = double(eps) * n.Td;
    n.energy_left = std::exp(-2 * n.decrement);
    return n;
}

}  // namespace

regime_quantities regime_quantities_of(const model_class& M, const parameter_set& p) {
    return {numbers_of(M.SW1s, M.SW2s, M.ks, M.ws, M.alfas, M.eps, p.m, p.mu, p.Dl0s, M.As),
            numbers_of(M.SW1p, M.SW2p, M.kp, M.wp, M.alfap, M.eps, p.m, p.mu, p.Dl0p, M.Ap)};
}

}  // namespace zefra
