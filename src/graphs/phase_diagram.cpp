#include "graphs/phase_diagram.h"

#include "platform/pixel.h"
#include "drawings/unit_bar.h"
#include "platform/graphics.h"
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

    // Inclusive float bounds: the lines at x 440 and y 470 close the grid.
    plat::setcolor(plat::LIGHTGRAY);
    for (std::int16_t i = f.x0_pix; i <= x0 + 2.0 * f.Dxmax_pix; i = static_cast<std::int16_t>(i + unit))
        plat::line(i, top, i, bottom);
    for (std::int16_t i = top; i <= y0 + f.Dxmax_pix; i = static_cast<std::int16_t>(i + unit))
        plat::line(f.x0_pix, i, right, i);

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

}  // namespace zefra
