// zefra-headless: the program on the scripted backend.
//   zefra-headless [--frame-ms MS] [--seed N] [--log FILE] [--script FILE] [TOKEN ...]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/headless/headless.h"
#include "shell/zefra_main.h"

namespace {

const char usage[] =
    "usage: zefra-headless [--frame-ms MS] [--seed N] [--log FILE] [--script FILE] [TOKEN ...]\n"
    "tokens: F1..F12 Esc Enter Backspace Tab Space Up Down Left Right Home End PgUp PgDn\n"
    "        Ins Del, a single character, text:STRING, wait:SECONDS, snap:FILE.png\n";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "zefra-headless: %s\n%s", message.c_str(), usage);
    std::exit(2);
}

unsigned long number(const std::string& option, const char* text, unsigned long lowest,
                     unsigned long highest) {
    errno = 0;
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || errno == ERANGE || v < lowest || v > highest)
        fail(option + " wants a whole number from " + std::to_string(lowest) + " to " +
             std::to_string(highest) + ", not \"" + text + "\"");
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    plat::headless::options opts;
    std::string script_file;
    std::vector<std::string> tokens;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool takes_value = arg == "--frame-ms" || arg == "--seed" || arg == "--log" || arg == "--script";
        if (takes_value) {
            if (i + 1 >= argc) fail(arg + " needs a value");
            const char* value = argv[++i];
            if (arg == "--frame-ms") opts.frame_ms = static_cast<unsigned>(number(arg, value, 1, 60000));
            else if (arg == "--seed") opts.seed = static_cast<unsigned>(number(arg, value, 0, 0xFFFFFFFFul));
            else if (arg == "--log") opts.log_file = value;
            else script_file = value;
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            fail("unknown option " + arg);
        } else {
            tokens.push_back(arg);
        }
    }

    std::vector<std::string> all;
    if (!script_file.empty()) {
        std::ifstream in(script_file);
        if (!in) fail("cannot read the script " + script_file);
        std::ostringstream text;
        text << in.rdbuf();
        all = plat::headless::script_tokens(text.str());
    }
    all.insert(all.end(), tokens.begin(), tokens.end());

    std::vector<plat::headless::script_step> steps;
    for (const std::string& t : all)
        if (!plat::headless::parse_token(t, &steps)) fail("unknown token \"" + t + "\"");

    if (!opts.log_file.empty()) {
        std::FILE* f = std::fopen(opts.log_file.c_str(), "w");
        if (f == nullptr) fail("cannot write the log " + opts.log_file);
        std::fclose(f);
    }

    plat::headless::start(opts, std::move(steps));
    plat::exit(zefra_main());
}
