// Random numbers, the heap's failure injection, the terminal key, and system(): the
// command on a pseudo-terminal shown on the text screen with the keys forwarded.
#include <gtest/gtest.h>
#include <dirent.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/surface_internal.h"
#include "support/headless_run.h"
#include "support/program.h"

namespace {

using plat::headless::script_step;

using test_support::run_program;

// A script that outlasts the commands: virtual time passes only while a command
// waits for input, 20 ms per poll, so a command that hangs ends the run after some
// 30 s instead of hanging the test.
const std::vector<std::string> endless = {"wait:30"};

// Each System test calls this first in its run, so that the command finds the text screen active.
// The ASSERT needs a void function, and when it fails it leaves only this helper, not the caller.
void text_mode() {
    int driver = 0, mode = 0;
    plat::initgraph(&driver, &mode, "");
    ASSERT_EQ(plat::graphresult(), 0);
    plat::restorecrtmode();
}

// Gives the raw screen bytes of row r, which must lie within 0 to text_rows - 1, without trailing
// spaces. On a blank row find_last_not_of gives npos, npos + 1 wraps to 0, and the erase empties
// the string.
std::string row(int r) {
    const std::uint8_t* cells = plat::internal::text_cells() + r * plat::internal::text_cols;
    std::string s(cells, cells + plat::internal::text_cols);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string screen_text() {
    std::string all;
    for (int r = 0; r < plat::internal::text_rows; ++r) all += row(r) + "\n";
    return all;
}

// The count takes in ".", ".." and the descriptor opendir itself holds, so a single result means
// little. The tests compare one taken before the run with one taken after it.
int open_descriptors() {
    int n = 0;
    DIR* d = ::opendir("/proc/self/fd");
    if (d == nullptr) return -1;
    while (::readdir(d) != nullptr) ++n;
    ::closedir(d);
    return n;
}

// With WNOHANG, waitpid gives 0 while a child still runs and a pid for a zombie, which it reaps;
// both count as a child left. Only -1 with ECHILD says there is none.
bool no_children_left() {
    errno = 0;
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// True while a process of the group is alive (killed ones may linger as zombies
// until whoever inherited them reaps them).
bool group_alive(pid_t group) {
    DIR* d = ::opendir("/proc");
    if (d == nullptr) return false;
    bool alive = false;
    while (dirent* e = ::readdir(d)) {
        // Only the directories named by a number belong to processes.
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The name in parentheses may itself hold spaces or a ')', so the fields are read from
        // after the last one. "12 (a) b) S 1 99" leaves " S 1 99": state S, parent 1, group 99.
        std::size_t close = stat.rfind(')');
        // A process that ended after readdir listed it leaves an empty text here and is passed
        // over.
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0, pgrp = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld", &state, &ppid, &pgrp) != 3) continue;
        if (pgrp == group && state != 'Z' && state != 'X') alive = true;
    }
    ::closedir(d);
    return alive;
}

// Waits (real time, bounded) until no process of the group is alive.
bool group_gone(pid_t group) {
    // 200 tries 10 ms apart give killed processes about two seconds to disappear.
    for (int i = 0; i < 200; ++i) {
        if (!group_alive(group)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The static makes one folder on the first call and hands it to every later caller in this
// process, so the tests sharing it must use different file names.
std::string temp_dir() {
    static std::string dir = test_support::temp_folder("services");
    return dir;
}

// Gives 0 when the file is missing or holds no number. Callers check for a value above 1 before
// they use it as a process group.
pid_t read_pid(const std::string& file) {
    std::ifstream in(file);
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
}

}  // namespace

// ---- random numbers ------------------------------------------------------------------

TEST(Random, StaysInRangeAndCoversIt) {
    run_program({}, [] {
        plat::randomize();
        // An empty or negative range has no value to draw from, and the answer is 0.
        EXPECT_EQ(plat::random(0), 0);
        EXPECT_EQ(plat::random(-5), 0);
        EXPECT_EQ(plat::random(INT_MIN), 0);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(plat::random(1), 0);
        for (int i = 0; i < 1000; ++i) {
            int v = plat::random(INT_MAX);
            EXPECT_GE(v, 0);
            EXPECT_LT(v, INT_MAX);
        }
        int counts[6] = {};
        for (int i = 0; i < 60000; ++i) {
            int v = plat::random(6);
            // A value out of range ends the body here, since it would index past the six counters.
            if (v < 0 || v >= 6) {
                ADD_FAILURE() << "random(6) gave " << v;
                return 0;
            }
            ++counts[v];
        }
        // 60000 draws over 6 values make 10000 each, with a standard deviation of about 91, so 500
        // leaves more than five deviations for chance.
        for (int c : counts) EXPECT_NEAR(c, 10000, 500);
        return 0;
    });
}

// 2^32 is 2n + 2^30, so under a plain remainder each value below 2^30 would come from three draws
// and each other value from two: 3 of every 4 draws. An even spread gives 2^30 / n = 2/3.
TEST(Random, NoModuloBias) {
    // n = 1.5 * 2^30: folding 32-bit draws by n would put three quarters of them
    // below 2^30 instead of two thirds.
    const int n = 3 << 29;
    int below = 0;
    const int draws = 30000;
    run_program({}, [&] {
        plat::randomize();
        for (int i = 0; i < draws; ++i) below += plat::random(n) < (1 << 30);
        return 0;
    });
    // The ratio's standard deviation is about 0.003. The tolerance of 0.02 is well above that and
    // well below the 0.083 that separates 3/4 from 2/3.
    EXPECT_NEAR(static_cast<double>(below) / draws, 2.0 / 3.0, 0.02);
}

// ---- the heap --------------------------------------------------------------------------

TEST(Heap, NthAllocationFailsThenAllIsNormal) {
    // plat::malloc and nothrow new share one countdown: a is the first, b the second, c the third
    // and fails, and d and e succeed because the failure happens once.
    plat::fail_allocation_after(3);
    void* a = plat::malloc(16);
    int* b = new (std::nothrow) int(1);
    void* c = plat::malloc(16);       // the third
    char* d = new (std::nothrow) char[100];
    void* e = plat::malloc(16);
    // The checks come after all five requests, so nothing the macros allocate can fall between the
    // counted ones.
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr);
    EXPECT_NE(e, nullptr);
    plat::free(a);
    delete b;
    plat::free(c);                    // freeing no block is harmless
    delete[] d;
    plat::free(e);
}

TEST(Heap, NothrowNewFailsWhenItsTurnComes) {
    plat::fail_allocation_after(1);
    int* one = new (std::nothrow) int(5);
    EXPECT_EQ(one, nullptr);
    // Arming again starts a new count: the malloc below is the first and the array the second.
    plat::fail_allocation_after(2);
    void* first = plat::malloc(1);
    double* arr = new (std::nothrow) double[8];
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(arr, nullptr);
    plat::free(first);

    // Off again: a long run of allocations all succeed.
    plat::fail_allocation_after(5);
    // Zero cancels the pending countdown. The loop's 20 allocations go well past the five, so a
    // countdown still armed would show.
    plat::fail_allocation_after(0);
    for (int i = 0; i < 20; ++i) {
        int* p = new (std::nothrow) int[4];
        ASSERT_NE(p, nullptr);
        delete[] p;
    }
}

// The C standard lets malloc(0) return null; here a block is required, so that null can mean
// failure alone.
TEST(Heap, ZeroBytesIsStillABlock) {
    void* p = plat::malloc(0);
    EXPECT_NE(p, nullptr);
    plat::free(p);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ itself, while Clang answers through __has_feature. That query
// sits in an #if of its own because a preprocessor without it could not parse the call.
#define ZEFRA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEFRA_ASAN 1
#endif
#endif

TEST(Heap, ImpossibleNothrowNewGivesNull) {
#ifdef ZEFRA_ASAN
    GTEST_SKIP() << "AddressSanitizer stops at an impossible size instead of throwing";
#endif
    // Far beyond any address space: the library's bad_alloc becomes a null.
    volatile std::size_t huge = static_cast<std::size_t>(-1) / 2;
    // The size is read from a volatile, so the compiler cannot treat it as a constant and judge
    // the request in advance.
    char* p = new (std::nothrow) char[huge];
    EXPECT_EQ(p, nullptr);
    delete[] p;
}

// ---- the terminal key -----------------------------------------------------------------

TEST(TerminalKey, ReturnsAtOnceWhenInputIsNoTerminal) {
    // The call runs in a child, so that one that never returns can be killed instead of holding up
    // the test program.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Replaces the child's standard input with something that is no terminal. If that fails
        // the child exits with 3, which the status check at the end reports.
        std::FILE* null = std::freopen("/dev/null", "r", stdin);
        plat::terminal_getch();
        ::_exit(null != nullptr ? 0 : 3);
    }
    int status = 0;
    // Polls for up to about five seconds. When the child ends, this waitpid reaps it and fills in
    // status; the next call then gives -1, not 0, so the branch for a hung child is skipped and
    // status keeps its value.
    for (int i = 0; i < 500 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "terminal_getch waited with no terminal";
    }
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Ended by a signal while it waits for the halt key, without echo: the terminal the
// program was started from gets its settings back first.
TEST(TerminalKey, ASignalMeanwhileLeavesTheTerminalAsItWas) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        int master = -1;
        // forkpty makes a new pseudo-terminal the child's controlling terminal and standard
        // streams, so each signal gets a fresh child and fresh settings.
        pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            plat::terminal_getch();
            ::_exit(0);
        }
        // The terminal's settings as the child's side has them, read through the master.
        termios before{};
        ASSERT_EQ(::tcgetattr(master, &before), 0);
        // Echo must be on at this point, because the loop below takes its going off as the sign
        // that terminal_getch has changed the terminal.
        ASSERT_NE(before.c_lflag & ECHO, 0u);
        bool raw = false;
        for (int i = 0; i < 500 && !raw; ++i) {
            termios now{};
            // The signal may be sent only once echo is off; sent earlier, it would end the child
            // before there was anything to restore.
            raw = ::tcgetattr(master, &now) == 0 && (now.c_lflag & ECHO) == 0;
            if (!raw) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(raw) << "terminal_getch never took the terminal";
        ::kill(pid, signal);
        int status = 0;
        for (int i = 0; i < 500 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        // The child has to die of the signal itself. A handler that restored the terminal and then
        // exited normally would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        termios after{};
        // The master is still open, so the settings can be read after the child has gone; it is
        // closed only after the comparison.
        ASSERT_EQ(::tcgetattr(master, &after), 0);
        EXPECT_EQ(after.c_lflag & (ECHO | ICANON), before.c_lflag & (ECHO | ICANON));
        ::close(master);
    }
}

// ---- system() ------------------------------------------------------------------------

TEST(System, OutputAndStatus) {
    // The baseline for the check at the end that no command left a descriptor open.
    int fds = open_descriptors();
    // In 'a\033[2Bb\033[Ac' the a leaves the cursor at column 1, two rows down comes b, and one
    // row up at column 2 comes c: "a", "  c", " b". After exactly 80 characters a newline moves
    // down one row, not two, so z stands on the second. A command killed by signal 9 gives 128 +
    // 9.
    struct {
        const char* command;
        int status;
        // Only as many rows as are listed get compared, so an empty string at the end is a check
        // that the row is blank.
        std::vector<std::string> rows;   // the first rows of the text screen
    } cases[] = {
        {"echo hello", 0, {"hello", ""}},
        {"exit 3", 3, {""}},
        {"kill -9 $$", 128 + 9, {""}},
        {"printf 'abc\\033[2K\\rxy'", 0, {"xy"}},
        {"printf 'abcdef\\033[3D\\033[K!'", 0, {"abc!"}},
        {"printf '\\033[3;5Hz\\033[Hq'", 0, {"q", "", "    z"}},
        {"printf 'a\\033[2Bb\\033[Ac'", 0, {"a", "  c", " b"}},
        {"printf 'line1\\nline2\\033[1;3H\\033[J'", 0, {"li", ""}},
        {"printf 'line1\\nline2\\033[2;3H\\033[1J'", 0, {"", "   e2"}},
        {"printf 'ab\\033[1;31mcd\\033[0m\\033]0;title\\007e\\033(Bf\\033[?25lg\\033=h'", 0,
         {"abcdefgh"}},
        {"printf 'a\\tb\\007c\\bd'", 0, {"a       bd"}},
        {"printf 'caff\\303\\250 \\302\\265 \\342\\202\\254 \\316x'", 0,
         {"caff\x8A \xE6 ? ?x"}},
        {"printf '%080d\\nz' 0", 0, {std::string(80, '0'), "z"}},
        {"printf '%085d' 0", 0, {std::string(80, '0'), "00000"}},
    };
    std::vector<int> statuses;
    std::vector<std::vector<std::string>> shown;
    run_program(endless, [&] {
        text_mode();
        for (const auto& c : cases) {
            // All cases use the same screen, so what an earlier command wrote must be gone before
            // the next one's rows are read.
            statuses.push_back(plat::system(c.command));
            std::vector<std::string> rows;
            for (std::size_t r = 0; r < c.rows.size(); ++r) rows.push_back(row(static_cast<int>(r)));
            shown.push_back(rows);
        }
        return 0;
    });
    // A command that hangs ends the run early and leaves fewer results than cases. The ASSERT
    // stops there, before the loop compares them.
    ASSERT_EQ(statuses.size(), sizeof cases / sizeof cases[0]);
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_EQ(statuses[i], cases[i].status) << cases[i].command;
        EXPECT_EQ(shown[i], cases[i].rows) << cases[i].command;
    }
    EXPECT_EQ(open_descriptors(), fds);
    EXPECT_TRUE(no_children_left());
}

TEST(System, MissingFileShowsTheMessage) {
    // A value the command does not return, so a run that ends inside system() fails the status
    // check.
    int status = -1;
    std::string text;
    run_program(endless, [&] {
        text_mode();
        status = plat::system("cat nosuchfile");
        text = screen_text();
        return 0;
    });
    EXPECT_EQ(status, 1);
    EXPECT_NE(text.find("nosuchfile"), std::string::npos) << text;
    EXPECT_NE(text.find("No such file"), std::string::npos) << text;
}

TEST(System, ScrollsAtTheBottomAndClearsFirst) {
    std::string before, after;
    run_program(endless, [&] {
        text_mode();
        plat::system("seq 1 30");
        // After "30" and its newline the cursor stands on the empty row 24, so rows 0 to 23 hold
        // the last 24 numbers, 7 to 30.
        before = row(0) + "|" + row(23) + "|" + row(24);
        plat::system("echo again");
        after = row(0) + "|" + row(1) + "|" + row(23);
        return 0;
    });
    EXPECT_EQ(before, "7|30|");
    EXPECT_EQ(after, "again||");
}

TEST(System, KeysReachTheCommandAsTerminalBytes) {
    std::string ready = temp_dir() + "/ready.png";
    std::string bytes;
    int status = -1;
    // The keys come after the snapshot, which waits for the prompt: by then the
    // terminal is raw and does not echo.
    run_program({"snap:" + ready, "Up", "PgUp", "Enter", "Backspace", "F5", "Tab", "a", "Left",
                 "Right", "Down", "PgDn", "Esc", "wait:30"},
                [&] {
                    text_mode();
                    // The keys make exactly 25 bytes: 3 for each of the four arrows, 4 each for
                    // PgUp and PgDn, 1 each for Enter, Backspace, Tab, a and Esc, and none for F5.
                    // With fewer, head would go on waiting. Raw mode adds no carriage return, so
                    // the prompt sends its own, and od's line lands on row 1.
                    status = plat::system(
                        "stty raw -echo; printf 'ready\\r\\n'; head -c 25 | od -An -tx1 -w32");
                    bytes = row(1);
                    return 0;
                });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bytes,
              " 1b 5b 41 1b 5b 35 7e 0d 7f 09 61 1b 5b 44 1b 5b 43 1b 5b 42 1b 5b 36 7e 1b");
}

TEST(System, PagerPausesAndGoesOnWithSpace) {
    std::string p1 = temp_dir() + "/p1.png", p2 = temp_dir() + "/p2.png",
                p3 = temp_dir() + "/p3.png";
    int status = -1;
    int after = -1;
    std::string last_page;
    // At the end the pager shows (END) and waits for q. Each pause takes one key, so
    // the key after q is left for the program.
    run_program({"snap:" + p1, "Space", "snap:" + p2, "Space", "snap:" + p3, "q", "z", "wait:30"},
                [&] {
                    text_mode();
                    // 60 lines are more than two pages of 24, so the pager stops twice before its
                    // end.
                    status = plat::system("printf 'line %d\\n' $(seq 1 60) | more");
                    last_page = screen_text();
                    after = plat::getch();
                    return 0;
                });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(after, 'z');
    std::vector<std::string> snaps;
    // Takes the path after " snap ", six characters long, from each log line; their order shows
    // that the pauses came in the script's order.
    for (const auto& l : plat::headless::log_lines())
        if (l.find(" snap ") != std::string::npos) snaps.push_back(l.substr(l.find(" snap ") + 6));
    EXPECT_EQ(snaps, (std::vector<std::string>{p1, p2, p3}));
    EXPECT_NE(last_page.find("line 60\n"), std::string::npos) << last_page;

    // The first snapshot is the first page, with the pager's prompt on the last row.
    std::uint8_t* cells = plat::internal::text_cells();
    // The run is over, so its text cells can be overwritten to build the expected page, which is
    // then rendered by the platform's own code and compared pixel by pixel.
    std::fill(cells, cells + 80 * 25, ' ');
    for (int r = 0; r < 25; ++r) {
        std::string line = r < 24 ? "line " + std::to_string(r + 1) : "--More--";
        std::copy(line.begin(), line.end(), cells + r * 80);
    }
    std::vector<std::uint8_t> expected(640 * 400);
    plat::internal::render_text_screen(expected.data());
    test_support::image page;
    ASSERT_TRUE(test_support::read_png(p1, &page));
    ASSERT_EQ(page.width, 640);
    ASSERT_EQ(page.height, 400);
    EXPECT_TRUE(page.px == expected);
}

TEST(System, ScriptEndingInsideACommandKillsIt) {
    int fds = open_descriptors();
    std::string pid_file = temp_dir() + "/pgid";
    std::string p1 = temp_dir() + "/end.png";
    bool returned = false;
    // The script has nothing after the snapshot, so the run ends while the pager waits. The rest
    // of the body is skipped: returned stays false, and the status is 0, not 5.
    int status = run_program({"snap:" + p1}, [&] {
        text_mode();
        // A helper that ignores the terminal's hang-up must go as well.
        plat::system(("echo $$ > " + pid_file +
                      "; (trap '' HUP; exec sleep 30) & printf 'line %d\\n' $(seq 1 60) | more")
                         .c_str());
        returned = true;
        return 5;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(returned);
    ASSERT_FALSE(plat::headless::log_lines().empty());
    EXPECT_NE(plat::headless::log_lines().back().find(" exit 0"), std::string::npos);
    EXPECT_TRUE(no_children_left());
    // The shell wrote its own pid, which serves as the group id because the command runs in a
    // process group led by that shell.
    pid_t group = read_pid(pid_file);
    ASSERT_GT(group, 1);
    EXPECT_TRUE(group_gone(group));   // the pager and the helper, not only the shell
    EXPECT_EQ(open_descriptors(), fds);
}

TEST(System, CommandThatLeavesTheTerminalEarly) {
    int fds = open_descriptors();
    std::string pid_file = temp_dir() + "/bg";
    int closed = -1, background = -1;
    std::string shown;
    auto start = std::chrono::steady_clock::now();
    run_program(endless, [&] {
        text_mode();
        // The shell lets go of the terminal at once but lives 0.3 s longer, so its status 4 comes
        // only if system() waits for the process and not just for the terminal to close.
        closed = plat::system("exec </dev/null >/dev/null 2>&1; sleep 0.3; exit 4");
        // A background process keeps the terminal open after the shell has ended.
        background = plat::system(("echo $$ > " + pid_file + "; sleep 30 & echo done").c_str());
        shown = row(0);
        return 0;
    });
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pid_t group = read_pid(pid_file);
    // Ends the sleep left in the shell's group. The guard matters: kill with 0 would signal the
    // test's own group, and with -1 every process it may signal.
    if (group > 1) ::kill(-group, SIGKILL);
    EXPECT_EQ(closed, 4);
    EXPECT_EQ(background, 0);
    EXPECT_EQ(shown, "done");
    // This is real time: waiting for the background process would take its full 30 s.
    EXPECT_LT(seconds, 20.0);   // not held by the background sleep
    // The sleep was the shell's child, not this process's, so it does not count here.
    EXPECT_TRUE(no_children_left());
    EXPECT_EQ(open_descriptors(), fds);
}
