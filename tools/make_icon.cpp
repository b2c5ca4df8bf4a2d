// make_icon: one square of a screen snapshot as an icon of the desktop.
//   make_icon SNAPSHOT.png X Y SIDE SIZE OUT.png [OUT.cpp]
// Crops the SIDE x SIDE square whose top-left pixel is (X, Y) from a palette PNG
// written by the scripted runner and resamples it to SIZE x SIZE as an RGBA PNG.
// Each icon pixel is the area average of the screen pixels it covers, so whole
// factors up stay sharp blocks and sizes down keep the frame's weight. With OUT.cpp
// the same pixels are also written as a C++ array for the window's own icon.
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char usage[] = "usage: make_icon SNAPSHOT.png X Y SIDE SIZE OUT.png [OUT.cpp]\n";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "make_icon: %s\n", message.c_str());
    std::exit(1);
}

struct rgb_image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;   // 3 bytes a pixel, row by row
};

rgb_image read_snapshot(const char* file) {
    std::FILE* f = std::fopen(file, "rb");
    if (f == nullptr) fail(std::string("cannot read ") + file + ": " + std::strerror(errno));
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) fail("out of memory");
    // Everything a libpng error jumps over is made before the jump's target.
    rgb_image img;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        fail(std::string(file) + " is not a readable PNG");
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // Palette, grey or colour alike: 8-bit RGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    img.width = static_cast<int>(png_get_image_width(png, info));
    img.height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(img.width) * 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        fail(std::string(file) + ": unexpected pixel layout");
    }
    img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    rows.resize(static_cast<std::size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[static_cast<std::size_t>(y)] = &img.rgb[static_cast<std::size_t>(y) * img.width * 3];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return img;
}

// Overlap of the unit pixel [p, p+1) with [a, b).
double overlap(int p, double a, double b) {
    double lo = p > a ? p : a;
    double hi = p + 1 < b ? p + 1 : b;
    return hi > lo ? hi - lo : 0.0;
}

// SIZE x SIZE RGBA, opaque: icon pixel (i, j) covers the square of side SIDE/SIZE
// screen pixels at its place in the crop.
std::vector<std::uint8_t> resample(const rgb_image& src, int x0, int y0, int side, int size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    const double step = static_cast<double>(side) / size;
    for (int j = 0; j < size; ++j) {
        const double top = y0 + j * step, bottom = y0 + (j + 1) * step;
        for (int i = 0; i < size; ++i) {
            const double left = x0 + i * step, right = x0 + (i + 1) * step;
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int y = static_cast<int>(top); y < bottom && y < y0 + side; ++y) {
                const double wy = overlap(y, top, bottom);
                for (int x = static_cast<int>(left); x < right && x < x0 + side; ++x) {
                    const double w = wy * overlap(x, left, right);
                    if (w <= 0) continue;
                    const std::uint8_t* p = &src.rgb[(static_cast<std::size_t>(y) * src.width + x) * 3];
                    for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
                    weight += w;
                }
            }
            std::uint8_t* q = &out[(static_cast<std::size_t>(j) * size + i) * 4];
            for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(sum[c] / weight + 0.5);
            q[3] = 255;
        }
    }
    return out;
}

void write_png(const char* file, const std::vector<std::uint8_t>& rgba, int size) {
    std::FILE* f = std::fopen(file, "wb");
    if (f == nullptr) fail(std::string("cannot write ") + file + ": " + std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) fail("out of memory");
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        fail(std::string("cannot write ") + file);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y)
        png_write_row(png, &rgba[static_cast<std::size_t>(y) * size * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) fail(std::string("cannot write ") + file);
}

void write_source(const char* file, const std::vector<std::uint8_t>& rgba, int size) {
    std::FILE* f = std::fopen(file, "w");
    if (f == nullptr) fail(std::string("cannot write ") + file + ": " + std::strerror(errno));
    std::fprintf(f,
                 "// Made by make_icon from the title screen at build time; not edited by hand.\n"
                 "#include \"platform/sdl/icon.h\"\n\n"
                 "namespace plat::sdl {\n\n"
                 "static_assert(window_icon_side == %d, \"the icon was made at another size\");\n\n"
                 "const unsigned char window_icon_rgba[%zu] = {\n",
                 size, rgba.size());
    for (std::size_t i = 0; i < rgba.size(); ++i)
        std::fprintf(f, "%s%u,%s", i % 16 == 0 ? "    " : "", rgba[i], i % 16 == 15 ? "\n" : "");
    std::fprintf(f, "};\n\n}  // namespace plat::sdl\n");
    if (std::ferror(f) != 0 || std::fclose(f) != 0) fail(std::string("cannot write ") + file);
}

int number(const char* what, const char* text, int lowest, int highest) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno == ERANGE || v < lowest || v > highest)
        fail(std::string(what) + " wants a whole number from " + std::to_string(lowest) + " to " +
             std::to_string(highest) + ", not \"" + text + "\"");
    return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) {
        std::fputs(usage, stderr);
        return 1;
    }
    const rgb_image snap = read_snapshot(argv[1]);
    const int x = number("X", argv[2], 0, 1 << 16);
    const int y = number("Y", argv[3], 0, 1 << 16);
    const int side = number("SIDE", argv[4], 1, 1 << 16);
    const int size = number("SIZE", argv[5], 1, 1024);
    if (x + side > snap.width || y + side > snap.height)
        fail("the square " + std::to_string(side) + " at (" + std::to_string(x) + ", " +
             std::to_string(y) + ") is not inside the " + std::to_string(snap.width) + "x" +
             std::to_string(snap.height) + " snapshot");
    const std::vector<std::uint8_t> icon = resample(snap, x, y, side, size);
    write_png(argv[6], icon, size);
    if (argc == 8) write_source(argv[7], icon, size);
    return 0;
}
