// Library zefra_png: this writer, over libpng, with the palette of
// platform/palette.h. Both backends link it; the program itself does not.
//
// Screens as indexed PNGs: 4 bits a pixel, the 16-entry palette, each pixel's index
// its colour number, so that a reader gets the colour numbers back without matching
// RGB values. The scripted runner's snapshots and the window's F12 both write these.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace plat::png {

// Text chunks (tEXt) written before the pixels: keyword (Latin-1, 1 to 79
// characters) and text.
using notes = std::vector<std::pair<std::string, std::string>>;

// Writes width x height colour numbers (their low four bits count) to `out`, which
// stays open. False with the reason.
bool write_indexed(std::FILE* out, const std::uint8_t* colours, int width, int height,
                   std::string* error, const notes* texts = nullptr);

// Writes to `out`, opened for `file`, and closes it; the reason of a failure reads
// "FILE: why". What was written stays: only the caller knows whether the file is its
// own to remove. error may be null.
bool write_and_close(std::FILE* out, const std::string& file, const std::uint8_t* colours,
                     int width, int height, std::string* error, const notes* texts = nullptr);

// Creates or replaces `file` with the picture, whole or not at all (platform/
// whole_file.h: a symbolic link of that name is refused, a device written into);
// the reason of a failure reads "FILE: why".
bool write_file(const std::string& file, const std::uint8_t* colours, int width, int height,
                std::string* error, const notes* texts = nullptr);

}  // namespace plat::png
