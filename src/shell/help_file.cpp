#include "shell/help_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "ui/catalog.h"

namespace zefra {

// <prefix>/share/zefra of the installation the build was configured for; empty in a
// build that has no install rules.
#ifndef ZEFRA_DATA_DIR
#define ZEFRA_DATA_DIR ""
#endif

namespace {

bool holds_help(const std::string& folder, const std::string& name) {
    if (folder.empty()) return false;
    std::string file = folder + "/" + name;
    struct stat st {};
    // Only a regular file: a folder or a device of that name would give the pager
    // something else to say, and a FIFO would hold the help's screen blank for good
    // (the command blocks in its open, and no key reaches it).
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), R_OK) == 0;
}

std::string current_folder() {
    std::string path(4096, '\0');
    if (::getcwd(&path[0], path.size()) == nullptr) return {};
    path.resize(path.find('\0'));
    return path;
}

}  // namespace

const char* installed_help_folder() { return ZEFRA_DATA_DIR; }

std::vector<std::string> help_folders() {
    std::vector<std::string> folders;
    const std::string exe = plat::program_folder();
    if (!exe.empty()) {
        folders.push_back(exe);
        folders.push_back(exe + "/../share/zefra");
    }
    if (installed_help_folder()[0] != '\0') folders.emplace_back(installed_help_folder());
    return folders;
}

std::string help_folder_among(const std::vector<std::string>& folders, const std::string& file) {
    for (const std::string& f : folders)
        if (holds_help(f, file)) return f;
    return {};
}

bool find_help(std::string* folder, std::string* file) {
#if ZEFRA_HELP_BUILT_IN
    // The page's help is built into it: there is no file to look for (the page
    // pages zefra.hlp for a language that has no help of its own).
    folder->clear();
    *file = help_file_names().front();
    return true;
#else
    const std::vector<std::string> folders = help_folders();
    for (const std::string& name : help_file_names()) {
        *file = name;
        *folder = help_folder_among(folders, name);
        if (!folder->empty()) return true;
        // The current folder last, held to the same test; "" runs the command there.
        if (holds_help(".", name)) return true;
    }
    return false;
#endif
}

std::vector<std::string> help_places() {
    std::vector<std::string> places = help_folders();
    places.push_back(current_folder());
    return places;
}

}  // namespace zefra
