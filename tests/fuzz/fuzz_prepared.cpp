// libFuzzer harness: the readers of a prepared parameter set, no program run.
// The first byte chooses what the rest is:
//   0  the bytes of a set file (NAME = VALUE lines, or a picture: PNG with notes)
//   1  the page's address after '?', also read whole as the page reads it: its line
//      names a problem exactly when there is one, in a bounded length, with no
//      control character left
//   2  one --param NAME=VALUE
//   3  the notes of a picture, "NAME=VALUE" lines, written as text chunks behind a
//      PNG signature by the program's own writer and read back as a set file
// A refusal must give a reason. A set read must come back bit for bit through the
// notes every picture carries (written as text chunks, read as a picture), through
// its address, and through the set's lines of a table in either convention (as the
// graphs write them: the exact decimals, the point swapped for the comma in Italian).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ui/address_message.h"
#include "ui/prepared_set.h"

using namespace zefra;

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_prepared: %s\n", what);
        std::abort();
    }
}

// Bit for bit; but a set that is not driven writes none of the drive's values, so
// there a -0 of the drive comes back as the 0 it stands for.
bool same(const parameter_set& a, const parameter_set& b) {
    for (const parameter_row& f : parameter_rows) {
        if (f.group == parameter_group::drive && !driven(b)) {
            if (a.*f.value != 0 || b.*f.value != 0) return false;
        } else if (std::memcmp(&(a.*f.value), &(b.*f.value), sizeof(float)) != 0) {
            return false;
        }
    }
    return true;
}

const char png_signature[] = "\x89PNG\r\n\x1A\n";
// IEND: no data, its checksum.
const char png_end[] = "\0\0\0\0IEND\xAE\x42\x60\x82";

std::string picture_of(const std::vector<prepared::note>& notes) {
    return std::string(png_signature, 8) + prepared::text_chunks(notes) + std::string(png_end, 12);
}

// The head of a table of the graphs for P, cells between `cell`, `decimal` the point.
std::string table_of(const parameter_set& P, char cell, char decimal) {
    std::string names, values;
    for (const parameter_row& f : parameter_rows) {
        const char after = &f == &parameter_rows[parameter_count - 1] ? '\n' : cell;
        names += std::string(f.name) + " [" + f.unit + "]" + after;
        std::string v = prepared::exact_decimal(P.*f.value);
        for (char& c : v)
            if (c == '.') c = decimal;
        values += v + after;
    }
    return "ZEFRA 1.3: fuzz\n" + names + values + "t [s]\n0\n";
}

// A set read: its notes as a picture's text chunks, its address and its table give
// it back.
void round_trips(const parameter_set& P) {
    parameter_set from_picture{}, from_address{};
    prepared::problem p;
    check(prepared::read_file_bytes(picture_of(prepared::notes(P)), from_picture, &p),
          "the picture of a set is refused");
    check(same(from_picture, P), "the picture of a set reads back another set");
    check(prepared::read_address(prepared::address(P), from_address, &p), "the address of a set is refused");
    check(same(from_address, P), "the address of a set reads back another set");
    for (const char* convention : {";,", ",."}) {
        parameter_set from_table{};
        check(prepared::read_file_bytes(table_of(P, convention[0], convention[1]), from_table, &p),
              "the table of a set is refused");
        check(same(from_table, P), "the table of a set reads back another set");
    }
}

std::vector<prepared::note> notes_of(std::string_view text) {
    std::vector<prepared::note> notes;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t eq = line.find('=');
        notes.emplace_back(std::string(line.substr(0, eq)),
                           eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1)));
    }
    return notes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    parameter_set P{};
    prepared::problem p;
    bool read = false;
    switch (data[0] % 4) {
    case 0: read = prepared::read_file_bytes(rest, P, &p); break;
    case 1: {
        read = prepared::read_address(rest, P, &p);
        parameter_set whole{};
        std::vector<prepared::address_problem> problems;
        const bool taken = prepared::read_whole_address(rest, whole, &problems);
        check(taken == problems.empty(), "the page's reading disagrees with its problems");
        check(!taken || read, "the page takes an address the first-problem reader refuses");
        check(!taken || same(whole, P), "the page's reading gives another set");
        const std::string line = address_message(problems);
        check(line.empty() == problems.empty(), "the page's line and its problems disagree");
        check(line.size() < 8192, "the page's line is unbounded");
        for (char c : line) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control character on the page's line");
        break;
    }
    case 2: read = prepared::assign(rest, P, &p); break;
    case 3: read = prepared::read_file_bytes(picture_of(notes_of(rest)), P, &p); break;
    }
    if (!read) {
        check(!p.why.empty(), "a refusal without a reason");
        check(!prepared::message("set.txt", p).empty(), "an empty message");
        return 0;
    }
    round_trips(P);
    return 0;
}
