// Why a command cannot run, in the simulation window: yellow lines naming the
// parameter and the values allowed, the way back to F2, a key prompt on the menu
// bar; waits for one key.
#pragma once

#include <string>

#include "physics/refused_parameters.h"

class open_win;

// Upper case, at most 48 characters each, code page 437 (the mu is byte 230).
struct refusal_lines {
    std::string line1;   // "PARAMETRO NON VALIDO: k1"
    std::string line2;   // "VALORI AMMESSI: k1 > 0"
};
refusal_lines lines_of(const refusal& r);

// The bound as the message prints it: the shortest decimal that is not below the
// bound and still reads back as the same float. Every float above the text is then
// allowed, and the text itself, typed into F2, is refused.
std::string bound_text(float bound);

void show_refusal(open_win& simul_win, const refusal& r);
// The same screen for any two lines (line2 may be null): the failed scale check.
void show_refusal(open_win& simul_win, const char* line1, const char* line2);
