#include "simulation/animation.h"

#include <cstdio>

#include "drawings/pixel.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace zefra {

namespace {

// Panel value positions: right of the labels, inside their ten blanks.
constexpr int value_x = 340;
constexpr int real_y = 445;
constexpr int model_y = 466;

std::int16_t to_screen(float metres, float Xunit) {
    return to_pixel(double(metres) / Xunit * pix_for_unit);
}

}  // namespace

void moving_drawings::delete_all() {
    Ks_1.reset();
    Ks_2.reset();
    Ms.reset();
    Kp_1.reset();
    Kp_2.reset();
    Mp.reset();
}

frame_pixels frame_elongations(const model_class& M, float t, float Xunit) {
    // One set of exponentials per frame, shared by both series springs.
    const frame_exponentials x = frame_exponentials_at(M, t);
    const series_springs s = series_spring_elongations(M, x, t);
    const float Dlpt = parallel_elongation(M, x, t);
    return {to_screen(s.Dl1st, Xunit), to_screen(s.Dl2st, Xunit), to_screen(Dlpt, Xunit)};
}

void redraw_mechanisms(const moving_drawings& d, const scene_layout& L, const frame_pixels& px) {
    d.Ks_1->new_length(L.xs0, L.ys10, add_pixels(L.l0, px.Dl1si));
    d.Ks_2->new_length(L.xs0, add_pixels(L.ys10 + L.l0, px.Dl1si), add_pixels(L.l0, px.Dl2si));
    d.Ms->move(L.xs0, add_pixels(L.ys10 + 2 * L.l0, px.Dl2si + px.Dl1si));
    d.Kp_1->new_length(L.xp10, L.yp0, add_pixels(L.l0, px.Dlpi));
    d.Kp_2->new_length(L.xp20, L.yp0, add_pixels(L.l0, px.Dlpi));
    d.Mp->move((L.xp10 + L.xp20) / 2, add_pixels(L.yp0 + L.l0, px.Dlpi));
}

void time_panel::erase() const {
    plat::setcolor(plat::BLACK);
    plat::outtextxy(value_x, real_y, real);
    plat::outtextxy(value_x, model_y, model);
}

void time_panel::show_model_time(float t) {
    plat::setcolor(plat::YELLOW);
    std::snprintf(model, sizeof model, "%6.2f", double(t));
    plat::outtextxy(value_x, model_y, model);
}

// In the yellow that show_model_time has just set.
void time_panel::show_real_time(double tempo) {
    std::snprintf(real, sizeof real, "%6.2f", tempo);
    plat::outtextxy(value_x, real_y, real);
}

void frame_sequence::move() {
    redraw_mechanisms(d, L, frame_elongations(M, t, Xunit));
    t_drawn = t;
    t = float(double(step) + t);
}

void frame_sequence::show(double tempo) {
    panel.erase();
    panel.show_model_time(t);
    panel.show_real_time(tempo);
}

}  // namespace zefra
