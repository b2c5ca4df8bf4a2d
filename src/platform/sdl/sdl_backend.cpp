// The window backend: the surface in a resizable SDL window, keys from its events,
// the clock, and the speaker's tone through SDL audio.
//
// The screen is shown only when the program asks for input or waits, and only when
// something was drawn since: at most once per display refresh from kbhit (the title
// twinkle and the animation call it in a tight loop), always before a getch that
// has to block and before a delay. Presenting per primitive would cost a frame per
// pixel.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/window_backend.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/present_policy.h"
#include "platform/quoted.h"
#include "platform/picture_notes.h"
#include "platform/pointer.h"
#include "platform/sdl/driver_guard.h"
#include "platform/sdl/icon.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/present.h"
#include "platform/sdl/snapshot.h"
#include "platform/sdl/tone.h"
#include "platform/sdl/xlib.h"
#include "platform/shell_internal.h"
#include "platform/strip_note.h"
#include "platform/surface_internal.h"
#include "platform/texts.h"
#include "version.h"

namespace plat::sdl {
namespace {

constexpr char window_title[] = "ZEFRA " ZEFRA_VERSION;
// After F12 the title says what became of the picture for this long.
constexpr Uint64 snapshot_title_ms = 3000;
// Room a window manager takes for the title bar and frame when deciding whether a
// window twice the screen's size fits the display.
constexpr int decoration_allowance = 64;
// Longest single sleep while blocked for a key; events wake it earlier.
constexpr int idle_wait_ms = 1000;
// The pointer shows while it moves and goes after this long still: a projected
// lesson shows no arrow over the scene.
constexpr Uint64 pointer_shown_ms = 2000;
// A press let go within this many picture pixels of where it began is a tap.
constexpr int tap_slack = 3;

struct window_state {
    bool open = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Texture* upscaled = nullptr;      // the picture between two whole factors
    Uint64 title_until = 0;               // SDL ticks at which the F12 title goes
    // F12's note over the menu strip of the picture shown, never in the surface.
    std::string note;                     // code page 437
    Uint64 note_until = 0;                // SDL ticks at which it goes; 0: none
    bool note_changed = false;            // the texture is to be converted again
    std::uint8_t noted[frame_width * frame_height] = {};   // the frame with the note

    key_codes keys;                       // codes not yet read; extended keys as 0, code
    std::list<Uint32> key_times;          // SDL ticks at which each of them arrived
    // ZEFRA_KEY_LATENCY set: the time from a key's arrival to the first screen shown
    // after the program read it, and the time of every screen shown, are written on
    // the error output (SDL ticks, ms).
    bool trace_latency = false;
    Uint32 answering_since = 0;           // arrival of the key last read, while traced
    int answering_code = 0;               // its code
    Uint16 modifiers = 0;                 // as of the last key event handled
    bool drop_text = false;               // the last key down typed its own character

    // In SDL ticks; the interval is one display refresh in whole ms, rounded up.
    present_policy presenting{17};
    Uint64 last_pump = ~Uint64{0};        // SDL ticks of the last event pump by kbhit

    bool exit_hook = false;

