#include "simulation/animation.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/pixel.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace zefra {

namespace {

// Panel value positions: right of the labels, inside their ten blanks.
constexpr int value_x = 340;
// Same rows as the labels drawn with the scene, so a label and its value must move together.
constexpr int real_y = 445;
constexpr int model_y = 466;

std::int16_t to_screen(float metres, float Xunit) {
    return plat::to_pixel(double(metres) / Xunit * pix_for_unit);
}

// The six drawings' places at the elongations px, in the order they are drawn: a
// spring (x, y of its top, length) or a mass (x, y of its top edge) with the arrow
// under it, if any.
template <class SpringAt, class MassAt>
void at_places(const moving_drawings& d, const scene_layout& L, const frame_pixels& px,
               SpringAt spring, MassAt mass) {
    spring(*d.Ks_1, L.xs0, L.ys10, plat::add_pixels(L.l0, px.Dl1si));
    spring(*d.Ks_2, L.xs0, plat::add_pixels(L.ys10 + L.l0, px.Dl1si),
           plat::add_pixels(L.l0, px.Dl2si));
    mass(*d.Ms, d.Fs.get(), L.xs0, plat::add_pixels(L.ys10 + 2 * L.l0, px.Dl2si + px.Dl1si));
    spring(*d.Kp_1, L.xp10, L.yp0, plat::add_pixels(L.l0, px.Dlpi));
    spring(*d.Kp_2, L.xp20, L.yp0, plat::add_pixels(L.l0, px.Dlpi));
    mass(*d.Mp, d.Fp.get(), (L.xp10 + L.xp20) / 2, plat::add_pixels(L.yp0 + L.l0, px.Dlpi));
}

}  // namespace

void moving_drawings::delete_all() {
    Ks_1.reset();
    Ks_2.reset();
    Ms.reset();
    Kp_1.reset();
    Kp_2.reset();
    Mp.reset();
    Fs.reset();
    Fp.reset();
}

frame_pixels frame_elongations(const model_class& M, float t, float Xunit) {
    // One set of exponentials per frame, shared by both series springs.
    const frame_exponentials x = frame_exponentials_at(M, t);
    const series_springs s = series_spring_elongations(M, x, t);
    const float Dlpt = parallel_elongation(M, x, t);
    return {to_screen(s.Dl1st, Xunit), to_screen(s.Dl2st, Xunit), to_screen(Dlpt, Xunit)};
}

frame_metres frame_elongations_metres(const model_class& M, const driven_pair* driven, float t) {
    if (!driven) {
        const frame_exponentials x = frame_exponentials_at(M, t);
        const series_springs s = series_spring_elongations(M, x, t);
        return {s.Dl1st, s.Dl2st, parallel_elongation(M, x, t)};
    }
    const double ys = driven->series.displacement(t);
    return {float(double(M.A1) + double(M.kf2) * ys), float(double(M.A2) + double(M.kf1) * ys),
            float(double(M.Ap) + driven->parallel.displacement(t))};
}

frame_pixels frame_elongations(const model_class& M, const driven_pair* driven, float t,
                               float Xunit) {
    if (!driven) return frame_elongations(M, t, Xunit);
    const frame_metres e = frame_elongations_metres(M, driven, t);
    return {to_screen(e.Dl1st, Xunit), to_screen(e.Dl2st, Xunit), to_screen(e.Dlpt, Xunit)};
}

void redraw_mechanisms(const moving_drawings& d, const scene_layout& L, const frame_pixels& px) {
    // An arrow goes before its mass moves and comes back under it: the strips a move
    // repaints may cover the old arrow's rows, and the new arrow's lie below them.
    at_places(
        d, L, px, [](k_class_name& k, int x, int y, int l) { k.new_length(x, y, l); },
        [&px](m_class_name& m, force_arrow* a, int x, int y) {
            if (a != nullptr) a->erase();
            m.move(x, y);
            if (a != nullptr) a->place(x, y + m.dim, px.Fi);
        });
}

void redraw_whole(const moving_drawings& d, const scene_layout& L, const frame_pixels& px) {
    d.Ks_1->erase();
    d.Ks_2->erase();
    d.Ms->erase();
    d.Kp_1->erase();
    d.Kp_2->erase();
    d.Mp->erase();
    if (d.Fs != nullptr) d.Fs->erase();
    if (d.Fp != nullptr) d.Fp->erase();
    at_places(
        d, L, px, [](k_class_name& k, int x, int y, int l) { k.draw_at(x, y, l); },
        [&px](m_class_name& m, force_arrow* a, int x, int y) {
            m.place(x, y);
            if (a != nullptr) a->place(x, y + m.dim, px.Fi);
        });
}

// Must run before the buffers are rewritten, or the old digits stay on screen.
void time_panel::erase() const {
    plat::setcolor(plat::BLACK);
    plat::outtextxy(value_x, real_y, real);
    plat::outtextxy(value_x, model_y, model);
}

void format_two_decimals(char* out, std::size_t size, double v) {
    const double a = std::fabs(v);
    // Below 2^31 hundredths the count fits in 64 bits with room; NaN fails the test.
    if (!(a < 2e7) || size < 16) {
        std::snprintf(out, size, "%6.2f", v);
        return;
    }
    // a * 100 exactly: the rounded product and its error, which fma gives exactly.
    const double hi = a * 100;
    const double lo = std::fma(a, 100, -hi);
    const double whole = std::floor(hi);
    std::uint64_t n = static_cast<std::uint64_t>(whole);
    // The exact fraction (hi - whole) + lo against one half: hi - whole is exact, and
    // so is its difference from 0.5 once it is at least 0.25 (below, lo is far too
    // small to reach the half); the sign of the rounded sum is that of the exact one.
    const double d = hi - whole;
    if (d >= 0.25) {
        const double above_half = (d - 0.5) + lo;
        if (above_half > 0 || (above_half == 0 && (n & 1) != 0)) ++n;
    }
    char digits[24];
    int k = 0;
    for (std::uint64_t q = n; k < 3 || q != 0; q /= 10) digits[k++] = static_cast<char>('0' + q % 10);
    char text[32];
    int m = 0;
    if (std::signbit(v)) text[m++] = '-';
    while (k > 2) text[m++] = digits[--k];
    text[m++] = '.';
    text[m++] = digits[1];
    text[m++] = digits[0];
    // Right-aligned in six columns, as the width of the format asks.
    int pad = m < 6 ? 6 - m : 0;
    std::size_t o = 0;
    while (pad-- > 0) out[o++] = ' ';
    for (int i = 0; i < m; ++i) out[o++] = text[i];
    out[o] = '\0';
}

void time_panel::show_model_time(float t) {
    plat::setcolor(plat::YELLOW);
    format_two_decimals(model, sizeof model, double(t));
    plat::outtextxy(value_x, model_y, model);
}

// In the yellow that show_model_time has just set.
void time_panel::show_real_time(double tempo) {
    format_two_decimals(real, sizeof real, tempo);
    plat::outtextxy(value_x, real_y, real);
}

void frame_sequence::move() {
    frame_pixels px = frame_elongations(M, driven, t, Xunit);
    px.Fi = force_arrow_length(F0, wf, t);
    if (whole) redraw_whole(d, L, px);
    else redraw_mechanisms(d, L, px);
    t_drawn = t;
    t = float(double(step) + t);
}

void frame_sequence::show(double tempo) {
    panel.erase();
    panel.show_model_time(t);
    panel.show_real_time(tempo);
}

}  // namespace zefra
