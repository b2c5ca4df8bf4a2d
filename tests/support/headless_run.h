// Runs the zefra-headless runner as a child process and reads back what it wrote.
#pragma once

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

struct run_result {
    int status = -1;
    std::vector<std::string> log;   // the --log lines
};

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Removes a folder and all it holds, also what a test made unreadable or unwritable
// (a folder of mode 0500 keeps its files from remove_all for anyone but root).
inline void remove_tree(const std::filesystem::path& dir, std::error_code& ec) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (fs::is_directory(fs::symlink_status(dir, ignored))) {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (fs::directory_iterator it(dir, ignored), end; it != end; it.increment(ignored))
            if (fs::is_directory(it->symlink_status(ignored))) remove_tree(it->path(), ignored);
    }
    fs::remove_all(dir, ec);
}

// The folders temp_folder made, removed when the test's process ends, whether its
// tests passed or failed (ctest runs each test in a process of its own). With
// ZEFRA_TEST_KEEP=1 they stay, and their places are printed. A child made by fork()
// that ends through exit() leaves its parent's folders alone.
class temp_folders {
public:
    static temp_folders& made() {
        static temp_folders folders;
        return folders;
    }
    void add(const std::string& dir) {
        for (const std::string& d : dirs_) if (d == dir) return;
        dirs_.push_back(dir);
    }
    temp_folders(const temp_folders&) = delete;
    temp_folders& operator=(const temp_folders&) = delete;
    ~temp_folders() {
        if (::getpid() != owner_) return;
        const char* keep = std::getenv("ZEFRA_TEST_KEEP");
        for (const std::string& d : dirs_) {
            if (keep != nullptr && std::string(keep) == "1") {
                std::fprintf(stderr, "kept: %s\n", d.c_str());
                continue;
            }
            std::error_code ec;
            remove_tree(d, ec);
            if (ec) std::fprintf(stderr, "%s: not removed: %s\n", d.c_str(), ec.message().c_str());
        }
    }

private:
    temp_folders() : owner_(::getpid()) {}
    pid_t owner_;
    std::vector<std::string> dirs_;
};

// A fresh empty folder under the test's temporary folder, gone when the test ends.
inline std::string temp_folder(const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    std::string dir = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zefra-test-" +
                      name + "-" + std::to_string(::getpid());
    temp_folders::made().add(dir);
    std::error_code ec;
    remove_tree(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// Runs `runner args...` in folder `cwd` with a log file there; a runner that gives no
// answer within five minutes is ended (TERM, then KILL) and the status is timeout's 124.
inline run_result run_headless(const std::string& runner, const std::string& cwd,
                               const std::vector<std::string>& args) {
    run_result r;
    std::string log = cwd + "/run.log";
    std::string cmd = "cd " + quote(cwd) + " && timeout -k 5 300 " + quote(runner) + " --log " + quote(log);
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " </dev/null >" + quote(cwd + "/stdout.txt") + " 2>" + quote(cwd + "/stderr.txt");
    int st = std::system(cmd.c_str());
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) r.log.push_back(line);
    return r;
}

#ifdef ZEFRA_SOURCE_DIR
// A reference picture of tests/e2e/golden/, cut from a snapshot and checked by eye.
inline std::string golden_file(const std::string& name) {
    return std::string(ZEFRA_SOURCE_DIR) + "/tests/e2e/golden/" + name;
}
#endif

inline std::string read_text(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An indexed snapshot: one colour number per pixel. read_png takes palette files only.
struct image {
    int width = 0, height = 0;
    int bit_depth = 0;                // as stored in the file
    std::vector<png_color> palette;
    std::vector<std::uint8_t> px;
    int at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
};

inline bool read_png(const std::string& file, image* out) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out->width = static_cast<int>(png_get_image_width(png, info));
    out->height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    out->bit_depth = png_get_bit_depth(png, info);
    png_colorp pal = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &pal, &entries) != 0) out->palette.assign(pal, pal + entries);
    if (out->bit_depth < 8) png_set_packing(png);
    png_read_update_info(png, info);
    out->px.assign(static_cast<std::size_t>(out->width) * out->height, 0);
    std::vector<png_bytep> rows(out->height);
    for (int y = 0; y < out->height; ++y) rows[y] = &out->px[static_cast<std::size_t>(y) * out->width];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

}  // namespace test_support
