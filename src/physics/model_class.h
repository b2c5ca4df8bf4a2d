// Library zefra_physics (src/physics/): the parameter set and its table, the
// exponential with its range test, this model and the refusal check. It includes no
// platform header and holds no translated text; the commands, their tests and
// bench_physics build on it.
//
// The damped mass on two springs, in series and in parallel: derived quantities,
// regime decision, closed-form elongations and velocities.
#pragma once

#include "physics/parameter_set.h"

namespace zefra {

struct model_class {
    float ks, kp;            // equivalent stiffness, series and parallel [N/m]
    float ws, wp;            // natural angular frequencies [rad/s]
    float eps;               // damping rate mu / (2 m) [1/s]
    float alfas, alfap;      // damped frequency or exponent spread [1/s]
    float fases, fasep;      // phase of the underdamped response [rad]
    float Cs, Cp;            // amplitude factor, underdamped
    float C1s, C2s;          // weights of exp(+alfa t), exp(-alfa t), overdamped
    float C1p, C2p;
    float Ts, Tp;            // undamped periods [s]
    float As, Ap;            // rest elongation of each pair [m]
    float A1, A2;            // rest elongation of series spring 1 and 2 [m]
    float kf1, kf2;          // k1 / kp, k2 / kp
    float Dl10st, Dl20st;    // initial elongation of series spring 1 and 2 [m]
    float SW1s, SW2s, SW3s;  // series regime: under-, critically, overdamped (0 or 1)
    float SW1p, SW2p, SW3p;  // parallel regime
    float Dl0p;              // initial elongation of the parallel pair [m] (X0p)
};

// The model of a set with each system's regime decided: one of SW1, SW2, SW3 is 1.
model_class compute_model(const parameter_set& p);

enum class spring_system { series, parallel };

// f(t), with the instant's decay factor E = exp(-eps t) and the exponentials
// exp(alfa t), exp(-alfa t) of that system. Overdamped, where one of the three is 0
// (outside the double range) the factor comes from the combined exponents
// exp((alfa - eps) t) and exp(-(alfa + eps) t) instead; the graph forms do the same
// where their float E is below the normal range.
double response_factor(const model_class& M, spring_system s, double E, double e_plus,
                       double e_minus, float t);

// Simulation form: the five exponentials of one frame, in double precision.
struct frame_exponentials {
    double E, E1s, E2s, E1p, E2p;
};
frame_exponentials frame_exponentials_at(const model_class& M, float t);

struct series_springs {
    float Dl1st, Dl2st;      // elongation of spring 1 and spring 2 [m]
};
series_springs series_spring_elongations(const model_class& M, const frame_exponentials& x,
                                         float t);
float parallel_elongation(const model_class& M, const frame_exponentials& x, float t);

// Graph form: E is the decay factor stored in single precision.
float graph_decay(const model_class& M, float t);
float series_elongation(const model_class& M, float E, float t);
float parallel_elongation(const model_class& M, float E, float t);
float series_velocity(const model_class& M, float E, float t);
float parallel_velocity(const model_class& M, float E, float t);
// One system's elongation and velocity, the very floats of the two functions above,
// from one evaluation of what they share: the graphs take both at every sample.
struct graph_state {
    float elongation, velocity;
};
graph_state graph_state_at(const model_class& M, spring_system s, float E, float t);
// The same samples in double, before they are stored as floats: the displacement from
// the rest position [m] and the velocity [m/s] of one system (the energies use them:
// the series elongation, a float near the rest elongation, keeps few digits of the
// displacement itself).
double graph_displacement(const model_class& M, spring_system s, float E, float t);
double graph_velocity(const model_class& M, spring_system s, float E, float t);

// What the data windows show besides the parameters.
struct display_quantities {
    double swing_s, swing_p;     // "As = ", "Ap = ": full swing of each mass [m]
    double Xsmin, Xsmax;         // extremes of the series elongation [m]
    double Xpmin, Xpmax;
    double Xsreg, Xpreg;         // rest positions [m]
    double Avs, Avp;             // speed spans [m/s]
};
display_quantities display_quantities_of(const model_class& M, const parameter_set& p);

enum class damping_regime { under, critical, over };

// The numbers that tell one system's regime, as the regime card shows them.
struct regime_numbers {
    damping_regime regime;
    double k, w0, alfa;   // stiffness [N/m], natural and damped frequencies [rad/s], [1/s]
    double Td;            // damped period 2 pi / alfa [s]; NaN where alfa is 0
    double tau1, tau2;    // time constants 1 / (eps - alfa), 1 / (eps + alfa) [s]
    double muc;           // critical damping 2 sqrt(k m) [N*s/m]
    double mu_minus_muc, mu_over_muc;   // the set's damping against it; NaN for muc 0
    double E0;            // energy at t = 0: K = 0 at rest, U = k (X0 - rest)^2 / 2 [J]
    double decrement;     // logarithmic decrement eps Td; NaN where alfa is 0
    double energy_left;   // exp(-2 eps Td): the share of the energy one period later
};
struct regime_quantities {
    regime_numbers series, parallel;
};
regime_quantities regime_quantities_of(const model_class& M, const parameter_set& p);

}  // namespace zefra
