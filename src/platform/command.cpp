// plat::system and plat::page_help: what every system does around the command,
// which shell_internal.h's run_command and run_help then run.
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/shell_internal.h"
#include "platform/surface_internal.h"

#include <string>

namespace plat {
namespace {

void blank_for_command() {
    internal::stop_command();
    internal::clear_text_screen();
    mark_dirty();
}

}  // namespace

int system(const char* command) { return system(command, nullptr); }

int system(const char* command, const char* folder) {
    if (command == nullptr) return -1;
    blank_for_command();
    return internal::run_command(command, folder);
}

bool help_file_name(const char* file) {
    if (file == nullptr) return false;
    const std::string name = file;
    if (name == "zefra.hlp") return true;
    // zefra-CODE.hlp: nothing in it that a shell would read as more than a name.
    if (name.size() < 12 || name.size() > 20 || name.compare(0, 6, "zefra-") != 0 ||
        name.compare(name.size() - 4, 4, ".hlp") != 0)
        return false;
    for (std::size_t i = 6; i + 4 < name.size(); ++i)
        if (!((name[i] >= 'a' && name[i] <= 'z') || name[i] == '_')) return false;
    return true;
}

int page_help(const char* folder, const char* file) {
    if (!help_file_name(file)) return -1;
    blank_for_command();
    return internal::run_help(folder, file);
}

}  // namespace plat
