#include "ui/catalog.h"

#include <cstring>

#include "platform/quoted.h"
#include "platform/texts.h"
#include "ui/catalog_data.h"

namespace zefra {

namespace {

const catalog_data::language* chosen = nullptr;   // null: Italian

// The text in one language's table; the text itself where the table has none.
const char* in(const catalog_data::language* lang, const char* italian) {
    if (lang == nullptr || italian == nullptr) return italian;
    // Binary search in the sorted table: a few dozen texts, a few comparisons.
    std::size_t lo = 0, hi = lang->count;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = std::strcmp(lang->texts[mid].italian, italian);
        if (c == 0) return lang->texts[mid].translation;
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return italian;
}

const catalog_data::language* catalog_of(const std::string& code) {
    for (std::size_t i = 0; i < catalog_data::language_count; ++i)
        if (code == catalog_data::languages[i].code) return &catalog_data::languages[i];
    return nullptr;
}

}  // namespace

const char* tr(const char* italian) { return in(chosen, italian); }

std::string language_name(const std::string& code) {
    if (code == "it") return "Italiano";
    const catalog_data::language* lang = catalog_of(code);
    if (lang == nullptr) return code;
    // TRANSLATORS: room 20 (the page's language switch: the name of your language, in your language)
    return in(lang, N_("Italiano"));
}

bool choose_language(const std::string& code) {
    // What the platform shows itself (the window's title) follows the same choice.
    plat::set_text_translator(&tr);
    if (code == "it") {
        chosen = nullptr;
        return true;
    }
    const catalog_data::language* lang = catalog_of(code);
    if (lang == nullptr) return false;
    chosen = lang;
    return true;
}

const char* language() { return chosen == nullptr ? "it" : chosen->code; }

std::vector<std::string> languages() {
    std::vector<std::string> codes = {"it"};
    for (std::size_t i = 0; i < catalog_data::language_count; ++i)
        codes.emplace_back(catalog_data::languages[i].code);
    return codes;
}

std::vector<std::string> help_file_names() {
    std::vector<std::string> names;
    if (chosen != nullptr) names.push_back(std::string("zefra-") + chosen->code + ".hlp");
    names.emplace_back("zefra.hlp");
    return names;
}

std::string unknown_language_message(const std::string& code) {
    std::string known;
    for (const std::string& c : languages()) known += (known.empty() ? "" : ", ") + c;
    return "unknown language " + plat::quoted(code, plat::longest_shown_value) + " (the languages are " +
           known + "): Italian is used";
}

std::string choose_start_language(const char* option, const char* environment) {
    chosen = nullptr;
    const char* code = option != nullptr ? option
                       : environment != nullptr && environment[0] != '\0' ? environment
                                                                           : nullptr;
    if (code == nullptr || choose_language(code)) return {};
    return unknown_language_message(code);
}

}  // namespace zefra
