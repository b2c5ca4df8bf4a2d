#include "ui/field_number.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace zefra {

field_conversion field_number(const char* typed, float* n) {
    // A point and zeros after it up to the field's 24 characters, so that "", "-"
    // and "12." all convert; a longer text (a prepared set may hold one) is kept whole.
    constexpr std::size_t text_room = 24;
    std::string num = typed;
    if (num.find('.') == std::string::npos) num += '.';
    if (num.size() < text_room) num.append(text_room - num.size(), '0');

    double n1;
    if (std::sscanf(num.c_str(), "%lf", &n1) != 1) return field_conversion::no_number;
    // Beyond the float range the conversion would be undefined; 17 typed characters
    // never get there, a prepared set can.
    if (!(std::fabs(n1) <= FLT_MAX)) return field_conversion::out_of_range;
    *n = static_cast<float>(n1);
    return field_conversion::stored;
}

}  // namespace zefra
