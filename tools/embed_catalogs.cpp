// Build step: the message catalogs of po/ as C++ tables of code page 437 texts.
//
//   embed_catalogs TEMPLATE.pot LINGUAS PO_FOLDER HELP_FOLDER out.cpp
//
// The Italian texts are the program's own (the msgids of the template). Each language
// of LINGUAS has po/LANG.po, and may have HELP_FOLDER/zefra-LANG.hlp. The build stops,
// naming the text, the file and the reason, when
//   - a text of the template has no translation in a catalog (missing, empty or fuzzy);
//   - a text does not fit its room: every text of the template says how many 8-pixel
//     columns its place on the screen leaves it, in a comment of the source line
//     ("TRANSLATORS: room N"); Italian and each translation are measured against it;
//   - a text holds a character code page 437 has not, or one the 8x8 font draws blank
//     (a help file is held to the 8x16 font, the one of the text screen);
//   - a text holds a printf conversion: numbers are formatted beside the texts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/cp437.h"
#include "platform/fonts.h"
#include "platform/utf8.h"

namespace {

struct catalog_error {
    std::string text;
};

[[noreturn]] void fail(const std::string& why) { throw catalog_error{why}; }

struct entry {
    std::string msgid;                  // UTF-8, as in the file
    std::string msgstr;
    std::vector<std::string> comments;  // "#." lines, without the mark
    bool fuzzy = false;
    bool obsolete = false;
    int line = 0;                       // where the entry starts
};

std::string read_file(const std::string& file, bool* found = nullptr) {
    std::ifstream in(file, std::ios::binary);
    if (found != nullptr) *found = static_cast<bool>(in);
    if (!in) {
        if (found != nullptr) return {};
        fail(file + ": cannot be read");
    }
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The text of one "..." of a .po line, escapes undone.
std::string unquote(const std::string& file, int line, const std::string& s) {
    std::size_t a = s.find('"');
    std::size_t b = s.rfind('"');
    if (a == std::string::npos || b == a) fail(file + ":" + std::to_string(line) + ": a string without quotes");
    std::string out;
    for (std::size_t i = a + 1; i < b; ++i) {
        char c = s[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= b) fail(file + ":" + std::to_string(line) + ": an escape at the end of a string");
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: fail(file + ":" + std::to_string(line) + ": an escape this catalog does not use: \\" + s[i]);
        }
    }
    return out;
}

std::vector<entry> parse_po(const std::string& file) {
    std::istringstream in(read_file(file));
    std::vector<entry> entries;
    entry e;
    std::string* into = nullptr;   // the string a continuation line adds to
    bool any = false;
    auto finish = [&] {
        if (any) entries.push_back(e);
        e = entry{};
        into = nullptr;
        any = false;
    };
    std::string l;
    int n = 0;
    while (std::getline(in, l)) {
        ++n;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) {
            finish();
            continue;
        }
        if (l.compare(0, 2, "#~") == 0) {   // an old text the sources no longer have
            e.obsolete = true;
            any = true;
            if (e.line == 0) e.line = n;
            continue;
        }
        if (l.compare(0, 2, "#.") == 0) {
            if (any && into != nullptr) finish();
            e.comments.push_back(l.substr(2));
            if (e.line == 0) e.line = n;
            continue;
        }
        if (l.compare(0, 2, "#,") == 0) {
            if (any && into != nullptr) finish();
            if (l.find("fuzzy") != std::string::npos) e.fuzzy = true;
            if (e.line == 0) e.line = n;
            continue;
        }
        if (l[0] == '#') continue;
        if (l.compare(0, 7, "msgctxt") == 0) fail(file + ":" + std::to_string(n) + ": msgctxt is not used by this program");
        if (l.compare(0, 12, "msgid_plural") == 0) fail(file + ":" + std::to_string(n) + ": plural forms are not used by this program");
        if (l.compare(0, 6, "msgid ") == 0) {
            if (any && into != nullptr && into == &e.msgstr) finish();
            any = true;
            if (e.line == 0) e.line = n;
            e.msgid = unquote(file, n, l.substr(6));
            into = &e.msgid;
            continue;
        }
        if (l.compare(0, 7, "msgstr ") == 0) {
            if (!any) fail(file + ":" + std::to_string(n) + ": msgstr without its msgid");
            e.msgstr = unquote(file, n, l.substr(7));
            into = &e.msgstr;
            continue;
        }
        if (l[0] == '"') {
            if (into == nullptr) fail(file + ":" + std::to_string(n) + ": a string outside an entry");
            *into += unquote(file, n, l);
            continue;
        }
        fail(file + ":" + std::to_string(n) + ": a line this catalog cannot read: " + l);
    }
    finish();
    return entries;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

std::string hex(char32_t u) {
    char b[16];
    std::snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(u));
    return b;
}

