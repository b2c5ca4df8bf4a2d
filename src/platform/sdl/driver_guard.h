// A crash inside the display driver while the window and its renderer are being
// made, or while a picture is shown: Mesa, given too little address space, uses an allocation it did not get
// (SIGSEGV, or abort on a double free). For as long as a driver_guard lives, such a
// signal ends the program with its "Graphics error" line and status 1 instead.
#pragma once

namespace plat::sdl {

class driver_guard {
public:
    driver_guard();
    ~driver_guard();
    driver_guard(const driver_guard&) = delete;
    driver_guard& operator=(const driver_guard&) = delete;
};

}  // namespace plat::sdl
