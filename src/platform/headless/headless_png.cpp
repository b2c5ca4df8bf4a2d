// Snapshots: the screen as an indexed PNG whose pixel indices are the colour numbers,
// so that a test reads colours back without matching RGB values; and the tables of
// csv:.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/picture_notes.h"
#include "platform/png.h"
#include "platform/surface_internal.h"

namespace plat::headless {

bool write_png(const std::string& file) {
    const png::notes notes = picture_notes();
    if (in_text_mode()) {
        constexpr int w = internal::text_cols * 8, h = internal::text_rows * 16;
        std::vector<std::uint8_t> text(static_cast<std::size_t>(w) * h);
        internal::render_text_screen(text.data());
        return png::write_file(file, text.data(), w, h, nullptr, &notes);
    }
    return png::write_file(file, framebuffer(), screen_width, screen_height, nullptr, &notes);
}

bool write_table(const std::string& file, std::string* error) {
    const std::string table = current_table();
    // The new file in the same folder, so that the rename stays on one file system.
    std::string temp = file + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *error = file + ": " + std::strerror(errno);
        return false;
    }
    temp = name.data();
    std::size_t done = 0;
    int failure = 0;
    while (done < table.size()) {
        const ssize_t n = ::write(fd, table.data() + done, table.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file for its owner alone; a table is an ordinary document,
    // made as fopen would make it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (failure == 0 && ::fchmod(fd, 0666 & ~mask) != 0) failure = errno;
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(temp.c_str(), file.c_str()) != 0) failure = errno;
    if (failure != 0) {
        std::remove(temp.c_str());
        *error = file + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

}  // namespace plat::headless