// UTF-8 text as code page 437, every glyph present in the font given.
std::string to_cp437(const std::string& where, const std::string& text, bool console_font) {
    std::string out;
    plat::utf8::decoder d;
    for (unsigned char b : text) {
        auto s = d.feed(b);
        if (s == plat::utf8::decoder::step::pending) continue;
        if (s != plat::utf8::decoder::step::done) fail(where + ": not UTF-8 in " + quoted(text));
        const char32_t u = d.code_point();
        if (u == '\n' || u == '\t' || u == '\r') {
            out += static_cast<char>(u);
            continue;
        }
        const int c = plat::unicode_to_cp437(u);
        if (c <= 0) fail(where + ": " + hex(u) + " (" + plat::utf8::encode(u) + ") is not in code page 437, in " + quoted(text));
        bool blank = true;
        if (console_font) {
            for (std::uint8_t row : plat::fonts::glyph8x16[c]) blank = blank && row == 0;
        } else {
            for (std::uint8_t row : plat::fonts::glyph8x8[c]) blank = blank && row == 0;
        }
        if (blank && u != ' ' && u != 0xA0)
            fail(where + ": " + hex(u) + " (" + plat::utf8::encode(u) + ") has no glyph in the " +
                 (console_font ? "8x16" : "8x8") + " font, in " + quoted(text));
        out += static_cast<char>(c);
    }
    return out;
}

// "TRANSLATORS: room N" in any of the comments: the smallest N (a text used in two
// places has the narrower room); -1 when none says it.
int room_of(const entry& e) {
    int room = -1;
    for (const std::string& c : e.comments) {
        std::size_t at = c.find("room ");
        if (at == std::string::npos) continue;
        int n = 0;
        std::size_t i = at + 5;
        if (i >= c.size() || c[i] < '0' || c[i] > '9') continue;
        while (i < c.size() && c[i] >= '0' && c[i] <= '9') n = n * 10 + (c[i++] - '0');
        room = room < 0 ? n : std::min(room, n);
    }
    return room;
}

// The longest line of a text, in columns (one glyph each).
std::size_t columns(const std::string& cp437) {
    std::size_t widest = 0, now = 0;
    for (char c : cp437) {
        if (c == '\n') {
            widest = std::max(widest, now);
            now = 0;
        } else {
            ++now;
        }
    }
    return std::max(widest, now);
}

void no_conversion(const std::string& where, const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        fail(where + ": " + quoted(text) +
             " holds a printf conversion; format the number beside the text, not in it");
    }
}

std::vector<std::string> read_linguas(const std::string& file) {
    std::istringstream in(read_file(file));
    std::vector<std::string> codes;
    std::string w;
    std::string l;
    while (std::getline(in, l)) {
        if (l.find('#') != std::string::npos) l.erase(l.find('#'));
        std::istringstream words(l);
        while (words >> w) {
            bool plain = w.size() >= 2 && w.size() <= 8;
            for (char c : w) plain = plain && ((c >= 'a' && c <= 'z') || c == '_');
            if (!plain) fail(file + ": \"" + w + "\" is not a language code (lower-case letters, as en or pt_br)");
            if (w == "it") fail(file + ": it is the program's own language, it has no catalog");
            codes.push_back(w);
        }
    }
    return codes;
}

struct language {
    std::string code;
    std::map<std::string, std::string> texts;   // Italian -> translation, code page 437
};

std::string c_string(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "\\%03o", c);
            out += b;
        }
    }
    return out + "\"";
}

