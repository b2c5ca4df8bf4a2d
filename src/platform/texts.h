// The few texts the platform itself shows (the window's title after F12), in the
// program's chosen language: the program hands its catalog over when it chooses
// one. Until then, and in Italian, each text is its own translation.
#pragma once

#include <string>

namespace plat {

using text_translator = const char* (*)(const char* italian);

void set_text_translator(text_translator translate);

// The text in the chosen language, code page 437 as the catalog holds it.
const char* translated(const char* italian);

// The same as UTF-8, for what goes to the window system.
std::string translated_utf8(const char* italian);

}  // namespace plat
