#include "ui/parameter.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/lack_of_memory.h"
#include "platform/pointer.h"
#include "ui/arrow_class.h"
#include "ui/beep.h"
#include "ui/catalog.h"
#include "ui/fitted_number.h"
#include "ui/menu_bar.h"
#include "ui/open_win.h"
#include "ui/parameter_lines.h"
#include "ui/readfloat.h"
#include "ui/ready_lessons.h"
#include "ui/screen_class.h"
#include "ui/screen_text.h"
#include "ui/strip_taps.h"

namespace zefra {

namespace {

// The window point (10, y) of a line (ui/parameter_lines.cpp) is console column 30
// and rows 15..23; the prompt row (50, 130) is row 24 from column 35. The prompt is
// its words, then the dots the typed number covers (its field starts at x 370,
// column 12 of the prompt).
const char prompt_dots[] = ". . . . . . . . ";

// A line runs from column 30 (x 232) to the arrow's box, which starts at x 460 (the
// arrow stands at x1 - 80 = 470 with its tip 10 to the left): 28 cells, x 232..455.
constexpr int line_cells = (550 - 80 - 10 - 232) / 8;

std::string line_text(const parameter_set& P, const parameter_line& l) {
    const std::string unit = " " + bracketed_unit(l.which);
    const char* const label = tr(l.editor_label);
    const int room = line_cells - static_cast<int>(std::strlen(label) + unit.size());
    const float value = P.*row_of(l.which).value;
    return label + fitted_number(static_cast<double>(value), 0, 6, room) + unit;
}

void print_line(open_win& qwin, const parameter_set& P, const parameter_line& l) {
    qwin.pos(10, l.editor_y);
    plat::printf("%s", line_text(P, l).c_str());
}

// Column 30 starts at x 232 and the dialog's frame at x 549, so 39 cells
// (x 232..543) cover any old line that stays inside the dialog.
const char* const line_blanks = "                                       ";
// The prompt row from column 35: x 272..519.
const char* const prompt_blanks = "                               ";

// The dialog's two pages: the free motion's nine lines, then the drive's four, each
// a run of the table's rows.
struct page_rows {
    std::size_t first, count;
};
constexpr page_rows pages[] = {{0, free_parameter_count}, {free_parameter_count, parameter_count - free_parameter_count}};

// A tap on a line's console row, across the dialog, chooses that line (its index on
// the page). A tap elsewhere types nothing.
void line_taps(const open_win& qwin, const page_rows& page) {
    plat::tap_elsewhere(plat::no_key);
    for (std::size_t i = 0; i < page.count; ++i) {
        const int row = (qwin.y0 + qwin.width + parameter_lines[page.first + i].editor_y) / 14;   // as open_win::pos
        plat::choice_area(qwin.x0, (row - 1) * 16, qwin.x1, row * 16 - 1, static_cast<int>(i));
    }
}

// The page's bar while a line is chosen: the strip's keys, P for the ready lessons
// and the key to the other page, which the first page's strip does not name...
// TRANSLATORS: room 14 (a button of the page's bar in F2: the ready lessons)
const bar_key lessons_key = {"P", "", N_("Lezioni")};
const bar_key page_keys[] = {
    // TRANSLATORS: room 14 (a button of the page's bar in F2: its page of the drive)
    {"PGDN", "", N_("Forzante")},
    // TRANSLATORS: room 14 (a button of the page's bar in F2: back to its first page)
    {"PGUP", "", N_("Parametri")},
};
// ... and while a number is typed, beside the device's own keyboard.
const bar_key typing_keys[] = {
    {"RETURN", "", N_("Invio")},
    {"ESC", "Esc", nullptr},
};

void choosing_bar(int page, const char* help_line) {
    plat::clear_bar();
    plat::clear_tap_areas(0, 0, 640, 16);
    strip_keys(10, help_line);
    add_bar_key(lessons_key);
    add_bar_key(page_keys[page]);
}

// The dialog's text: the page's title and every line of it as drawn, the one the
// arrow points at named; while a number is typed, the prompt instead of the keys.
void describe_dialog(const char* title, const char* keys, const parameter_set& P, const page_rows& page,
                     int chosen, bool typing, const std::string& status) {
    screen_words w(title);
    for (std::size_t i = page.first; i < page.first + page.count; ++i) w.line(line_text(P, parameter_lines[i]));
    const parameter_line& l = parameter_lines[page.first + static_cast<std::size_t>(chosen)];
    const std::string chosen_line = line_text(P, l);
    if (typing) {
        w.line(tr(l.prompt));
        // TRANSLATORS: room 200 (F2's text for a screen reader, not drawn)
        w.line(tr("Scrivere il numero, poi [RETURN]; [ESC] lascia il valore."));
    } else {
        // TRANSLATORS: room 200 (F2's text for a screen reader, not drawn: before the chosen line)
        w.line(std::string(tr("Riga scelta:")) + " " + chosen_line);
        w.line(keys);
    }
    w.status(status.empty() ? chosen_line : status);
    w.say();
}

void print_page(open_win& qwin, const parameter_set& P, const page_rows& page) {
    for (std::size_t i = page.first; i < page.first + page.count; ++i) {
        const parameter_line& l = parameter_lines[i];
        qwin.pos(10, l.editor_y);
        plat::printf("%s", line_blanks);
        print_line(qwin, P, l);
    }
}

}  // namespace

void parameter(parameter_set& P) {
    std::int16_t x0 = 200, y0 = 200, x1 = 550, y1 = 400;
    screen_class screen;
    const plat::tap_screen taps;
    std::unique_ptr<open_win> qwin;
    std::unique_ptr<arrow_class> ar;
    std::int16_t p = static_cast<std::int16_t>(y0 + 30);   // arrow's y, line 1 at 230
    std::int16_t line_step = 16;
    int page = 0;
    auto line_count = static_cast<std::int16_t>(pages[page].count);
    std::int16_t key;
    std::int16_t choice;

    screen.save();

    // TRANSLATORS: room 39 (the title bar of the 350-pixel F2 dialog)
    const char* const titles[] = {
        // TRANSLATORS: room 39 (the title bar of the 350-pixel F2 dialog)
        tr("PARAMETRI MODIFICABILI"),
        // TRANSLATORS: room 39 (the title bar of F2's second page: the initial velocities and the force)
        tr("Moto forzato e velocit\x85 iniziali"),
    };
    qwin.reset(new (std::nothrow) open_win(x0, y0, x1, y1, titles[0]));
    if (qwin == nullptr) plat::end_for_lack_of_memory("for the parameter dialog");

    for (std::size_t i = 0; i < free_parameter_count; ++i) print_line(*qwin, P, parameter_lines[i]);

    const char* const help_lines[] = {
        // TRANSLATORS: room 78 (the menu bar from x 10)
        tr("[UP/DOWN] per scegliere.  [RETURN] per selezionare.  [ESC] per finire."),
        // TRANSLATORS: room 78 (the menu bar from x 10, on F2's second page)
        tr("[UP/DOWN] scegliere.  [RETURN] modificare.  [PGUP] pagina 1.  [ESC] fine."),
    };
    menu_prompt(help_lines[0]);

    ar.reset(new (std::nothrow) arrow_class(x1 - 80, p));
    if (ar == nullptr) plat::end_for_lack_of_memory("for the parameter dialog");
    line_taps(*qwin, pages[page]);
    choosing_bar(page, help_lines[page]);
    const auto chosen_now = [&] { return (p - 30 - y0) / line_step; };
    const auto describe = [&](bool typing, const std::string& status) {
        describe_dialog(titles[page], help_lines[page], P, pages[page], chosen_now(), typing, status);
    };
    describe(false, "");

    // The other page in the dialog, its first line chosen.
    const auto turn_to = [&](int to) {
        page = to;
        line_count = static_cast<std::int16_t>(pages[page].count);
        qwin->name = titles[page];
        qwin->recall_win();
        qwin->clear();
        print_page(*qwin, P, pages[page]);
        p = static_cast<std::int16_t>(y0 + 30);
        ar->move(x1 - 80, p);
        clear_menu_bar();
        menu_prompt(help_lines[page]);
        plat::clear_tap_areas(x0, y0, x1, y1);
        line_taps(*qwin, pages[page]);
        choosing_bar(page, help_lines[page]);
        describe(false, "");
    };

    do {
        key = static_cast<std::int16_t>(plat::getch());
        const int line = key == plat::key::chosen ? plat::take_choice() : -1;
        if (line >= 0 && line < line_count) {
            // The arrow goes to the tapped line, which is then chosen as by Return.
            const auto to = static_cast<std::int16_t>(y0 + 30 + line * line_step);
            if (to != p) {
                p = to;
                ar->move(x1 - 80, p);
            }
            key = plat::key::enter;
        }
        if (key == plat::key::extended) {
            key = static_cast<std::int16_t>(plat::getch());
            if (key == plat::ext::up) {
                if (p == y0 + 30) {
                    beep();
                } else {
                    p = static_cast<std::int16_t>(p - line_step);
                    ar->move(x1 - 80, p);
                    describe(false, "");
                }
            } else if (key == plat::ext::down) {
                if (y0 + 30 + (line_count - 1) * line_step > p) {
                    p = static_cast<std::int16_t>(p + line_step);
                    ar->move(x1 - 80, p);
                    describe(false, "");
                } else {
                    beep();
                }
            } else if (key == plat::ext::pgdn && page == 0) {
                turn_to(1);
            } else if (key == plat::ext::pgup && page == 1) {
                turn_to(0);
            }
        } else if (key == plat::key::enter) {
            ar->deactive();
            choice = static_cast<std::int16_t>((p - 30 - y0) / line_step + 1);
            const parameter_line& l = parameter_lines[pages[page].first + static_cast<std::size_t>(choice - 1)];

            qwin->pos(50, 130);
            plat::printf("%s%s", tr(l.prompt), prompt_dots);
            // While the number is typed, a tap on a line chooses nothing; a device
            // without keys shows its own for the number.
            plat::clear_tap_areas(x0, y0, x1, y1);
            plat::clear_bar();
            bar_keys(typing_keys);
            plat::number_entry(true);
            describe(true, tr(l.prompt));
            readfloat(370, 372, &(P.*row_of(l.which).value));
            plat::number_entry(false);
            line_taps(*qwin, pages[page]);
            choosing_bar(page, help_lines[page]);
            qwin->pos(50, 130);
            plat::printf("%s", prompt_blanks);
            // Blank the old line first: a shorter new value leaves nothing behind.
            qwin->pos(10, l.editor_y);
            plat::printf("%s", line_blanks);
            print_line(*qwin, P, l);

            ar->active();
            describe(false, "");
        } else if (key == 'P' || key == 'p') {
            // A ready lesson replaces the whole set at once, each value as if typed;
            // the dialog goes on with its lines showing it.
            const int lesson = choose_lesson();
            if (lesson >= 0) {
                P = lesson_set(static_cast<std::size_t>(lesson));
                print_page(*qwin, P, pages[page]);
                ar->active();   // the blanks covered it
            }
            clear_menu_bar();
            menu_prompt(help_lines[page]);
            line_taps(*qwin, pages[page]);
            describe(false, "");
        }
    } while (key != plat::key::esc);   // also an extended key whose second code is 27

    qwin.reset();
    ar.reset();
    screen.restore();
}

}  // namespace zefra
