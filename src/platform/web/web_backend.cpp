// The browser backend. The page (library_zefra.js) owns the canvas, the keyboard
// and the audio; this side converts the colour numbers into RGBA rows the canvas
// takes as they are, keeps the key queue and decides when the program gives the
// thread back to the page.
//
// Keys: the page writes codes into a ring in the module's memory, so that kbhit is
// a comparison of two counters and never a call into JavaScript (the title twinkle
// calls it about a hundred million times a second).
//
// Sleeping: every wait ends in zefra_js_sleep, which unwinds the program with
// Asyncify and rewinds it from a timer, the next animation frame or the key
// handler itself; woken from the key handler, the answer to a key is on the canvas
// before the page paints again. A program that polls kbhit without waiting is
// stopped once per display frame so that the page can paint and take keys.
//
// The screen is shown only from the input and waiting calls, and only when
// something was drawn since, as in the window.
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/pointer.h"
#include "platform/present_policy.h"
#include "platform/screen_text.h"
#include "platform/strip_note.h"
#include "platform/surface_internal.h"
#include "platform/texts.h"
#include "platform/web/exception_room.h"

extern "C" {
// The page's side (library_zefra.js).
int zefra_js_open(std::int32_t* ring, int capacity, volatile std::uint32_t* head,
                  const std::uint32_t* tail, const std::uint32_t* rgba, int width, int height);
void zefra_js_close();
void zefra_js_present();
// Sleeps until the clock (emscripten_get_now) reaches deadline, or until the next
// animation frame, or until a key comes, as flags say. The one call that unwinds.
void zefra_js_sleep(double deadline, int flags);
void zefra_js_tone(int hz);
void zefra_js_waiting(int waiting);
void zefra_js_ended(int status);
void zefra_js_number_entry(int open);
// The control bar's buttons, a line each: the key's two codes (the second -1 for
// none), a tab, the sign, a tab, the words in the page's language.
void zefra_js_bar(const char* lines);
// The text of the screen in front, a line each: a letter, a tab and the rest. T the
// title, L a line, R a row of the table (its cells between tabs, the first row the
// heads), S the status.
void zefra_js_text(const char* lines);
// Whether the page's reader asked for reduced motion.
int zefra_js_reduced_motion();
}

namespace plat::web {
namespace {

using internal::frame_height;
using internal::frame_width;

// zefra_js_sleep's flags.
constexpr int wake_on_key = 1;
constexpr int until_frame = 2;

// A program that polls kbhit runs this long (ms) before the page gets the thread
// for painting and keys; the rest of a 60 Hz frame is the page's.
constexpr double run_slice_ms = 10;
// Shortest time between two pictures shown by kbhit alone (ms): one 60 Hz frame.
constexpr double frame_interval_ms = 1000.0 / 60;
// Key codes the page may queue before the program reads them; more are dropped,
// as by a full keyboard buffer. A power of two: the counters wrap.
constexpr int ring_capacity = 256;

// The canvas's bytes are R, G, B, A in memory.
constexpr const std::uint32_t (&palette_rgba)[16] = palette_abgr_words.word;

struct page_state {
    bool open = false;
    bool clock_started = false;       // the program's clock starts with the first open
    double start_ms = 0;
    present_policy presenting{frame_interval_ms, -1e9};

    // Written by the page's key handler (head), read here (tail).
    std::int32_t ring[ring_capacity] = {};
    volatile std::uint32_t head = 0;
    std::uint32_t tail = 0;

    // kbhit reads the clock every calls_per_check calls, about every half
    // millisecond of polling however long one round of the caller's loop takes;
    // after every sleep it starts again from 1, so that a loop that polls once per
    // step (the animation) reads it at once.
    std::uint32_t calls_per_check = 1;
    std::uint32_t calls_left = 1;
    double last_check = 0;
    double running_since = 0;         // when the program last got the thread back

    std::uint32_t rgba[frame_width * frame_height] = {};

    // F12's note over the strip of the picture shown (the page times it), never in
    // the surface: code page 437, empty for none.
    std::string note;
    std::uint8_t noted[frame_width * frame_height] = {};

