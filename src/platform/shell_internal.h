// The command plat::system is running, for the backends: the scripted run kills it
// when the script ends in the middle of it.
#pragma once

namespace plat::internal {

bool command_running();
// Kills the running command (its whole process group), reaps it and closes its
// terminal; nothing when none runs.
void stop_command();
// The same from a signal handler, which may only kill: the command's whole process
// group gets SIGKILL, and nothing is waited for.
void stop_command_from_signal();

}  // namespace plat::internal
