// The runner's tokens: key names, single characters, text:, wait:, snap:, csv:.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keys.h"

namespace plat::headless {
namespace {

struct key_name {
    const char* name;
    int code;
};

constexpr int extended = script_step::extended;

const key_name key_names[] = {
    {"F1", extended + ext::f1},     {"F2", extended + ext::f2},     {"F3", extended + ext::f3},
    {"F4", extended + ext::f4},     {"F5", extended + ext::f5},     {"F6", extended + ext::f6},
    {"F7", extended + ext::f7},     {"F8", extended + ext::f8},     {"F9", extended + ext::f9},
    {"F10", extended + ext::f10},   {"F11", extended + ext::f11},   {"F12", extended + ext::f12},
    {"Esc", key::esc},              {"Enter", key::enter},          {"Backspace", key::backspace},
    {"Tab", key::tab},              {"Space", ' '},                 {"Up", extended + ext::up},
    {"Down", extended + ext::down}, {"Left", extended + ext::left}, {"Right", extended + ext::right},
    {"Home", extended + ext::home}, {"End", extended + ext::end},   {"PgUp", extended + ext::pgup},
    {"PgDn", extended + ext::pgdn}, {"Ins", extended + ext::ins},   {"Del", extended + ext::del},
};

bool same_name(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

bool printable(char c) { return c >= 0x20 && c < 0x7F; }

bool starts_with(const std::string& s, const char* prefix, std::string* rest) {
    std::size_t n = std::char_traits<char>::length(prefix);
    if (s.compare(0, n, prefix) != 0) return false;
    *rest = s.substr(n);
    return true;
}

script_step make_step(script_step::kind_t kind) {
    script_step s{};
    s.kind = kind;
    return s;
}

script_step key_step(int code) {
    script_step s = make_step(script_step::key);
    s.code = code;
    return s;
}

}  // namespace

bool parse_token(const std::string& token, std::vector<script_step>* out) {
    std::string rest;
    if (starts_with(token, "text:", &rest)) {
        for (char c : rest)
            if (!printable(c)) return false;
        for (char c : rest) out->push_back(key_step(static_cast<unsigned char>(c)));
        return true;
    }
    if (starts_with(token, "wait:", &rest)) {
        if (rest.empty()) return false;
        char* end = nullptr;
        double seconds = std::strtod(rest.c_str(), &end);
        if (end != rest.c_str() + rest.size() || !std::isfinite(seconds) || seconds < 0 ||
            seconds > longest_wait_seconds)
            return false;
        script_step s = make_step(script_step::wait);
        s.seconds = seconds;
        out->push_back(s);
        return true;
    }
    if (starts_with(token, "snap:", &rest)) {
        if (rest.empty()) return false;
        script_step s = make_step(script_step::snap);
        s.file = rest;
        out->push_back(s);
        return true;
    }
    if (starts_with(token, "csv:", &rest)) {
        if (rest.empty()) return false;
        script_step s = make_step(script_step::csv);
        s.file = rest;
        out->push_back(s);
        return true;
    }
    if (token.size() == 1) {
        if (!printable(token[0])) return false;
        out->push_back(key_step(static_cast<unsigned char>(token[0])));
        return true;
    }
    for (const key_name& k : key_names) {
        if (same_name(token, k.name)) {
            out->push_back(key_step(k.code));
            return true;
        }
    }
    return false;
}

std::vector<std::string> script_tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else {
            std::size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            tokens.push_back(text.substr(start, i - start));
        }
    }
    return tokens;
}

}  // namespace plat::headless
