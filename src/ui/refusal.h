// Why a command cannot run, in the simulation window: yellow lines naming the
// parameter and the values allowed, the way back to F2, a key prompt on the menu
// bar; waits for one key.
#pragma once

#include <optional>
#include <string>

#include "physics/parameter_set.h"
#include "physics/refused_parameters.h"
#include "physics/run_state.h"

namespace zefra {

class open_win;
struct derived_values;

// The commands of the main menu that check the set before they run.
enum class command_kind { simulation, graphs };

// physics/refused_parameters.h for a command: the graphs also draw speeds.
std::optional<refusal> refused_parameters(const parameter_set& p, command_kind k);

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

// A command's rows in the data window (clearing it first).
using data_window_writer = void (*)(open_win& data_win, const parameter_set& p,
                                    const derived_values& v);

// The check F3 and F4 open with. When the set is refused for the command, the data
// window first lists the set's own values (write_data: the command's rows), so that
// no earlier run's rows stand beside the message; then the simulation window comes
// forward, cleared, with the message, and its key is waited for. True then; false,
// with nothing drawn, when the command may run.
bool command_refused(const run_state& R, command_kind kind, open_win& simul_win,
                     open_win& data_win, data_window_writer write_data);

}  // namespace zefra