    unsigned bar_shown = ~0u;         // plat::bar_changes() when the page's bar was made
    unsigned text_shown = 0;          // plat::described_changes() when the page's text was made
};

page_state st;

// What the benchmarks read (zefra_web_stats).
struct web_stats {
    std::uint64_t kbhit_calls;
    std::uint64_t presents;
} stats = {};

std::uint32_t keys_waiting() { return st.head - st.tail; }

void convert_frame(const std::uint8_t* colours) {
    if (!st.note.empty()) {
        std::memcpy(st.noted, colours, sizeof st.noted);
        draw_strip_note(st.noted, st.note);
        colours = st.noted;
    }
    std::uint32_t* out = st.rgba;
    for (int i = 0; i < frame_width * frame_height; ++i) out[i] = palette_rgba[colours[i] & 15];
}

// The note on, or off, at once: the program may be waiting for a key and show nothing
// new for a long time.
void set_note(const std::string& cp437) {
    st.note = cp437;
    if (!st.open) return;
    convert_frame(internal::shown_frame());
    zefra_js_present();
}


// Shows the surface when it changed. Unless forced, at most once per frame; the
// dirty flag is left alone until then.
void present(bool force) {
    if (!st.open) return;
    const double now = emscripten_get_now();
    bool changed = false;
    if (!st.presenting.due(now, force, &changed)) return;
    convert_frame(internal::shown_frame());
    zefra_js_present();
    ++stats.presents;
    st.presenting.shown(now);
}

// The page's bar, made again when the screen in front has changed its keys: before the
// page gets the thread, so that bar and picture change together.
void show_bar() {
    if (plat::bar_changes() == st.bar_shown) return;
    st.bar_shown = plat::bar_changes();
    std::string lines;
    for (const plat::bar_button& b : plat::bar()) {
        lines += std::to_string(b.key.code) + ' ' + std::to_string(b.key.second) + '\t' + b.sign + '\t';
        if (b.word != nullptr) lines += plat::translated_utf8(b.word);
        lines += '\n';
    }
    zefra_js_bar(lines.c_str());
}

// A part as describe:FILE writes it: a break inside would split its record.
std::string one_line(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

// The page's text of the screen, said again whenever the program has said one since.
void show_text() {
    if (plat::described_changes() == st.text_shown) return;
    st.text_shown = plat::described_changes();
    const plat::screen_text& text = plat::described();
    std::string lines = "T\t" + one_line(text.title) + '\n';
    for (const std::string& line : text.lines) lines += "L\t" + one_line(line) + '\n';
    for (const std::vector<std::string>& row : text.table) {
        lines += 'R';
        for (const std::string& cell : row) lines += '\t' + one_line(cell);
        lines += '\n';
    }
    lines += "S\t" + one_line(text.status) + '\n';
    zefra_js_text(lines.c_str());
}

void sleep(double deadline, int flags) {
    show_bar();
    show_text();
    zefra_js_sleep(deadline, flags);
    st.running_since = st.last_check = emscripten_get_now();
    st.calls_per_check = st.calls_left = 1;
}

// The clock, read from kbhit: the polling rate adapts, and a loop that has had the
// thread for a whole slice gives it to the page until the next frame.
void check_time() {
    const double now = emscripten_get_now();
    const double since = now - st.last_check;
    if (since < 0.25 && st.calls_per_check < (1u << 24)) st.calls_per_check *= 2;
    else if (since > 1.0 && st.calls_per_check > 1) st.calls_per_check /= 2;
    st.calls_left = st.calls_per_check;
    st.last_check = now;
    if (now - st.running_since >= run_slice_ms) {
        present(true);
        sleep(0, until_frame | wake_on_key);
    }
}

bool open(std::string* error) {
    if (st.open) return true;
    if (zefra_js_open(st.ring, ring_capacity, &st.head, &st.tail, st.rgba, frame_width,
                      frame_height) == 0) {
        if (error) *error = "the page has no canvas to draw on";
        return false;
    }
    if (!st.clock_started) {
        st.clock_started = true;
        st.start_ms = emscripten_get_now();
    }
    st.open = true;
    st.presenting.restart(-1e9);
    st.running_since = st.last_check = emscripten_get_now();
    plat::mark_dirty();
    return true;
}

void close() {
    if (!st.open) return;
    st.open = false;
    zefra_js_close();
}

bool key_waiting() {
    ++stats.kbhit_calls;
    if (keys_waiting() != 0) return true;
    if (--st.calls_left != 0) return false;
    check_time();
    return keys_waiting() != 0;
}

void wait(unsigned ms) {
    const double end = emscripten_get_now() + ms;
    present(true);
    sleep(end, 0);
}

// As wait, but a key ends it at once: the caller answers it before the page paints.
bool wait_for_key(unsigned ms) {
    if (keys_waiting() != 0) return true;
    const double end = emscripten_get_now() + ms;
    present(true);
    sleep(end, wake_on_key);
    return keys_waiting() != 0;
}

std::uint64_t now_ms() {
    if (!st.clock_started) return 0;
    const double ms = emscripten_get_now() - st.start_ms;
    return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

void tone(unsigned hz) { zefra_js_tone(static_cast<int>(hz)); }

void on_exit(int status) {
    close();
    zefra_js_ended(status);
}

void number_entry(bool open) { zefra_js_number_entry(open ? 1 : 0); }

bool reduced_motion() { return zefra_js_reduced_motion() != 0; }

constexpr backend_ops browser = [] {
    backend_ops t{};
    PLAT_BACKEND_COMMON_OPS(t);
    t.random_seed = time_of_day_seed;
    t.on_exit = on_exit;
    t.number_entry = number_entry;
    t.reduced_motion = reduced_motion;
    return t;
}();

}  // namespace

int read_key() {
    // Without a page there is no keyboard: Esc lets whatever asks give up.
    if (!st.open) return key::esc;
    if (keys_waiting() == 0) {
        present(true);
        zefra_js_waiting(1);
        while (keys_waiting() == 0) sleep(INFINITY, wake_on_key);
        zefra_js_waiting(0);
    } else {
        present(false);
    }
    const int code = st.ring[st.tail % ring_capacity];
    ++st.tail;
    return code;
}

const backend_ops& backend_table() { return browser; }

}  // namespace plat::web

extern "C" {

// F12 on the page: the note on the strip says that the picture `file` was saved (the
// browser's download), with its table when `with_table`, or, for an empty name, that
// it was not; null takes it away.
// Short of memory for the note, there is none: the download has started anyway.
EMSCRIPTEN_KEEPALIVE void zefra_web_snapshot_note(const char* file, int with_table) {
    const bool noted = plat::web::with_room_for_failure([&] {
        if (file == nullptr) return plat::web::set_note("");
        // TRANSLATORS: room 60 (the window's title, after "ZEFRA 1.3 - ")
        if (*file == '\0') return plat::web::set_note(plat::translated("schermata non salvata"));
        plat::web::set_note(plat::with_path(
            // TRANSLATORS: room 20 (the window's title, before the picture's name)
            plat::translated("salvato "), plat::cp437_of(file),
            // TRANSLATORS: room 30 (the menu strip's note after F12, after the picture's folder and name)
            with_table != 0 ? plat::translated(" e la sua tabella .csv") : ""));
    });
    if (!noted) plat::web::set_note("");
}

// A tap (drag 0) at (x1, y1), or a drag from there to (x2, y2), in the picture's
// pixels: the codes it types on the screen of this moment, into codes (room for two);
// how many. The page queues them as it queues keys.
EMSCRIPTEN_KEEPALIVE int zefra_web_pointer(int x1, int y1, int x2, int y2, int drag, int* codes) {
    return drag != 0 ? plat::drag_codes(x1, y1, x2, y2, codes) : plat::tap_codes(x1, y1, codes);
}

// For the benchmarks: kbhit calls and pictures shown since the start.
EMSCRIPTEN_KEEPALIVE const void* zefra_web_stats() { return &plat::web::stats; }

// For the benchmarks: converts and uploads the current screen `frames` times and
// gives the milliseconds it took.
EMSCRIPTEN_KEEPALIVE double zefra_web_bench_present(int frames) {
    using namespace plat::web;
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
        convert_frame(plat::internal::shown_frame());
        zefra_js_present();
    }
    return emscripten_get_now() - start;
}

}
