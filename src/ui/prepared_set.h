// A parameter set prepared outside the program: "NAME = VALUE" lines of a file, the
// options --param NAME=VALUE, the page's address (?k1=12&mu=0,4) and the text notes
// every picture of the program carries. Pure: text in, set or problem out; the
// callers read the files and print the messages.
//
// Each value is stored as if typed into the F2 dialog: the number field's own
// conversion (ui/field_number.h), which also takes the decimal comma.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "physics/parameter_set.h"
#include "physics/parameter_table.h"

namespace zefra {

namespace prepared {

// A file of a set holds at most this many bytes: a lesson is a few lines, and a
// picture of the program some kilobytes.
constexpr std::size_t longest_file = 64 * 1024;

// What was wrong: line 1 and on in a text file, 0 elsewhere; the name it concerns
// (empty when there is none yet); the reason.
struct problem {
    int line = 0;
    std::string name;
    std::string why;
    // The same for the page, which says it in its own language (ui/address_message.h):
    // the kind of fault, with the value as given (not_a_number, not_finite), the
    // earlier spelling (named_twice), the chunk's first byte (damaged_*), or the other
    // kind or spelling a missing note was found in (missing_as_*). `other` is said as
    // "no set", with the line and the name.
    enum reason {
        other, no_set, not_a_number, not_finite, named_twice,
        damaged_checksum, damaged_no_nul, damaged_name_length, damaged_second_nul,
        missing, missing_as_kind, missing_as_spelling,
    };
    reason kind = other;
    std::string value;
    std::size_t at = 0;
};

// "WHERE:LINE: NAME: why", the parts that are known.
std::string message(const std::string& where, const problem& p);

// One NAME=VALUE, blanks allowed around both. Names: k1 k2 m Xs0 Xp0 Xu Vu Tu mu
// Vs0 Vp0 F0 wf, also X0s, X0p, V0s, V0p, the letter mu (UTF-8, Latin-1 or code page
// 437), omega and the letter omega (UTF-8 or code page 437) for wf. Values: a sign,
// digits with at most one point or comma; nothing else.
bool assign(std::string_view text, parameter_set& P, problem* p);

// The bytes of a set file: a picture the program wrote (PNG with its notes), a table
// of the graphs (its set's rows; of any length, as it holds its set at the start;
// also as a spreadsheet saves it again: a byte-order mark, cells in quotes, rows
// padded with empty cells, CRLF), else lines of NAME = VALUE, '#' to the end of a
// line a comment, blank lines skipped. A file in UTF-16 or UTF-32 is refused by its
// mark. On failure P may hold the values before the bad line: callers drop it.
bool read_file_bytes(std::string_view bytes, parameter_set& P, problem* p);

// Whether the bytes start as a table of the graphs does: its title first, then,
// within the next few rows, the row of the set's names ("k1 [N/m]"...). Only the
// first longest_file bytes are looked at.
bool is_table(std::string_view bytes);

// Whether the first longest_file bytes of a file decide what read_file_bytes makes of
// it, however long it is: a table (or what its title calls one), or a file refused by
// its UTF-16 or UTF-32 mark.
bool decided_by_start(std::string_view bytes);

// The page's address after '?' or '#': NAME=VALUE items joined by '&' (or ';'),
// percent-encoded or not. "lang" belongs to the page and is passed over.
bool read_address(std::string_view query, parameter_set& P, problem* p);

// An item of the page's address that the set does not take, and why. Unlike the
// readers above, which stop at the first problem, the page reads its whole address
// and names every such item (ui/address_message.h says them in the page's language).
struct address_problem {
    enum reason { no_name, unknown_name, not_a_number, not_finite, named_twice, unknown_language, too_long };
    reason why;
    std::string name;    // decoded, as given; empty for no_name and too_long
    std::string value;   // decoded, as given
};

// Every item of the address, "lang" passed over: true when the set takes them all;
// else the problems in the address's order, each name given twice once. A name
// given twice names no value: it is a problem, as in a set file.
bool read_whole_address(std::string_view query, parameter_set& P, std::vector<address_problem>* problems);

// The value of the address's last "lang" item, read as read_address reads the set's
// items; false when it has none.
bool address_language(std::string_view query, std::string* code);

// Text notes of a picture: one per name with its value (the drive's four only for a
// driven set), then "Software".
using note = std::pair<std::string, std::string>;
std::vector<note> notes(const parameter_set& P);
// "k1=10&k2=20&m=1&Xs0=0&Xp0=0&Xu=0.6&Vu=2&Tu=1&mu=0": the address of the set,
// followed by "&Vs0=...&Vp0=...&F0=...&wf=..." for a driven set.
std::string address(const parameter_set& P);

// The shortest plain decimal (no exponent) that the number field turns back into
// exactly v: "0.6" for 0.6f, "1e-5" written out as "0.00001".
std::string exact_decimal(float v);

// The notes as PNG tEXt chunks (length, type, data, CRC each), to go after IHDR.
std::string text_chunks(const std::vector<note>& notes);

}  // namespace prepared

}  // namespace zefra
