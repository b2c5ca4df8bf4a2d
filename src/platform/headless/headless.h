// Library zefra_headless_backend: the table of this header over zefra_core's
// platform, with zefra_png for the snapshots. zefra-headless, the tests, the
// benchmarks and the fuzzer link it before zefra_core.
//
// The scripted backend: keys arrive from a script at virtual times, the clock is
// virtual, snapshots are written as indexed PNGs. Used by zefra-headless and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace plat::headless {

struct script_step {
    // A key step's code for an extended key: this plus the key's second code.
    static constexpr int extended = 256;

    enum kind_t { key, wait, snap, csv, click, drag, describe } kind;
    int code = 0;          // key: the key code; extended keys as extended + second code
    double seconds = 0;    // wait
    std::string file;      // snap, csv, describe
    int x1 = 0, y1 = 0;    // click, drag: picture pixels, where it begins
    int x2 = 0, y2 = 0;    // drag: where it is let go
};

// The longest wait: a day of virtual time. Every virtual second of the animation
// costs real frames, so a longer one is a slip of the keyboard, not a scene.
constexpr double longest_wait_seconds = 86400;

// A script as the run holds it: most keys take one byte, so that the memory of a
// run stays within a small multiple of its script's size (a 16 MB `text:` token is
// 16 M keys). Steps are read at byte offsets, from 0 to size().
class compiled_script {
public:
    void add(const script_step& step);
    void add_key(int code);
    void add_wait_ms(std::uint64_t ms);
    void add_snap(const char* file, std::size_t length);
    void add_csv(const char* file, std::size_t length);
    void add_describe(const char* file, std::size_t length);
    void add_click(int x, int y);
    void add_drag(int x1, int y1, int x2, int y2);
    void reserve(std::size_t bytes) { bytes_.reserve(bytes); }

    std::size_t size() const { return bytes_.size(); }
    script_step::kind_t kind(std::size_t at) const;
    int code(std::size_t at) const;              // a key step's code, as script_step::code
    std::uint64_t wait_ms(std::size_t at) const;
    std::string file(std::size_t at) const;
    // A click's or a drag's points: x1, y1, x2, y2 (a click's end is its start).
    void points(std::size_t at, int xy[4]) const;
    std::size_t after(std::size_t at) const;     // the offset of the next step
    script_step step(std::size_t at) const;

private:
    std::string bytes_;
};

// Parses one runner token (F1, Esc, s, text:abc, wait:1.5, snap:x.png, click:320,8,
// drag:70,290,70,310) and appends
// its steps. False for a token it does not know.
bool parse_token(const std::string& token, std::vector<script_step>* out);
// The same into a compiled script; false with a message that says what is wrong
// with the token (and which character of a text: cannot be typed), adding nothing.
bool compile_token(const char* token, std::size_t length, compiled_script* out, std::string* why);

// Splits the text of a --script file into tokens: separated by white space, and a
// '#' that begins a token comments out the rest of its line.
std::vector<std::string> script_tokens(const std::string& text);
// The next token of text from *at on, without copying: false at the end. *line
// counts the lines passed (1 for the first).
bool next_script_token(const std::string& text, std::size_t* at, std::size_t* line,
                       const char** token, std::size_t* length);

struct options {
    unsigned frame_ms = 20;      // virtual time a kbhit() that finds no key advances
    unsigned seed = 1;
    std::string log_file;        // empty: no log
    // At the end of the run (script used up while the program asks for a key, or
    // plat::exit): false ends the process with std::exit, true throws run_ended so
    // that a fuzzer or a test can run the program again in the same process.
    bool throw_at_end = false;
    // The log lines are kept in memory for log_lines(); the runner, which only
    // writes them to its file, turns this off so that a long run does not grow.
    bool keep_log_lines = true;
};

// The scripted backend's table; start() installs it.
const backend_ops& backend_table();

// Starts a fresh run: installs the scripted backend; virtual time 0, the given
// script, a clean surface.
void start(const options& opts, std::vector<script_step> script);
void start_compiled(const options& opts, compiled_script script);

// Ends the run at once with status 2 after a failure the runner cannot go on from
// (memory exhausted): the message on the error output, the command stopped, the log
// left unwritten.
[[noreturn]] void abandon_run(const char* message);

// Thrown at the end of a run when options.throw_at_end is set.
struct run_ended {
    int status;
};

double virtual_seconds();
// The log lines written so far (also written to the log file when there is one).
const std::vector<std::string>& log_lines();

// Writes the current screen as a 16-entry palette PNG (640x400 on the text screen),
// whole or not at all, with the program's picture notes (platform/picture_notes.h) as
// text chunks; the reason of a failure reads "FILE: why" (error may be null).
bool write_png(const std::string& file, std::string* error = nullptr);

// Writes the program's table of the present set (platform/picture_notes.h) into a
// new file beside `file` and renames it to `file`: a reader never sees half of it.
bool write_table(const std::string& file, std::string* error);

// Writes the text of the screen in front (platform/screen_text.h), UTF-8, in the
// same way.
bool write_description(const std::string& file, std::string* error);

}  // namespace plat::headless
