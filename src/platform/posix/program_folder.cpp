// The folder of the running program, from the link /proc/self/exe: F1 looks for the
// help beside it.
#include <unistd.h>

#include <string>

#include "platform/console.h"

namespace plat {

std::string program_folder() {
    std::string path(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", &path[0], path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace plat
