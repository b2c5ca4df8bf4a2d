/*
 * Turns UTF-8 bytes into code points with a small state machine, and code points back into bytes.
 * The decoder keeps its partial value between calls, so a sequence may arrive in pieces. The
 * whole-text conversions build on it and on append.
 */
#include "platform/utf8.h"

#include "platform/cp437.h"

namespace plat::utf8 {

decoder::step decoder::feed(unsigned char b) {
    if (left_ > 0) {
        // The reset comes first, so feeding the same byte again starts a new sequence and cannot
        // be cut_short twice.
        if ((b & 0xC0) != 0x80) {
            left_ = 0;
            return step::cut_short;
        }
        // Six bits a byte: E2 82 AC gathers 0x2, 0x82, then 0x20AC.
        code_point_ = (code_point_ << 6) | (b & 0x3F);
        if (--left_ > 0) return step::pending;
        const bool surrogate = code_point_ >= 0xD800 && code_point_ <= 0xDFFF;
        // Checked only once complete, so overlong C0 80 (0, below 0x80) is one invalid, not two.
        if (code_point_ < least_ || surrogate || code_point_ > 0x10FFFF) return step::invalid;
        return step::done;
    }
    if (b < 0x80) {
        code_point_ = b;
        return step::done;
    }
    if ((b & 0xE0) == 0xC0) {
        code_point_ = b & 0x1F;
        least_ = 0x80;
        left_ = 1;
    } else if ((b & 0xF0) == 0xE0) {
        code_point_ = b & 0x0F;
        least_ = 0x800;
        left_ = 2;
    } else if ((b & 0xF8) == 0xF0) {
        code_point_ = b & 0x07;
        least_ = 0x10000;
        left_ = 3;
    } else {
        return step::invalid;  // a continuation byte alone, or F8..FF
    }
    return step::pending;
}

std::u32string decode(const std::string& text, char32_t bad) {
    std::u32string out;
    decoder d;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        decoder::step s = d.feed(b);
        if (s == decoder::step::cut_short) {
            out += bad;
            s = d.feed(b);
        }
        if (s == decoder::step::done) out += d.code_point();
        else if (s == decoder::step::invalid) out += bad;
    }
    // Zero is no continuation byte: it gives cut_short only if bytes were still due, otherwise its
    // result is dropped.
    if (d.feed(0) == decoder::step::cut_short) out += bad;  // the text ended inside one
    return out;
}

void append(std::string& out, char32_t u) {
    if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) u = 0xFFFD;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string from_cp437(const std::string& glyphs) {
    std::string out;
    // Through unsigned char, since a negative char would index before the table.
    for (char g : glyphs) append(out, cp437_unicode[static_cast<unsigned char>(g)]);
    return out;
}

std::string to_latin1(const std::string& text, char missing) {
    std::string out;
    // 0x110000 is above every code point, so a broken sequence fails the Latin-1 test and becomes
    // `missing`.
    for (char32_t u : decode(text, 0x110000)) out += u < 0x100 ? static_cast<char>(u) : missing;
    return out;
}

}  // namespace plat::utf8
