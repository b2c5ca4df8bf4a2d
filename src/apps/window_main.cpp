// zefra: the program in a window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/quoted.h"
#include "platform/sdl/window_backend.h"
#include "shell/start_options.h"
#include "shell/zefra_main.h"
#include "ui/catalog.h"

using namespace zefra;

namespace {

const char usage[] =
    "usage: zefra [--help] [--param NAME=VALUE]... [--params FILE]... [--lang CODE]\n"
    "The damped mass on two springs, in series and in parallel, in a window of its own.\n"
    "--param and --params set k1 k2 m Xs0 Xp0 Xu Vu Tu mu before the start, as F2 would.\n"
    "They apply in order (a later --param over an earlier --params file); a name given\n"
    "twice in one file is refused. FILE: NAME = VALUE lines, a picture or a table.\n"
    "--lang en shows the program in English (it: Italian, the default; also ZEFRA_LANG).\n"
    "Keys:\n"
    "  menu  F1 help, F2 parameters, F3 simulation, F4 graphs, F5 regime card,\n"
    "        Esc then s to leave\n"
    "  F2    Up/Down a line, Enter edits it (digits, -, a point or comma), Esc closes\n"
    "  F3    any key starts; Space pauses and resumes, Right one frame while paused,\n"
    "        - and + halve and double the speed (x1/16 to x8), Esc stops\n"
    "  F4    1 x(t), 2 v(t), 3 phase diagram, 4 phase diagram in time; any key back\n"
    "  F12   a screenshot, zefra-<date>-<time>.png in the current folder; on a graph\n"
    "        also its samples as a table (.csv); Alt+Enter full screen\n"
    "zefra87 is the same program built for the x87 floating-point unit.\n"
    "zefra-headless runs it from a list of keys without a display: zefra-headless --help.\n"
    "The manual: man zefra.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    const std::string name = argc > 0 ? argv[0] : "zefra";
    // The name it was started by is outside input too.
    const std::string program = plat::escaped(name.substr(name.find_last_of('/') + 1), plat::longest_shown_value);
    // Every argument is an option of the program's with its value: a mistyped option,
    // or a lesson's file named without --params, would otherwise open the window as if
    // it had not been given.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--param" || arg == "--params" || arg == "--lang") {
            ++i;   // its value, whatever it says (a missing one is said below)
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "%s: unknown option %s; try %s --help\n", program.c_str(),
                         plat::escaped(arg, plat::longest_shown_value).c_str(), program.c_str());
            return 2;
        } else {
            std::fprintf(stderr, "%s: %s is no option (a set is opened with --params FILE); try %s --help\n",
                         program.c_str(), plat::quoted(arg, plat::longest_shown_file).c_str(), program.c_str());
            return 2;
        }
    }
    // An unknown language is said once and the program goes on in Italian.
    const char* lang = nullptr;
    if (!language_option(argc, argv, &lang)) {
        std::fprintf(stderr, "%s: --lang needs a value; try %s --help\n", program.c_str(), program.c_str());
        return 2;
    }
    const std::string unknown = choose_start_language(lang, std::getenv("ZEFRA_LANG"));
    if (!unknown.empty()) std::fprintf(stderr, "%s: %s\n", program.c_str(), unknown.c_str());
    // A bad prepared set ends the program before any window opens.
    parameter_set start;
    std::string message;
    if (!start_set_from_arguments(argc, argv, &start, &message)) {
        // One line: the usage would bury it.
        std::fprintf(stderr, "%s: %s; try %s --help\n", program.c_str(), message.c_str(), program.c_str());
        return 2;
    }
    plat::install_backend(&plat::sdl::window_backend());
    plat::exit(zefra_main_from(start));
}
