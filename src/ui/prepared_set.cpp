#include "ui/prepared_set.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/png_text.h"
#include "platform/quoted.h"
#include "ui/field_number.h"
#include "version.h"

namespace zefra {

namespace prepared {

namespace {

using plat::shown;

constexpr const char software_key[] = "Software";
// Must begin with "ZEFRA " including the blank, since read_png accepts a picture's values only
// when its Software note starts so.
constexpr const char software_name[] = "ZEFRA " ZEFRA_VERSION;

// '\r' is stripped only at the end, which lets files with CRLF line ends through. The result is a
// view into the caller's text, not a copy.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool fail(problem* p, std::string name, std::string why) {
    if (p) {
        p->name = std::move(name);
        p->why = std::move(why);
        p->kind = problem::other;
        p->value.clear();
        p->at = 0;
    }
    return false;
}

// The same with what the page needs to say it in its language.
bool fail_as(problem* p, problem::reason kind, std::string name, std::string why,
             std::string value = std::string(), std::size_t at = 0) {
    fail(p, std::move(name), std::move(why));
    if (p) {
        p->kind = kind;
        p->value = std::move(value);
        p->at = at;
    }
    return false;
}

// What the number field could hold: a sign, then digits with at most one decimal
// point or comma, at least one digit. The comma becomes the field's point.
bool field_text(std::string_view value, std::string* typed) {
    std::size_t i = 0, digits = 0;
    bool point = false;
    typed->clear();
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) typed->push_back(value[i++]);
    for (; i < value.size(); ++i) {
        char c = value[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            typed->push_back(c);
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            typed->push_back('.');
        } else {
            return false;
        }
    }
    return digits > 0;
}

// The names a file, a picture or an address has given so far: each parameter once,
// whatever its spelling (X0s is Xs0). A name given twice leaves it unclear which
// value was meant, so the whole set is refused.
class names_given {
public:
    explicit names_given(std::string where) : where_(std::move(where)) {}
    // False, with the problem, where f was given before; `place` says where it is
    // now ("on line 3"), empty in a picture or an address.
    bool first(const parameter_row& f, std::string_view spelling, const std::string& place, problem* p) {
        const auto i = static_cast<std::size_t>(f.which);
        if (!given_[i]) {
            given_[i] = true;
            spelling_[i] = std::string(spelling);
            place_[i] = place;
            return true;
        }
        std::string why = "named twice";
        if (!where_.empty()) why += " " + where_;
        std::string before;
        if (!place_[i].empty()) before = "first " + place_[i];
        if (spelling_[i] != spelling)
            before += (before.empty() ? "also as " : ", as ") + shown(spelling_[i]);
        if (!before.empty()) why += " (" + before + ")";
        return fail_as(p, problem::named_twice, shown(spelling), why,
                       spelling_[i] != spelling ? spelling_[i] : std::string());
    }

private:
    std::string where_;
    bool given_[parameter_count] = {};
    std::string spelling_[parameter_count], place_[parameter_count];
};

// `typed` what the number field would hold for `value`.
bool store_typed(const parameter_row& f, std::string_view name, std::string_view value, const std::string& typed,
                 parameter_set& P, problem* p) {
    float v = 0;
    if (field_number(typed.c_str(), &v) != field_conversion::stored)
        return fail_as(p, problem::not_finite, shown(name), "\"" + shown(value) + "\" is not a finite number",
                       std::string(value));
    P.*f.value = v;
    return true;
}

bool store(const parameter_row& f, std::string_view name, std::string_view value, parameter_set& P,
           problem* p) {
    std::string typed;
    if (!field_text(value, &typed))
        return fail_as(p, problem::not_a_number, shown(name), "\"" + shown(value) + "\" is not a number",
                       std::string(value));
    return store_typed(f, name, value, typed, P, p);
}

bool assign_pair(std::string_view name, std::string_view value, parameter_set& P, problem* p,
                 names_given* given = nullptr, const std::string& place = std::string()) {
    name = trimmed(name);
    value = trimmed(value);
    const parameter_row* f = row_named(name);
    if (f == nullptr) {
        if (name.empty()) return fail(p, "", "a value without a name");
        std::string names;
        for (const parameter_row& r : parameter_rows) names += std::string(" ") + r.name;
        return fail(p, shown(name), "unknown name (the names are" + names + ")");
    }
    if (given && !given->first(*f, name, place, p)) return false;
    return store(*f, name, value, P, p);
}

// ---- PNG -----------------------------------------------------------------------

using plat::png::is_png;
using plat::png::text_chunk;

bool starts_as_note(std::string_view data) {
    const std::size_t nul = data.find('\0');
    if (nul == std::string_view::npos) return false;
    const std::string_view key = data.substr(0, nul);
    return key == software_key || row_named(key) != nullptr;
}

bool ours(const text_chunk& c) {
    const std::size_t nul = c.data.find('\0');
    return nul != std::string_view::npos && c.data.substr(0, nul) == software_key &&
           c.data.substr(nul + 1).substr(0, 6) == "ZEFRA ";
}

// A picture is the program's by its Software note, or by a note of a parameter under
// the name the program writes, whose checksum holds: a damaged chunk alone does not
// make a picture the program's.
bool marks_ours(const text_chunk& c) {
    if (ours(c)) return true;
    const std::size_t nul = c.data.find('\0');
    if (!c.whole || nul == std::string_view::npos) return false;
    const parameter_row* f = row_named(c.data.substr(0, nul));
    return f != nullptr && c.data.substr(0, nul) == f->name;
}

// A damaged picture of the program is refused whole: a note lost or misread would
// start another system than the one the picture shows.
bool chunk_laid_out(const text_chunk& c, problem* p) {
    const std::size_t nul = c.data.find('\0');
    const std::string at = " at byte " + std::to_string(c.at);
    const std::string damaged = " (the picture is damaged)";
    const std::string named = nul == std::string_view::npos ? std::string() : shown(c.data.substr(0, nul));
    if (!c.whole)
        return fail_as(p, problem::damaged_checksum, named, "the text chunk" + at + " fails its checksum" + damaged,
                       "", c.at);
    if (nul == std::string_view::npos)
        return fail_as(p, problem::damaged_no_nul, "",
                       "the text chunk" + at + ", " + plat::quoted(c.data, plat::longest_shown_value) +
                           ", has no NUL after its name" + damaged,
                       std::string(c.data), c.at);
    if (nul == 0 || nul > 79)
        return fail_as(p, problem::damaged_name_length, named,
                       "the text chunk" + at + " has a name of " + std::to_string(nul) + " bytes (1 to 79)" + damaged,
                       std::to_string(nul), c.at);
    if (c.data.find('\0', nul + 1) != std::string_view::npos)
        return fail_as(p, problem::damaged_second_nul, named,
                       "the text chunk" + at + " holds a second NUL" + damaged, "", c.at);
    return true;
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A picture of the program carries a tEXt note of every parameter of the free motion,
// and of the drive's four all or none (a picture of an undriven set has none): one
// lost, or kept by some tool in another kind of chunk or another spelling, would start
// the default in its place. `seen` the parameters the picture names in any spelling.
// The first one missing is looked for among the other text chunks and the other
// spellings, to say where it went.
bool every_note_there(std::string_view bytes, const std::vector<text_chunk>& all, const bool (&stored)[parameter_count],
                      const bool (&seen)[parameter_count], problem* p) {
    bool drive_named = false;
    for (std::size_t i = free_parameter_count; i < parameter_count; ++i) drive_named = drive_named || seen[i];
    std::string names;
    const parameter_row* first = nullptr;
    for (const parameter_row& r : parameter_rows) {
        if (stored[static_cast<std::size_t>(r.which)]) continue;
        if (r.group == parameter_group::drive && !drive_named) continue;
        if (first == nullptr) first = &r;
        names += (names.empty() ? "" : ", ") + std::string(r.name);
    }
    if (first == nullptr) return true;
    const auto is_first = [&](std::string_view key) {
        if (same_letters(key, first->name)) return true;
        for (const char* alias : first->aliases)
            if (alias != nullptr && same_letters(key, alias)) return true;
        return false;
    };
    for (const plat::png::keyword_chunk& c : plat::png::other_text_chunks(bytes)) {
        if (is_first(c.keyword))
            return fail_as(p, problem::missing_as_kind, names,
                           "not in the picture as a tEXt note (" + std::string(first->name) + " is stored as " +
                               std::string(c.type) + ")",
                           std::string(c.type));
    }
    for (const text_chunk& c : all) {
        const std::string_view key = c.data.substr(0, c.data.find('\0'));
        if (is_first(key))
            return fail_as(p, problem::missing_as_spelling, names,
                           "not in the picture (" + std::string(first->name) + " is spelt " +
                               plat::quoted(key, plat::longest_shown_value) + " there)",
                           std::string(key));
    }
    if (first->group == parameter_group::drive)
        return fail_as(p, problem::missing, names,
                       "not in the picture (a picture of ZEFRA holds the notes of the drive all four or none)");
    return fail_as(p, problem::missing, names,
                   "not in the picture (a picture of ZEFRA holds a tEXt note of every parameter)");
}

bool read_png(std::string_view bytes, parameter_set& P, problem* p) {
    // A damaged chunk is ours where its data starts as a note does ("k1\0"...).
    const std::vector<text_chunk> all = plat::png::text_chunks(bytes, starts_as_note);
    if (std::none_of(all.begin(), all.end(), marks_ours))
        return fail_as(p, problem::no_set, "", "a picture without a parameter set of ZEFRA");
    for (const text_chunk& c : all)
        if (!chunk_laid_out(c, p)) return false;
    names_given given("in the picture");
    bool stored[parameter_count] = {}, seen[parameter_count] = {};
    for (const text_chunk& c : all) {
        const std::size_t nul = c.data.find('\0');
        const std::string_view key = c.data.substr(0, nul), value = c.data.substr(nul + 1);
        const parameter_row* f = row_named(key);
        if (f == nullptr) continue;
        if (!given.first(*f, key, "", p)) return false;
        seen[static_cast<std::size_t>(f->which)] = true;
        if (key != f->name) continue;   // only the names it writes
        if (!store(*f, key, value, P, p)) return false;
        stored[static_cast<std::size_t>(f->which)] = true;
    }
    if (std::find(std::begin(seen) + free_parameter_count, std::end(seen), true) == std::end(seen)) {
        // Also a drive kept only in another kind of chunk is a drive.
        for (const plat::png::keyword_chunk& c : plat::png::other_text_chunks(bytes)) {
            const parameter_row* f = row_named(c.keyword);
            if (f != nullptr && f->group == parameter_group::drive) seen[static_cast<std::size_t>(f->which)] = true;
        }
    }
    return every_note_there(bytes, all, stored, seen, p);
}

// The next line of text, without its end: LF, CRLF, or a CR alone (as old
// spreadsheets of some systems end their rows).
std::string_view next_line(std::string_view* text) {
    const std::size_t end = text->find_first_of("\r\n");
    const std::string_view l = text->substr(0, end);
    std::size_t skip = end == std::string_view::npos ? text->size() : end + 1;
    if (end != std::string_view::npos && (*text)[end] == '\r' && end + 1 < text->size() && (*text)[end + 1] == '\n')
        ++skip;
    text->remove_prefix(skip);
    return l;
}

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

// A file in UTF-16 or UTF-32 (a text editor's or a spreadsheet's "Unicode text")
// starts with its mark; its bytes are not the names and values they show.
const char* wide_mark(std::string_view bytes) {
    if (bytes.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
        bytes.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4))
        return "UTF-32";
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return "UTF-16";
    return nullptr;
}

// A byte-order mark anywhere but at the start (two files joined into one) is
// invisible in a message: it is named instead of the name it spoils.
bool no_inner_mark(std::string_view name, const std::string& place, problem* p) {
    if (name.find(utf8_mark) == std::string_view::npos) return true;
    return fail(p, "", "a byte-order mark (U+FEFF) " + place +
                           ", where only the first bytes of the file may hold one");
}

bool read_lines(std::string_view text, parameter_set& P, problem* p) {
    // A byte-order mark some editors put first.
    if (text.substr(0, 3) == utf8_mark) text.remove_prefix(3);
    names_given given("");
    int line = 0;
    while (!text.empty()) {
        ++line;
        std::string_view l = next_line(&text);
        std::size_t hash = l.find('#');
        if (hash != std::string_view::npos) l = l.substr(0, hash);
        l = trimmed(l);
        if (l.empty()) continue;
        if (p) p->line = line;
        const std::string place = "on line " + std::to_string(line);
        if (!no_inner_mark(l, place, p)) return false;
        std::size_t eq = l.find('=');
        if (eq == std::string_view::npos)
            return fail(p, "", "\"" + shown(l) + "\" is not NAME = VALUE");
        if (!assign_pair(l.substr(0, eq), l.substr(eq + 1), P, p, &given, place)) return false;
    }
    if (p) p->line = 0;
    return true;
}

// ---- tables of the graphs ---------------------------------------------------------
//
// As the program writes one: its title, the row of the set's names ("k1 [N/m]";...),
// the row of their values, then the samples. As a spreadsheet saves it again: a
// byte-order mark first, cells in double quotes, every row padded with empty cells to
// the widest, CRLF line ends, numbers written anew ("0.6" for "0,6", "1E-05").

// The rows a spreadsheet or a teacher may have put between the title and the set's
// names; the samples below are never read, however long the table runs.
constexpr int head_rows = 16;

// The cells of a row, a cell in double quotes taken whole (the separator and "" for a
// quote inside it). False where a quote is never closed: `column` says which cell.
bool split_row(std::string_view row, char separator, std::vector<std::string>* out, std::size_t* column) {
    out->clear();
    std::size_t i = 0;
    for (;;) {
        std::string cell;
        while (i < row.size() && row[i] == ' ') ++i;
        if (i < row.size() && row[i] == '"') {
            for (++i;; ++i) {
                if (i >= row.size()) {
                    *column = out->size() + 1;
                    return false;
                }
                if (row[i] == '"') {
                    if (i + 1 < row.size() && row[i + 1] == '"') ++i;
                    else break;
                }
                cell += row[i];
            }
            ++i;
        }
        // Up to the separator (after a closing quote too: it is still the cell's).
        const std::size_t end = separator == '\0' ? std::string_view::npos : row.find(separator, i);
        cell += row.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        out->push_back(std::string(trimmed(cell)));
        if (end == std::string_view::npos) return true;
        i = end + 1;
    }
}

// The name of a column of the set without its unit: "k1" of "k1 [N/m]".
std::string_view set_name_of(std::string_view cell) { return trimmed(cell.substr(0, cell.find('['))); }

// The first cell of a row as the set's names start it (a name of the set, then its
// unit in brackets), and the separator after it (';', ',' or a tab; '\0' where the
// row holds that cell alone). False for any other row.
bool starts_set_names(std::string_view row, char* separator) {
    std::size_t i = 0;
    while (i < row.size() && (row[i] == ' ' || row[i] == '\t')) ++i;
    std::string_view cell;
    std::size_t after;
    if (i < row.size() && row[i] == '"') {
        const std::size_t close = row.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        cell = row.substr(i + 1, close - i - 1);
        after = close + 1;
    } else {
        after = row.find_first_of(";,\t", i);
        cell = row.substr(i, after == std::string_view::npos ? std::string_view::npos : after - i);
    }
    cell = trimmed(cell);
    if (cell.find('[') == std::string_view::npos || cell.back() != ']' ||
        row_named(set_name_of(cell)) == nullptr)
        return false;
    while (after < row.size() && row[after] == ' ') ++after;
    if (after >= row.size()) {
        *separator = '\0';
        return true;
    }
    *separator = row[after];
    return *separator == ';' || *separator == ',' || *separator == '\t';
}

// The title of a table: its first cell starts "ZEFRA ", in quotes or not.
bool table_title(std::string_view row) {
    if (!row.empty() && row.front() == '"') row.remove_prefix(1);
    return row.substr(0, 6) == "ZEFRA ";
}

// Where the set's rows start in a table, the line of the names counted from 1 and
// their separator; the table's text from that row on. False where the bytes are no
// table of the graphs.
// The bytes after a byte-order mark, as far as a table's head is looked for.
std::string_view table_head(std::string_view text) {
    if (text.substr(0, 3) == utf8_mark) text.remove_prefix(3);
    return text.substr(0, longest_file);
}

bool titled_as_table(std::string_view bytes) {
    const std::string_view head = table_head(bytes);
    return table_title(head.substr(0, head.find_first_of("\r\n")));
}

bool find_set_rows(std::string_view* text, int* line, char* separator) {
    *text = table_head(*text);
    if (!table_title(next_line(text))) return false;
    for (int row = 2; row <= head_rows + 1 && !text->empty(); ++row) {
        std::string_view rest = *text;
        if (starts_set_names(next_line(&rest), separator)) {
            *line = row;
            return true;
        }
        *text = rest;
    }
    return false;
}

// The cells of a row of the set, the empty ones a spreadsheet pads it with dropped.
bool set_row(std::string_view row, char separator, std::vector<std::string>* cells, problem* p) {
    std::size_t column = 0;
    if (!split_row(row, separator, cells, &column))
        return fail(p, "", "a quote that is not closed in column " + std::to_string(column));
    while (!cells->empty() && cells->back().empty()) cells->pop_back();
    return true;
}

// A number as a spreadsheet may write it anew: also in powers of ten ("1E-05",
// "1,5e+3"), written out as the plain decimal it stands for, so that the value is the
// one that decimal typed in F2 gives.
bool spreadsheet_number(std::string_view value, std::string* typed) {
    const std::size_t e = value.find_first_of("eE");
    if (e == std::string_view::npos) return field_text(value, typed);
    if (!field_text(value.substr(0, e), typed)) return false;
    std::string_view power = value.substr(e + 1);
    const bool down = !power.empty() && power.front() == '-';
    if (!power.empty() && (power.front() == '-' || power.front() == '+')) power.remove_prefix(1);
    // Three digits reach past either end of the float range.
    if (power.empty() || power.size() > 3) return false;
    int shift = 0;
    for (char c : power) {
        if (c < '0' || c > '9') return false;
        shift = shift * 10 + (c - '0');
    }
    std::string sign, digits = *typed;
    if (digits.front() == '-' || digits.front() == '+') {
        sign = digits.substr(0, 1);
        digits.erase(0, 1);
    }
    std::size_t point = digits.find('.');
    if (point == std::string::npos) point = digits.size();
    else digits.erase(point, 1);
    const long at = static_cast<long>(point) + (down ? -shift : shift);
    if (at <= 0) {
        *typed = sign + "0." + std::string(static_cast<std::size_t>(-at), '0') + digits;
    } else {
        if (static_cast<std::size_t>(at) > digits.size()) digits.append(static_cast<std::size_t>(at) - digits.size(), '0');
        *typed = sign + digits.substr(0, static_cast<std::size_t>(at)) + "." + digits.substr(static_cast<std::size_t>(at));
    }
    return true;
}

// The set of a table of the graphs: the row of its names, wherever it stands among
// the first rows, and the row of values right below it; the samples are not read.
bool read_table(std::string_view text, parameter_set& P, problem* p) {
    int line = 0;
    char separator = '\0';
    if (!find_set_rows(&text, &line, &separator))
        return fail(p, "", "a table of the graphs without the row of the set's names (k1 [N/m]...) in its first " +
                               std::to_string(head_rows + 1) + " rows");
    if (p) p->line = line;
    std::vector<std::string> names, values;
    if (!set_row(next_line(&text), separator, &names, p)) return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string column = "in column " + std::to_string(i + 1);
        if (!no_inner_mark(names[i], column, p)) return false;
        const std::string_view n = set_name_of(names[i]);
        if (n.empty()) return fail(p, "", "an empty name " + column);
        if (row_named(n) == nullptr) return assign_pair(n, "", P, p);   // names what is wrong
    }
    if (p) p->line = line + 1;
    if (text.empty()) return fail(p, "", "no row of values below the set's names");
    if (!set_row(next_line(&text), separator, &values, p)) return false;
    if (values.size() != names.size())
        return fail(p, "", "the table's set has " + std::to_string(names.size()) + " names and " +
                               std::to_string(values.size()) + " values");
    names_given given("");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string column = "in column " + std::to_string(i + 1);
        const std::string_view n = set_name_of(names[i]);
        const parameter_row& f = *row_named(n);
        if (!given.first(f, n, column, p)) return false;
        if (values[i].empty()) return fail(p, shown(n), "no value " + column);
        std::string typed;
        if (!spreadsheet_number(values[i], &typed))
            return fail(p, shown(n), "\"" + shown(values[i]) + "\" is not a number");
        if (!store_typed(f, n, values[i], typed, P, p)) return false;
    }
    if (p) p->line = 0;
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An incomplete or non-hex escape stays as typed: "%C2%B5" becomes two bytes, "%4" and "%zz" are
// unchanged. '+' is not turned into a blank, so it can still be a value's sign.
std::string percent_decoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        int hi, lo;
        if (s[i] == '%' && i + 2 < s.size() && (hi = hex_digit(s[i + 1])) >= 0 &&
            (lo = hex_digit(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::string message(const std::string& where, const problem& p) {
    std::string m = where;
    if (p.line > 0) m += ":" + std::to_string(p.line);
    // Tested after the line is added, so with neither place nor line the message does not begin
    // with a stray ": ".
    if (!m.empty()) m += ": ";
    if (!p.name.empty()) m += p.name + ": ";
    return m + p.why;
}

bool assign(std::string_view text, parameter_set& P, problem* p) {
    if (p) p->line = 0;
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return fail(p, "", "\"" + shown(text) + "\" is not NAME=VALUE");
    return assign_pair(text.substr(0, eq), text.substr(eq + 1), P, p);
}

bool is_table(std::string_view bytes) {
    int line = 0;
    char separator = '\0';
    return find_set_rows(&bytes, &line, &separator);
}

bool decided_by_start(std::string_view bytes) { return titled_as_table(bytes) || wide_mark(bytes) != nullptr; }

bool read_file_bytes(std::string_view bytes, parameter_set& P, problem* p) {
    if (p) p->line = 0;
    if (const char* wide = wide_mark(bytes))
        return fail(p, "", std::string("the byte-order mark of ") + wide +
                               ": the file is not UTF-8 (save it as UTF-8 text or CSV UTF-8)");
    // A table's title is enough to say what is wrong with the rest of its head.
    if (titled_as_table(bytes)) return read_table(bytes, P, p);
    if (bytes.size() > longest_file) return fail(p, "", "larger than 64 KB");
    if (is_png(bytes)) return read_png(bytes, P, p);
    return read_lines(bytes, P, p);
}

namespace {

// Each NAME=VALUE item of an address, decoded, in order, while f says go on.
template <class F>
bool for_each_item(std::string_view query, F f) {
    if (!query.empty() && (query.front() == '?' || query.front() == '#')) query.remove_prefix(1);
    while (!query.empty()) {
        std::size_t end = query.find_first_of("&;");
        std::string_view item = query.substr(0, end);
        query.remove_prefix(end == std::string_view::npos ? query.size() : end + 1);
        if (item.empty()) continue;
        std::size_t eq = item.find('=');
        // Decoding comes after the split, so an encoded "%26" or "%3D" becomes part of a name or
        // value and never a separator. An item without '=' is passed on whole as the name, with an
        // empty value.
        const std::string name = percent_decoded(item.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : percent_decoded(item.substr(eq + 1));
        if (!f(name, value)) return false;
    }
    return true;
}

// An address that names a parameter twice (whatever the spelling) is refused
// before any of its items is read.
bool each_name_once(std::string_view query, problem* p) {
    names_given given("in the address");
    return for_each_item(query, [&](const std::string& name, const std::string&) {
        const parameter_row* f = row_named(trimmed(name));
        return f == nullptr || given.first(*f, trimmed(name), "", p);
    });
}

}  // namespace

bool read_address(std::string_view query, parameter_set& P, problem* p) {
    if (p) p->line = 0;
    if (!each_name_once(query, p)) return false;
    return for_each_item(query, [&](const std::string& name, const std::string& value) {
        return name == "lang" || assign_pair(name, value, P, p);
    });
}

bool read_whole_address(std::string_view query, parameter_set& P, std::vector<address_problem>* problems) {
    const std::size_t before = problems->size();
    std::vector<const parameter_row*> given, twice;
    for_each_item(query, [&](const std::string& item_name, const std::string& value) {
        if (item_name == "lang") return true;
        const std::string_view name = trimmed(item_name);
        const parameter_row* f = row_named(name);
        auto refuse = [&](address_problem::reason why) {
            problems->push_back({why, std::string(name), value});
            return true;
        };
        if (name.empty()) return refuse(address_problem::no_name);
        if (f == nullptr) return refuse(address_problem::unknown_name);
        if (std::find(given.begin(), given.end(), f) != given.end()) {
            // Named once, however often it comes again.
            if (std::find(twice.begin(), twice.end(), f) != twice.end()) return true;
            twice.push_back(f);
            return refuse(address_problem::named_twice);
        }
        given.push_back(f);
        std::string typed;
        float v = 0;
        if (!field_text(trimmed(value), &typed)) return refuse(address_problem::not_a_number);
        if (field_number(typed.c_str(), &v) != field_conversion::stored)
            return refuse(address_problem::not_finite);
        P.*f->value = v;
        return true;
    });
    return problems->size() == before;
}

bool address_language(std::string_view query, std::string* code) {
    bool found = false;
    for_each_item(query, [&](const std::string& name, const std::string& value) {
        if (name == "lang") {
            *code = value;   // the last one counts
            found = true;
        }
        // Goes on even after a match, so a later "lang" replaces an earlier one. *code is
        // untouched when there is none.
        return true;
    });
    return found;
}

std::vector<note> notes(const parameter_set& P) {
    std::vector<note> out;
    for (const parameter_row& f : rows_written(P)) out.emplace_back(f.name, exact_decimal(P.*f.value));
    out.emplace_back(software_key, software_name);
    return out;
}

std::string address(const parameter_set& P) {
    std::string a;
    for (const parameter_row& f : rows_written(P)) {
        if (!a.empty()) a += '&';
        a += std::string(f.name) + "=" + exact_decimal(P.*f.value);
    }
    return a;
}

std::string exact_decimal(float v) {
    // These words only display the value: field_text refuses letters, so no reader here takes them
    // back.
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
    // At most 149 decimals reach the smallest float; far fewer do for every value a
    // set holds in practice.
    char text[256];
    // Tries one more decimal each time until the text reads back: 0.6f gives "1" at 0 decimals,
    // then "0.6". Comparing bytes rather than values makes the sign of zero count. The longest
    // text, a sign, 39 digits, a point and 150 decimals, is 191 characters and fits.
    for (int decimals = 0; decimals <= 150; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
        float back = 0;
        if (field_number(text, &back) == field_conversion::stored &&
            std::memcmp(&back, &v, sizeof v) == 0)
            break;
    }
    return text;
}

std::string text_chunks(const std::vector<note>& notes) {
    std::string out;
    for (const note& n : notes) out += plat::png::text_chunk_bytes(n.first, n.second);
    return out;
}

}  // namespace prepared

}  // namespace zefra
