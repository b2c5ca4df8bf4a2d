#include "ui/fitted_number.h"

#include <cmath>
#include <cstdio>

namespace zefra {

namespace {

// printf of one double, of any length ("%f" of 1e308 takes 316 characters).
std::string formatted(const char* format, int width, int decimals, double value) {
    const int n = std::snprintf(nullptr, 0, format, width, decimals, value);
    if (n <= 0) return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, width, decimals, value);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// A minus before digits that are all zeros, up to the exponent if there is one.
bool negative_zero_text(const std::string& text) {
    const std::size_t minus = text.find('-');
    if (minus == std::string::npos) return false;
    bool digit = false;
    for (std::size_t i = minus + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return false;
        digit = digit || c == '0';
    }
    return digit;
}

}  // namespace

std::string printed_number(char conversion, int width, int precision, double value) {
    const char format[] = {'%', '*', '.', '*', conversion, '\0'};
    std::string text = formatted(format, width, precision, value);
    // The same digits from the value's magnitude, padded to the width as before.
    if (std::signbit(value) && negative_zero_text(text))
        text = formatted(format, width, precision, std::fabs(value));
    return text;
}

std::string fitted_number(double value, int width, int decimals, int room) {
    const std::string fixed = printed_number('f', width, decimals, value);
    if (static_cast<int>(fixed.size()) <= room) return fixed;
    std::string text;
    for (int d = decimals; d >= 0; --d) {
        text = printed_number('e', width, d, value);
        if (static_cast<int>(text.size()) <= room) break;
    }
    return text;
}

}  // namespace zefra
