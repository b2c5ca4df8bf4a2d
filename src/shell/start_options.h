// The options that prepare the parameter set before the start, common to every
// program: --param NAME=VALUE (as often as wanted) and --params FILE (lines of
// NAME = VALUE, a picture the program wrote or a table of its graphs). They apply in
// their order, a later one over an earlier one; within one file a name is given once.
#pragma once

#include <string>

#include "physics/parameter_set.h"

namespace zefra {

// The bytes of a set file: a regular file of at most 64 KB, or the first 64 KB of a
// table of the graphs. False with the reason.
bool read_set_file(const std::string& file, std::string* bytes, std::string* why);

// Applies "--param" or "--params" with its value to P. False with the message.
bool apply_set_option(const std::string& option, const std::string& value, parameter_set& P,
                      std::string* message);

}  // namespace zefra
