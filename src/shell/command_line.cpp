/*
 * Walks argv once, left to right, handing each argument to its option's callback or to the word
 * callback, and stops at the first refusal or help request. Callbacks run as they are reached, so
 * whatever stood before a refusal has already been applied.
 */
#include "shell/command_line.h"

#include <cstdio>

#include "platform/quoted.h"

namespace zefra {

command_option language_option(std::optional<std::string>* code) {
    // The lambda holds the bare pointer, so the optional must outlive the option.
    return {"--lang", true, [code](const std::string& value, std::string*) {
                *code = value;
                return true;
            }};
}

void say_refusal(const std::string& program, const std::string& message) {
    std::fprintf(stderr, "%s: %s; try %s --help\n", program.c_str(), message.c_str(), program.c_str());
}

command_outcome read_command_line(const command_line& line, int argc, char** argv) {
    const auto refuse = [&](const std::string& message) {
        say_refusal(line.program, message);
        return command_outcome::refused;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(line.usage.c_str(), stdout);
            return command_outcome::help;
        }
        const command_option* known = nullptr;
        // No break: of two entries with the same name the later one is used.
        for (const command_option& o : line.options)
            if (arg == o.name) known = &o;
        std::string message;
        if (known != nullptr) {
            std::string value;
            if (known->takes_value) {
                if (i + 1 >= argc) return refuse(arg + " needs a value");
                // The next argument is the value whatever it looks like: "--lang --help" stores
                // "--help" and shows no usage.
                value = argv[++i];
            }
            if (!known->take(value, &message)) return refuse(message);
            continue;
        }
        // A runner's words are keys, and "-" and "+" are keys too: there only "--"
        // starts an option.
        const bool looks_like_option = line.word ? arg.size() > 2 && arg.compare(0, 2, "--") == 0
                                                 : arg.size() > 1 && arg[0] == '-';
        // With a word callback, "-x" and a bare "--" go on as words; without one both are refused
        // here, and a lone "-" by the refusal below.
        if (looks_like_option) return refuse("unknown option " + plat::escaped(arg, plat::longest_shown_value));
        if (!line.word) {
            // A lesson's file named without --params would otherwise open the window
            // with the defaults, as if it had not been given.
            return refuse(plat::quoted(arg, plat::longest_shown_file) +
                          " is no option (a set is opened with --params FILE)");
        }
        if (!line.word(arg, &message)) return refuse(message);
    }
    return command_outcome::run;
}

}  // namespace zefra
