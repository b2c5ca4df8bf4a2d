// The command of plat::system on a POSIX system: it runs through /bin/sh -c on a
// pseudo-terminal of 80x25 whose output goes through the text terminal onto the text
// screen and to which the keys are forwarded, so that a real pager pages. Started
// (spawn), kept company until it ends (pump), what it wrote last taken in (drain).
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
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/shell_internal.h"
#include "platform/surface_internal.h"
#include "platform/text_terminal.h"

extern char** environ;

namespace plat {
namespace {

using internal::text_cols;
using internal::text_rows;
static_assert(text_grid::cols == text_cols && text_grid::rows == text_rows,
              "the terminal writes the text screen's cells");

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

namespace {

// Starts command in folder on a new pseudo-terminal; the child's pid (and the
// terminal in *master), or -1 when no process could be made.
pid_t spawn(const char* command, const char* folder, int* master) {
    std::vector<std::string> env = child_environment();
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    winsize size{};
    size.ws_row = text_rows;
    size.ws_col = text_cols;
    pid_t pid = ::forkpty(master, nullptr, nullptr, &size);
    if (pid != 0) return pid;
    if (folder != nullptr && folder[0] != '\0' && ::chdir(folder) != 0) {
        // The folder went away since it was chosen: the command runs here, and its
        // own message says what is missing.
    }
    const char* argv[] = {"sh", "-c", command, nullptr};
    ::execve("/bin/sh", const_cast<char* const*>(argv), envp.data());
    ::_exit(127);
}

// Shows what the command writes and forwards the keys until it ends; its status.
// *terminal_open: false once every holder of the terminal closed it.
int pump(pid_t pid, int master, text_terminal& term, bool* terminal_open) {
    using clock_type = std::chrono::steady_clock;
    // Silence that means the command waits for a key: short once output has been seen
    // since the start or the last forwarded key, longer while the command starts up
    // or has yet to answer a key.
    constexpr auto pause_after_output = std::chrono::milliseconds(50);
    constexpr auto pause_before_output = std::chrono::milliseconds(250);
    constexpr int poll_ms = 20;

    auto last_activity = clock_type::now();
    bool output_since_activity = false;
    bool paused = false;
    for (;;) {
        // While the command waits for a key the backend's own wait stands in for the
        // terminal's: it ends on a key, and in the scripted runner its time is virtual,
        // so a pause in the script costs no real time.
        pollfd p{master, POLLIN, 0};
        int ready = ::poll(&p, *terminal_open ? 1 : 0, paused ? 0 : poll_ms);
        if (ready > 0 && *terminal_open) {
            bool got = false;
            if (p.revents & POLLIN) *terminal_open = read_output(master, term, &got);
            else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) *terminal_open = false;
            if (got) {
                mark_dirty();
                last_activity = clock_type::now();
                output_since_activity = true;
            }
        }

        int wait_status = 0;
        pid_t w = ::waitpid(pid, &wait_status, WNOHANG);
        if (w == pid) return shell_status(wait_status);
        if (w < 0 && errno == ECHILD) return -1;  // reaped elsewhere: no status to give

        auto silence = clock_type::now() - last_activity;
        paused = *terminal_open &&
                 silence >= (output_since_activity ? pause_after_output : pause_before_output);
        if (paused && backend().command_paused) backend().command_paused();

        if (backend().key_waiting()) {
            forward_waiting_keys(*terminal_open ? master : -1);
            last_activity = clock_type::now();
            output_since_activity = false;
            paused = false;
        } else if (paused) {
            backend().wait_for_key(poll_ms);
        }
    }
}

// What the command wrote just before it ended is still in the terminal. A process
// left in the background may hold the terminal open and keep writing: take what is
// there now, a bounded amount.
void drain(int master, text_terminal& term, bool terminal_open) {
    for (int chunk = 0; terminal_open && chunk < 256; ++chunk) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
        bool got = false;
        terminal_open = read_output(master, term, &got);
        if (!got) break;
    }
}

}  // namespace

namespace internal {

int run_command(const char* command, const char* folder) {
    // A program that ends from inside a key read (the window closed) must not leave
    // the command behind.
    static const bool stop_at_exit = std::atexit(internal::stop_command) == 0;
    (void)stop_at_exit;

    int master = -1;
    const pid_t pid = spawn(command, folder, &master);
    if (pid < 0) return -1;
    running_pid = pid;
    running_master = master;
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    command_guard guard;

    text_terminal term(internal::text_cells());
    bool terminal_open = true;
    const int status = pump(pid, master, term, &terminal_open);
    running_pid = -1;  // reaped: the guard only closes the terminal
    drain(master, term, terminal_open);
    mark_dirty();
    return status;
}

// The name is one plat::page_help has checked: letters, '-', '_' and ".hlp".
int run_help(const char* folder, const char* file) {
    const std::string command = std::string("cat ") + file + " | more -e";
    return run_command(command.c_str(), folder);
}

}  // namespace internal
}  // namespace plat
