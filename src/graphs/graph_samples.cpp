/*
 * Computes one sample of both systems and writes the whole run as text. The table builds its own
 * model and frame from the set, so it needs no graph drawn first, and it decides the regime before
 * the first sample is taken.
 */
#include "graphs/graph_samples.h"

#include <cstdio>

#include "graphs/graph_frame.h"
#include "physics/refused_parameters.h"
#include "ui/prepared_set.h"
#include "version.h"

namespace zefra {

graph_sample graph_sample_at(const model_class& M, float t) {
    // One decay value serves all four results of this t. Their order below must follow the members
    // of graph_sample.
    const float E = graph_decay(M, t);
    return {series_elongation(M, E, t), series_velocity(M, E, t), parallel_elongation(M, E, t),
            parallel_velocity(M, E, t)};
}

namespace {

void put(std::string* out, double v, char after) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g%c", v, after);
    *out += text;
}

}  // namespace

std::string graph_samples_csv(const parameter_set& p) {
    std::string out = "ZEFRA " ZEFRA_VERSION ": samples of the graphs (F4)\n";
    for (const prepared::field& f : prepared::fields) {
        out += f.name;
        out += " [";
        out += f.unit;
        // The field at index 8 ends the line. Comparing addresses works because f is a reference
        // into the array; a copy would never match.
        out += &f == &prepared::fields[8] ? "]\n" : "],";
    }
    for (const prepared::field& f : prepared::fields)
        put(&out, p.*f.value, &f == &prepared::fields[8] ? '\n' : ',');
    out += "t [s],xs [m],vs [m/s],xp [m],vp [m/s]\n";
    if (refused_parameters(p, command_kind::graphs)) return out;

    model_class M = compute_model(p);
    graph_frame f = make_graph_frame(p);
    decide_regime(M);
    // The time steps as the plots take them: each t the float sum of the one before and dt.
    for (int i = 1; i <= f.num_iter; ++i) {
        const graph_sample s = graph_sample_at(M, f.t);
        put(&out, f.t, ',');
        put(&out, s.Dl1st, ',');
        put(&out, s.vst, ',');
        put(&out, s.Dlpt, ',');
        put(&out, s.vpt, '\n');
        f.t = static_cast<float>(static_cast<double>(f.t) + f.dt);
    }
    return out;
}

}  // namespace zefra
