// The runner's tokens: key names, single characters, text:, wait:, snap:.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace plat::headless {
namespace {

struct key_name {
    const char* name;
    int code;  // extended keys as 256 + their second code
};

constexpr int extended = 256;

const key_name key_names[] = {
    {"F1", extended + 59},  {"F2", extended + 60},   {"F3", extended + 61},
    {"F4", extended + 62},  {"F5", extended + 63},   {"F6", extended + 64},
    {"F7", extended + 65},  {"F8", extended + 66},   {"F9", extended + 67},
    {"F10", extended + 68}, {"F11", extended + 133}, {"F12", extended + 134},
    {"Esc", 27},            {"Enter", 13},           {"Backspace", 8},
    {"Tab", 9},             {"Space", 32},           {"Up", extended + 72},
    {"Down", extended + 80}, {"Left", extended + 75}, {"Right", extended + 77},
    {"Home", extended + 71}, {"End", extended + 79},  {"PgUp", extended + 73},
    {"PgDn", extended + 81}, {"Ins", extended + 82},  {"Del", extended + 83},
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

// Longest wait a script may ask for: 10^7 s keeps every virtual time exact in
// milliseconds.
constexpr double longest_wait = 1e7;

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
            seconds > longest_wait)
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