    // The left button (or a finger) went down on the picture here, in its pixels.
    bool pressed = false;
    int press_x = 0, press_y = 0;
    Uint64 pointer_until = 0;             // SDL ticks at which the shown pointer goes; 0: hidden
    // ZEFRA_POINTER_TRACE set: "pointer shown" and "pointer hidden" on the error output.
    bool trace_pointer = false;
};

window_state st;

using steady = std::chrono::steady_clock;
// The program's clock starts with the first window and runs on across a closegraph
// (SDL restarts its own tick count at every SDL_Init).
bool clock_started = false;
steady::time_point clock_start;

void update_frame_interval() {
    int hz = 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(st.window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) hz = mode.refresh_rate;
    if (hz <= 0) hz = 60;
    st.presenting.set_interval(static_cast<unsigned>((1000 + hz - 1) / hz));
}


// The surface, or with F12's note a copy of it that has the note on its strip.
const std::uint8_t* frame_to_show() {
    st.note_changed = false;
    if (st.note_until == 0) return internal::shown_frame();
    std::memcpy(st.noted, internal::shown_frame(), sizeof st.noted);
    draw_strip_note(st.noted, st.note);
    return st.noted;
}

// Shows the surface when it changed (or the window needs its picture back). Unless
// forced, at most once per display refresh; the dirty flag is left alone until then.
void present(bool force) {
    const Uint64 now = SDL_GetTicks64();
    bool dirty = false;
    if (!st.presenting.due(static_cast<double>(now), force, &dirty)) return;
    {
        // The driver does part of its start-up at the first pictures (Mesa compiles
        // its shaders then, and under a tight address space aborts there).
        driver_guard guard;
        if ((dirty || st.note_changed) && !upload_frame(st.texture, frame_to_show()))
            std::fprintf(stderr, "zefra: cannot update the window: %s\n", SDL_GetError());
        if (!show_frame(st.renderer, st.texture, &st.upscaled))
            std::fprintf(stderr, "zefra: cannot show the window: %s\n", SDL_GetError());
    }
    if (st.trace_latency) {
        const Uint64 shown = SDL_GetTicks64();
        if (st.answering_since != 0)
            std::fprintf(stderr, "zefra: key %d at %u ms to screen %llu ms\n", st.answering_code,
                         st.answering_since, static_cast<unsigned long long>(shown - st.answering_since));
        std::fprintf(stderr, "zefra: screen shown at %llu ms\n", static_cast<unsigned long long>(shown));
        st.answering_since = 0;
    }
    st.presenting.shown(static_cast<double>(now));
}

void close_window() {
    x11_watch(nullptr, nullptr);
    tone_quit();
    if (st.upscaled) SDL_DestroyTexture(st.upscaled);
    if (st.texture) SDL_DestroyTexture(st.texture);
    if (st.renderer) SDL_DestroyRenderer(st.renderer);
    if (st.window) SDL_DestroyWindow(st.window);
    st.upscaled = nullptr;
    st.texture = nullptr;
    st.renderer = nullptr;
    st.window = nullptr;
    st.title_until = 0;
    st.note_until = 0;
    st.note_changed = false;
    st.keys.clear();
    st.key_times.clear();
    st.modifiers = 0;
    st.open = false;
    SDL_Quit();
}

// The window went without the program closing it (another program destroyed it, or
// the display refused our own window): the program ends with the graphics error.
// Nothing more is asked of the display: taking the window down through SDL would
// wait for events about a window that is no more, for ever.
[[noreturn]] void window_lost(const char* why) {
    internal::stop_command_from_signal();
    std::printf("Graphics error: %s\n", why);
    std::fflush(nullptr);
    std::_Exit(1);
}

[[noreturn]] void window_closed() {
    // The program holds no data: closing the window is a normal end.
    internal::stop_command();
    close_window();
    std::exit(0);
}

void toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(st.window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(st.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        std::fprintf(stderr, "zefra: cannot switch full screen: %s\n", SDL_GetError());
    st.presenting.picture_lost();
}

// The title for a while: the name of the picture saved, or that none was.
void set_title(const std::string& utf8) {
    SDL_SetWindowTitle(st.window, utf8.c_str());
    x11_set_title(st.window, utf8);
}

void show_in_title(const std::string& what) {
    // "ZEFRA <version> — ..." with an em dash (UTF-8, as window titles are).
    set_title(std::string(window_title) + " \xE2\x80\x94 " + what);
    st.title_until = SDL_GetTicks64() + snapshot_title_ms;
}

// The note on the strip for two seconds; shown at the next present, even of an
// unchanged screen.
void show_note(const std::string& cp437) {
    st.note = cp437;
    st.note_until = SDL_GetTicks64() + strip_note_ms;
    st.note_changed = true;
    st.presenting.picture_lost();
}

// Checked from the input and waiting services, which every wait of the program
// goes through: no timer thread.
void show_pointer(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    if (st.trace_pointer) std::fprintf(stderr, shown ? "pointer shown\n" : "pointer hidden\n");
}

void restore_title_when_due(Uint64 now) {
    if (st.pointer_until != 0 && now >= st.pointer_until) {
        st.pointer_until = 0;
        show_pointer(false);
    }
    if (st.title_until != 0 && now >= st.title_until) {
        set_title(window_title);
        st.title_until = 0;
    }
    if (st.note_until != 0 && now >= st.note_until) {
        st.note_until = 0;
        st.note_changed = true;
        st.presenting.picture_lost();
    }
}

// The longest sleep that still puts the title back, and takes the note and the
// pointer away, in time.
Uint64 sleep_limit(Uint64 now, Uint64 ms) {
    for (Uint64 until : {st.title_until, st.note_until, st.pointer_until})
        if (until != 0 && until > now && until - now < ms) ms = until - now;
    return ms;
}

// "FOLDER/FILE" for a file of the current folder.
std::string full_path(const std::string& file) {
    char folder[4096];
    if (file[0] == '/' || ::getcwd(folder, sizeof folder) == nullptr) return file;
    return std::string(std::strcmp(folder, "/") == 0 ? "" : folder) + "/" + file;
}

void report_saved(const char* what, const std::string& file) {
    // The folder's name is the user's: shown, not obeyed by the terminal. A path is
    // cut only far beyond any real folder's.
    std::fprintf(stderr, "zefra: %s saved in %s\n", what, plat::escaped(full_path(file), 1024).c_str());
}

// "... not saved: why" for the strip, in the program's language.
std::string problem_note(const char* not_saved, save_problem p) {
    return std::string(translated(not_saved)) + ": " + translated(problem_words(p));
}

void take_snapshot() {
    const png::notes notes = picture_notes();
    const bool with_table = table_on_screen();
    const std::string table = with_table ? current_table() : std::string();
    const snapshot_files saved = save_snapshot(internal::shown_frame(), frame_width, frame_height,
                                               std::time(nullptr), &notes, with_table ? &table : nullptr);
    if (saved.picture.empty()) {
        std::fprintf(stderr, "zefra: screen not saved: %s\n", plat::escaped(saved.error, 1024).c_str());
        // TRANSLATORS: room 60 (the window's title, after "ZEFRA 1.3 - ")
        show_in_title(translated_utf8("schermata non salvata"));
        show_note(problem_note("schermata non salvata", saved.problem));
        return;
    }
    report_saved("screen", saved.picture);
    const std::string where = cp437_of(full_path(saved.picture));
    if (with_table && saved.table.empty()) {
        std::fprintf(stderr, "zefra: table not saved: %s\n", plat::escaped(saved.error, 1024).c_str());
        // TRANSLATORS: room 20 (the window's title, before the picture's name)
        show_in_title(translated_utf8("salvato ") + saved.picture +
                      // TRANSLATORS: room 40 (the window's title, after the picture's name)
                      translated_utf8(", tabella non salvata"));
        show_note(with_path(translated("salvato "), where,
                            problem_note(", tabella non salvata", saved.problem)));
        return;
    }
    if (with_table) report_saved("table", saved.table);
    show_in_title(translated_utf8("salvato ") + saved.picture);
    show_note(with_path(translated("salvato "), where,
                        // TRANSLATORS: room 30 (the menu strip's note after F12, after the picture's folder and name)
                        with_table ? translated(" e la sua tabella .csv") : ""));
}

// Without a window manager nothing holds the window to its minimum size.
void keep_minimum_size(int w, int h) {
    if ((SDL_GetWindowFlags(st.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
    if (w >= frame_width && h >= frame_height) return;
    SDL_SetWindowSize(st.window, w < frame_width ? frame_width : w, h < frame_height ? frame_height : h);
}

// A point of the window as the picture's pixel: through the renderer's own size (a
// display that scales the window has more pixels than the window has points) and the
// rectangle the picture is shown in. Outside the picture false, or with `held` the
// nearest pixel of its edge.
bool picture_pixel(int x, int y, int* px, int* py, bool held = false) {
    int ww = 0, wh = 0, rw = 0, rh = 0;
    SDL_GetWindowSize(st.window, &ww, &wh);
    if (SDL_GetRendererOutputSize(st.renderer, &rw, &rh) != 0 || ww <= 0 || wh <= 0) return false;
    const SDL_Rect area = fit_picture(rw, rh).area;
    if (area.w <= 0 || area.h <= 0) return false;
    const double rx = double(x) * rw / ww - area.x, ry = double(y) * rh / wh - area.y;
    double fx = std::floor(rx * frame_width / area.w), fy = std::floor(ry * frame_height / area.h);
    if (held) {
        fx = std::clamp(fx, 0.0, double(frame_width - 1));
        fy = std::clamp(fy, 0.0, double(frame_height - 1));
    }
    if (!(fx >= 0 && fx < frame_width && fy >= 0 && fy < frame_height)) return false;
    *px = int(fx);
    *py = int(fy);
    return true;
}

// The left button let go: a tap where it went down, or a drag from there to here
// (held to the picture's edges), as the keys the screen gave them.
void release(int x, int y) {
    int ex = st.press_x, ey = st.press_y;
    picture_pixel(x, y, &ex, &ey, true);
    int codes[2];
    const bool tap = std::abs(ex - st.press_x) <= tap_slack && std::abs(ey - st.press_y) <= tap_slack;
    const int n = tap ? tap_codes(st.press_x, st.press_y, codes)
                      : drag_codes(st.press_x, st.press_y, ex, ey, codes);
    for (int i = 0; i < n; ++i) st.keys.push_back(codes[i]);
}

void handle(const SDL_Event& e) {
    const std::size_t queued = st.keys.size();
    switch (e.type) {
    case SDL_QUIT: window_closed();
    case SDL_SYSWMEVENT:
        if (x11_window_destroyed(e.syswm.msg)) window_lost("the window was destroyed by another program");
        break;
    case SDL_KEYDOWN: {
        st.modifiers = e.key.keysym.mod;
        const key_action action = translate_key(e.key.keysym, e.key.repeat != 0);
        st.drop_text = action.replaces_text;
        if (action.kind == key_action::toggle_full_screen) toggle_full_screen();
        else if (action.kind == key_action::save_snapshot) take_snapshot();
        else append_key_codes(action, &st.keys);
        break;
    }
    case SDL_KEYUP: st.modifiers = e.key.keysym.mod; break;
    case SDL_MOUSEMOTION:
        // A finger shows no pointer; a mouse shows it until it has been still a while.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (st.pointer_until == 0) show_pointer(true);
        st.pointer_until = SDL_GetTicks64() + pointer_shown_ms;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            st.pressed = picture_pixel(e.button.x, e.button.y, &st.press_x, &st.press_y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && st.pressed) {
            st.pressed = false;
            release(e.button.x, e.button.y);
        }
        break;
    case SDL_TEXTINPUT:
        if (st.drop_text) st.drop_text = false;
        else append_typed_text(e.text.text, st.modifiers, &st.keys);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            keep_minimum_size(e.window.data1, e.window.data2);
            st.presenting.picture_lost();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: st.presenting.picture_lost(); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: update_frame_interval(); break;
        default: break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET: plat::mark_dirty(); break;
    case SDL_RENDER_DEVICE_RESET:
        // The textures went with the device: new ones, filled at the next present.
        SDL_DestroyTexture(st.texture);
        if (st.upscaled) SDL_DestroyTexture(st.upscaled);
        st.upscaled = nullptr;
        st.texture = create_frame_texture(st.renderer);
        plat::mark_dirty();
        break;
    default: break;
    }
    for (std::size_t i = queued; i < st.keys.size(); ++i) st.key_times.push_back(e.common.timestamp);
}

void pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    restore_title_when_due(SDL_GetTicks64());
}

// Sleeps until an event arrives or `ms` pass, then takes every waiting event.
void sleep_for_events(Uint64 ms) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(sleep_limit(SDL_GetTicks64(), ms))) != 0) {
        handle(e);
        pump_events();
    }
    restore_title_when_due(SDL_GetTicks64());
    if (st.presenting.picture_lost_pending()) present(true);
}

void at_program_end() {
    if (st.open) close_window();
}

bool fail(std::string* error) {
    std::string why = SDL_GetError();
    // An X error behind SDL's failure says more than SDL's own words.
    std::string x_error;
    if (!x11_opened(st.window, &x_error)) why += " (" + x_error + ")";
    if (error) *error = why;
    close_window();
    return false;
}

bool open(std::string* error) {
    if (st.open) return true;
    st.trace_latency = SDL_getenv("ZEFRA_KEY_LATENCY") != nullptr;
    st.trace_pointer = SDL_getenv("ZEFRA_POINTER_TRACE") != nullptr;
    // SDL's software renderer drawing straight into the window, no OpenGL behind it:
    // on a machine without a GPU, OpenGL means Mesa's software rasteriser, some 90 MB
    // and 100 ms more at start-up, and a crash inside it under a limited address
    // space. Default priority: SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in
    // the environment still choose.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // The program's own loop, not the display, sets the pace.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // A program that mostly waits at a menu has no reason to keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    x11_opening();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error);
    // With no window system SDL falls back to drivers that show nothing: the program
    // would run unseen and wait for keys no one can type. Only on request.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_getenv("SDL_VIDEODRIVER") == nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_SetError("no window system answered (is DISPLAY or WAYLAND_DISPLAY set?)");
        return fail(error);
    }

    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * frame_width &&
        usable.h >= 2 * frame_height + decoration_allowance)
        scale = 2;
    {
        // The display's driver runs its own start-up in here (OpenGL when asked for).
        driver_guard guard;
        st.window = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     scale * frame_width, scale * frame_height, SDL_WINDOW_RESIZABLE);
        if (st.window == nullptr) return fail(error);
        set_window_icon(st.window);
        SDL_SetWindowMinimumSize(st.window, frame_width, frame_height);
        // Flags 0: the hints above choose, not a wish for acceleration.
        st.renderer = SDL_CreateRenderer(st.window, -1, 0);
        if (st.renderer == nullptr) return fail(error);
        st.texture = create_frame_texture(st.renderer);
        if (st.texture == nullptr) return fail(error);
        // Black at once rather than whatever the window held; the surface itself at
        // the first moment of input.
        SDL_SetRenderDrawColor(st.renderer, 0, 0, 0, 255);
        if (SDL_RenderClear(st.renderer) != 0) return fail(error);
        SDL_RenderPresent(st.renderer);
        std::string x_error;
        if (!x11_opened(st.window, &x_error)) {
            SDL_SetError("%s", x_error.c_str());
            return fail(error);
        }
    }

    x11_watch(st.window, window_lost);
    SDL_StartTextInput();
    // No pointer until the mouse moves.
    st.pointer_until = 0;
    st.pressed = false;
    show_pointer(false);
    tone_init();  // no sound device is no error: the tones stay silent
    update_frame_interval();
    if (!clock_started) {
        clock_started = true;
        clock_start = steady::now();
    }
    if (!st.exit_hook) {
        st.exit_hook = true;
        std::atexit(at_program_end);
    }
    st.open = true;
    st.presenting.restart(0);
    st.last_pump = ~Uint64{0};
    plat::mark_dirty();
    return true;
}

