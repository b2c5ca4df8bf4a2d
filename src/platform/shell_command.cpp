// system(): the command runs through /bin/sh -c on a pseudo-terminal of 80x25 whose
// output is shown on the text screen and to which the keys are forwarded, so that a
// real pager pages.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/shell_internal.h"
#include "platform/surface_internal.h"

extern char** environ;

namespace plat {
namespace {

using internal::text_cols;
using internal::text_rows;

// ---- the terminal ---------------------------------------------------------------
// What a pager or a shell writes to a dumb terminal, plus the few VT100 sequences a
// pager sends anyway (erase line and screen, cursor moves). Everything else is
// swallowed so that no escape byte lands on the screen.
class text_terminal {
public:
    explicit text_terminal(std::uint8_t* cells) : cells_(cells) {}

    void feed(const unsigned char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) feed_byte(bytes[i]);
    }

private:
    enum class state { ground, escape, escape_extra, csi, osc, osc_escape };

    std::uint8_t* cells_;
    int row_ = 0;
    int col_ = 0;                // text_cols: the line is full, the next glyph wraps
    state state_ = state::ground;
    std::vector<int> params_;
    bool private_csi_ = false;   // CSI ? ... / CSI > ...: modes we do not keep
    char32_t code_point_ = 0;
    int utf8_left_ = 0;

    std::uint8_t& cell(int r, int c) { return cells_[r * text_cols + c]; }

    void blank(int from_row, int from_col, int to_row, int to_col) {
        // Inclusive cell range in reading order.
        for (int r = from_row; r <= to_row; ++r) {
            int c0 = r == from_row ? from_col : 0;
            int c1 = r == to_row ? to_col : text_cols - 1;
            for (int c = c0; c <= c1; ++c) cell(r, c) = ' ';
        }
    }

    void line_feed() {
        if (row_ < text_rows - 1) {
            ++row_;
            return;
        }
        std::memmove(cells_, cells_ + text_cols, static_cast<std::size_t>(text_cols) * (text_rows - 1));
        blank(text_rows - 1, 0, text_rows - 1, text_cols - 1);
    }

    void put_glyph(std::uint8_t glyph) {
        if (col_ >= text_cols) {
            col_ = 0;
            line_feed();
        }
        cell(row_, col_) = glyph;
        ++col_;
    }

    void put_unicode(char32_t u) {
        int g = unicode_to_cp437(u);
        put_glyph(static_cast<std::uint8_t>(g > 0 ? g : '?'));
    }

    void control(unsigned char b) {
        switch (b) {
        case '\r': col_ = 0; break;
        case '\n': line_feed(); break;
        case '\b':
            if (col_ >= text_cols) col_ = text_cols - 1;
            if (col_ > 0) --col_;
            break;
        case '\t':  // stops every 8 columns; the last column holds
            col_ = std::min((col_ / 8 + 1) * 8, text_cols - 1);
            break;
        case 0x1b: state_ = state::escape; break;
        default: break;  // bell and the other control bytes show nothing
        }
    }

    void feed_byte(unsigned char b) {
        switch (state_) {
        case state::ground: ground(b); return;
        case state::escape:
            if (b == '[') {
                state_ = state::csi;
                params_.clear();
                params_.push_back(-1);
                private_csi_ = false;
            } else if (b == ']') {
                state_ = state::osc;
            } else if (b == '(' || b == ')' || b == '*' || b == '+' || b == '#' || b == '%') {
                state_ = state::escape_extra;  // one more byte names the set
            } else {
                state_ = state::ground;
            }
            return;
        case state::escape_extra: state_ = state::ground; return;
        case state::osc:
            if (b == 0x07) state_ = state::ground;
            else if (b == 0x1b) state_ = state::osc_escape;
            return;
        case state::osc_escape: state_ = b == '\\' ? state::ground : state::osc; return;
        case state::csi: csi(b); return;
        }
    }

    void ground(unsigned char b) {
        if (utf8_left_ > 0) {
            if ((b & 0xC0) == 0x80) {
                code_point_ = (code_point_ << 6) | (b & 0x3F);
                if (--utf8_left_ == 0) put_unicode(code_point_);
                return;
            }
            // A sequence cut short shows as one unknown character; b starts afresh.
            utf8_left_ = 0;
            put_glyph('?');
        }
        if (b < 0x20 || b == 0x7F) {
            control(b);
        } else if (b < 0x80) {
            put_glyph(b);
        } else if ((b & 0xE0) == 0xC0) {
            code_point_ = b & 0x1F;
            utf8_left_ = 1;
        } else if ((b & 0xF0) == 0xE0) {
            code_point_ = b & 0x0F;
            utf8_left_ = 2;
        } else if ((b & 0xF8) == 0xF0) {
            code_point_ = b & 0x07;
            utf8_left_ = 3;
        } else {
            put_glyph('?');
        }
    }

