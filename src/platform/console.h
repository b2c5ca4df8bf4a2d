// Console text, keyboard, clock, sound, shell, random numbers and the heap.
//
// The rule for names: printf, exit, malloc, free, system, clock and random share
// their names with the C library on purpose, and the namespace says which one runs.
// Outside plat itself, write these seven qualified, even under a using-directive:
//   plat::printf      text on the program's screen, at the console cursor
//   std::printf       text on the terminal the program was started from (the
//                     messages after the graphics have ended, e.g. out of memory)
//   plat::exit        ends the program, the backend told first; std::exit never
//   plat::malloc/free the program's heap, which tests can make fail; std:: never
//   plat::system      a command shown on the text screen; plat::clock, plat::random
//                     the program's clock (virtual in the runner) and its numbers
// The program's own code is in namespace zefra, the platform's in plat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// Console text in 8x16 cells over the graphics screen (or on the text screen in
// text mode): light grey glyphs on black cells. Columns 1-80, rows 1-25; a
// position outside them is ignored and the cursor stays where it was.
void gotoxy(int col, int row);
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int wherex();
int wherey();

// Keyboard. An extended key gives 0 and then its code on the next call.
int getch();
int kbhit();

void delay(unsigned ms);
// Waits at most ms, ending early when a key is waiting: 1 then, else 0. The key
// itself stays for getch.
int wait_key(unsigned ms);
void sound(unsigned hz);
void nosound();

// Whole ticks of 1/18.2 s since the start.
long clock();
constexpr double ticks_per_second = 18.2;   // of clock()
// The same clock in milliseconds.
std::uint64_t clock_ms();
// What clock() reads when clock_ms() reads ms.
long clock_at(std::uint64_t ms);

// Runs the command through /bin/sh -c on a pseudo-terminal shown on the text
// screen, keys forwarded to it, and returns when it ends.
int system(const char* command);
// The same with the command started in folder (null or empty: the current one). The
// folder never becomes part of the command text, and the program's own current
// folder stays as it is (snapshots and screenshots land where they always did).
int system(const char* command, const char* folder);

// Pages the help file of folder (null or empty: the current one) on the text
// screen, as `more -e` reading a pipe does, and returns the pager's status. file is
// zefra.hlp or the help of a language, zefra-CODE.hlp (CODE in lower-case letters
// and '_'); any other name pages nothing and gives -1. The page has no files: it
// pages the help built into it under that name.
int page_help(const char* folder, const char* file = "zefra.hlp");

// True for a name page_help takes.
bool help_file_name(const char* file);

// The folder of the running executable, symbolic links resolved; empty where the
// system does not say.
std::string program_folder();

void randomize();
int random(int n);               // 0 .. n-1

// Ends the program; the backend is told first (the headless runner logs it).
[[noreturn]] void exit(int status);

// Waits for one key on the terminal the program was started from, only when
// standard input is a terminal (the fatal messages' "Press any key to halt:").
void terminal_getch();

// Heap blocks that may fail. new (std::nothrow) goes through the same check.
void* malloc(std::size_t bytes);
void free(void* block);
// Frees a block of plat::malloc held by a std::unique_ptr.
struct free_block {
    void operator()(void* block) const { free(block); }
};
// Failure injection for tests: the n-th allocation from now (1 = the next one)
// fails; 0 turns it off.
void fail_allocation_after(long n);

}  // namespace plat
