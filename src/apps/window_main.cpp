// zefra: the program in a window.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/lack_of_memory.h"
#include "platform/screen_text.h"
#include "platform/sdl/window_backend.h"
#include "shell/command_line.h"
#include "shell/start_options.h"
#include "shell/zefra_main.h"
#include "ui/catalog.h"

using namespace zefra;

namespace {

// The name of this build: zefra, or zefra87 for the x87 unit.
#ifndef ZEFRA_PROGRAM_NAME
#define ZEFRA_PROGRAM_NAME "zefra"
#endif
const char program[] = ZEFRA_PROGRAM_NAME;

const char usage_after_name[] =
    " [--help] [--param NAME=VALUE]... [--params FILE]... [--lang CODE] [--describe]\n"
    "The damped mass on two springs, in series and in parallel, in a window of its own.\n"
    "--param and --params set k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf before the start,\n"
    "as F2 would.\n"
    "They apply in order (a later --param over an earlier --params file); a name given\n"
    "twice in one file is refused. FILE: NAME = VALUE lines, a picture or a table.\n"
    "--lang en shows the program in English (it: Italian, the default; also ZEFRA_LANG).\n"
    "--describe writes the text of each screen, as a screen reader would say it, to\n"
    "standard output: one line, UTF-8, each time it changes.\n"
    "Keys:\n"
    "  menu  F1 help, F2 parameters, F3 simulation, F4 graphs, F5 regime card,\n"
    "        Esc then s to leave\n"
    "  F2    Up/Down a line, Enter edits it (digits, -, a point or comma), Esc closes;\n"
    "        PgDn the drive's page: Vs0, Vp0 initial velocities [m/s], F0 driving force\n"
    "        amplitude [N], wf driving angular frequency [rad/s] (>= 0); PgUp back\n"
    "  F3    any key starts; Space pauses and resumes, Right one frame while paused,\n"
    "        - and + halve and double the speed (x1/16 to x8), E the energy bars,\n"
    "        D says the screen's text (--describe), Esc stops\n"
    "  F4    1 x(t), 2 v(t), 3 phase diagram, 4 phase diagram in time, 5 energy,\n"
    "        6 resonance curves (amplitude and lag against wf);\n"
    "        any key back but Left/Right, PgUp/PgDn, Home/End: the measuring cursor\n"
    "  F12   a screenshot, zefra-<date>-<time>.png in the current folder; on a graph\n"
    "        also its samples as a table (.csv); Alt+Enter full screen\n"
    "zefra87 is the same program built for the x87 floating-point unit.\n"
    "zefra-headless runs it from a list of keys without a display: zefra-headless --help.\n"
    "The manual: man zefra (before installing, from the source folder:\n"
    "man -l data/zefra.1).\n";

// --describe: each text as it is said, on a line of its own, at once (a reader at
// the other end of a pipe hears the screen as it changes).
void write_description(const plat::screen_text& text) {
    const std::string line = plat::text_line(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

int run(int argc, char** argv) {
    // The options apply once the whole line is read: the language first, so that a
    // bad set is said after it, and then the set in the order given.
    std::optional<std::string> lang;
    std::vector<std::pair<std::string, std::string>> set_options;
    const auto set_option = [&set_options](const char* name) {
        return command_option{name, true, [&set_options, name](const std::string& value, std::string*) {
                                  set_options.emplace_back(name, value);
                                  return true;
                              }};
    };
    command_line line;
    line.program = program;
    line.usage = std::string("usage: ") + program + usage_after_name;
    bool describe = false;
    line.options = {set_option("--param"), set_option("--params"),
                    language_option(&lang),
                    {"--describe", false, [&describe](const std::string&, std::string*) {
                         describe = true;
                         return true;
                     }}};
    const command_outcome read = read_command_line(line, argc, argv);
    if (read != command_outcome::run) return status_of(read);
    // An unknown language is said once and the program goes on in Italian.
    const std::string unknown = choose_start_language(lang ? lang->c_str() : nullptr, std::getenv("ZEFRA_LANG"));
    if (!unknown.empty()) std::fprintf(stderr, "%s: %s\n", program, unknown.c_str());
    // A bad prepared set ends the program before any window opens.
    parameter_set start;
    for (const auto& [option, value] : set_options) {
        std::string message;
        if (!apply_set_option(option, value, start, &message)) {
            say_refusal(program, message);
            return 2;
        }
    }
    if (describe) plat::on_describe(write_description);
    plat::install_backend(&plat::sdl::backend_table());
    plat::exit(zefra_main_from(start));
}

}  // namespace

// Memory too short for an allocation (an address-space limit at the edge of what loads
// at all, or a driver's threads under a limit) ends the program with status 1 and one
// line, never with an abort.
int main(int argc, char** argv) { return plat::run_ending_for_lack_of_memory(run, argc, argv); }
