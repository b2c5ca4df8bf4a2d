#include "ui/prepared_set.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ui/field_number.h"
#include "version.h"

namespace zefra {

namespace prepared {

const field fields[9] = {
    {"k1", "N/m", &parameter_set::k1},      {"k2", "N/m", &parameter_set::k2},
    {"m", "kg", &parameter_set::m},         {"Xs0", "m", &parameter_set::Dl0s},
    {"Xp0", "m", &parameter_set::Dl0p},     {"Xu", "m", &parameter_set::Xunit},
    {"Vu", "m/s", &parameter_set::Vunit},   {"Tu", "s", &parameter_set::Tunit},
    {"mu", "N*s/m", &parameter_set::mu},
};

namespace {

constexpr const char software_key[] = "Software";
constexpr const char software_name[] = "ZEFRA " ZEFRA_VERSION;

// The other spellings of a name: the prompts' X0s and X0p, and the letter mu as
// UTF-8 (micro sign and Greek), Latin-1 and code page 437.
struct alias {
    const char* name;
    const char* field;
};
const alias aliases[] = {
    {"X0s", "Xs0"}, {"X0p", "Xp0"}, {"\xC2\xB5", "mu"}, {"\xCE\xBC", "mu"},
    {"\xB5", "mu"},  {"\xE6", "mu"},
};

const field* field_named(std::string_view name) {
    for (const alias& a : aliases)
        if (name == a.name) name = a.field;
    for (const field& f : fields)
        if (name == f.name) return &f;
    return nullptr;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A name or value as a message shows it: printable ASCII as it is, other bytes as
// \xNN, a long one cut.
std::string shown(std::string_view s) {
    constexpr std::size_t longest = 40;
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < longest; ++i) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    if (s.size() > longest) out += "...";
    return out;
}

bool fail(problem* p, std::string name, std::string why) {
    if (p) {
        p->name = std::move(name);
        p->why = std::move(why);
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

bool store(const field& f, std::string_view name, std::string_view value, parameter_set& P,
           problem* p) {
    std::string typed;
    if (!field_text(value, &typed))
        return fail(p, shown(name), "\"" + shown(value) + "\" is not a number");
    float v = 0;
    if (field_number(typed.c_str(), &v) != field_conversion::stored)
        return fail(p, shown(name), "\"" + shown(value) + "\" is not a finite number");
    P.*f.value = v;
    return true;
}

bool assign_pair(std::string_view name, std::string_view value, parameter_set& P, problem* p) {
    name = trimmed(name);
    value = trimmed(value);
    const field* f = field_named(name);
    if (f == nullptr) {
        if (name.empty()) return fail(p, "", "a value without a name");
        return fail(p, shown(name),
                    "unknown name (the names are k1 k2 m Xs0 Xp0 Xu Vu Tu mu)");
    }
    return store(*f, name, value, P, p);
}

// ---- PNG -----------------------------------------------------------------------

const unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t crc32_of(const unsigned char* data, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t big_endian(const unsigned char* b) {
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

bool is_png(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), png_signature, 8) == 0;
}

// The tEXt chunks of a PNG whose checksums hold, up to IEND or the end of the bytes.
std::vector<note> png_notes(std::string_view bytes) {
    std::vector<note> out;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 8;
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = big_endian(b + at);
        if (length > bytes.size() - at - 12) break;   // cut short
        const unsigned char* type = b + at + 4;
        const unsigned char* data = type + 4;
        if (big_endian(data + length) == crc32_of(type, length + 4u) &&
            std::memcmp(type, "tEXt", 4) == 0) {
            std::string_view text(reinterpret_cast<const char*>(data), length);
            std::size_t nul = text.find('\0');
            if (nul != std::string_view::npos)
                out.emplace_back(std::string(text.substr(0, nul)), std::string(text.substr(nul + 1)));
        }
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12u + length;
    }
    return out;
}

bool read_png(std::string_view bytes, parameter_set& P, problem* p) {
    const std::vector<note> all = png_notes(bytes);
    bool ours = false, any = false;
    for (const note& n : all)
        if (n.first == software_key && n.second.compare(0, 6, "ZEFRA ") == 0) ours = true;
    if (ours) {
        for (const note& n : all) {
            const field* f = field_named(n.first);
            if (f == nullptr || n.first != f->name) continue;   // only the names it writes
            if (!store(*f, n.first, n.second, P, p)) return false;
            any = true;
        }
    }
    if (!any) return fail(p, "", "a picture without a parameter set of ZEFRA");
    return true;
}

bool read_lines(std::string_view text, parameter_set& P, problem* p) {
    // A byte-order mark some editors put first.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    int line = 0;
    while (!text.empty()) {
        ++line;
        std::size_t end = text.find('\n');
        std::string_view l = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::size_t hash = l.find('#');
        if (hash != std::string_view::npos) l = l.substr(0, hash);
        l = trimmed(l);
        if (l.empty()) continue;
        if (p) p->line = line;
        std::size_t eq = l.find('=');
        if (eq == std::string_view::npos)
            return fail(p, "", "\"" + shown(l) + "\" is not NAME = VALUE");
        if (!assign_pair(l.substr(0, eq), l.substr(eq + 1), P, p)) return false;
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

void put_chunk(std::string* out, const char* type, const std::string& data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((length >> shift) & 0xFF);
    chunk.append(type, 4);
    chunk += data;
    const std::uint32_t crc =
        crc32_of(reinterpret_cast<const unsigned char*>(chunk.data()) + 4, data.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((crc >> shift) & 0xFF);
    *out += chunk;
}

}  // namespace

std::string message(const std::string& where, const problem& p) {
    std::string m = where;
    if (p.line > 0) m += ":" + std::to_string(p.line);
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

bool read_file_bytes(std::string_view bytes, parameter_set& P, problem* p) {
    if (p) p->line = 0;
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
        const std::string name = percent_decoded(item.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : percent_decoded(item.substr(eq + 1));
        if (!f(name, value)) return false;
    }
    return true;
}

}  // namespace

bool read_address(std::string_view query, parameter_set& P, problem* p) {
    if (p) p->line = 0;
    return for_each_item(query, [&](const std::string& name, const std::string& value) {
        return name == "lang" || assign_pair(name, value, P, p);
    });
}

bool read_whole_address(std::string_view query, parameter_set& P, std::vector<address_problem>* problems) {
    const std::size_t before = problems->size();
    std::vector<const field*> given, twice;
    for_each_item(query, [&](const std::string& item_name, const std::string& value) {
        if (item_name == "lang") return true;
        const std::string_view name = trimmed(item_name);
        const field* f = field_named(name);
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
        return true;
    });
    return found;
}

std::vector<note> notes(const parameter_set& P) {
    std::vector<note> out;
    for (const field& f : fields) out.emplace_back(f.name, exact_decimal(P.*f.value));
    out.emplace_back(software_key, software_name);
    return out;
}

std::string address(const parameter_set& P) {
    std::string a;
    for (const field& f : fields) {
        if (!a.empty()) a += '&';
        a += std::string(f.name) + "=" + exact_decimal(P.*f.value);
    }
    return a;
}

std::string exact_decimal(float v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
    // At most 149 decimals reach the smallest float; far fewer do for every value a
    // set holds in practice.
    char text[256];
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
    for (const note& n : notes) put_chunk(&out, "tEXt", n.first + std::string(1, '\0') + n.second);
    return out;
}

}  // namespace prepared

}  // namespace zefra
