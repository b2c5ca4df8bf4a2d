#include "shell/title_screen.h"

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/motion.h"
#include "ui/catalog.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"
#include "platform/pointer.h"
#include "version.h"

namespace zefra {

namespace {

// Lines of the framed title; the frame's inside ends at x 443, so a line that
// starts at x 210 holds at most 29 characters.
const char title_head[] = "ZEFRA " ZEFRA_VERSION "  -   ";
const char* const title_lines[] = {
    // TRANSLATORS: room 14 (the title's first line, after "ZEFRA 1.3  -   ")
    N_("Gennaio 1995"),
    // TRANSLATORS: room 29 (a line of the framed title)
    N_("Simulatore di una massa"),
    // TRANSLATORS: room 29
    N_("su due molle con attrito,"),
    // TRANSLATORS: room 29
    N_("in serie e in parallelo:"),
    // TRANSLATORS: room 29
    N_("moto esatto e cinque grafici"),
    // TRANSLATORS: room 29
    N_("Tasti: F1-F5 ed ESC."),
};

}  // namespace

void title_screen() {
    using namespace plat;
    std::int16_t i;

    setlinestyle(SOLID_LINE, 1, THICK_WIDTH);
    // 25 steps of 20 ms: each step erases the previous frame (at i = 1 the single
    // thick point at the centre) and draws the next one.
    for (i = 1; i <= 25; i++) {
        setcolor(BLACK);
        rectangle(320 - 5 * (i - 1), 240 - 4 * (i - 1), 320 + 5 * (i - 1), 240 + 4 * (i - 1));
        setcolor(GREEN);
        rectangle(320 - 5 * i, 240 - 4 * i, 320 + 5 * i, 240 + 4 * i);
        delay(20);
    }

    randomize();
    // Dots inside the frame, x 197..443, y 142..338. The draws are taken in a fixed
    // order (x, y, colour) so that every build shows the same picture for one seed.
    for (i = 0; i <= 5000; i++) {
        int x = 197 + plat::random(247);
        int y = 142 + plat::random(197);
        putpixel(x, y, RED);
    }
    for (i = 0; i <= 5000; i++) {
        int x = 197 + plat::random(247);
        int y = 142 + plat::random(197);
        putpixel(x, y, plat::random(9));
    }

    setcolor(WHITE);
    const std::string first = title_head + std::string(tr(title_lines[0]));
    outtextxy(210, 150, first.c_str());
    for (int line = 1; line < 6; line++) outtextxy(210, 150 + 20 * line, tr(title_lines[line]));
    setcolor(YELLOW);
    // TRANSLATORS: room 29 (under the framed title, from x 210)
    outtextxy(210, 290, tr("  Premere un tasto..."));

    // Everything around the frame twinkles; the frame with its thick edge
    // (194..447, 139..342) stays still. Colours 0..14, never white.
    static const bar_key any_key[] = {
        // TRANSLATORS: room 14 (a button of the page's bar on the title screen)
        {"SPACE", "", N_("Inizia")},
    };
    const plat::tap_screen screen;
    bar_keys(any_key);
    describe_title_screen();
    std::int16_t x, y;
    if (plat::reduced_motion()) {
        // The dots drawn above stay as they are.
        while (!kbhit()) wait_key(1000);
    } else {
        do {
            x = static_cast<std::int16_t>(plat::random(640));
            y = static_cast<std::int16_t>(plat::random(480));
            if (!(x >= 194 && x <= 447 && y >= 139 && y <= 342)) putpixel(x, y, plat::random(15));
        } while (!kbhit());
    }

    // Only the first code of an extended key is taken here; the second one reaches
    // the menu.
    getch();
    clearviewport();
}

}  // namespace zefra
