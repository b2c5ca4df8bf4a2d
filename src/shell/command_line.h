// The command line of every program: a table of its options, read in order. An
// unknown option, or one without its value, ends the program with status 2 and one
// line that names it, before anything starts; --help (or -h) prints the usage.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zefra {

struct command_option {
    const char* name;   // "--frame-ms"
    bool takes_value;
    // Takes the value (empty for an option without one); false with the message
    // refuses the command line there.
    std::function<bool(const std::string& value, std::string* message)> take;
};

struct command_line {
    std::string program;   // the name every message starts with
    std::string usage;     // what --help prints
    std::vector<command_option> options;
    // Takes an argument that is no option; null: the program takes none, and then a
    // word with a leading '-' is an unknown option too.
    std::function<bool(const std::string& word, std::string* message)> word;
};

// --lang CODE, which every program takes: the last one given wins.
command_option language_option(std::optional<std::string>* code);

enum class command_outcome { run, help, refused };

// The status a program ends with when it does not run: 0 after the help, 2 refused.
constexpr int status_of(command_outcome o) { return o == command_outcome::help ? 0 : 2; }

// Reads argv in order, handing each option and word to the table. Help: the usage
// is on stdout; refused: the one line is on stderr.
command_outcome read_command_line(const command_line& line, int argc, char** argv);

// "PROGRAM: MESSAGE; try PROGRAM --help" on stderr: the usage would bury it.
void say_refusal(const std::string& program, const std::string& message);

}  // namespace zefra
