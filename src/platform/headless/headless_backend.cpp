// The scripted backend: keys come from the script at virtual times, the clock is
// virtual, snapshots and events are written as the script asks.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "platform/quoted.h"
#include "platform/shell_internal.h"
#include "platform/surface_internal.h"
#include "platform/utf8.h"
#include "platform/whole_file.h"

namespace plat::headless {
namespace {

// Every time is in virtual milliseconds since the start of the run.
struct run_state {
    options opts;
    compiled_script steps;
    std::size_t next = 0;          // offset of the first step not yet consumed
    std::uint64_t now = 0;
    // When the last key was fully consumed, plus the waits consumed since: the next
    // key arrives once the waits between it and `next` have passed too.
    std::uint64_t base = 0;
    int second_code = -1;          // the second code of an extended key, not yet read
    // The codes a click or a drag typed on the screen of its moment, not yet read.
    std::deque<int> tapped;
    // A command under system() said it waits for a key since the last key_waiting():
    // only then may a key reach it, or virtual time pass when none is there.
    bool command_idle = false;
    std::vector<std::string> log;  // when opts.keep_log_lines
    whole_file log_file;           // written whole at the end of the run, or not at all
    // A log line or the log's close failed (a full disk): the run's status is 2.
    bool log_lost = false;
    bool ending = false;           // end_run has begun: its own log line may fail too
};

run_state run;


void report_lost_log(int error) {
    std::fprintf(stderr, "zefra-headless: cannot write the log %s: %s\n",
                 escaped(run.opts.log_file, longest_shown_file).c_str(), std::strerror(error));
    run.log_lost = true;
}

// The log is put in place once the run is over; a log that lost a line is not.
void close_log() {
    if (!run.log_file.is_open()) return;
    if (run.log_lost) {
        run.log_file.discard();
        return;
    }
    // Buffered lines reach the file only here: a close that fails loses them.
    std::string why;
    if (!run.log_file.commit(&why)) {
        std::fprintf(stderr, "zefra-headless: cannot write the log %s: %s\n", escaped(run.opts.log_file, longest_shown_file).c_str(),
                     why.c_str());
        run.log_lost = true;
    }
}

[[noreturn]] void end_run(int status);

void log_line(const std::string& event) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%llu.%03llu ",
                  static_cast<unsigned long long>(run.now / 1000),
                  static_cast<unsigned long long>(run.now % 1000));
    const std::string line = stamp + event;
    if (run.opts.keep_log_lines) run.log.push_back(line);
    if (!run.log_file.is_open()) return;
    std::FILE* f = run.log_file.stream();
    if (std::fputs(line.c_str(), f) == EOF || std::fputc('\n', f) == EOF || std::fflush(f) == EOF) {
        // A log with a hole in it would pass for a whole one: the run ends here, and
        // the log is not put in place.
        int error = errno;
        run.log_file.discard();
        report_lost_log(error);
        if (!run.ending) end_run(2);
    }
}

[[noreturn]] void end_run(int status) {
    run.ending = true;
    internal::stop_command();
    log_line("exit " + std::to_string(status));
    close_log();
    if (run.log_lost) status = 2;
    if (run.opts.throw_at_end) {
        // Whatever is left of the script is dropped: the next call would end again.
        run.next = run.steps.size();
        run.second_code = -1;
        run.tapped.clear();
        throw run_ended{status};
    }
    std::fflush(nullptr);
    std::exit(status);
}

void consume_elapsed_waits() {
    while (run.next < run.steps.size() && run.steps.kind(run.next) == script_step::wait &&
           run.now >= run.base + run.steps.wait_ms(run.next)) {
        run.base += run.steps.wait_ms(run.next);
        run.next = run.steps.after(run.next);
    }
}

