#include "platform/sdl/snapshot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/png.h"

namespace plat::sdl {
namespace {

// Creates the file only when it does not exist yet.
std::FILE* open_new(const std::string& file) { return std::fopen(file.c_str(), "wbx"); }

// Any kind of file of that name, a dangling symbolic link too, takes the name. A
// folder that cannot be looked into takes none: creating the file then says why.
bool name_taken(const std::string& file) {
    struct stat st;
    return ::lstat(file.c_str(), &st) == 0;
}

bool ends_with(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The table into its new file; false with "FILE: why".
bool write_table(std::FILE* out, const std::string& file, const std::string& table, std::string* error) {
    bool ok = std::fwrite(table.data(), 1, table.size(), out) == table.size();
    int why = ok ? 0 : errno;
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (!ok) *error = file + ": " + std::strerror(why != 0 ? why : EIO);
    return ok;
}

constexpr char too_many_words[] = "too many snapshots in one second";

// Marks a text for the catalog; translated where it is shown.
constexpr const char* N_(const char* italian) { return italian; }

}  // namespace

std::string snapshot_name(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "zefra-%Y%m%d-%H%M%S.png", &local);
    return name;
}

save_problem problem_of(const std::string& error) {
    if (error.empty()) return save_problem::none;
    if (ends_with(error, too_many_words)) return save_problem::too_many;
    const auto because = [&error](int e) {
        return ends_with(error, (std::string(": ") + std::strerror(e)).c_str());
    };
    if (because(EACCES) || because(EPERM) || because(EROFS)) return save_problem::read_only;
    // A file-size limit is a full disk as far as the teacher can tell.
    if (because(ENOSPC) || because(EDQUOT) || because(EFBIG)) return save_problem::disk_full;
    return save_problem::other;
}

const char* problem_words(save_problem p) {
    switch (p) {
    case save_problem::none: return "";
    // TRANSLATORS: room 30 (the menu strip's note after F12, after "schermata non salvata: ")
    case save_problem::read_only: return N_("cartella di sola lettura");
    // TRANSLATORS: room 30
    case save_problem::disk_full: return N_("disco pieno");
    // TRANSLATORS: room 30
    case save_problem::too_many: return N_("troppe schermate in un secondo");
    // TRANSLATORS: room 30
    case save_problem::other: return N_("errore di scrittura");
    }
    return "";
}

snapshot_files save_snapshot(const std::uint8_t* colours, int width, int height, std::time_t when,
                             const png::notes* texts, const std::string* table) {
    snapshot_files saved;
    const std::string base = snapshot_name(when);
    const std::string stem = base.substr(0, base.size() - 4);  // without ".png"
    const auto fail = [&saved](const std::string& error) {
        saved.error = error;
        saved.problem = problem_of(error);
        return saved;
    };
    for (int n = 1; n <= 99; ++n) {
        const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        const std::string picture = name + ".png", table_file = name + ".csv";
        if (table != nullptr && name_taken(table_file)) continue;
        std::FILE* out = open_new(picture);
        if (out == nullptr) {
            if (errno == EEXIST) continue;
            return fail(picture + ": " + std::strerror(errno));
        }
        std::FILE* table_out = nullptr;
        std::string table_error;   // the table's file could not be made: the picture goes alone
        if (table != nullptr) {
            table_out = open_new(table_file);
            if (table_out == nullptr) {
                const int why = errno;
                if (why == EEXIST) {   // taken in between: the next name for both
                    std::fclose(out);
                    std::remove(picture.c_str());   // created just now, exclusively
                    continue;
                }
                table_error = table_file + ": " + std::strerror(why);
            }
        }
        std::string error;
        if (!png::write_and_close(out, picture, colours, width, height, &error, texts)) {
            std::remove(picture.c_str());   // created just now, exclusively: no one else's file
            if (table_out != nullptr) {
                std::fclose(table_out);
                std::remove(table_file.c_str());
            }
            return fail(error);
        }
        saved.picture = picture;
        if (!table_error.empty()) return fail(table_error);
        if (table_out != nullptr) {
            // The picture stays: it is whole. The table that failed goes.
            if (!write_table(table_out, table_file, *table, &error)) {
                std::remove(table_file.c_str());
                return fail(error);
            }
            saved.table = table_file;
        }
        return saved;
    }
    return fail(base + ": " + too_many_words);
}

}  // namespace plat::sdl
