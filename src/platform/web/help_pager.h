// plat::page_help and plat::system in a page, where there is no shell: the help is
// paged on the text screen as the system's pager shows it on the desktop; any
// command is a command the shell does not find.
#pragma once

#include <cstddef>

namespace plat::web {

// zefra.hlp as it stood when the page was built (UTF-8), written by the build.
extern const unsigned char help_text[];
extern const std::size_t help_text_size;

}  // namespace plat::web
