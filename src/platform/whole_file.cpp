#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace plat {
namespace {

// The names of the temporaries being written, for remove_unfinished_files: fixed
// storage, since a signal handler may read it at any moment. A runner has at most a
// log and one snapshot open at a time.
constexpr int slots = 8;
constexpr std::size_t longest_name = 4096;
char unfinished[slots][longest_name];
volatile std::sig_atomic_t in_use[slots];

int take_slot(const std::string& name) {
    if (name.size() >= longest_name) return -1;
    for (int i = 0; i < slots; ++i) {
        if (in_use[i]) continue;
        std::memcpy(unfinished[i], name.c_str(), name.size() + 1);
        in_use[i] = 1;
        return i;
    }
    return -1;   // still written whole; only a signal would leave it behind
}

void free_slot(int* slot) {
    if (*slot >= 0) in_use[*slot] = 0;
    *slot = -1;
}

mode_t creation_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool whole_file::open(const std::string& file, std::string* why) {
    discard();
    struct stat st {};
    mode_t mode = creation_mode();
    if (::lstat(file.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            *why = "it is a symbolic link";
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            *why = std::strerror(EISDIR);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            // O_NONBLOCK: a FIFO nobody reads refuses at once instead of waiting.
            int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) {
                *why = std::strerror(errno);
                return false;
            }
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            out_ = ::fdopen(fd, "wb");
            if (out_ == nullptr) {
                *why = std::strerror(errno);
                ::close(fd);
                return false;
            }
            file_ = file;
            return true;
        }
        mode = st.st_mode & 07777;   // a replaced file keeps its mode, as when overwritten
    } else if (errno != ENOENT) {
        *why = std::strerror(errno);
        return false;
    }

    const std::string::size_type slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    if (base.size() > 200) base.resize(200);   // room for the dot and the suffix in a name
    std::string temporary = folder + "." + base + ".XXXXXX";
    int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
        // Where the folder is there, its answer concerns the new file beside the
        // name, not the name: a folder of /proc says "No such file or directory" of
        // a file it will not make, whatever is under the name itself.
        const int error = errno;
        struct stat there {};
        const bool folder_there = ::stat(folder.empty() ? "." : folder.c_str(), &there) == 0 && S_ISDIR(there.st_mode);
        *why = std::string(folder_there ? "cannot create a file beside it: " : "") + std::strerror(error);
        return false;
    }
    ::fchmod(fd, mode);
    out_ = ::fdopen(fd, "wb");
    if (out_ == nullptr) {
        *why = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    file_ = file;
    temporary_ = temporary;
    slot_ = take_slot(temporary_);
    return true;
}

bool whole_file::commit(std::string* why) {
    if (out_ == nullptr) {
        *why = std::strerror(EBADF);
        return false;
    }
    std::FILE* out = out_;
    out_ = nullptr;
    // A full disk may show only when the last buffer goes out.
    int error = std::fflush(out) != 0 || std::ferror(out) ? (errno != 0 ? errno : EIO) : 0;
    if (std::fclose(out) != 0 && error == 0) error = errno;
    if (error == 0 && !temporary_.empty() && std::rename(temporary_.c_str(), file_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        *why = std::strerror(error);
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
    }
    free_slot(&slot_);
    temporary_.clear();
    return error == 0;
}

void whole_file::discard() {
    if (out_ != nullptr) {
        std::fclose(out_);
        out_ = nullptr;
    }
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    free_slot(&slot_);
}

void remove_unfinished_files() {
    for (int i = 0; i < slots; ++i)
        if (in_use[i]) ::unlink(unfinished[i]);
}

}  // namespace plat
