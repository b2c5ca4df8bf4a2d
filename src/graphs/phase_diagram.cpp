#include "graphs/phase_diagram.h"

#include "drawings/unit_bar.h"
#include "graphs/curve_tracing.h"
#include "graphs/graph_measures.h"
#include "platform/graphics.h"
#include "platform/pixel.h"
#include "ui/catalog.h"

namespace zefra {

void draw_phase_diagram_frame(const graph_frame& f) {
    const double x0 = f.x0_pix;
    const double y0 = f.y0v_pix;
    const std::int16_t unit = plat::to_pixel(f.pix_for_unit);
    const std::int16_t top = plat::to_pixel(y0 - f.Dxmax_pix);            // y 70
    const std::int16_t bottom = plat::to_pixel(y0 + f.Dxmax_pix);         // y 470
    const std::int16_t right = plat::to_pixel(x0 + f.Dxmax_pix * 2.0);    // x 440
    const std::int16_t centre = plat::to_pixel(x0 + f.Dxmax_pix);         // x 240, velocity axis

    plat::setcolor(plat::WHITE);
    plat::outtextxy(f.x0_pix + 25, plat::to_pixel(y0 - f.Dxmax_pix - 20),
                    // TRANSLATORS: room 41 (a graph's title, x 65 to the key's box at x 400)
                    tr("DIAGRAMMA DELLE FASI DEL SISTEMA"));

    // x 40 to 440, y 70 to 470.
    draw_unit_grid(f, y0, 2.0 * f.Dxmax_pix);

    // Position grows to the right, velocity downwards.
    plat::setcolor(plat::WHITE);
    const std::int16_t right_head = plat::to_pixel(x0 + f.Dxmax_pix * 2.0 - 10);
    plat::line(f.x0_pix, f.y0v_pix, right, f.y0v_pix);
    plat::line(right_head, f.y0v_pix - 10, right, f.y0v_pix);
    plat::line(right_head, f.y0v_pix + 10, right, f.y0v_pix);

    const std::int16_t low_head = plat::to_pixel(y0 + f.Dxmax_pix - 10);
    plat::line(centre, top, centre, bottom);
    plat::line(plat::to_pixel(x0 + f.Dxmax_pix - 10), low_head, centre, bottom);
    plat::line(plat::to_pixel(x0 + f.Dxmax_pix + 10), low_head, centre, bottom);

    plat::outtextxy(f.x0_pix + 20, plat::to_pixel(y0 - f.Dxmax_pix + 20), "v(t)");
    plat::outtextxy(plat::to_pixel(x0 + 2.0 * f.Dxmax_pix - 20), f.y0v_pix + 20, "x(t)");

    // One unit of velocity, y 110 to 150 on the left edge of the grid.
    plat::setcolor(plat::YELLOW);
    const double a_sum = y0 - f.Dxmax_pix + 40;
    const std::int16_t a = plat::to_pixel(a_sum);
    const std::int16_t b = plat::to_pixel(a_sum + unit);
    vertical_unit_bar(f.x0_pix, a, b);
    plat::outtextxy(f.x0_pix - 20, plat::to_pixel(a_sum + unit / 2), "Vu");

    // One unit of position, x 360 to 400 on the position axis.
    const double c_sum = x0 + 2.0 * f.Dxmax_pix - 80;
    const std::int16_t c = plat::to_pixel(c_sum);
    const std::int16_t e = plat::to_pixel(c_sum + unit);
    horizontal_unit_bar(f.y0v_pix, c, e);
    plat::outtextxy(plat::to_pixel(c_sum + unit / 2), f.y0v_pix - 20, "Xu");
}


namespace {

// A series sample at exactly 200 pixels of position is left out, a parallel one is
// drawn: the dots and the cursor's rings keep that rule alike.
bool series_shown(const graph_frame& f, const traced_sample& s) {
    return within(s.vsi, f.Dxmax_pix) && strictly_within(s.Dl1si, f.Dxmax_pix);
}

bool parallel_shown(const graph_frame& f, const traced_sample& s) {
    return within(s.vpi, f.Dxmax_pix) && within(s.Dlpi, f.Dxmax_pix);
}

class phase_diagram_plot final : public graph_plot {
public:
    explicit phase_diagram_plot(const graph_frame& f) : f_(f) {}

    void sample(int, const traced_sample& s) override {
        if (series_shown(f_, s))
            plot_dot(plat::to_pixel(static_cast<double>(f_.x0_pix + s.Dl1si) + f_.Dxmax_pix),
                     f_.y0v_pix + s.vsi, plat::RED);
        if (parallel_shown(f_, s))
            plot_dot(plat::to_pixel(static_cast<double>(f_.x0_pix + s.Dlpi) + f_.Dxmax_pix),
                     f_.y0v_pix + s.vpi, plat::GREEN);
    }

    void finish() override { draw_motion_legend(); }

private:
    const graph_frame f_;
};

}  // namespace

std::unique_ptr<graph_plot> open_phase_diagram_plot(const graph_frame& f, const run_state&) {
    draw_phase_diagram_frame(f);
    return std::make_unique<phase_diagram_plot>(f);
}

cursor_view phase_diagram_cursor(const run_state&, const graph_frame& f,
                                 const std::vector<traced_sample>& samples) {
    return phase_graph_cursor(f, samples, [](const graph_frame& g, const traced_sample& s) {
        const double centre = static_cast<double>(g.x0_pix) + g.Dxmax_pix;
        return std::make_pair(
            screen_spot{plat::to_pixel(centre + s.Dl1si), plat::add_pixels(g.y0v_pix, s.vsi),
                        series_shown(g, s)},
            screen_spot{plat::to_pixel(centre + s.Dlpi), plat::add_pixels(g.y0v_pix, s.vpi),
                        parallel_shown(g, s)});
    });
}

}  // namespace zefra