    int param(std::size_t i, int fallback) const {
        if (i >= params_.size() || params_[i] <= 0) return fallback;
        return params_[i];
    }

    void csi(unsigned char b) {
        if (b >= '0' && b <= '9') {
            int& p = params_.back();
            if (p < 0) p = 0;
            if (p < 10000) p = p * 10 + (b - '0');
            return;
        }
        if (b == ';') {
            if (params_.size() < 16) params_.push_back(-1);
            return;
        }
        if (b == '?' || b == '>' || b == '<' || b == '=') {
            private_csi_ = true;
            return;
        }
        if (b >= 0x20 && b <= 0x2F) return;  // intermediate bytes
        if (b < 0x40 || b > 0x7E) {
            // A control byte inside the sequence: drop the sequence, act on the byte.
            state_ = state::ground;
            ground(b);
            return;
        }
        state_ = state::ground;
        if (private_csi_) return;
        int cur_col = col_ >= text_cols ? text_cols - 1 : col_;
        switch (b) {
        case 'K': {
            int mode = params_[0] < 0 ? 0 : params_[0];
            if (mode == 0) blank(row_, cur_col, row_, text_cols - 1);
            else if (mode == 1) blank(row_, 0, row_, cur_col);
            else if (mode == 2) blank(row_, 0, row_, text_cols - 1);
            break;
        }
        case 'J': {
            int mode = params_[0] < 0 ? 0 : params_[0];
            if (mode == 0) blank(row_, cur_col, text_rows - 1, text_cols - 1);
            else if (mode == 1) blank(0, 0, row_, cur_col);
            else if (mode == 2 || mode == 3) blank(0, 0, text_rows - 1, text_cols - 1);
            break;
        }
        case 'H':
        case 'f':
            row_ = clamp(param(0, 1) - 1, text_rows - 1);
            col_ = clamp(param(1, 1) - 1, text_cols - 1);
            break;
        case 'A': row_ = clamp(row_ - param(0, 1), text_rows - 1); col_ = cur_col; break;
        case 'B': row_ = clamp(row_ + param(0, 1), text_rows - 1); col_ = cur_col; break;
        case 'C': col_ = clamp(cur_col + param(0, 1), text_cols - 1); break;
        case 'D': col_ = clamp(cur_col - param(0, 1), text_cols - 1); break;
        default: break;  // colours (m) and the rest change nothing we show
        }
    }

    static int clamp(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }
};

// ---- the running command -----------------------------------------------------
pid_t running_pid = -1;
int running_master = -1;

void close_master() {
    if (running_master >= 0) {
        ::close(running_master);
        running_master = -1;
    }
}

// On every way out, the end of a scripted run thrown from a key read included: the
// command killed if it still runs, reaped, its terminal closed.
struct command_guard {
    ~command_guard() { internal::stop_command(); }
};

// The child's environment: ours with the terminal's description replaced, and with
// every program a pager starts on request (its shell escape `!` and `:!`, its editor
// key) pointing at one that refuses to run anything: at a kiosk the help must not be
// the way out to a shell. Built before the fork, since the child may only exec.
std::vector<std::string> child_environment() {
    static const char* const replaced[] = {"TERM=", "LINES=", "COLUMNS=", "LANG=",
                                           "SHELL=", "VISUAL=", "EDITOR="};
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        bool keep = true;
        for (const char* r : replaced)
            if (std::strncmp(*e, r, std::strlen(r)) == 0) keep = false;
        if (keep) env.emplace_back(*e);
    }
    env.emplace_back("TERM=dumb");
    env.emplace_back("LINES=25");
    env.emplace_back("COLUMNS=80");
    env.emplace_back("LANG=C.UTF-8");
    env.emplace_back("SHELL=/bin/false");
    env.emplace_back("VISUAL=/bin/false");
    env.emplace_back("EDITOR=/bin/false");
    return env;
}

void write_all(int fd, const char* bytes, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, bytes, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;  // the terminal is gone: nothing more reaches the command
        }
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
}

// The bytes a VT100 keyboard sends for a key code; empty for keys a terminal has not.
std::string key_bytes(int code, bool extended) {
    if (extended) {
        switch (code) {
        case ext::up: return "\x1b[A";
        case ext::down: return "\x1b[B";
        case ext::right: return "\x1b[C";
        case ext::left: return "\x1b[D";
        case ext::pgup: return "\x1b[5~";
        case ext::pgdn: return "\x1b[6~";
        default: return "";
        }
    }
    switch (code) {
    case key::enter: return "\r";
    case key::backspace: return "\x7f";
    case key::esc: return "\x1b";
    case key::tab: return "\t";
    default: break;
    }
    if (code >= 32 && code < 127) return std::string(1, static_cast<char>(code));
    return "";
}

