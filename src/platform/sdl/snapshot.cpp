#include "platform/sdl/snapshot.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/present.h"

namespace plat::sdl {
namespace {

struct png_failure {
    char message[256] = "";
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<png_failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// No local of this frame changes after setjmp, so each is still valid when libpng
// jumps back on an error.
bool write_png_stream(std::FILE* out, const std::uint8_t* colours, int width, int height,
                      png_failure* failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, on_png_error,
                                              on_png_warning);
    if (png == nullptr) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<std::size_t>(width));
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        if (failure->message[0] == '\0')
            std::snprintf(failure->message, sizeof failure->message, "out of memory");
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i].red = static_cast<png_byte>(palette_argb[i] >> 16);
        palette[i].green = static_cast<png_byte>(palette_argb[i] >> 8);
        palette[i].blue = static_cast<png_byte>(palette_argb[i]);
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = colours[y * width + x] & 15;
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Creates the file only when it does not exist yet.
std::FILE* open_new(const std::string& file) { return std::fopen(file.c_str(), "wbx"); }

bool write_to(std::FILE* out, const std::string& file, const std::uint8_t* colours, int width,
              int height, std::string* error) {
    png_failure failure;
    bool ok = write_png_stream(out, colours, width, height, &failure);
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        std::snprintf(failure.message, sizeof failure.message, "%s", std::strerror(errno));
    }
    if (!ok) {
        std::remove(file.c_str());
        if (error) *error = file + ": " + failure.message;
    }
    return ok;
}

}  // namespace

std::string snapshot_name(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "zefra-%Y%m%d-%H%M%S.png", &local);
    return name;
}

bool write_snapshot(const std::string& file, const std::uint8_t* colours, int width, int height,
                    std::string* error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        if (error) *error = file + ": " + std::strerror(errno);
        return false;
    }
    return write_to(out, file, colours, width, height, error);
}

std::string save_snapshot(const std::uint8_t* colours, int width, int height, std::string* error) {
    const std::string base = snapshot_name(std::time(nullptr));
    const std::string stem = base.substr(0, base.size() - 4);  // without ".png"
    for (int n = 1; n <= 99; ++n) {
        std::string file = n == 1 ? base : stem + "-" + std::to_string(n) + ".png";
        std::FILE* out = open_new(file);
        if (out == nullptr) {
            if (errno == EEXIST) continue;
            if (error) *error = file + ": " + std::strerror(errno);
            return {};
        }
        return write_to(out, file, colours, width, height, error) ? file : std::string();
    }
    if (error) *error = base + ": too many snapshots in one second";
    return {};
}

}  // namespace plat::sdl
