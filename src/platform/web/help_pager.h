// plat::page_help and plat::system in a page, where there is no shell: the help is
// paged on the text screen as the system's pager shows it on the desktop; any
// command is a command the shell does not find.
#pragma once

#include <cstddef>

namespace plat::web {

// The help files as they stood when the page was built (UTF-8), written by the
// build: zefra.hlp first, then those of the languages (zefra-en.hlp, ...).
struct help_file {
    const char* name;
    const unsigned char* text;
    std::size_t size;
};
extern const help_file help_files[];
extern const std::size_t help_file_count;

// Pages the help built in under that name, or zefra.hlp when none is.
int page_help(const char* file);

}  // namespace plat::web
