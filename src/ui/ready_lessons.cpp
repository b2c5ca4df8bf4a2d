#include "ui/ready_lessons.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "physics/model_class.h"
#include "physics/parameter_table.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/lack_of_memory.h"
#include "platform/pointer.h"
#include "ui/arrow_class.h"
#include "ui/beep.h"
#include "ui/catalog.h"
#include "ui/field_number.h"
#include "ui/menu_bar.h"
#include "ui/open_win.h"
#include "ui/prepared_set.h"
#include "ui/screen_class.h"

namespace zefra {

// The same springs and mass in all but the critical one, whose k1 = k2 = 2 make the
// series' ks 1 and its critical damping exactly 2.
const ready_lesson ready_lessons[ready_lesson_count] = {
    {"undamped",
     // TRANSLATORS: room 33 (a line of F2's list of ready lessons)
     N_("senza smorzamento"),
     "No damping (mu = 0): both masses swing for ever about the elongation at which\n"
     "the weight is held, the parallel one faster (k = 30 N/m against 6.7 N/m).\n",
     {"10", "20", "1", "0", "0", "0.6", "2", "1", "0"}},
    {"underdamped",
     // TRANSLATORS: room 33
     N_("sottosmorzato"),
     "Light damping: mu = 1 N*s/m is well below 2*sqrt(k*m) for both arrangements\n"
     "(5.2 and 11.0): each mass swings a little less each time.\n",
     {"10", "20", "1", "0", "0", "0.6", "2", "1", "1"}},
    {"critical",
     // TRANSLATORS: room 33
     N_("serie con smorzamento critico"),
     "The series system critically damped: k = k1*k2/(k1+k2) = 1 N/m, so\n"
     "mu = 2*sqrt(k*m) = 2: the mass creeps to its rest elongation (9.8 m) as fast\n"
     "as it can without overshooting. Parallel: k = 4 N/m, the same mu is below\n"
     "2*sqrt(k*m) = 4: it still swings. Xu = 3 m leaves room for the 9.8 m.\n",
     {"2", "2", "1", "0", "0", "3", "2", "1", "=muc"}},
    {"overdamped",
     // TRANSLATORS: room 33
     N_("sovrasmorzato"),
     "Overdamped: mu = 12 N*s/m is above 2*sqrt(k*m) for both arrangements (5.2 and\n"
     "11.0): neither mass swings; each creeps to its rest elongation, the softer\n"
     "series one slowest.\n",
     {"10", "20", "1", "0", "0", "0.6", "2", "1", "12"}},
    {"strong-overdamping",
     // TRANSLATORS: room 33
     N_("forte sovrasmorzamento"),
     "Strong overdamping: mu = 50 N*s/m, nearly ten times the series' critical damping:\n"
     "the series mass needs some 7.5 s (its slow time constant) to come most of\n"
     "the way to rest, the stiffer parallel one some 1.7 s.\n",
     {"10", "20", "1", "0", "0", "0.6", "2", "1", "50"}},
    {"negative-damping",
     // TRANSLATORS: room 33
     N_("smorzamento negativo"),
     "Negative damping: mu = -0.2 N*s/m feeds the motion instead of taking from it:\n"
     "each swing is wider than the one before, by exp(0.1 t). A mu at or below\n"
     "-2*m*w0 of the series (-5.16 here) is refused by F3 and F4.\n",
     {"10", "20", "1", "1", "0.2", "1", "2", "1", "-0.2"}},
    {"series-resonance",
     // TRANSLATORS: room 33
     N_("risonanza della serie"),
     "Resonance of the series system: a force F0 cos(wf t) of 1 N at wf = ws, the\n"
     "series' natural angular frequency sqrt(k/m) = 2.58 rad/s, with light damping\n"
     "(mu = 0.5). Both masses start at rest where the weight is held; the series one\n"
     "swings wider and wider, to F0/(mu*ws) = 0.77 m, the force a quarter period\n"
     "ahead of it. The parallel mass, driven far below its 5.48 rad/s, hardly moves.\n",
     {"10", "20", "1", "=As", "=Ap", "1", "2", "1", "0.5", "0", "0", "1", "=ws"}},
    {"parallel-resonance",
     // TRANSLATORS: room 33
     N_("risonanza del parallelo"),
     "Resonance of the parallel system: the same 1 N force at wf = wp = 5.48 rad/s,\n"
     "the parallel pair's natural angular frequency, mu = 0.5: the parallel mass\n"
     "swings up to F0/(mu*wp) = 0.37 m; the series one, driven well above its\n"
     "2.58 rad/s, hardly moves and against the force.\n",
     {"10", "20", "1", "=As", "=Ap", "0.6", "2", "1", "0.5", "0", "0", "1", "=wp"}},
    {"beats",
     // TRANSLATORS: room 33
     N_("battimenti"),
     "Beats: no damping, a 1 N force at wf = 2.2 rad/s, near the series' 2.58\n"
     "rad/s. From rest the series mass swings in bursts that swell and fade every\n"
     "2*pi/(ws - wf) = 16.4 s, up to 2*F0/(k - m*wf^2) = 1.09 m. The parallel mass,\n"
     "far from its own frequency, beats fast and small.\n",
     {"10", "20", "1", "=As", "=Ap", "1", "2", "1", "0", "0", "0", "1", "2.2"}},
    {"initial-velocity",
     // TRANSLATORS: room 33
     N_("partenza con velocit\x85"),
     "A start with a velocity and no force: both masses at rest where the weight is\n"
     "held, pushed down at 2 m/s, no damping. Each swings about its rest elongation\n"
     "with the amplitude V0/w0: 0.77 m the series one, 0.37 m the stiffer parallel\n"
     "one, which swings twice as fast.\n",
     {"10", "20", "1", "=As", "=Ap", "0.6", "2", "1", "0", "2", "2", "0", "0"}},
};

namespace {

// A value that the model gives, with its own float arithmetic (the regime card's muc,
// the rest elongations and angular frequencies the motion uses), as the number field
// would store its shortest text.
std::string model_value_text(std::string_view which, const parameter_set& P) {
    const model_class M = compute_model(P);
    double v = 0;
    if (which == "=muc") v = 2 * std::sqrt(static_cast<double>(M.ks) * static_cast<double>(P.m));
    else if (which == "=As") v = M.As;
    else if (which == "=Ap") v = M.Ap;
    else if (which == "=ws") v = M.ws;
    else if (which == "=wp") v = M.wp;
    return prepared::exact_decimal(static_cast<float>(v));
}

// The text each parameter is typed as: one of the model's is computed from those
// before it.
std::string value_text(std::size_t lesson, std::size_t row, const parameter_set& so_far) {
    const char* v = ready_lessons[lesson].values[row];
    if (v == nullptr) return "0";
    return v[0] == '=' ? model_value_text(v, so_far) : std::string(v);
}

// The digit that chooses lesson i in F2's list: 1 to 9, then 0.
char lesson_digit(std::size_t i) { return static_cast<char>(i + 1 < 10 ? '1' + i : '0'); }

}  // namespace

parameter_set lesson_set(std::size_t i) {
    parameter_set P;
    for (std::size_t r = 0; r < parameter_count; ++r) {
        const std::string text = value_text(i, r, P);
        field_number(text.c_str(), &(P.*parameter_rows[r].value));
    }
    return P;
}

std::string lesson_file_text(std::size_t i) {
    const ready_lesson& l = ready_lessons[i];
    std::string out = "# ZEFRA: a ready lesson, " + std::to_string(i + 1) + " of " +
                      std::to_string(ready_lesson_count) + " (also in F2: P, then " + lesson_digit(i) +
                      ").\n";
    for (const char* c = l.about; *c != '\0';) {
        const char* end = c;
        while (*end != '\n' && *end != '\0') ++end;
        out += "# " + std::string(c, end) + "\n";
        c = *end == '\n' ? end + 1 : end;
    }
    out += "# Open it with:  zefra --params examples/" + std::string(l.file) + ".zefra\n";
    // The drive's lines only where the lesson has a drive: the others' files are as
    // they were before there was one.
    const std::size_t rows = written_rows(lesson_set(i));
    parameter_set P;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string text = value_text(i, r, P);
        field_number(text.c_str(), &(P.*parameter_rows[r].value));
        std::string line = std::string(parameter_rows[r].name) + " = " + text;
        line.resize(line.size() < 13 ? 13 : line.size() + 1, ' ');
        out += line + "# " + parameter_rows[r].unit + "\n";
    }
    return out;
}

