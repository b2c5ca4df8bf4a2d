// The parameter editor takes any number; here the commands learn which sets give no
// motion they can show: no mass or spring, damping so negative that the series system
// no longer oscillates about its rest position, a display unit that divides by zero or
// flips the picture, or a value that is no number at all.
#include <cmath>
#include <cstdio>

#include "physics/model_class.h"

namespace {

enum reason {
    k1_not_positive, k2_not_positive, m_not_positive, mu_too_negative,
    Xu_not_positive, Vu_not_positive, Tu_not_positive,
    k1_not_finite, k2_not_finite, m_not_finite, X0s_not_finite, X0p_not_finite,
    Xu_not_finite, Vu_not_finite, Tu_not_finite, mu_not_finite,
};

struct message {
    const char* line1;
    const char* line2;   // mu_too_negative: a format for the bound -2 m ws [N*s/m]
};

// Code page 437: "\xE6" is the mu of the parameter editor. At most 48 characters a line
// (the damping bound prints in at most 11 of them).
const message messages[] = {
    {"PARAMETRO NON VALIDO: k1", "VALORI AMMESSI: k1 > 0"},
    {"PARAMETRO NON VALIDO: k2", "VALORI AMMESSI: k2 > 0"},
    {"PARAMETRO NON VALIDO: m", "VALORI AMMESSI: m > 0"},
    {"PARAMETRO NON VALIDO: \xE6", "VALORI AMMESSI: \xE6 > %.4g"},
    {"PARAMETRO NON VALIDO: Xu", "VALORI AMMESSI: Xu > 0"},
    {"PARAMETRO NON VALIDO: Vu", "VALORI AMMESSI: Vu > 0"},
    {"PARAMETRO NON VALIDO: Tu", "VALORI AMMESSI: Tu > 0"},
    {"PARAMETRO NON VALIDO: k1", "VALORI AMMESSI: SOLO NUMERI FINITI"},
    {"PARAMETRO NON VALIDO: k2", "VALORI AMMESSI: SOLO NUMERI FINITI"},
    {"PARAMETRO NON VALIDO: m", "VALORI AMMESSI: SOLO NUMERI FINITI"},
    {"PARAMETRO NON VALIDO: X0s", "VALORI AMMESSI: SOLO NUMERI FINITI"},
    {"PARAMETRO NON VALIDO: X0p", "VALORI AMMESSI: SOLO NUMERI FINITI"},
    {"PARAMETRO NON VALIDO: Xu", "VALORI AMMESSI: SOLO NUMERI FINITI"},
    {"PARAMETRO NON VALIDO: Vu", "VALORI AMMESSI: SOLO NUMERI FINITI"},
    {"PARAMETRO NON VALIDO: Tu", "VALORI AMMESSI: SOLO NUMERI FINITI"},
    {"PARAMETRO NON VALIDO: \xE6", "VALORI AMMESSI: SOLO NUMERI FINITI"},
};

char mu_line[64];

bool refuse(reason r, const char** line1, const char** line2) {
    if (line1) *line1 = messages[r].line1;
    if (line2) *line2 = messages[r].line2;
    return true;
}

}  // namespace

bool refused_parameters(const parameter_set& p, command_kind k, const char** line1,
                        const char** line2) {
    // Checked in the order of the editor's list: of several bad values, the one highest
    // in the F2 dialog is named.
    if (!std::isfinite(p.k1)) return refuse(k1_not_finite, line1, line2);
    if (!(p.k1 > 0)) return refuse(k1_not_positive, line1, line2);
    if (!std::isfinite(p.k2)) return refuse(k2_not_finite, line1, line2);
    if (!(p.k2 > 0)) return refuse(k2_not_positive, line1, line2);
    if (!std::isfinite(p.m)) return refuse(m_not_finite, line1, line2);
    if (!(p.m > 0)) return refuse(m_not_positive, line1, line2);
    if (!std::isfinite(p.Dl0s)) return refuse(X0s_not_finite, line1, line2);
    if (!std::isfinite(p.Dl0p)) return refuse(X0p_not_finite, line1, line2);
    if (!std::isfinite(p.Xunit)) return refuse(Xu_not_finite, line1, line2);
    if (!(p.Xunit > 0)) return refuse(Xu_not_positive, line1, line2);
    if (k == command_kind::graphs) {
        if (!std::isfinite(p.Vunit)) return refuse(Vu_not_finite, line1, line2);
        if (!(p.Vunit > 0)) return refuse(Vu_not_positive, line1, line2);
    }
    if (!std::isfinite(p.Tunit)) return refuse(Tu_not_finite, line1, line2);
    if (!(p.Tunit > 0)) return refuse(Tu_not_positive, line1, line2);
    if (!std::isfinite(p.mu)) return refuse(mu_not_finite, line1, line2);
    if (p.mu < 0) {
        // The regime decision calls every eps below ws underdamped. At eps = -ws alfas is
        // 0 and the underdamped constants are undefined; below it the underdamped formula
        // no longer describes the (non-oscillating, growing) motion. wp > ws, so the
        // parallel system is fine whenever the series one is. Decided on the stored
        // floats, like the regime.
        const model_class M = compute_model(p);
        if (M.eps <= -M.ws) {
            const double bound = -((double(2.0f) * p.m) * M.ws);
            std::snprintf(mu_line, sizeof mu_line, messages[mu_too_negative].line2, bound);
            refuse(mu_too_negative, line1, line2);
            if (line2) *line2 = mu_line;
            return true;
        }
    }
    if (line1) *line1 = "";
    if (line2) *line2 = "";
    return false;
}
