#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat {

bool read_regular_file_start(const std::string& file, std::size_t limit, std::string* bytes,
                             bool* whole, std::string* why) {
    // O_NONBLOCK keeps the open itself from waiting on a FIFO that has no writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        *why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        *why = S_ISDIR(st.st_mode) ? "it is a directory" : "not a regular file";
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // The size may be wrong (a file of /proc says 0) or grow while it is read:
        // at most one byte past the limit is read, which tells the two apart.
        bytes->clear();
        std::vector<char> buf(std::min<std::size_t>(64 * 1024, limit + 1));
        ok = true;
        while (bytes->size() <= limit) {
            const std::size_t want = std::min(buf.size(), limit + 1 - bytes->size());
            const ssize_t n = ::read(fd, buf.data(), want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                *why = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            bytes->append(buf.data(), static_cast<std::size_t>(n));
        }
        *whole = bytes->size() <= limit;
        if (!*whole) bytes->resize(limit);
    }
    ::close(fd);
    return ok;
}

bool read_regular_file(const std::string& file, std::size_t limit, const char* too_large,
                       std::string* bytes, std::string* why) {
    bool whole = false;
    if (!read_regular_file_start(file, limit, bytes, &whole, why)) return false;
    if (!whole) {
        bytes->clear();
        *why = too_large;
        return false;
    }
    return true;
}

}  // namespace plat
