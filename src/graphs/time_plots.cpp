/*
 * Draws position or velocity against time for both systems, with one frame routine and one plot
 * class serving the two graphs. Opening a graph paints the frame at once and returns the object
 * that then receives the samples, so the dots go over a grid already there. Samples carry offsets
 * in pixels from the origin of the axes, and larger values lie lower on the screen. The tap area
 * and the velocity cursor are built from the same frame and samples.
 */
#include "graphs/time_plots.h"

#include "drawings/unit_bar.h"
#include "graphs/curve_tracing.h"
#include "graphs/graph_measures.h"
#include "platform/graphics.h"
#include "platform/pixel.h"
#include "ui/catalog.h"

namespace zefra {

void draw_time_grid(const graph_frame& f) {
    // x 40 to 600, y 70 to 470.
    draw_unit_grid(f, f.y0s_pix, f.Dtmax_pix);
}

void draw_time_plot_frame(const graph_frame& f, graph_kind g) {
    // Any kind other than positions gets the velocity title and labels.
    const bool positions = g == graph_kind::positions;
    // TRANSLATORS: room 42 (a graph's title, x 60 to the key's box at x 400)
    const char* title = positions ? tr("GRAFICO TEMPORALE DELLE POSIZIONI")
                                  // TRANSLATORS: room 42
                                  : tr("GRAFICO TEMPORALE DELLE VELOCITA'");
    const char* value_name = positions ? "x(t)" : "v(t)";
    const char* unit_name = positions ? "Xu" : "Vu";

    // Sums are formed in double and turned into pixels at the end: with the origin row at 270 and
    // a half height of 200, top is 70 and bottom 470.
    const double x0 = f.x0_pix;
    const double y0 = f.y0s_pix;
    const std::int16_t unit = plat::to_pixel(f.pix_for_unit);
    const std::int16_t top = plat::to_pixel(y0 - f.Dxmax_pix);      // y 70
    const std::int16_t bottom = plat::to_pixel(y0 + f.Dxmax_pix);   // y 470
    const std::int16_t t_end = plat::to_pixel(x0 + f.Dtmax_pix);    // x 600

    plat::outtextxy(f.x0_pix + 20, plat::to_pixel(y0 - f.Dxmax_pix - 20), title);

    // The grid comes before the axes, which would otherwise be crossed by its grey lines.
    draw_time_grid(f);

    // Time axis with no arrowhead; the value axis points down, where values grow.
    plat::setcolor(plat::WHITE);
    plat::line(f.x0_pix, f.y0s_pix, t_end, f.y0s_pix);
    plat::line(f.x0_pix, top, f.x0_pix, bottom);
    // The arrowhead's two strokes start 10 pixels above the tip and 10 to either side: from (30,
    // 460) and (50, 460) to (40, 470).
    const std::int16_t head = plat::to_pixel(y0 + f.Dxmax_pix - 10);
    plat::line(f.x0_pix - 10, head, f.x0_pix, bottom);
    plat::line(f.x0_pix + 10, head, f.x0_pix, bottom);

    plat::outtextxy(f.x0_pix + 20, plat::to_pixel(y0 - f.Dxmax_pix + 20), value_name);
    plat::outtextxy(plat::to_pixel(x0 + f.Dtmax_pix - 20), f.y0s_pix + 20, "t");

    // One unit of the plotted quantity, y 110 to 150 on the value axis.
    plat::setcolor(plat::YELLOW);
    const double a_sum = y0 - f.Dxmax_pix + 40;
    const std::int16_t a = plat::to_pixel(a_sum);
    const std::int16_t b = plat::to_pixel(a_sum + unit);
    vertical_unit_bar(f.x0_pix, a, b);
    // With a unit of 40 pixels the label stands at the bar's middle, y 110 + 20 = 130.
    plat::outtextxy(f.x0_pix - 20, plat::to_pixel(a_sum + unit / 2), unit_name);

    // One unit of time, x 520 to 560 on the time axis.
    const double c_sum = x0 + f.Dtmax_pix - 80;
    const std::int16_t c = plat::to_pixel(c_sum);
    const std::int16_t e = plat::to_pixel(c_sum + unit);
    horizontal_unit_bar(f.y0s_pix, c, e);
    plat::outtextxy(plat::to_pixel(c_sum + unit / 2), f.y0s_pix - 20, "Tu");
}


namespace {

// A dot of each system at every sample whose value lies on the grid.
class time_plot final : public graph_plot {
public:
    time_plot(const graph_frame& f, bool positions) : f_(f), positions_(positions) {}

    void sample(int, const traced_sample& s) override {
        const std::int16_t xs = positions_ ? s.Dl1si : s.vsi;
        const std::int16_t xp = positions_ ? s.Dlpi : s.vpi;
        const std::int16_t x = plat::add_pixels(f_.x0_pix, s.ti);
        // Each system is tested by itself, so one leaving the grid does not suppress the other's
        // dot.
        if (within(xs, f_.Dxmax_pix)) plot_dot(x, f_.y0s_pix + xs, plat::RED);
        if (within(xp, f_.Dxmax_pix)) plot_dot(x, f_.y0s_pix + xp, plat::GREEN);
    }

    void finish() override { draw_motion_legend(); }

private:
    // A copy, since the plot outlives the call that opened it and a reference could dangle.
    const graph_frame f_;
    const bool positions_;
};

}  // namespace

std::unique_ptr<graph_plot> open_positions_plot(const graph_frame& f, const run_state&) {
    draw_time_plot_frame(f, graph_kind::positions);
    return std::make_unique<time_plot>(f, true);
}

std::unique_ptr<graph_plot> open_velocities_plot(const graph_frame& f, const run_state&) {
    draw_time_plot_frame(f, graph_kind::velocities);
    return std::make_unique<time_plot>(f, false);
}

cursor_taps time_plot_taps(const graph_frame& f, const std::vector<traced_sample>& samples) {
    // The same two rows as the ends of the value axis in draw_time_plot_frame, so taps count over
    // the drawn grid's height.
    return time_graph_taps(f, samples, plat::to_pixel(static_cast<double>(f.y0s_pix) - f.Dxmax_pix),
                           plat::to_pixel(static_cast<double>(f.y0s_pix) + f.Dxmax_pix));
}

cursor_view velocities_cursor(const run_state&, const graph_frame& f,
                              const std::vector<traced_sample>& samples) {
    // The cursor takes its columns and rows from the tap area, which keeps the dotted line on the
    // column tapped. The readout lists vs before vp.
    return time_graph_cursor(time_plot_taps(f, samples), samples,
                             {series_of("vs", "m/s", samples, &graph_sample::vst),
                              series_of("vp", "m/s", samples, &graph_sample::vpt)});
}

}  // namespace zefra