void run(const std::string& pot_file, const std::string& linguas_file, const std::string& po_folder,
         const std::string& help_folder, const std::string& out_file) {
    // The template: every text of the program, with its room.
    struct text {
        std::string msgid;    // UTF-8, as the catalogs name it
        std::string italian;  // code page 437, as the program writes it
        int room;
    };
    std::vector<text> texts;
    for (const entry& e : parse_po(pot_file)) {
        if (e.obsolete || e.msgid.empty()) continue;
        const std::string where = pot_file + ":" + std::to_string(e.line);
        const int room = room_of(e);
        if (room < 0)
            fail(where + ": " + quoted(e.msgid) +
                 " has no room: say it in a comment on its source line, \"TRANSLATORS: room N\"");
        no_conversion(where, e.msgid);
        const std::string it = to_cp437(where, e.msgid, false);
        if (columns(it) > static_cast<std::size_t>(room))
            fail(where + ": " + quoted(e.msgid) + " needs " + std::to_string(columns(it)) +
                 " columns, its room is " + std::to_string(room));
        texts.push_back({e.msgid, it, room});
    }
    // The Italian help is held to the font too.
    bool found = false;
    const std::string it_help = read_file(help_folder + "/zefra.hlp", &found);
    if (found) to_cp437(help_folder + "/zefra.hlp", it_help, true);

    std::vector<language> languages;
    for (const std::string& code : read_linguas(linguas_file)) {
        language lang;
        lang.code = code;
        const std::string po = po_folder + "/" + code + ".po";
        std::map<std::string, const entry*> by_id;
        const std::vector<entry> entries = parse_po(po);
        for (const entry& e : entries)
            if (!e.obsolete && !e.msgid.empty()) by_id[e.msgid] = &e;
        for (const text& t : texts) {
            auto it = by_id.find(t.msgid);
            if (it == by_id.end()) fail(po + ": no translation of " + quoted(t.msgid) + " (msgmerge the template in)");
            const entry& e = *it->second;
            const std::string where = po + ":" + std::to_string(e.line);
            if (e.fuzzy) fail(where + ": the translation of " + quoted(t.msgid) + " is marked fuzzy");
            if (e.msgstr.empty()) fail(where + ": the translation of " + quoted(t.msgid) + " is empty");
            no_conversion(where, e.msgstr);
            const std::string translation = to_cp437(where, e.msgstr, false);
            if (columns(translation) > static_cast<std::size_t>(t.room))
                fail(where + ": " + quoted(e.msgstr) + " (for " + quoted(t.msgid) + ") needs " +
                     std::to_string(columns(translation)) + " columns, its room is " + std::to_string(t.room));
            lang.texts[t.italian] = translation;
        }
        const std::string help_file = help_folder + "/zefra-" + code + ".hlp";
        bool has = false;
        const std::string help = read_file(help_file, &has);
        if (has) to_cp437(help_file, help, true);
        languages.push_back(std::move(lang));
    }

    std::string out =
        "// Written by the build (tools/embed_catalogs) from po/: the texts of each language\n"
        "// in code page 437, sorted by their Italian text.\n"
        "#include \"ui/catalog_data.h\"\n\nnamespace zefra::catalog_data {\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const language& l = languages[i];
        out += "const text_pair texts_" + std::to_string(i) + "[] = {\n";
        for (const auto& [it, tr] : l.texts) out += "    {" + c_string(it) + ",\n     " + c_string(tr) + "},\n";
        out += "    {nullptr, nullptr}};\n";
        out += "\n";
    }
    out += "}  // namespace\n\nconst language languages[] = {\n";
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const language& l = languages[i];
        const std::string n = std::to_string(i);
        out += "    {\"" + l.code + "\", texts_" + n + ", " + std::to_string(l.texts.size()) + "},\n";
    }
    out += "    {nullptr, nullptr, 0}};\n";
    out += "const std::size_t language_count = " + std::to_string(languages.size()) + ";\n\n";
    out += "}  // namespace zefra::catalog_data\n";

    const std::string tmp = out_file + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(tmp, std::ios::binary);
        f << out;
        if (!f) fail(out_file + ": cannot be written");
    }
    if (std::rename(tmp.c_str(), out_file.c_str()) != 0) fail(out_file + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: embed_catalogs TEMPLATE.pot LINGUAS PO_FOLDER HELP_FOLDER out.cpp\n");
        return 2;
    }
    try {
        run(argv[1], argv[2], argv[3], argv[4], argv[5]);
    } catch (const catalog_error& e) {
        std::fprintf(stderr, "embed_catalogs: %s\n", e.text.c_str());
        return 1;
    }
    return 0;
}