void close() {
    if (st.open) close_window();
}

bool key_waiting() {
    if (!st.open) return false;
    if (st.keys.empty()) {
        // The event queue is read at most once a millisecond: a loop polling kbhit
        // spends its time drawing, not asking the display server.
        const Uint64 now = SDL_GetTicks64();
        if (now != st.last_pump) {
            st.last_pump = now;
            pump_events();
        }
    }
    present(false);
    return !st.keys.empty();
}

int read_key() {
    // Without a window there is no keyboard: Esc lets whatever asks give up.
    if (!st.open) return key::esc;
    pump_events();
    if (st.keys.empty()) {
        present(true);
        while (st.keys.empty()) sleep_for_events(idle_wait_ms);
    } else {
        present(false);
    }
    const int code = st.keys.front();
    st.keys.pop_front();
    if (!st.key_times.empty()) {
        if (st.trace_latency) {
            st.answering_since = st.key_times.front();
            st.answering_code = code;
        }
        st.key_times.pop_front();
    }
    return code;
}

void wait(unsigned ms) {
    if (!st.open) {
        SDL_Delay(ms);
        return;
    }
    const Uint64 end = SDL_GetTicks64() + ms;
    pump_events();
    present(true);
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) sleep_for_events(end - now);
}

// As wait, but a key ends it at once: the caller answers it in the same refresh. What
// was drawn before is shown at most once per refresh, as soon as the refresh allows.
bool wait_for_key(unsigned ms) {
    if (!st.open) {
        SDL_Delay(ms);
        return false;
    }
    const Uint64 end = SDL_GetTicks64() + ms;
    pump_events();
    for (Uint64 now = SDL_GetTicks64(); st.keys.empty() && now < end; now = SDL_GetTicks64()) {
        // Too soon after the last picture: wake when the next refresh may show this one.
        const auto next_refresh =
            static_cast<Uint64>(st.presenting.last_shown() + st.presenting.interval());
        const bool too_soon = now < next_refresh;
        present(false);
        const Uint64 until = too_soon ? std::min(end, next_refresh) : end;
        sleep_for_events(until - now);
    }
    return !st.keys.empty();
}

std::uint64_t now_ms() {
    if (!clock_started) return 0;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - clock_start).count());
}

void tone(unsigned hz) { tone_play(hz); }

constexpr backend_ops window = [] {
    backend_ops t{};
    PLAT_BACKEND_COMMON_OPS(t);
    t.random_seed = time_of_day_seed;
    return t;
}();

}  // namespace

const backend_ops& backend_table() { return window; }

}  // namespace plat::sdl
