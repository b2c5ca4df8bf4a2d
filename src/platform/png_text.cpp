/*
 * Walks a PNG's bytes chunk by chunk to pick out its text chunks, and builds a single tEXt chunk
 * from a keyword and a text. Both readers check the signature first, then hand a callback to the
 * one shared walk, which tests each checksum. Reading and writing share the checksum routine, so a
 * chunk built here passes the walk's test.
 */
#include "platform/png_text.h"

#include <cstdint>
#include <cstring>

namespace plat::png {

namespace {

const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The chunks' checksum, over type and data.
std::uint32_t crc32_of(const unsigned char* data, std::size_t n, std::uint32_t crc = 0) {
    // Inverting on the way in undoes the inversion on the way out, so a result can be passed back
    // as crc to go on with the next bytes.
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t big_endian(const unsigned char* b) {
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

void put_chunk(std::string* out, const char* type, const std::string& data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((length >> shift) & 0xFF);
    chunk.append(type, 4);
    chunk += data;
    // The sum skips the four length bytes: for 10 bytes of data it covers 14, type included.
    const std::uint32_t crc =
        crc32_of(reinterpret_cast<const unsigned char*>(chunk.data()) + 4, data.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((crc >> shift) & 0xFF);
    *out += chunk;
}

}  // namespace

bool is_png(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

namespace {

// Each chunk of a PNG up to IEND or the end of the bytes, with whether its checksum
// holds and where it starts, while f says go on.
template <class F>
void for_each_chunk(std::string_view bytes, F f) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 8;
    // An empty chunk takes 12 bytes: length, type and checksum, 4 each. at never passes the size,
    // so the unsigned subtraction cannot wrap; this relies on the callers having checked the 8
    // signature bytes.
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = big_endian(b + at);
        if (length > bytes.size() - at - 12) break;   // cut short
        const unsigned char* type = b + at + 4;
        const unsigned char* data = type + 4;
        const bool whole = big_endian(data + length) == crc32_of(type, length + 4u);
        f(std::string_view(reinterpret_cast<const char*>(type), 4),
          std::string_view(reinterpret_cast<const char*>(data), length), whole, at);
        if (whole && std::memcmp(type, "IEND", 4) == 0) break;
        // A chunk at 8 with 13 bytes of data puts the next one at 33.
        at += 12u + length;
    }
}

}  // namespace

std::vector<text_chunk> text_chunks(std::string_view bytes,
                                    const std::function<bool(std::string_view data)>& damaged_note) {
    // The entries hold views into bytes, which must outlive them.
    std::vector<text_chunk> out;
    if (!is_png(bytes)) return out;
    for_each_chunk(bytes, [&](std::string_view type, std::string_view data, bool whole, std::size_t at) {
        if (type == "tEXt" || (!whole && damaged_note(data))) out.push_back({data, whole, at});
    });
    return out;
}

std::vector<keyword_chunk> other_text_chunks(std::string_view bytes) {
    std::vector<keyword_chunk> out;
    if (!is_png(bytes)) return out;
    for_each_chunk(bytes, [&](std::string_view type, std::string_view data, bool whole, std::size_t) {
        // Without a NUL, find gives npos and the whole data counts as the keyword.
        if (whole && (type == "zTXt" || type == "iTXt")) out.push_back({type, data.substr(0, data.find('\0'))});
    });
    return out;
}

std::string text_chunk_bytes(const std::string& keyword, const std::string& text) {
    std::string out;
    put_chunk(&out, "tEXt", keyword + std::string(1, '\0') + text);
    return out;
}

}  // namespace plat::png