namespace {

// The list's window stands over the top of the F2 dialog (y 200 on), which comes back
// when it closes: x 200..550, y 40..234. Its lines are console rows 5 to 14
// (y 64..223) from column 30 (x 232); the arrow at x 530 (its box x 520..535) leaves
// the words 33 cells after the digit and two blanks.
constexpr int list_x0 = 200, list_y0 = 40, list_x1 = 550, list_y1 = 234;
constexpr int first_row = 5, text_column = 30;
constexpr int arrow_x = list_x1 - 20;

int row_y(int i) { return (first_row + i - 1) * 16 + 8; }   // the middle of its cell

const char* list_prompt() {
    // TRANSLATORS: room 78 (the menu bar from x 10, while F2's list of lessons is open)
    return tr("[UP/DOWN] o 0-9 per scegliere.  [RETURN] per caricare.  [ESC] per tornare.");
}

}  // namespace

int choose_lesson() {
    const int count = static_cast<int>(ready_lesson_count);
    screen_class screen;
    screen.save();

    // The list's own areas and bar while it is open; the dialog's come back with it.
    const plat::tap_screen taps;
    plat::tap_elsewhere(plat::no_key);
    clear_menu_bar();
    // The prompt's keys are the bar's buttons; a tap on a line chooses it.
    menu_prompt(list_prompt());

    int chosen = 0;
    int result = -1;
    {
        // TRANSLATORS: room 39 (the title bar of the 350-pixel list of lessons in F2)
        const char* const title = tr("LEZIONI PRONTE");
        std::unique_ptr<open_win> list(new (std::nothrow) open_win(list_x0, list_y0, list_x1, list_y1, title));
        if (list == nullptr) plat::end_for_lack_of_memory("for the list of ready lessons");
        for (int i = 0; i < count; ++i) {
            plat::gotoxy(text_column, first_row + i);
            plat::printf("%c  %s", lesson_digit(static_cast<std::size_t>(i)), tr(ready_lessons[i].name));
            plat::choice_area(list_x0, (first_row + i - 1) * 16, list_x1, (first_row + i) * 16 - 1, i);
        }
        std::unique_ptr<arrow_class> ar(new (std::nothrow) arrow_class(arrow_x, row_y(0)));
        if (ar == nullptr) plat::end_for_lack_of_memory("for the list of ready lessons");

        for (;;) {
            const int key = plat::getch();
            if (key == plat::key::chosen) {
                const int line = plat::take_choice();
                if (line < 0 || line >= count) continue;
                result = line;
                break;
            }
            if (key >= '0' && key <= '9') {
                const int i = key == '0' ? 9 : key - '1';
                if (i < count) {
                    result = i;
                    break;
                }
            }
            if (key == plat::key::enter) {
                result = chosen;
                break;
            }
            if (key == plat::key::esc) break;
            if (key == plat::key::extended) {
                const int code = plat::getch();
                const int to = code == plat::ext::up ? chosen - 1 : code == plat::ext::down ? chosen + 1 : chosen;
                if (to < 0 || to >= count) {
                    beep();
                } else if (to != chosen) {
                    chosen = to;
                    ar->move(arrow_x, row_y(chosen));
                }
            }
            // Any other key: nothing.
        }
    }
    screen.restore();
    return result;
}

}  // namespace zefra
