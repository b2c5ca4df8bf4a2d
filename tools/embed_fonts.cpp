// Build step: turns the two console fonts into C++ glyph tables indexed by code
// page 437 code.
//
//   embed_fonts VGA8.psf.gz VGA16.psf.gz out.cpp
//
// The fonts' first glyph slots are not in code page 437 order, so every code is
// looked up through the font's Unicode table. Code 0 and codes the font has no
// glyph for stay blank.
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

struct font {
    std::string file;
    int height = 0;                                  // rows of 8 pixels per glyph
    std::vector<std::uint8_t> glyphs;                // glyph_count * height bytes
    std::vector<std::vector<char32_t>> codepoints;   // per glyph, its single characters
};

struct font_error {
    std::string text;
};

[[noreturn]] void fail(const std::string& file, const std::string& why) {
    throw font_error{file + ": " + why};
}

std::vector<std::uint8_t> read_gzip(const std::string& file) {
    gzFile in = gzopen(file.c_str(), "rb");
    if (!in) fail(file, std::string("cannot open: ") + std::strerror(errno));
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[16384];
    for (;;) {
        int n = gzread(in, chunk, sizeof chunk);
        if (n < 0) {
            int code = 0;
            std::string why = gzerror(in, &code);
            gzclose(in);
            fail(file, "cannot decompress: " + why);
        }
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
        if (data.size() > (16u << 20)) {
            gzclose(in);
            fail(file, "larger than 16 MB, not a console font");
        }
    }
    gzclose(in);
    return data;
}

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// PSF1: 4-byte header; mode bit 0 = 512 glyphs, bit 1 or 2 = a Unicode table of
// 16-bit values follows the glyphs (0xFFFF ends a glyph's entry, 0xFFFE starts its
// multi-character sequences).
void parse_psf1(const std::vector<std::uint8_t>& d, font* f) {
    if (d.size() < 4) fail(f->file, "truncated PSF1 header");
    const unsigned mode = d[2];
    const unsigned height = d[3];
    const std::size_t count = (mode & 0x01) ? 512 : 256;
    if (height != static_cast<unsigned>(f->height))
        fail(f->file, "glyphs are " + std::to_string(height) + " rows high, expected " +
                          std::to_string(f->height));
    const std::size_t table = 4 + count * height;
    if (d.size() < table) fail(f->file, "truncated glyph data");
    if (!(mode & 0x06)) fail(f->file, "no Unicode table (needed to find the code page 437 glyphs)");
    f->glyphs.assign(d.begin() + 4, d.begin() + static_cast<std::ptrdiff_t>(table));
    f->codepoints.assign(count, {});

    std::size_t pos = table;
    for (std::size_t g = 0; g < count; ++g) {
        bool in_sequence = false;
        for (;;) {
            if (pos + 2 > d.size()) fail(f->file, "truncated Unicode table");
            const unsigned v = d[pos] | (d[pos + 1] << 8);
            pos += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE) in_sequence = true;
            else if (!in_sequence) f->codepoints[g].push_back(v);
        }
    }
}

