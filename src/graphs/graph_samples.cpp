#include "graphs/graph_samples.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pixel.h"
#include "graphs/graph_frame.h"
#include "physics/energy.h"
#include "physics/parameter_table.h"
#include "physics/refused_parameters.h"
#include "platform/utf8.h"
#include "ui/catalog.h"
#include "ui/prepared_set.h"
#include "ui/refusal.h"
#include "version.h"

namespace zefra {

graph_sample graph_sample_at(const model_class& M, float t) {
    const float E = graph_decay(M, t);
    const graph_state series = graph_state_at(M, spring_system::series, E, t);
    const graph_state parallel = graph_state_at(M, spring_system::parallel, E, t);
    return {series.elongation, series.velocity, parallel.elongation, parallel.velocity};
}

graph_sample graph_sample_at(const run_state& R, float t) {
    if (!R.driven) return graph_sample_at(R.model, t);
    const driven_pair& d = *R.driven;
    const model_class& M = R.model;
    return {float(double(M.As) + d.series.displacement(t)), float(d.series.velocity(t)),
            float(double(M.Ap) + d.parallel.displacement(t)), float(d.parallel.velocity(t))};
}

std::vector<traced_sample> trace_samples(const run_state& R, graph_frame& f) {
    const parameter_set& p = R.set;
    std::vector<traced_sample> out;
    out.reserve(f.num_iter > 0 ? static_cast<std::size_t>(f.num_iter) : 0);
    for (int i = 1; i <= f.num_iter; ++i) {
        // The same numbers as the table F12 and csv: write.
        const graph_sample s = graph_sample_at(R, f.t);
        traced_sample d;
        d.t = f.t;
        d.s = s;
        d.ti = plat::to_pixel(static_cast<double>(f.t) / f.Dtmax * f.Dtmax_pix);
        d.Dl1si = plat::to_pixel(static_cast<double>(s.Dl1st) / p.Xunit * f.pix_for_unit);
        d.vsi = plat::to_pixel(static_cast<double>(s.vst) / p.Vunit * f.pix_for_unit);
        d.Dlpi = plat::to_pixel(static_cast<double>(s.Dlpt) / p.Xunit * f.pix_for_unit);
        d.vpi = plat::to_pixel(static_cast<double>(s.vpt) / p.Vunit * f.pix_for_unit);
        out.push_back(d);
        f.t = static_cast<float>(static_cast<double>(f.t) + f.dt);
    }
    return out;
}

namespace {

// The spreadsheet's convention of the language: the cells' separator and the decimal
// separator (Italian ';' and ',', English ',' and '.').
struct convention {
    char cell, decimal;
};

convention table_convention() {
    // TRANSLATORS: room 2 (not on the screen: the table of F12 and csv:, first the
    // separator between its cells, then the decimal separator, as the spreadsheets of
    // the language read them: Italian ";," English ",.")
    const char* c = tr(";,");
    if (std::strlen(c) != 2 || c[0] == c[1]) return {';', ','};
    return {c[0], c[1]};
}

// The text of v with the decimal separator of the convention.
void put(std::string* out, std::string text, const convention& c, char after) {
    for (char& ch : text)
        if (ch == '.') ch = c.decimal;
    *out += text;
    *out += after;
}

}  // namespace

std::string shortest_float(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // The fewest significant digits that strtof gives back v from (nine always do):
    // the nearest such decimal, or, where v is a power of two and the floats below
    // it lie closer, the next one up or down (at most one of them reads back).
    std::string sign = std::signbit(v) ? "-" : "", digits;
    int exponent = 0;
    for (int n = 1; n <= 9 && digits.empty(); ++n) {
        char e[32];
        std::snprintf(e, sizeof e, "%.*e", n - 1, std::fabs(static_cast<double>(v)));
        long long mantissa = 0;
        for (const char* c = e; *c != 'e'; ++c)
            if (*c != '.') mantissa = mantissa * 10 + (*c - '0');
        const int e10 = std::atoi(std::strchr(e, 'e') + 1);
        // The nearest first (printf rounds a tie to even, as to_chars does).
        for (long long m : {mantissa, mantissa - 1, mantissa + 1}) {
            const std::string text = std::to_string(m);
            if (static_cast<int>(text.size()) != n) continue;   // a digit more or less
            const std::string back = sign + text + "e" + std::to_string(e10 - (n - 1));
            if (std::strtof(back.c_str(), nullptr) != v) continue;
            digits = text;
            exponent = e10;
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    std::string scientific = sign + digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += tail;
    std::string plain = sign;
    if (exponent >= n - 1) {
        // A whole number: its own digits, as long as the shortest ones and exact.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
        plain += whole;
    } else if (exponent >= 0) {
        plain += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                 digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        plain += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return plain.size() <= scientific.size() ? plain : scientific;
}

std::string table_head(const parameter_set& p) {
    const convention c = table_convention();
    // TRANSLATORS: room 60 (not on the screen: the first line of the table of F12 and
    // csv:, after "ZEFRA 1.3: ")
    std::string out = "ZEFRA " ZEFRA_VERSION ": " + plat::utf8::from_cp437(tr("campioni dei grafici (F4)")) + "\n";
    // The drive's columns only for a driven set: an undriven one's table is as it was.
    const row_run set = rows_written(p);
    const parameter_row* const last = set.past - 1;
    for (const parameter_row& r : set) {
        out += r.name;
        out += " [";
        out += r.unit;
        out += ']';
        out += &r == last ? '\n' : c.cell;
    }
    // The set as --params reads it back: the plain decimals the number field turns
    // into the very floats held.
    for (const parameter_row& r : set)
        put(&out, prepared::exact_decimal(p.*r.value), c, &r == last ? '\n' : c.cell);
    return out;
}

std::string table_row(const std::vector<float>& cells) {
    const convention c = table_convention();
    std::string out;
    for (std::size_t k = 0; k < cells.size(); ++k)
        put(&out, shortest_float(cells[k]), c, k + 1 == cells.size() ? '\n' : c.cell);
    return out;
}

std::string table_columns(const std::vector<const char*>& names) {
    const convention c = table_convention();
    std::string out;
    for (std::size_t k = 0; k < names.size(); ++k) {
        out += names[k];
        out += k + 1 == names.size() ? '\n' : c.cell;
    }
    return out;
}

std::string graph_samples_csv(const run_state& R) {
    const parameter_set& p = R.set;
    const convention c = table_convention();
    std::string out = table_head(p);
    for (const char* column : {"t [s]", "xs [m]", "vs [m/s]", "xp [m]", "vp [m/s]", "Ks [J]",
                               "Us [J]", "Qs [J]", "Kp [J]", "Up [J]"}) {
        out += column;
        out += c.cell;
    }
    const bool driven = R.driven.has_value();
    out += driven ? "Qp [J]" : "Qp [J]\n";
    if (driven) {
        out += c.cell;
        out += "Ws [J]";
        out += c.cell;
        out += "Wp [J]\n";
    }
    if (refused_parameters(p, command_kind::graphs)) return out;

    graph_frame f = make_graph_frame(p);
    // The time steps as the plots take them: each t the float sum of the one before and dt.
    for (int i = 1; i <= f.num_iter; ++i) {
        const graph_sample s = graph_sample_at(R, f.t);
        put(&out, shortest_float(f.t), c, c.cell);
        put(&out, shortest_float(s.Dl1st), c, c.cell);
        put(&out, shortest_float(s.vst), c, c.cell);
        put(&out, shortest_float(s.Dlpt), c, c.cell);
        put(&out, shortest_float(s.vpt), c, c.cell);
        // The energies as graph 5 draws them, stored as floats like the other columns.
        const energy_pair e = energies_at(R, f.t);
        for (const energy_parts* system : {&e.series, &e.parallel}) {
            put(&out, shortest_float(float(system->K)), c, c.cell);
            put(&out, shortest_float(float(system->U)), c, c.cell);
            const bool row_ends = system == &e.parallel && !driven;
            put(&out, shortest_float(float(system->Q)), c, row_ends ? '\n' : c.cell);
        }
        if (driven) {
            put(&out, shortest_float(float(e.series.W)), c, c.cell);
            put(&out, shortest_float(float(e.parallel.W)), c, '\n');
        }
        f.t = static_cast<float>(static_cast<double>(f.t) + f.dt);
    }
    return out;
}

}  // namespace zefra
