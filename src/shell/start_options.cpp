#include "shell/start_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/prepared_set.h"

namespace zefra {

bool read_set_file(const std::string& file, std::string* bytes, std::string* why) {
#ifdef __EMSCRIPTEN__
    // The page has no files of its own: a set comes in its address or a dropped picture.
    (void)file;
    (void)bytes;
    *why = "the page reads no files";
    return false;
#else
    // Checked on the descriptor that is read; O_NONBLOCK keeps the open from waiting
    // on a FIFO without a writer.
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
    } else if (static_cast<std::uintmax_t>(st.st_size) > prepared::longest_file) {
        *why = "larger than 64 KB";
    } else {
        // One byte past the limit at most: a file that grows while it is read, or
        // one whose size says nothing (/proc), is still told apart.
        bytes->clear();
        std::vector<char> buf(prepared::longest_file + 1);
        ok = true;
        while (bytes->size() <= prepared::longest_file) {
            const ssize_t n = ::read(fd, buf.data(), prepared::longest_file + 1 - bytes->size());
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0) {
                *why = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            bytes->append(buf.data(), static_cast<std::size_t>(n));
        }
        if (ok && bytes->size() > prepared::longest_file) {
            *why = "larger than 64 KB";
            ok = false;
        }
    }
    ::close(fd);
    return ok;
#endif
}

bool apply_set_option(const std::string& option, const std::string& value, parameter_set& P,
                      std::string* message) {
    prepared::problem p;
    if (option == "--param") {
        if (prepared::assign(value, P, &p)) return true;
        *message = prepared::message("--param " + value, p);
        return false;
    }
    std::string bytes, why;
    if (!read_set_file(value, &bytes, &why)) {
        *message = "cannot read the parameter file " + value + ": " + why;
        return false;
    }
    if (prepared::read_file_bytes(bytes, P, &p)) return true;
    *message = prepared::message(value, p);
    return false;
}

bool start_set_from_arguments(int argc, char** argv, parameter_set* P, std::string* message) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg != "--param" && arg != "--params") continue;
        if (i + 1 >= argc) {
            *message = arg + " needs a value";
            return false;
        }
        if (!apply_set_option(arg, argv[++i], *P, message)) return false;
    }
    return true;
}

}  // namespace zefra