// Decodes one UTF-8 character at d[*pos]; false on a malformed byte sequence.
bool utf8_next(const std::vector<std::uint8_t>& d, std::size_t end, std::size_t* pos,
               char32_t* out) {
    const unsigned b = d[*pos];
    int extra;
    char32_t c;
    if (b < 0x80) { c = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
    else return false;
    if (*pos + 1 + extra > end) return false;
    for (int i = 1; i <= extra; ++i) {
        const unsigned cb = d[*pos + i];
        if ((cb & 0xC0) != 0x80) return false;
        c = (c << 6) | (cb & 0x3F);
    }
    *pos += 1 + extra;
    *out = c;
    return true;
}

// PSF2: 32-byte little-endian header (magic, version, header size, flags, glyph
// count, bytes per glyph, height, width); flag bit 0 = a Unicode table of UTF-8
// follows the glyphs (0xFF ends a glyph's entry, 0xFE starts its sequences).
void parse_psf2(const std::vector<std::uint8_t>& d, font* f) {
    if (d.size() < 32) fail(f->file, "truncated PSF2 header");
    const std::uint32_t header = le32(&d[8]);
    const std::uint32_t flags = le32(&d[12]);
    const std::uint32_t count = le32(&d[16]);
    const std::uint32_t bytes = le32(&d[20]);
    const std::uint32_t height = le32(&d[24]);
    const std::uint32_t width = le32(&d[28]);
    if (width != 8) fail(f->file, "glyphs are " + std::to_string(width) + " pixels wide, expected 8");
    if (height != static_cast<std::uint32_t>(f->height))
        fail(f->file, "glyphs are " + std::to_string(height) + " rows high, expected " +
                          std::to_string(f->height));
    if (bytes != height) fail(f->file, "glyph size does not match its height");
    if (count == 0 || count > 65536) fail(f->file, "implausible glyph count " + std::to_string(count));
    if (!(flags & 1)) fail(f->file, "no Unicode table (needed to find the code page 437 glyphs)");
    const std::uint64_t table = static_cast<std::uint64_t>(header) +
                                static_cast<std::uint64_t>(count) * bytes;
    if (header < 32 || table > d.size()) fail(f->file, "truncated glyph data");
    f->glyphs.assign(d.begin() + header, d.begin() + static_cast<std::ptrdiff_t>(table));
    f->codepoints.assign(count, {});

    std::size_t pos = static_cast<std::size_t>(table);
    for (std::uint32_t g = 0; g < count; ++g) {
        bool in_sequence = false;
        for (;;) {
            if (pos >= d.size()) fail(f->file, "truncated Unicode table");
            const unsigned b = d[pos];
            if (b == 0xFF) { ++pos; break; }
            if (b == 0xFE) { in_sequence = true; ++pos; continue; }
            char32_t c;
            if (!utf8_next(d, d.size(), &pos, &c)) fail(f->file, "malformed UTF-8 in the Unicode table");
            if (!in_sequence) f->codepoints[g].push_back(c);
        }
    }
}

font load(const std::string& file, int height) {
    font f;
    f.file = file;
    f.height = height;
    const std::vector<std::uint8_t> d = read_gzip(file);
    if (d.size() >= 2 && d[0] == 0x36 && d[1] == 0x04) parse_psf1(d, &f);
    else if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
        parse_psf2(d, &f);
    else fail(file, "not a PSF font (unknown magic number)");
    return f;
}

// The glyph rows for each code page 437 code: the first glyph whose table lists
// the code's Unicode character; blank for code 0 and for characters without one.
std::vector<std::uint8_t> cp437_table(const font& f, std::vector<int>* missing) {
    std::vector<std::uint8_t> out(256 * static_cast<std::size_t>(f.height), 0);
    for (int code = 1; code < 256; ++code) {
        const char32_t want = plat::cp437_unicode[code];
        bool found = false;
        for (std::size_t g = 0; g < f.codepoints.size() && !found; ++g) {
            for (char32_t c : f.codepoints[g]) {
                if (c != want) continue;
                std::memcpy(&out[code * static_cast<std::size_t>(f.height)],
                            &f.glyphs[g * static_cast<std::size_t>(f.height)],
                            static_cast<std::size_t>(f.height));
                found = true;
                break;
            }
        }
        if (!found) missing->push_back(code);
    }
    return out;
}

void write_table(std::string* s, const char* name, const std::vector<std::uint8_t>& t, int height) {
    *s += "const std::uint8_t " + std::string(name) + "[256][" + std::to_string(height) + "] = {\n";
    char buf[16];
    for (int code = 0; code < 256; ++code) {
        *s += "    {";
        for (int r = 0; r < height; ++r) {
            std::snprintf(buf, sizeof buf, "%s0x%02X", r ? "," : "", t[code * height + r]);
            *s += buf;
        }
        std::snprintf(buf, sizeof buf, "},  // %d\n", code);
        *s += buf;
    }
    *s += "};\n";
}

// One line per font: the Uni2 fonts lack a few symbols (the 8x16 one most of the
// control-range pictures and the half blocks); the program's texts use none of them.
void report_missing(const char* file, const std::vector<int>& missing) {
    if (missing.empty()) return;
    std::string codes;
    for (int code : missing) codes += " " + std::to_string(code);
    std::fprintf(stderr, "embed_fonts: %s: no glyph for %zu codes, left blank:%s\n", file,
                 missing.size(), codes.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: embed_fonts VGA8.psf.gz VGA16.psf.gz out.cpp\n");
        return 2;
    }
    std::string text;
    try {
        const font f8 = load(argv[1], 8);
        const font f16 = load(argv[2], 16);
        std::vector<int> missing8, missing16;
        const std::vector<std::uint8_t> t8 = cp437_table(f8, &missing8);
        const std::vector<std::uint8_t> t16 = cp437_table(f16, &missing16);
        report_missing(argv[1], missing8);
        report_missing(argv[2], missing16);

        text = "// Generated by embed_fonts: glyphs of the console fonts in code page 437 order.\n"
               "#include \"platform/fonts.h\"\n\nnamespace plat::fonts {\n\n";
        write_table(&text, "glyph8x8", t8, 8);
        text += "\n";
        write_table(&text, "glyph8x16", t16, 16);
        text += "\n}  // namespace plat::fonts\n";
    } catch (const font_error& e) {
        std::fprintf(stderr, "embed_fonts: %s\n", e.text.c_str());
        return 1;
    }

    FILE* out = std::fopen(argv[3], "wb");
    if (!out) {
        std::fprintf(stderr, "embed_fonts: cannot write %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "embed_fonts: cannot write %s\n", argv[3]);
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
