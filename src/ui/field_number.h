// The number field's conversion of its text to the stored float, apart from the
// keys: the dialog's field and a prepared set (a file, an option, an address) store
// the same float for the same text.
#pragma once

namespace zefra {

enum class field_conversion {
    stored,         // *n holds the value
    no_number,      // the text does not begin with a number; *n unchanged
    out_of_range,   // a number beyond the largest float (or infinite); *n unchanged
};

// `typed` holds what the field holds: digits, '-', at most one '.'. It is completed
// with a point and zeros as the field completes it ("", "-" and "12." convert), read
// as a double and rounded once to float.
field_conversion field_number(const char* typed, float* n);

}  // namespace zefra
