// Snapshots: the screen as an 8-bit palette PNG whose pixel indices are the colour
// numbers, so that a test reads colours back without matching RGB values.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/surface_internal.h"

namespace plat::headless {
namespace {

const png_color palette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},   {170, 0, 170},   {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},  {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

bool write_indexed(const std::string& file, const std::uint8_t* pixels, int width, int height) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) row[x] = static_cast<png_byte>(src[x] & 0x0F);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

bool write_png(const std::string& file) {
    if (in_text_mode()) {
        constexpr int w = internal::text_cols * 8, h = internal::text_rows * 16;
        std::vector<std::uint8_t> text(static_cast<std::size_t>(w) * h);
        internal::render_text_screen(text.data());
        return write_indexed(file, text.data(), w, h);
    }
    return write_indexed(file, framebuffer(), screen_width, screen_height);
}

}  // namespace plat::headless
