/*
 * Paints a one-line note into a caller's frame and prepares its text. with_path counts bytes, so a
 * path goes through cp437_of first, which makes each character one byte.
 */
#include "platform/strip_note.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/fonts.h"
#include "platform/surface_internal.h"
#include "platform/utf8.h"

namespace plat {

void draw_strip_note(std::uint8_t* frame, const std::string& cp437) {
    using internal::frame_width;
    constexpr std::uint8_t blue = 1, white = 15;
    for (int y = 1; y <= 16; ++y)
        for (int x = 1; x < frame_width; ++x) frame[y * frame_width + x] = blue;
    int gx = 10;
    for (unsigned char c : cp437) {
        // The 78th glyph starts at x 626 and fits; a 79th, at 634, would spill into the next row.
        if (gx + 8 > frame_width) break;
        const std::uint8_t* glyph = fonts::glyph8x8[c];
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b)
                if ((glyph[r] >> (7 - b)) & 1) frame[(5 + r) * frame_width + gx + b] = white;
        gx += 8;
    }
}

std::string cp437_of(const std::string& utf8) {
    std::string out;
    // Broken sequences decode to 0, which neither range below takes, so they stay '?'.
    for (char32_t u : utf8::decode(utf8, 0)) {
        char glyph = '?';
        if (u >= 0x20 && u < 0x7F) {
            glyph = static_cast<char>(u);
        } else if (u >= 0x80) {
            for (int c = 128; c < 256; ++c)
                if (cp437_unicode[c] == u) glyph = static_cast<char>(c);
        }
        out += glyph;
    }
    return out;
}

std::string with_path(const std::string& head, const std::string& path, const std::string& tail, int room) {
    const std::size_t fixed = head.size() + tail.size();
    if (fixed + path.size() <= static_cast<std::size_t>(room)) return head + path + tail;
    // Tested before subtracting, since the unsigned difference would wrap. With room 78 and fixed
    // 8, the path keeps its last 67 characters.
    const std::size_t keep = static_cast<std::size_t>(room) > fixed + 3 ? room - fixed - 3 : 0;
    return head + "..." + path.substr(path.size() - std::min(keep, path.size())) + tail;
}

}  // namespace plat
