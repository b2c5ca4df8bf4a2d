#include "platform/texts.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace plat {
namespace {

text_translator translator = nullptr;

}  // namespace

void set_text_translator(text_translator translate) { translator = translate; }

const char* translated(const char* italian) {
    return translator != nullptr ? translator(italian) : italian;
}

std::string translated_utf8(const char* italian) {
    std::string out;
    for (const char* p = translated(italian); *p != '\0'; ++p)
        utf8::append(out, cp437_unicode[static_cast<unsigned char>(*p)]);
    return out;
}

}  // namespace plat
