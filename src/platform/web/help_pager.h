// plat::system in a page, where there is no shell: the help command pages the help
// text on the text screen as the system's pager shows it on the desktop; any
// other command is a command the shell does not find.
#pragma once

#include <cstddef>

namespace plat::web {

// The command's status: 0 for the help, 127 for a command not found.
int run_command(const char* command);

// zefra.hlp as it stood when the page was built (UTF-8), written by the build.
extern const unsigned char help_text[];
extern const std::size_t help_text_size;

}  // namespace plat::web
