#include "ui/address_message.h"

#include <cstdio>

#include "platform/utf8.h"
#include "ui/catalog.h"

namespace zefra {

namespace {

// A whole line of problems is still read at a glance: the rest are counted.
constexpr std::size_t most_named = 12;
constexpr std::size_t longest_shown = 40;

// Characters that would move, hide or break what follows them on the page.
bool escaped(char32_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || (u >= 0x200B && u <= 0x200F) ||
           (u >= 0x2028 && u <= 0x202E) || (u >= 0x2060 && u <= 0x2069) || u == 0xFEFF;
}

void append_escape(std::string& out, const char* form, unsigned value) {
    char text[12];
    std::snprintf(text, sizeof text, form, value);
    out += text;
}

// A text of the program (code page 437, translated) as the page takes it.
std::string page_text(const char* translated) { return plat::utf8::from_cp437(translated); }

std::string quoted(const std::string& text) { return "\"" + shown_on_page(text) + "\""; }

std::string item_text(const prepared::address_problem& p) {
    using prepared::address_problem;
    const std::string name = shown_on_page(p.name) + ": ";
    switch (p.why) {
    case address_problem::no_name:
        // TRANSLATORS: room 40 (the page's panel: an item "=VALUE" of the address)
        return quoted("=" + p.value) + ": " + page_text(tr("un valore senza nome"));
    case address_problem::unknown_name:
        // TRANSLATORS: room 40 (the page's panel: after an item's name)
        return name + page_text(tr("nome sconosciuto"));
    case address_problem::not_a_number:
        // TRANSLATORS: room 40 (the page's panel: after an item's name and "value")
        return name + quoted(p.value) + " " + page_text(tr("non \x8A un numero"));
    case address_problem::not_finite:
        // TRANSLATORS: room 40 (the page's panel: after an item's name and "value")
        return name + quoted(p.value) + " " + page_text(tr("non \x8A un numero finito"));
    case address_problem::named_twice:
        // TRANSLATORS: room 40 (the page's panel: after an item's name)
        return name + page_text(tr("dato pi\x97 volte"));
    case address_problem::unknown_language: {
        std::string known;
        for (const std::string& c : languages()) known += (known.empty() ? "" : ", ") + c;
        // TRANSLATORS: room 40 (the page's panel: after "lang" and "code"; the languages follow in brackets)
        return name + quoted(p.value) + " " + page_text(tr("non \x8A una lingua di ZEFRA")) + " (" + known + ")";
    }
    case address_problem::too_long:
        // TRANSLATORS: room 40 (the page's panel)
        return page_text(tr("l'indirizzo \x8A troppo lungo"));
    }
    return name;
}

}  // namespace

std::string shown_on_page(const std::string& text) {
    std::string out, pending;
    std::size_t characters = 0, at = 0;
    plat::utf8::decoder d;
    auto bytes_escaped = [&](const std::string& bytes) {
        for (char b : bytes) append_escape(out, "\\x%02X", static_cast<unsigned char>(b));
    };
    for (; at < text.size() && characters < longest_shown; ++at) {
        const auto b = static_cast<unsigned char>(text[at]);
        pending += static_cast<char>(b);
        plat::utf8::decoder::step s = d.feed(b);
        if (s == plat::utf8::decoder::step::cut_short) {
            pending.pop_back();
            bytes_escaped(pending);
            ++characters;
            pending.assign(1, static_cast<char>(b));
            s = d.feed(b);
        }
        if (s == plat::utf8::decoder::step::pending) continue;
        if (s == plat::utf8::decoder::step::invalid) {
            bytes_escaped(pending);
        } else if (!escaped(d.code_point())) {
            out += pending;
        } else {
            append_escape(out, d.code_point() < 0x80 ? "\\x%02X" : "\\u%04X", d.code_point());
        }
        pending.clear();
        ++characters;
    }
    bytes_escaped(pending);   // a sequence the text ended inside, or the cut did
    if (at < text.size()) out += "...";
    return out;
}

namespace {

// Why a picture's or a file's set was refused, after the parameter's name.
std::string reason_text(const prepared::problem& p) {
    using prepared::problem;
    // TRANSLATORS: room 30 (the page's panel: before the byte of a damaged chunk in a picture)
    const std::string chunk = page_text(tr("il blocco di testo al byte")) + " " + std::to_string(p.at) + " ";
    // TRANSLATORS: room 30 (the page's panel: after what is wrong with a chunk of a picture)
    const std::string damaged = " " + page_text(tr("(immagine danneggiata)"));
    switch (p.kind) {
    case problem::not_a_number:
        return quoted(p.value) + " " + page_text(tr("non \x8A un numero"));
    case problem::not_finite:
        return quoted(p.value) + " " + page_text(tr("non \x8A un numero finito"));
    case problem::named_twice:
        return page_text(tr("dato pi\x97 volte")) +
               // TRANSLATORS: room 20 (the page's panel: before the other spelling of a name given twice)
               (p.value.empty() ? std::string() : " (" + page_text(tr("anche come")) + " " + shown_on_page(p.value) + ")");
    case problem::damaged_checksum:
        // TRANSLATORS: room 40 (the page's panel: after "the text chunk at byte N")
        return chunk + page_text(tr("non supera il controllo CRC")) + damaged;
    case problem::damaged_no_nul:
        // TRANSLATORS: room 40 (the page's panel: after "the text chunk at byte N")
        return chunk + page_text(tr("non ha il NUL dopo il nome")) + damaged;
    case problem::damaged_name_length:
        // TRANSLATORS: room 30 (the page's panel: after "the text chunk at byte N"; a number follows)
        return chunk + page_text(tr("ha un nome lungo")) + " " + p.value + " " +
               // TRANSLATORS: room 30 (the page's panel: after the length of a chunk's name)
               page_text(tr("byte (da 1 a 79)")) + damaged;
    case problem::damaged_second_nul:
        // TRANSLATORS: room 40 (the page's panel: after "the text chunk at byte N")
        return chunk + page_text(tr("ha un secondo NUL")) + damaged;
    case problem::missing:
        // TRANSLATORS: room 40 (the page's panel: after the names of the parameters missing from a picture)
        return page_text(tr("assente dall'immagine"));
    case problem::missing_as_kind:
        return page_text(tr("assente dall'immagine")) + " (" +
               // TRANSLATORS: room 30 (the page's panel: a chunk's kind follows, zTXt or iTXt)
               page_text(tr("c'\x8A come blocco")) + " " + shown_on_page(p.value) + ")";
    case problem::missing_as_spelling:
        return page_text(tr("assente dall'immagine")) + " (" +
               // TRANSLATORS: room 30 (the page's panel: the spelling found in the picture follows)
               page_text(tr("c'\x8A come")) + " " + quoted(p.value) + ")";
    case problem::no_set:
    case problem::other:
        break;
    }
    return "";
}

}  // namespace

std::string picture_message(const std::string& file_name, const prepared::problem& p) {
    std::string where;
    // TRANSLATORS: room 10 (the page's panel: before the number of a line of a file)
    if (p.line > 0) where = page_text(tr("riga")) + " " + std::to_string(p.line);
    if (!p.name.empty()) where += (where.empty() ? "" : ", ") + shown_on_page(p.name);
    const std::string file = quoted(file_name) + ": ", why = reason_text(p);
    if (!why.empty()) return file + where + (where.empty() ? "" : ": ") + why;
    // TRANSLATORS: room 60 (the page's panel: after the name of a file dropped on the page)
    const std::string no_set = file + page_text(tr("nessun insieme di ZEFRA da aprire"));
    return where.empty() ? no_set : no_set + " (" + where + ")";
}

std::string file_too_large_message(const std::string& file_name, double size, std::size_t bound) {
    char bytes[32];
    std::snprintf(bytes, sizeof bytes, "%.0f", size);
    // TRANSLATORS: room 30 (the page's panel: after a file's size in bytes; the bound in KB follows)
    return quoted(file_name) + ": " + bytes + " " + page_text(tr("byte, pi\x97 dei")) + " " +
           std::to_string(bound / 1024) + " " +
           // TRANSLATORS: room 30 (the page's panel: after the largest size of a file, in KB)
           page_text(tr("KB che ZEFRA apre"));
}

std::string empty_file_message(const std::string& file_name) {
    // TRANSLATORS: room 40 (the page's panel: after the name of a file opened on the page)
    return quoted(file_name) + ": " + page_text(tr("il file \x8A vuoto"));
}

std::string address_message(const std::vector<prepared::address_problem>& problems) {
    if (problems.empty()) return "";
    // TRANSLATORS: room 60 (the page's panel beside the picture; the items not used follow)
    std::string line = page_text(tr("Parametri dell'indirizzo non usati: "));
    bool set_refused = false, unknown_name = false;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const prepared::address_problem& p = problems[i];
        if (p.why != prepared::address_problem::unknown_language) set_refused = true;
        if (p.why == prepared::address_problem::unknown_name) unknown_name = true;
        if (i == most_named) {
            // TRANSLATORS: room 20 (the page's panel: after the count of the items not named)
            line += "; ... (" + std::to_string(problems.size() - i) + " " + page_text(tr("altri")) + ")";
            continue;
        }
        if (i < most_named) line += (i ? "; " : "") + item_text(p);
    }
    line += ".";
    if (unknown_name) {
        std::string names;
        for (const parameter_row& r : parameter_rows) names += std::string(" ") + r.name;
        // TRANSLATORS: room 30 (the page's panel: the names of the set follow)
        line += " " + page_text(tr("I nomi sono")) + names + ".";
    }
    // TRANSLATORS: room 60 (the page's panel: what a refused address leads to)
    if (set_refused) line += " " + page_text(tr("ZEFRA parte con i valori iniziali."));
    return line;
}

}  // namespace zefra