// The program asks for input: snapshots whose time has come are written, and a
// script that is used up ends the run.
void input_moment() {
    if (run.log_lost) end_run(2);  // the log could not be opened at the start
    for (;;) {
        consume_elapsed_waits();
        if (run.next >= run.steps.size()) break;
        const script_step::kind_t kind = run.steps.kind(run.next);
        if (kind != script_step::snap && kind != script_step::csv && kind != script_step::describe) break;
        // A picture or a table that was asked for and not written fails the run
        // (status 2, as for a bad token), so that no script passes on a missing screen.
        const std::string file = run.steps.file(run.next);
        std::string why;
        const bool written = kind == script_step::snap  ? write_png(file, &why)
                             : kind == script_step::csv ? write_table(file, &why)
                                                        : write_description(file, &why);
        if (!written) {
            std::fprintf(stderr, "zefra-headless: cannot write %s\n", why.c_str());
            end_run(2);
        }
        log_line((kind == script_step::snap ? "snap " : kind == script_step::csv ? "csv " : "describe ") + file);
        run.next = run.steps.after(run.next);
    }
    if (run.next >= run.steps.size() && run.second_code < 0 && run.tapped.empty()) end_run(0);
}

bool pointer_at_next() {
    if (run.next >= run.steps.size()) return false;
    const script_step::kind_t kind = run.steps.kind(run.next);
    return kind == script_step::click || kind == script_step::drag;
}

// A click or a drag whose time has come is the keys it stands for on the screen of
// that moment, as the window's and the page's are when they arrive; one that stands
// for nothing there is gone. True when it typed something.
bool take_pointer() {
    int xy[4];
    const bool drag = run.steps.kind(run.next) == script_step::drag;
    run.steps.points(run.next, xy);
    run.next = run.steps.after(run.next);
    run.base = run.now;
    int codes[2];
    const int n = drag ? drag_codes(xy[0], xy[1], xy[2], xy[3], codes) : tap_codes(xy[0], xy[1], codes);
    for (int i = 0; i < n; ++i) run.tapped.push_back(codes[i]);
    return n > 0;
}

// A key at the next step, or a click or drag there that types one (taken now).
bool key_at_next() {
    while (pointer_at_next())
        if (take_pointer()) return true;
    return run.next < run.steps.size() && run.steps.kind(run.next) == script_step::key;
}

}  // namespace

void start(const options& opts, std::vector<script_step> script) {
    compiled_script compiled;
    for (const script_step& s : script) compiled.add(s);
    start_compiled(opts, std::move(compiled));
}

[[noreturn]] void abandon_run(const char* message) {
    internal::stop_command();
    run.log_file.discard();
    std::fprintf(stderr, "zefra-headless: %s\n", message);
    std::fflush(nullptr);
    std::_Exit(2);
}

void start_compiled(const options& opts, compiled_script script) {
    install_backend(&backend_table());
    internal::stop_command();
    close_log();
    run.opts = opts;
    // A kbhit() that let no time pass would hold a polling loop at one instant.
    if (run.opts.frame_ms == 0) run.opts.frame_ms = 1;
    run.steps = std::move(script);
    run.next = 0;
    run.now = 0;
    run.base = 0;
    run.second_code = -1;
    run.tapped.clear();
    run.command_idle = false;
    run.log.clear();
    run.log_lost = false;
    run.ending = false;
    // A clean surface: black pixels and the blank text screen of the start (the
    // program's initgraph then sets the drawing state).
    std::memset(internal::pixels(), 0, static_cast<std::size_t>(screen_width) * screen_height);
    restorecrtmode();
    if (!opts.log_file.empty()) {
        std::string why;
        if (!run.log_file.open(opts.log_file, &why)) {
            std::fprintf(stderr, "zefra-headless: cannot write the log %s: %s\n", escaped(opts.log_file, longest_shown_file).c_str(),
                         why.c_str());
            run.log_lost = true;
        }
    }
}

double virtual_seconds() { return static_cast<double>(run.now) / 1000.0; }

const std::vector<std::string>& log_lines() { return run.log; }

}  // namespace plat::headless

