// The page's answers where the desktop has files: the program's folder and the
// small files the user names (platform/posix/ has those of the desktop).
#include <string>

#include "platform/console.h"
#include "platform/regular_file.h"

namespace plat {

// A page has no program file; its help is built in.
std::string program_folder() { return {}; }

// The page has no files of its own: a set comes in its address or a dropped picture.
bool read_regular_file(const std::string&, std::size_t, const char*, std::string*, std::string* why) {
    *why = "the page reads no files";
    return false;
}

bool read_regular_file_start(const std::string&, std::size_t, std::string*, bool*, std::string* why) {
    *why = "the page reads no files";
    return false;
}

}  // namespace plat
