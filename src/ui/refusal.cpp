#include "ui/refusal.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "ui/open_win.h"

void show_refusal(open_win* simul_win, const char* line1, const char* line2) {
    plat::setcolor(plat::YELLOW);
    simul_win->textxy(60, 70, line1);
    if (line2 != nullptr) simul_win->textxy(60, 90, line2);
    simul_win->textxy(60, 150, "Utilizzare [F2] per eventuali modifiche...");
    plat::setcolor(plat::WHITE);
    plat::outtextxy(10, 5, "Premere un tasto qualsiasi per continuare...");
    plat::getch();
}
