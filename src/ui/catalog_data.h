// The message catalogs as the build writes them (generated/catalogs.cpp, from po/).
#pragma once

#include <cstddef>

namespace zefra::catalog_data {

struct text_pair {
    const char* italian;       // the program's own text, code page 437
    const char* translation;   // the same text in the language, code page 437
};

struct language {
    const char* code;          // "en": the name of po/en.po
    const text_pair* texts;    // sorted by their Italian text (strcmp)
    std::size_t count;
};

extern const language languages[];   // ends with a null code
extern const std::size_t language_count;

}  // namespace zefra::catalog_data
