// Snapshots: the screen as an indexed PNG whose pixel indices are the colour numbers,
// so that a test reads colours back without matching RGB values; and the tables of
// csv:.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/picture_notes.h"
#include "platform/png.h"
#include "platform/quoted.h"
#include "platform/screen_text.h"
#include "platform/surface_internal.h"
#include "platform/whole_file.h"

namespace plat::headless {

bool write_png(const std::string& file, std::string* error) {
    const png::notes notes = picture_notes();
    bool ok;
    if (in_text_mode()) {
        constexpr int w = internal::text_cols * 8, h = internal::text_rows * 16;
        std::vector<std::uint8_t> text(static_cast<std::size_t>(w) * h);
        internal::render_text_screen(text.data());
        ok = png::write_file(file, text.data(), w, h, error, &notes);
    } else {
        ok = png::write_file(file, framebuffer(), screen_width, screen_height, error, &notes);
    }
    // The writer names the file whole ("FILE: why"); a message repeats it bounded.
    if (!ok && error && error->compare(0, file.size(), file) == 0)
        *error = escaped(file, longest_shown_file) + error->substr(file.size());
    return ok;
}

namespace {

bool write_whole(const std::string& file, const std::string& table, std::string* error) {
    // Whole or not at all, as the snapshots: a reader never sees half a table.
    whole_file out;
    std::string why;
    bool ok = out.open(file, &why);
    if (ok) {
        ok = std::fwrite(table.data(), 1, table.size(), out.stream()) == table.size();
        if (!ok) {
            why = std::strerror(errno);
            out.discard();
        } else {
            ok = out.commit(&why);
        }
    }
    if (!ok) *error = escaped(file, longest_shown_file) + ": " + why;
    return ok;
}

}  // namespace

bool write_table(const std::string& file, std::string* error) { return write_whole(file, current_table(), error); }

bool write_description(const std::string& file, std::string* error) {
    return write_whole(file, text_lines(described()), error);
}

}  // namespace plat::headless
