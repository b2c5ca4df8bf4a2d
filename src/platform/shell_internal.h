// How the platform runs a command, one form per system: posix/ on a pseudo-terminal,
// web/ in the page, which has no processes. plat::system and plat::page_help have
// blanked the text screen before either runs.
#pragma once

namespace plat::internal {

// The command shown on the text screen, keys forwarded to it; its status.
int run_command(const char* command, const char* folder);
// The help file of folder paged on the text screen; the pager's status. file is
// one of the program's own names (zefra.hlp, zefra-CODE.hlp).
int run_help(const char* folder, const char* file);

// For the backends: the scripted run kills the command when the script ends in the
// middle of it.
bool command_running();
// Kills the running command (its whole process group), reaps it and closes its
// terminal; nothing when none runs.
void stop_command();
// The same from a signal handler, which may only kill: the command's whole process
// group gets SIGKILL, and nothing is waited for.
void stop_command_from_signal();

}  // namespace plat::internal
