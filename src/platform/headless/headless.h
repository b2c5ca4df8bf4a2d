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

    enum kind_t { key, wait, snap, csv } kind;
    int code = 0;          // key: the key code; extended keys as extended + second code
    double seconds = 0;    // wait
    std::string file;      // snap, csv
};

// The longest wait: a day of virtual time. Every virtual second of the animation
// costs real frames, so a longer one is a slip of the keyboard, not a scene.
constexpr double longest_wait_seconds = 86400;

// Parses one runner token (F1, Esc, s, text:abc, wait:1.5, snap:x.png) and appends
// its steps. False for a token it does not know.
bool parse_token(const std::string& token, std::vector<script_step>* out);

// Splits the text of a --script file into tokens: separated by white space, and a
// '#' that begins a token comments out the rest of its line.
std::vector<std::string> script_tokens(const std::string& text);

struct options {
    unsigned frame_ms = 20;      // virtual time a kbhit() that finds no key advances
    unsigned seed = 1;
    std::string log_file;        // empty: no log
    // At the end of the run (script used up while the program asks for a key, or
    // plat::exit): false ends the process with std::exit, true throws run_ended so
    // that a fuzzer or a test can run the program again in the same process.
    bool throw_at_end = false;
};

// The scripted backend's table; start() installs it.
const backend_ops& backend_table();

// Starts a fresh run: installs the scripted backend; virtual time 0, the given
// script, a clean surface.
void start(const options& opts, std::vector<script_step> script);

// Thrown at the end of a run when options.throw_at_end is set.
struct run_ended {
    int status;
};

double virtual_seconds();
// The log lines written so far (also written to the log file when there is one).
const std::vector<std::string>& log_lines();

// Writes the current screen as a 16-entry palette PNG (640x400 on the text screen),
// with the program's picture notes (platform/picture_notes.h) as text chunks.
bool write_png(const std::string& file);

// Writes the program's table of the present set (platform/picture_notes.h) into a
// new file beside `file` and renames it to `file`: a reader never sees half of it.
bool write_table(const std::string& file, std::string* error);

}  // namespace plat::headless
