// zefra-headless: the program on the scripted backend.
//   zefra-headless [--frame-ms MS] [--seed N] [--log FILE] [--script FILE]
//                  [--param NAME=VALUE]... [--params FILE]... [TOKEN ...]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/lack_of_memory.h"
#include "platform/quoted.h"
#include "platform/regular_file.h"
#include "platform/shell_internal.h"
#include "platform/whole_file.h"
#include "shell/command_line.h"
#include "shell/start_options.h"
#include "shell/zefra_main.h"
#include "ui/catalog.h"

using namespace zefra;

namespace {

// The name of this build: zefra-headless, or zefra-headless87 for the x87 unit.
#ifndef ZEFRA_PROGRAM_NAME
#define ZEFRA_PROGRAM_NAME "zefra-headless"
#endif
const std::string program = ZEFRA_PROGRAM_NAME;

// The usage's first two lines, the second under the first's options.
std::string usage_head() {
    const std::string head = "usage: " + program + " ";
    return head + "[--help] [--frame-ms MS] [--seed N] [--log FILE] [--script FILE]\n" +
           std::string(head.size(), ' ') + "[--param NAME=VALUE]... [--params FILE]... [--lang CODE] [TOKEN ...]\n";
}

const char usage_tail[] =
    "tokens: F1..F12 Esc Enter Backspace Tab Space Up Down Left Right Home End PgUp PgDn\n"
    "        Ins Del, a single character, text:STRING, wait:SECONDS, snap:FILE.png,\n"
    "        csv:FILE.csv, describe:FILE.txt (the text of the screen), click:X,Y and\n"
    "        drag:X1,Y1,X2,Y2 (a tap or a drag at the picture's pixels, x 0 to 639,\n"
    "        y 0 to 479)\n"
    "--param and --params set k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf before the start,\n"
    "as F2 would.\n"
    "They apply in order (a later --param over an earlier --params file); a name given\n"
    "twice in one file is refused. FILE: NAME = VALUE lines, a picture or a table.\n"
    "--lang en shows the program in English (it: Italian, the default; also ZEFRA_LANG).\n"
    "wait: takes 0 to 86400 seconds of virtual time. --script names a regular file of\n"
    "at most 16 MB; its tokens come before those of the command line.\n"
    "In F3 a frame costs --frame-ms of virtual time and then waits, if it must, until\n"
    "its start time k*Tu/50 s: with the default 20 ms and Tu 1 the clocks agree.\n"
    "Status: the program's own, 0 when the tokens are used up, 2 for a bad argument,\n"
    "a script, snapshot or log that cannot be read or written, or memory exhausted.\n"
    "The keys of each screen: zefra --help; the manual: man zefra (before installing,\n"
    "from the source folder: man -l data/zefra.1).\n";

// A script is read whole before the run starts: a device or a file that never ends
// would otherwise grow without bound.
constexpr std::size_t longest_script = std::size_t(16) << 20;

// One line: the usage would bury it.
[[noreturn]] void fail(const std::string& message) {
    say_refusal(program, message);
    std::exit(2);
}

// The value of OPTION as a whole number from LOWEST to HIGHEST; false with the message.
bool number(const std::string& option, const std::string& value, unsigned long lowest, unsigned long highest,
            unsigned long* v, std::string* message) {
    errno = 0;
    const char* text = value.c_str();
    char* end = nullptr;
    *v = std::strtoul(text, &end, 10);
    if (*text >= '0' && *text <= '9' && *end == '\0' && errno != ERANGE && *v >= lowest && *v <= highest)
        return true;
    *message = option + " wants a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
               ", not " + plat::quoted(value, plat::longest_shown_value);
    return false;
}

// The text of a script: a regular file of at most longest_script bytes.
bool read_script(const std::string& file, std::string* text, std::string* why) {
    return plat::read_regular_file(file, longest_script, "larger than 16 MB", text, why);
}

// A name the runner writes under, or reads: no control character, which would end a
// log line early or forge one ("T snap a\n0.000 exit 0").
bool plain_name(const std::string& name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// A run that would take more memory than there is ends like any other failure of
// the runner, with status 2 and a message, wherever it happens: thrown up to main, or
// through a frame that may not throw (std::terminate).
[[noreturn]] void out_of_memory() { plat::headless::abandon_run("out of memory"); }

// Ended from outside (Ctrl+C, kill, a time limit): the half-written log and snapshot
// go with the runner, and the help's pager with it.
void on_signal(int signal) {
    plat::remove_unfinished_files();
    plat::internal::stop_command_from_signal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int run(int argc, char** argv) {
    plat::headless::options opts;
    // The lines go to the log file only: a long run must not grow with them.
    opts.keep_log_lines = false;
    std::string script_file;
    std::optional<std::string> lang;
    parameter_set start;       // the defaults, or as --param and --params prepare it
    std::vector<std::string> words;   // the tokens, compiled after the script's

    // A file the runner writes under, or reads, named without a control character.
    const auto plain_file = [](const char* option, std::string* file) {
        return [option, file](const std::string& value, std::string* message) {
            *file = value;
            if (plain_name(value)) return true;
            *message = std::string(option) + " takes no file name with a control character, not " +
                       plat::quoted(value, plat::longest_shown_file);
            return false;
        };
    };
    const auto set_option = [&start](const char* option) {
        return [&start, option](const std::string& value, std::string* message) {
            return apply_set_option(option, value, start, message);
        };
    };
    command_line cmd;
    cmd.program = program;
    cmd.usage = usage_head() + usage_tail;
    cmd.options = {
        {"--frame-ms", true,
         [&](const std::string& value, std::string* message) {
             unsigned long v = 0;
             if (!number("--frame-ms", value, 1, 60000, &v, message)) return false;
             opts.frame_ms = static_cast<unsigned>(v);
             return true;
         }},
        {"--seed", true,
         [&](const std::string& value, std::string* message) {
             unsigned long v = 0;
             if (!number("--seed", value, 0, 0xFFFFFFFFul, &v, message)) return false;
             opts.seed = static_cast<unsigned>(v);
             return true;
         }},
        {"--log", true, plain_file("--log", &opts.log_file)},
        {"--script", true, plain_file("--script", &script_file)},
        {"--param", true, set_option("--param")},
        {"--params", true, set_option("--params")},
        language_option(&lang),
    };
    cmd.word = [&words](const std::string& word, std::string*) {
        words.push_back(word);
        return true;
    };
    const command_outcome read = read_command_line(cmd, argc, argv);
    if (read != command_outcome::run) return status_of(read);

    // An unknown language is said once and the run goes on in Italian.
    const std::string unknown = choose_start_language(lang ? lang->c_str() : nullptr, std::getenv("ZEFRA_LANG"));
    if (!unknown.empty()) std::fprintf(stderr, "%s: %s\n", program.c_str(), unknown.c_str());

    // The script's tokens first, compiled as they are read out of its text (no copy
    // of each), then those of the command line.
    plat::headless::compiled_script steps;
    std::string why;
    {
        std::string text;
        if (!script_file.empty() && !read_script(script_file, &text, &why))
            fail("cannot read the script " + plat::escaped(script_file, plat::longest_shown_file) + ": " + why);
        // A compiled step takes no more bytes than its token, but for wait: (6 to 9).
        steps.reserve(text.size() + text.size() / 2 + 16);
        std::size_t at = 0, line = 1, length = 0;
        const char* token = nullptr;
        while (plat::headless::next_script_token(text, &at, &line, &token, &length))
            if (!plat::headless::compile_token(token, length, &steps, &why))
                fail(why + " (line " + std::to_string(line) + " of " + plat::escaped(script_file, plat::longest_shown_file) + ")");
    }
    for (const std::string& word : words)
        if (!plat::headless::compile_token(word.c_str(), word.size(), &steps, &why)) fail(why);

    // A log that cannot even be opened is refused before anything runs; one that
    // fails later (a full disk) ends the run there, with status 2 as well.
    if (!opts.log_file.empty()) {
        plat::whole_file probe;
        if (!probe.open(opts.log_file, &why)) fail("cannot write the log " + plat::escaped(opts.log_file, plat::longest_shown_file) + ": " + why);
    }

    plat::headless::start_compiled(opts, std::move(steps));
    plat::exit(zefra_main_from(start));
}

}  // namespace

int main(int argc, char** argv) {
    for (int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, on_signal);
    return plat::run_ending_for_lack_of_memory(run, argc, argv, out_of_memory);
}
