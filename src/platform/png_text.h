// The text chunks of a PNG without libpng: written after IHDR by the page, whose
// pictures the browser makes, and read back from any picture a set is opened from.
// Pure: bytes in, chunks out. The pixels are platform/png.h's.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::png {

// Whether the bytes start with a PNG's signature.
bool is_png(std::string_view bytes);

// A text chunk as the walk through a PNG finds it: keyword, NUL, text.
struct text_chunk {
    std::string_view data;
    bool whole;           // its checksum holds
    std::size_t at;       // its first byte in the file
};

// The text chunks of a PNG, up to IEND or the end of the bytes: those of type tEXt,
// and those whose checksum fails but whose data the caller knows for its own
// (`damaged_note`), a damaged type being as likely as damaged data.
std::vector<text_chunk> text_chunks(std::string_view bytes,
                                    const std::function<bool(std::string_view data)>& damaged_note);

// A compressed or international text chunk (zTXt, iTXt) whose checksum holds: its
// type and keyword. Their text is not read; a reader of tEXt notes names them where
// it misses a note.
struct keyword_chunk {
    std::string_view type;
    std::string_view keyword;
};
std::vector<keyword_chunk> other_text_chunks(std::string_view bytes);

// One tEXt chunk: length, type, keyword, NUL, text, checksum.
std::string text_chunk_bytes(const std::string& keyword, const std::string& text);

}  // namespace plat::png
