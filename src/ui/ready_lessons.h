// Ready lessons: parameter sets to start a lesson from, in one table that serves the
// F2 dialog's list (P) and the files examples/*.zefra.
#pragma once

#include <cstddef>
#include <string>

#include "physics/parameter_set.h"

namespace zefra {

struct ready_lesson {
    const char* file;    // examples/FILE.zefra
    const char* name;    // N_(): its line in F2's list
    const char* about;   // the file's comment: what the lesson shows, lines ending in '\n'
    // As typed in F2, in the dialog's order (k1 k2 m Xs0 Xp0 Xu Vu Tu mu, then the
    // drive's Vs0 Vp0 F0 wf, which a null leaves at 0). A value that starts with '='
    // is the model's own number, to the float, of the values before it: "=muc" the
    // critical damping of the series system, 2 sqrt(ks m); "=As", "=Ap" the rest
    // elongations; "=ws", "=wp" the natural angular frequencies.
    const char* values[13];
};

// Chosen in F2's list by the digits 1 to 9, and 0 for the tenth.
constexpr std::size_t ready_lesson_count = 10;
extern const ready_lesson ready_lessons[ready_lesson_count];

// The set of a lesson, each value stored as the F2 field stores its text.
parameter_set lesson_set(std::size_t i);

// The text of examples/FILE.zefra for a lesson: its comment, then NAME = VALUE lines
// that read back as lesson_set(i).
std::string lesson_file_text(std::size_t i);

// The list over the F2 dialog: arrows and Return, a lesson's digit or a tap on its
// line choose; Esc chooses none (-1). The screen and the strip's prompt are put back
// as they were; the caller puts back its taps.
int choose_lesson();

}  // namespace zefra
