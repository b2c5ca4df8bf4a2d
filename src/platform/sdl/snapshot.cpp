/*
 * Writes a picture, and a text table to go with it, as new files. The picture is named after the
 * local time and lands in the current folder; the table takes its name from the picture's. Both
 * savers create their file exclusively, so an existing file is not overwritten, and both remove a
 * file they could not finish.
 */
#include "platform/sdl/snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/png.h"

namespace plat::sdl {
namespace {

// Creates the file only when it does not exist yet.
std::FILE* open_new(const std::string& file) { return std::fopen(file.c_str(), "wbx"); }

}  // namespace

std::string snapshot_name(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "zefra-%Y%m%d-%H%M%S.png", &local);
    return name;
}

std::string save_snapshot(const std::uint8_t* colours, int width, int height, std::string* error,
                          const png::notes* texts) {
    const std::string base = snapshot_name(std::time(nullptr));
    const std::string stem = base.substr(0, base.size() - 4);  // without ".png"
    // The second picture of a second gets "-2", the last possible one "-99". Only an existing file
    // moves on to the next number; other open errors end the search.
    for (int n = 1; n <= 99; ++n) {
        std::string file = n == 1 ? base : stem + "-" + std::to_string(n) + ".png";
        std::FILE* out = open_new(file);
        if (out == nullptr) {
            if (errno == EEXIST) continue;
            if (error) *error = file + ": " + std::strerror(errno);
            return {};
        }
        if (png::write_and_close(out, file, colours, width, height, error, texts)) return file;
        std::remove(file.c_str());   // created just now, exclusively: no one else's file
        return {};
    }
    if (error) *error = base + ": too many snapshots in one second";
    return {};
}

std::string save_table_beside(const std::string& png_file, const std::string& table,
                              std::string* error) {
    const std::string file = png_file.substr(0, png_file.size() - 4) + ".csv";
    std::FILE* out = open_new(file);
    if (out == nullptr) {
        if (error) *error = file + ": " + std::strerror(errno);
        return {};
    }
    bool ok = std::fwrite(table.data(), 1, table.size(), out) == table.size();
    // Kept now, because fclose below may change errno.
    int why = ok ? 0 : errno;
    // Buffered bytes may reach the disk only here, so a full disk can show up first at the close.
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok) return file;
    std::remove(file.c_str());   // created just now, exclusively
    if (error) *error = file + ": " + std::strerror(why != 0 ? why : EIO);
    return {};
}

}  // namespace plat::sdl