void forward_waiting_keys(int master) {
    while (backend().key_waiting()) {
        int code = backend().read_key();
        bool extended = code == key::extended;
        if (extended) code = backend().read_key();
        std::string bytes = key_bytes(code, extended);
        if (master >= 0 && !bytes.empty()) write_all(master, bytes.data(), bytes.size());
    }
}

// Reads what the terminal holds now; false once the terminal side is closed.
bool read_output(int master, text_terminal& term, bool* got_output) {
    unsigned char buf[4096];
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) {
        term.feed(buf, static_cast<std::size_t>(n));
        *got_output = true;
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    return false;  // EIO or end of file: every holder of the terminal closed it
}

int shell_status(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

}  // namespace

namespace internal {

bool command_running() { return running_pid > 0; }

void stop_command() {
    if (running_pid > 0) {
        // The child leads its own session and process group: the whole pipeline goes.
        ::kill(-running_pid, SIGKILL);
        ::kill(running_pid, SIGKILL);
        while (::waitpid(running_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        running_pid = -1;
    }
    close_master();
}

void stop_command_from_signal() {
    const pid_t pid = running_pid;
    if (pid > 0) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
    }
}

}  // namespace internal

int system(const char* command) { return system(command, nullptr); }

int system(const char* command, const char* folder) {
    if (command == nullptr) return -1;
    // A program that ends from inside a key read (the window closed) must not leave
    // the command behind.
    static const bool stop_at_exit = std::atexit(internal::stop_command) == 0;
    (void)stop_at_exit;
    internal::stop_command();
    internal::clear_text_screen();
    mark_dirty();
    if (backend().run_command) return backend().run_command(command);

    std::vector<std::string> env = child_environment();
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    winsize size{};
    size.ws_row = text_rows;
    size.ws_col = text_cols;
    int master = -1;
    pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return -1;
    if (pid == 0) {
        if (folder != nullptr && folder[0] != '\0' && ::chdir(folder) != 0) {
            // The folder went away since it was chosen: the command runs here, and its
            // own message says what is missing.
        }
        const char* argv[] = {"sh", "-c", command, nullptr};
        ::execve("/bin/sh", const_cast<char* const*>(argv), envp.data());
        ::_exit(127);
    }
    running_pid = pid;
    running_master = master;
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    command_guard guard;

    using clock_type = std::chrono::steady_clock;
    // Silence that means the command waits for a key: short once output has been seen
    // since the start or the last forwarded key, longer while the command starts up
    // or has yet to answer a key.
    constexpr auto pause_after_output = std::chrono::milliseconds(50);
    constexpr auto pause_before_output = std::chrono::milliseconds(250);
    constexpr int poll_ms = 20;

    text_terminal term(internal::text_cells());
    auto last_activity = clock_type::now();
    bool output_since_activity = false;
    bool terminal_open = true;
    int status = -1;

    bool paused = false;
    for (;;) {
        // While the command waits for a key the backend's own wait stands in for the
        // terminal's: it ends on a key, and in the scripted runner its time is virtual,
        // so a pause in the script costs no real time.
        pollfd p{master, POLLIN, 0};
        int ready = ::poll(&p, terminal_open ? 1 : 0, paused ? 0 : poll_ms);
        if (ready > 0 && terminal_open) {
            bool got = false;
            if (p.revents & POLLIN) terminal_open = read_output(master, term, &got);
            else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) terminal_open = false;
            if (got) {
                mark_dirty();
                last_activity = clock_type::now();
                output_since_activity = true;
            }
        }

        int wait_status = 0;
        pid_t w = ::waitpid(pid, &wait_status, WNOHANG);
        if (w == pid) {
            status = shell_status(wait_status);
            break;
        }
        if (w < 0 && errno == ECHILD) break;  // reaped elsewhere: no status to give

        auto silence = clock_type::now() - last_activity;
        paused = terminal_open &&
                 silence >= (output_since_activity ? pause_after_output : pause_before_output);
        if (paused && backend().command_paused) backend().command_paused();

        if (backend().key_waiting()) {
            forward_waiting_keys(terminal_open ? master : -1);
            last_activity = clock_type::now();
            output_since_activity = false;
            paused = false;
        } else if (paused) {
            backend().wait_for_key(poll_ms);
        }
    }
    running_pid = -1;  // reaped above: the guard only closes the terminal

    // What the command wrote just before it ended is still in the terminal. A
    // process left in the background may hold the terminal open and keep writing:
    // take what is there now, a bounded amount.
    for (int chunk = 0; terminal_open && chunk < 256; ++chunk) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
        bool got = false;
        terminal_open = read_output(master, term, &got);
        if (!got) break;
    }
    mark_dirty();

    return status;
}

}  // namespace plat
