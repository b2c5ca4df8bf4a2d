// zefra-headless: the program on the scripted backend.
//   zefra-headless [--frame-ms MS] [--seed N] [--log FILE] [--script FILE]
//                  [--param NAME=VALUE]... [--params FILE]... [TOKEN ...]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/headless/headless.h"
#include "shell/start_options.h"
#include "shell/zefra_main.h"

namespace {

const char usage[] =
    "usage: zefra-headless [--help] [--frame-ms MS] [--seed N] [--log FILE] [--script FILE]\n"
    "                      [--param NAME=VALUE]... [--params FILE]... [TOKEN ...]\n"
    "tokens: F1..F12 Esc Enter Backspace Tab Space Up Down Left Right Home End PgUp PgDn\n"
    "        Ins Del, a single character, text:STRING, wait:SECONDS, snap:FILE.png,\n"
    "        csv:FILE.csv\n"
    "--param and --params set k1 k2 m Xs0 Xp0 Xu Vu Tu mu before the start, as F2 would.\n"
    "wait: takes 0 to 86400 seconds of virtual time. --script names a regular file of\n"
    "at most 16 MB; its tokens come before those of the command line.\n"
    "In F3 a frame costs --frame-ms of virtual time and then waits, if it must, until\n"
    "its start time k*Tu/50 s: with the default 20 ms and Tu 1 the clocks agree.\n"
    "Status: the program's own, 0 when the tokens are used up, 2 for a bad argument or\n"
    "a script, snapshot or log that cannot be read or written.\n";

// A script is read whole before the run starts: a device or a file that never ends
// would otherwise grow without bound.
constexpr std::size_t longest_script = std::size_t(16) << 20;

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

// A token as a message shows it: control and other bytes escaped, a long one cut.
std::string shown(const std::string& token) {
    constexpr std::size_t longest = 60;
    std::string s;
    for (std::size_t i = 0; i < token.size() && i < longest; ++i) {
        auto b = static_cast<unsigned char>(token[i]);
        if (b >= 0x20 && b < 0x7F) {
            s += static_cast<char>(b);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            s += hex;
        }
    }
    if (token.size() > longest) s += "...";
    return s;
}

// The text of a script: a regular file of at most longest_script bytes. The checks
// are made on the descriptor that is read, so nothing can swap the file in between;
// O_NONBLOCK keeps the open itself from waiting on a FIFO that has no writer.
bool read_script(const std::string& file, std::string* text, std::string* why) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        *why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        *why = S_ISDIR(st.st_mode) ? "it is a directory" : "not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > longest_script) {
        *why = "larger than 16 MB";
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // The size may be wrong (a file of /proc says 0) or grow while it is read:
        // at most one byte past the limit is read, which tells the two apart.
        text->clear();
        std::vector<char> buf(64 * 1024);
        ok = true;
        while (text->size() <= longest_script) {
            std::size_t want = std::min(buf.size(), longest_script + 1 - text->size());
            ssize_t n = ::read(fd, buf.data(), want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                *why = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            text->append(buf.data(), static_cast<std::size_t>(n));
        }
        if (ok && text->size() > longest_script) {
            *why = "larger than 16 MB";
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    plat::headless::options opts;
    std::string script_file;
    std::vector<std::string> tokens;
    parameter_set start;   // the defaults, or as --param and --params prepare it

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        bool takes_value = arg == "--frame-ms" || arg == "--seed" || arg == "--log" ||
                           arg == "--script" || arg == "--param" || arg == "--params";
        if (takes_value) {
            if (i + 1 >= argc) fail(arg + " needs a value");
            const char* value = argv[++i];
            std::string message;
            if (arg == "--param" || arg == "--params") {
                if (!apply_set_option(arg, value, start, &message)) fail(message);
            } else if (arg == "--frame-ms") opts.frame_ms = static_cast<unsigned>(number(arg, value, 1, 60000));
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
        std::string text, why;
        if (!read_script(script_file, &text, &why))
            fail("cannot read the script " + script_file + ": " + why);
        all = plat::headless::script_tokens(text);
    }
    all.insert(all.end(), tokens.begin(), tokens.end());

    std::vector<plat::headless::script_step> steps;
    for (const std::string& t : all) {
        if (plat::headless::parse_token(t, &steps)) continue;
        if (t.compare(0, 5, "wait:") == 0)
            fail("wait: takes 0 to " +
                 std::to_string(static_cast<long>(plat::headless::longest_wait_seconds)) +
                 " seconds, not \"" + shown(t) + "\"");
        fail("unknown token \"" + shown(t) + "\"");
    }

    // A log that cannot even be opened is refused before anything runs; one that
    // fails later (a full disk) ends the run there, with status 2 as well.
    if (!opts.log_file.empty()) {
        std::FILE* f = std::fopen(opts.log_file.c_str(), "w");
        if (f == nullptr || std::fclose(f) != 0)
            fail("cannot write the log " + opts.log_file + ": " + std::strerror(errno));
    }

    plat::headless::start(opts, std::move(steps));
    plat::exit(zefra_main_from(start));
}
