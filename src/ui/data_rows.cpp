#include "ui/data_rows.h"

#include "platform/console.h"

void data_row(int row) { plat::gotoxy(60, row); }

void write_model_rows(const parameter_set& p, const model_class& M,
                      const display_quantities& d) {
    data_row(4);  plat::printf("k1 = %6.3f [N/m]", double(p.k1));
    data_row(5);  plat::printf("k2 = %6.3f [N/m]", double(p.k2));
    data_row(6);  plat::printf("m  = %6.3f [kg]", double(p.m));
    data_row(7);  plat::printf("%c  = %6.3f [N*s/m]", 230, double(p.mu));   // 230: µ
    data_row(9);  plat::printf("Ts = %6.3f [s]", double(M.Ts));
    data_row(10); plat::printf("Tp = %6.3f [s]", double(M.Tp));
    data_row(11); plat::printf("As = %6.3f [m]", d.swing_s);   // the full swing, not the rest
    data_row(12); plat::printf("Ap = %6.3f [m]", d.swing_p);
    data_row(13); plat::printf("X0s= %6.3f [m]", double(p.Dl0s));
    data_row(14); plat::printf("X0p= %6.3f [m]", double(p.Dl0p));
    data_row(15); plat::printf("Xsmin=%6.3f [m]", d.Xsmin);
    data_row(16); plat::printf("Xsmax=%6.3f [m]", d.Xsmax);
    data_row(17); plat::printf("Xpmin=%6.3f [m]", d.Xpmin);
    data_row(18); plat::printf("Xpmax=%6.3f [m]", d.Xpmax);
}