namespace plat::headless {
namespace {

bool open(std::string*) { return true; }

void close() {}

bool key_waiting() {
    if (run.second_code >= 0 || !run.tapped.empty()) return true;
    if (internal::command_running()) {
        // While a command runs, only its pauses are moments of asking for input
        // (snapshots and the end of the script wait for command_paused()), and each
        // pause takes one key: the keys after it wait for the command's answer, or
        // for the program once the command has ended.
        if (!run.command_idle) return false;
        consume_elapsed_waits();
        if (key_at_next() || !run.tapped.empty()) return true;
        run.command_idle = false;
        run.now += run.opts.frame_ms;
        return false;
    }
    input_moment();
    if (key_at_next() || !run.tapped.empty()) return true;
    run.now += run.opts.frame_ms;
    return false;
}

int read_key() {
    run.command_idle = false;  // the pause has had its key
    if (run.second_code >= 0) {
        int code = run.second_code;
        run.second_code = -1;
        run.base = run.now;
        return code;
    }
    for (;;) {
        if (!run.tapped.empty()) {
            const int code = run.tapped.front();
            run.tapped.pop_front();
            return code;
        }
        input_moment();
        if (key_at_next()) {
            if (!run.tapped.empty()) continue;
            break;
        }
        // A click that typed nothing may have stood there: look again.
        if (run.next >= run.steps.size() || run.steps.kind(run.next) != script_step::wait) continue;
        // A wait stands before the next key (input_moment stops only at a key or a
        // wait that has not passed): jump to its end.
        run.now = run.base + run.steps.wait_ms(run.next);
    }
    int code = run.steps.code(run.next);
    run.next = run.steps.after(run.next);
    if (code >= script_step::extended) {
        run.second_code = code - script_step::extended;
        return key::extended;
    }
    run.base = run.now;
    return code;
}

void wait(unsigned ms) { run.now += ms; }

// Virtual time runs to the end of the wait or to the moment the script has something
// for the program, whichever comes first: a key, or a snapshot, which the program's
// next getch or kbhit takes (so a snapshot never catches what the caller draws
// between two waits, such as the number field's cursor while it is black). A script
// used up ends the run, as a key read would.
bool wait_for_key(unsigned ms) {
    if (run.second_code >= 0 || !run.tapped.empty()) return true;
    const std::uint64_t end = run.now + ms;
    if (internal::command_running()) {
        run.now = end;
        return false;
    }
    for (;;) {
        consume_elapsed_waits();
        if (run.next >= run.steps.size()) end_run(0);
        std::uint64_t due = run.base;
        std::size_t i = run.next;
        for (; i < run.steps.size() && run.steps.kind(i) == script_step::wait; i = run.steps.after(i))
            due += run.steps.wait_ms(i);
        if (!(i < run.steps.size() && due <= end)) break;
        if (due > run.now) run.now = due;
        consume_elapsed_waits();
        // A click that types nothing on this screen does not end the wait.
        if (!pointer_at_next() || key_at_next() || !run.tapped.empty()) return true;
    }
    run.now = end;
    return false;
}

std::uint64_t now_ms() { return run.now; }

void tone(unsigned hz) {
    log_line(hz == 0 ? std::string("nosound") : "sound " + std::to_string(hz));
}

std::uint32_t random_seed() { return run.opts.seed; }

void text_written(int col, int row, const char* text, std::size_t length) {
    std::string s = "text " + std::to_string(col) + " " + std::to_string(row) + " ";
    for (std::size_t i = 0; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        s += b == 0 ? std::string(" ") : utf8::encode(cp437_unicode[b]);
    }
    log_line(s);
}

void command_paused() {
    input_moment();
    run.command_idle = true;
}

void on_exit(int status) { end_run(status); }

constexpr backend_ops scripted = [] {
    backend_ops t{};
    PLAT_BACKEND_COMMON_OPS(t);
    t.random_seed = random_seed;
    t.text_written = text_written;
    t.command_paused = command_paused;
    t.on_exit = on_exit;
    return t;
}();

}  // namespace

const backend_ops& backend_table() { return scripted; }

}  // namespace plat::headless
