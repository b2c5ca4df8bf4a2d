#include "ui/readfloat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "ui/beep.h"
#include "ui/field_number.h"

namespace zefra {

namespace {

// The field holds at most 17 characters: from x 370 in the parameter dialog the
// last one ends at x 505 and the cursor after it at x 513, inside the prompt
// row's blanks (x 272..519), so nothing of the echo outlives the edit.
constexpr std::size_t max_chars = 17;
constexpr std::size_t text_room = 24;

}  // namespace

int readfloat(int x_start, int y_start, float* n) {
    std::int16_t x = static_cast<std::int16_t>(x_start);
    const std::int16_t y = static_cast<std::int16_t>(y_start);
    std::int16_t x1;
    std::int16_t point_typed;
    char num[text_room + 1];
    char c;
    char str[3];
    std::int16_t new_length;

    x1 = x;
    point_typed = 0;
    plat::setcolor(plat::WHITE);
    plat::outtextxy(x, y, "_");
    num[0] = '\0';

    do {
        // The cursor blinks 60 ms black, 60 ms white; a key cuts the half it falls in
        // short, so that it is echoed within one refresh of the screen, and the cursor
        // is white again before the key is looked at.
        do {
            plat::setcolor(plat::BLACK);
            plat::outtextxy(x, y, "_");
            const bool key = plat::wait_key(60) != 0;
            plat::setcolor(plat::WHITE);
            plat::outtextxy(x, y, "_");
            if (!key) plat::wait_key(60);
        } while (!plat::kbhit());

        c = static_cast<char>(plat::getch());
        // The decimal comma of an Italian keyboard: the field shows and stores a point,
        // as every number on the screen is written with one.
        if (c == ',') c = '.';

        bool acceptable = (c >= '0' && c <= '9') || c == '-' || (c == '.' && point_typed == 0);
        if (acceptable && std::strlen(num) < max_chars) {
            str[0] = c;
            str[1] = '\0';
            plat::setcolor(plat::BLACK);
            plat::outtextxy(x, y, "_");
            plat::setcolor(plat::WHITE);
            plat::outtextxy(x, y, str);
            x = static_cast<std::int16_t>(x + 8);
            plat::outtextxy(x, y, "_");
            std::strcat(num, str);
            if (c == '.') point_typed = 1;
        } else if (c == plat::key::backspace && x > x1) {
            new_length = static_cast<std::int16_t>(std::strlen(num) - 1);
            plat::setcolor(plat::BLACK);
            plat::outtextxy(x, y, "_");
            x = static_cast<std::int16_t>(x - 8);
            // The character cell x..x+8, y..y+10; the blink redraws the cursor.
            plat::setfillstyle(plat::SOLID_FILL, plat::BLACK);
            plat::bar(x, y, x + 8, y + 10);
            if (num[new_length] == '.') point_typed = 0;
            num[new_length] = '\0';
        } else if (c != plat::key::enter) {
            // Esc, Backspace with nothing to delete, a second point, a full field,
            // letters and both codes of an extended key.
            beep();
        }
    } while (c != plat::key::esc && c != plat::key::enter);

    if (c == plat::key::esc) return 0;   // echo and cursor stay for the caller to remove

    // A text that does not begin with a number ("--5", ".-") converts to nothing;
    // the variable then keeps its old value rather than taking an invented 0, and
    // the entry still counts as ended with Return.
    field_number(num, n);
    return 1;
}

}  // namespace zefra
