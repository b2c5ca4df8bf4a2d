#include "ui/fitted_number.h"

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

}  // namespace

std::string fitted_number(double value, int width, int decimals, int room) {
    const std::string fixed = formatted("%*.*f", width, decimals, value);
    if (static_cast<int>(fixed.size()) <= room) return fixed;
    std::string text;
    for (int d = decimals; d >= 0; --d) {
        text = formatted("%*.*e", width, d, value);
        if (static_cast<int>(text.size()) <= room) break;
    }
    return text;
}

}  // namespace zefra
