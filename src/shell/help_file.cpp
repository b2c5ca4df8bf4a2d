#include "shell/help_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace zefra {

// <prefix>/share/zefra of the installation the build was configured for; empty in a
// build that has no install rules.
#ifndef ZEFRA_DATA_DIR
#define ZEFRA_DATA_DIR ""
#endif

namespace {

const char help_file_name[] = "zefra.hlp";

bool holds_help(const std::string& folder) {
    if (folder.empty()) return false;
    std::string file = folder + "/" + help_file_name;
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

std::string help_folder_among(const std::vector<std::string>& folders) {
    for (const std::string& f : folders)
        if (holds_help(f)) return f;
    return {};
}

bool find_help(std::string* folder) {
#if ZEFRA_HELP_BUILT_IN
    // The page's help is built into it: there is no file to look for.
    folder->clear();
    return true;
#else
    *folder = help_folder();
    if (!folder->empty()) return true;
    // The current folder last, held to the same test; "" runs the command there.
    return holds_help(".");
#endif
}

std::vector<std::string> help_places() {
    std::vector<std::string> places = help_folders();
    places.push_back(current_folder());
    return places;
}

}  // namespace zefra
