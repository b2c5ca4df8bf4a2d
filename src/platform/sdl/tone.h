// The PC speaker's square wave through an SDL audio device.
#pragma once

namespace plat::sdl {

// The audio subsystem is started with the window; a machine without a sound
// device stays silent and every call below does nothing.
void tone_init();
void tone_quit();

// A square wave of `hz` until the next call; 0 is silence. The device is opened at
// the first tone and paused while silent.
void tone_play(unsigned hz);

}  // namespace plat::sdl
