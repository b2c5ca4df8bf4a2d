// Reading a small file the user names (a script, a prepared set): only a regular
// file, at most `limit` bytes, checked on the descriptor that is read so that
// nothing can swap the file in between, and never waiting on a FIFO.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// The whole file in *bytes; false with the reason in *why (the system's, or "it is a
// directory", "not a regular file", too_large). The page has no files: always false.
bool read_regular_file(const std::string& file, std::size_t limit, const char* too_large,
                       std::string* bytes, std::string* why);

// The same for the start of a file that may be longer: at most `limit` bytes in
// *bytes, *whole false where the file goes on.
bool read_regular_file_start(const std::string& file, std::size_t limit, std::string* bytes,
                             bool* whole, std::string* why);

}  // namespace plat
