#include "platform/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/palette.h"
#include "platform/whole_file.h"

namespace plat::png {
namespace {

struct png_failure {
    char message[256] = "";
    int error = 0;   // errno when libpng gave up: the system's reason of a failed write
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<png_failure*>(png_get_error_ptr(png));
    failure->error = errno;
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Two colour numbers a byte, the left one high; an odd last pixel fills the high half.
void pack_row(png_byte* out, const std::uint8_t* src, int width) {
    const int pairs = width / 2;
    for (int k = 0; k < pairs; ++k)
        out[k] = static_cast<png_byte>(((src[2 * k] & 15) << 4) | (src[2 * k + 1] & 15));
    if (width & 1) out[pairs] = static_cast<png_byte>((src[width - 1] & 15) << 4);
}

// No local of this frame changes after setjmp, so each is still valid when libpng
// jumps back on an error.
bool write_stream(std::FILE* out, const std::uint8_t* colours, int width, int height,
                  std::vector<png_text>& chunks, png_failure* failure) {
    // Chosen by bench/bench_png over every screen kind: the fastest setting that keeps
    // each screen's file within a tenth of what zlib's default level makes of it.
    const int level = 3, strategy = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, on_png_error,
                                              on_png_warning);
    if (png == nullptr) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<std::size_t>(width + 1) / 2);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        // libpng says only "Write Error" when the stream refuses a byte; the system
        // says why (a full disk, a quota, a device gone).
        if (std::ferror(out) && failure->error != 0)
            std::snprintf(failure->message, sizeof failure->message, "%s", std::strerror(failure->error));
        if (failure->message[0] == '\0')
            std::snprintf(failure->message, sizeof failure->message, "out of memory");
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, level);
    png_set_compression_strategy(png, strategy);
    png_set_compression_buffer_size(png, 1 << 16);
    // Palette rows gain nothing from the filters: the colour numbers are no gradient.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color entries[16];
    for (int i = 0; i < 16; ++i) entries[i] = {palette[i].red, palette[i].green, palette[i].blue};
    png_set_PLTE(png, info, entries, 16);
    // libpng copies the texts into info at once.
    if (!chunks.empty()) png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = colours + static_cast<std::size_t>(y) * width;
        pack_row(row.data(), src, width);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_indexed(std::FILE* out, const std::uint8_t* colours, int width, int height,
                   std::string* error, const notes* texts) {
    png_failure failure;
    // Made here, outside the frame libpng may jump back into.
    std::vector<png_text> chunks(texts != nullptr ? texts->size() : 0);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>((*texts)[i].first.c_str());
        chunks[i].text = const_cast<char*>((*texts)[i].second.c_str());
        chunks[i].text_length = (*texts)[i].second.size();
    }
    const bool ok = write_stream(out, colours, width, height, chunks, &failure);
    if (!ok && error) *error = failure.message;
    return ok;
}

bool write_and_close(std::FILE* out, const std::string& file, const std::uint8_t* colours,
                     int width, int height, std::string* error, const notes* texts) {
    std::string why;
    bool ok = write_indexed(out, colours, width, height, &why, texts);
    // A full disk may show only when the last buffer goes out.
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok && error) *error = file + ": " + why;
    return ok;
}

bool write_file(const std::string& file, const std::uint8_t* colours, int width, int height,
                std::string* error, const notes* texts) {
    whole_file out;
    std::string why;
    bool ok = out.open(file, &why);
    if (ok) {
        ok = write_indexed(out.stream(), colours, width, height, &why, texts);
        if (ok) ok = out.commit(&why);
        else out.discard();
    }
    if (!ok && error) *error = file + ": " + why;
    return ok;
}

}  // namespace plat::png
