// Snapshots: the screen as an indexed PNG whose pixel indices are the colour numbers,
// so that a test reads colours back without matching RGB values.
#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/png.h"
#include "platform/surface_internal.h"

namespace plat::headless {

bool write_png(const std::string& file, std::string* error) {
    if (in_text_mode()) {
        constexpr int w = internal::text_cols * 8, h = internal::text_rows * 16;
        std::vector<std::uint8_t> text(static_cast<std::size_t>(w) * h);
        internal::render_text_screen(text.data());
        return png::write_file(file, text.data(), w, h, error);
    }
    return png::write_file(file, framebuffer(), screen_width, screen_height, error);
}

}  // namespace plat::headless
