/*
 * Each lookup goes through one unguarded global function pointer; with none set, the caller's own
 * pointer comes back, still code page 437.
 */
#include "platform/texts.h"

#include "platform/utf8.h"

namespace plat {
namespace {

text_translator translator = nullptr;

}  // namespace

void set_text_translator(text_translator translate) { translator = translate; }

const char* translated(const char* italian) {
    return translator != nullptr ? translator(italian) : italian;
}

std::string translated_utf8(const char* italian) { return utf8::from_cp437(translated(italian)); }

}  // namespace plat
