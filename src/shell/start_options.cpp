#include "shell/start_options.h"

#include "platform/quoted.h"
#include "platform/regular_file.h"
#include "ui/prepared_set.h"

namespace zefra {

bool read_set_file(const std::string& file, std::string* bytes, std::string* why) {
    // A table of the graphs holds its set in its first lines, however long its
    // samples run, and a file in UTF-16 is refused by its first bytes; any other file
    // past the limit is refused.
    bool whole = false;
    if (!plat::read_regular_file_start(file, prepared::longest_file, bytes, &whole, why)) return false;
    if (whole || prepared::decided_by_start(*bytes)) return true;
    bytes->clear();
    *why = "larger than 64 KB";
    return false;
}

bool apply_set_option(const std::string& option, const std::string& value, parameter_set& P,
                      std::string* message) {
    prepared::problem p;
    if (option == "--param") {
        if (prepared::assign(value, P, &p)) return true;
        *message = prepared::message("--param " + plat::escaped(value, plat::longest_shown_value), p);
        return false;
    }
    std::string bytes, why;
    if (!read_set_file(value, &bytes, &why)) {
        *message = "cannot read the parameter file " + plat::escaped(value, plat::longest_shown_file) + ": " + why;
        return false;
    }
    if (prepared::read_file_bytes(bytes, P, &p)) return true;
    *message = prepared::message(plat::escaped(value, plat::longest_shown_file), p);
    return false;
}

}  // namespace zefra
