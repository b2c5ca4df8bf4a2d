// A crash inside the display driver while the window and its renderer are being
// made, or while a picture is shown: Mesa, given too little address space, uses an allocation it did not get
// (SIGSEGV, or abort on a double free). For as long as a driver_guard lives, such a
// signal ends the program with its "Graphics error" line and status 1 instead; so
// does a driver that has not come back after driver_answer_seconds (one stuck for
// good, waiting on a thread it could not start).
#pragma once

namespace plat::sdl {

constexpr unsigned driver_answer_seconds = 20;

class driver_guard {
public:
    explicit driver_guard(unsigned answer_seconds = driver_answer_seconds);
    ~driver_guard();
    driver_guard(const driver_guard&) = delete;
    driver_guard& operator=(const driver_guard&) = delete;
};

}  // namespace plat::sdl
